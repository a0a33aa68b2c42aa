#pragma once
// The consent centre: pages of purposes and data requests over the consent record. Its state is
// static, shared by every instance; its ConsentApplied list is heard by the consent module.
#include "framework/core/modules/consent/ConsentTypes.h"

#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace Zelto::UI {

class ConsentManagementUI : public Engine::Component {
public:
    enum class PageType {
        Welcome = 0,
        Details = 1,
        Reconsider = 2,
        RequestDataPage = 3,
        DeleteDataPage = 4,
        Settings = 5
    };
    // (reason, analytics consent, ad consent)
    using ConsentAppliedEvent = ZeltoExternals::ConcurrentEvent<Modules::Consent::ConsentChangeReason, bool, bool>;

    static inline bool isAnalyticsConsentOn = false;
    static inline bool isAdvertisementConsentOn = false;
    static inline PageType page = PageType::Welcome;
    static inline Modules::Consent::ConsentChangeReason PopupOpenReason = Modules::Consent::ConsentChangeReason::Auto;
    static ConsentAppliedEvent& ConsentApplied();

    Engine::Text* acceptButtonText = nullptr;
    Engine::GameObject* welcomePanel = nullptr;
    Engine::GameObject* welcomeDetailsPanel = nullptr;
    Engine::GameObject* reconsiderPanel = nullptr;
    Engine::GameObject* deleteDataPanel = nullptr;
    Engine::GameObject* requestDataPanel = nullptr;
    Engine::GameObject* settingsPanel = nullptr;
    std::vector<Engine::Toggle*> analyticsToggles;
    std::vector<Engine::Toggle*> advertisementToggles;
    Engine::InputField* requestEmail = nullptr;
    Engine::InputField* requestPhoneNumber = nullptr;
    Engine::InputField* requestIdentifier = nullptr;
    Engine::InputField* deleteEmail = nullptr;
    Engine::InputField* deleteIdentifier = nullptr;

    void OpenWelcomePage();
    void OpenDetailsPage();
    void OpenReconsiderPage();
    void OpenRequestDataPage();
    void OpenDeleteDataPage();
    void OpenSettingsPage();
    void SetAnalyticsConsent(bool isOn);
    void SetAdvertisementConsent(bool isOn);
    void OnDetailsPageAcceptButtonClicked();
    void OnIamSureButtonClicked();
    void AutoGiveAllConsent();
    void CloseConsentPopup();
    // Send the page's request and hide; with no contact (a request needs an e-mail or a phone, a
    // removal an e-mail) nothing is sent and the e-mail field's placeholder says what is needed.
    void RequestModifyData();
    void DeleteData();
    static const char* const RequestNeedsContact;
    static const char* const DeleteNeedsEmail;

    // "Start Playing" when both purposes are on, else "Continue".
    static std::string AcceptText();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void readRecord();
    void updateAcceptText();
    void openPage(PageType which);
    void hideAndRaise();
};

}  // namespace Zelto::UI
