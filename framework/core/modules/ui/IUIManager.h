#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/consent/ConsentTypes.h"
#include "framework/core/modules/ui/UIEvent.h"

#include <string>

// The contract of the UI module: panels per game state, framework screens and popups; the root object holds one instance.
namespace Zelto::Modules::UI {

class IUISettings : public Common::ModuleSettings {};
class UISettings : public IUISettings {};

class IUIManager : public Common::IModule, public Common::IConfigurable<IUISettings> {
public:
    // Adds the listener to that event (added twice, called twice); 0, and nothing added, before
    // Initialize or for a type outside 0..15.
    virtual UIEvent::Handle SubscribeUIEvent(UIEventType eventType, OnEventSent callback) = 0;
    virtual void UnsubscribeUIEvent(UIEventType eventType, UIEvent::Handle handle) = 0;
    // Calls the event's listeners synchronously, in subscription order, with the same data.
    virtual void DispatchUIEvent(UIEventType eventType, const UIEventData& eventData) = 0;
    // The framework consent popup "ConsentPopup_Halvo" (made once, at top level): counts the
    // opening under "_zelto_att_popup_open_count" and raises bus event 39 with the new count. With
    // the native prompt, its texts are "Next", "Later" and the remote text "zeltoConsentPopupContent".
    virtual void OpenNewConsentPopUp(bool shouldShowNativePopUp) = 0;
    // The consent centre "ConsentManagementPopup", with the reason it is opened for.
    virtual void OpenConsentManagementPopup(Consent::ConsentChangeReason reason) = 0;
    // A popup resource shown on the overlay canvas "ConsentCanvas" (made once, kept across scene loads).
    virtual void OpenConsentPopupPageByName(const std::string& name) = 0;
};

using UISettingsInstaller =
    Common::SettingsInstaller<UISettings, IUISettings, Common::ModuleKeys::UI, Common::DefaultContexts::AndroidDefault>;

}  // namespace Zelto::Modules::UI
