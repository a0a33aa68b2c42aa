#pragma once
// The small components around the consent popups.
#include "framework/ui/consent/ConsentManagementUI.h"

#include "engine/Object.h"
#include "engine/ui/Toggle.h"

#include <functional>
#include <string>

namespace Zelto::UI {

// Sets the page the consent centre opens on.
class ConsentButton : public Engine::Component {
public:
    ConsentManagementUI::PageType page = ConsentManagementUI::PageType::Welcome;
    void OnClick() { ConsentManagementUI::page = page; }
};

// A partner's panel that unfolds (sizeOn high) and folds (sizeOff high).
class PartnerToggle : public Engine::Component {
public:
    Engine::GameObject* partnerPanel = nullptr;
    float sizeOn = 220;
    float sizeOff = 110;
    void OnPanelToggled(bool isOn);
};

// Kept for screens that bind it; opening is the UI module's.
class UIConsentPopupOpener : public Engine::Component {
public:
    void OpenPopup() {}
};

// The data-collection toggle over the public account record's collectData.
class GDPRPopupUI : public Engine::Component {
public:
    Engine::Toggle* dataCollectionToggle = nullptr;
    void OnToggle(bool toggled);

protected:
    void Start() override;
};

// The tracking-prompt wrapper; the prompt exists only on iOS.
class ZeltoATTWrapper {
public:
    static void RequestATTPermission(const std::string& objectName, const std::function<void(int)>& callback);
    static int RequestATTStatus() { return -1; }
    static bool RequestATTApplicable() { return false; }
};

}  // namespace Zelto::UI

namespace zelto {

// The game's own ad-consent popup: accepting with the ads toggle on stores the framework consent
// acceptance (a waiting request routine then applies both purposes); with it off consent is
// applied at once with both off.
class AdConsentPopup : public Engine::Component {
public:
    Engine::Toggle* _adsToggle = nullptr;
    std::function<void(bool)> _consentCallback;

    void Set(std::function<void(bool)> callback, bool hasGivenAdConsent);
    void Accept();
};

}  // namespace zelto
