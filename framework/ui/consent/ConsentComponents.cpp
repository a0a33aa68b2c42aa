/*
 * Handlers for the small consent widgets. The GDPR toggle writes through to the public account
 * record and then shows what the record holds, and the ad popup turns one toggle into either a
 * stored acceptance or an immediate refusal. Optional references are tested before use, so a
 * partly bound screen does nothing for the missing piece.
 */
#include "framework/ui/consent/ConsentComponents.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/ui/consent/NewConsentPopUp.h"

#include "engine/Debug.h"
#include "engine/ui/RectTransform.h"

namespace Zelto::UI {

void PartnerToggle::OnPanelToggled(bool isOn) {
    if (!partnerPanel) return;
    auto* rect = Engine::RectOf(partnerPanel);
    auto size = rect->sizeDelta();
    // The width is carried over and just the height changes, 220 unfolded and 110 folded with the
    // defaults.
    rect->SetSizeDelta({size.x, isOn ? sizeOn : sizeOff});
}

namespace {
std::shared_ptr<Modules::Data::GameData<Modules::Data::PublicAccountData>> publicAccount() {
    auto* root = Common::ZeltoGameManager::Instance();
    auto data = root ? root->DataManager() : nullptr;
    return data ? data->GetPublicAccount() : nullptr;
}
}  // namespace

void GDPRPopupUI::Start() {
    auto account = publicAccount();
    if (account && account->Data() && dataCollectionToggle)
        dataCollectionToggle->SetIsOnWithoutNotify(account->Data()->collectData);
}

void GDPRPopupUI::OnToggle(bool toggled) {
    auto account = publicAccount();
    if (!account || !account->Data()) return;
    account->Data()->collectData = toggled;
    account->SaveData();
    account->RequestData();
    // The record is read again after the request and shown without notifying, so correcting the
    // toggle cannot call back into this handler.
    if (dataCollectionToggle && account->Data())
        dataCollectionToggle->SetIsOnWithoutNotify(account->Data()->collectData);
}

void ZeltoATTWrapper::RequestATTPermission(const std::string&, const std::function<void(int)>&) {
    Engine::Debug::LogError("RequestATTPermission is only works on iOS version 14");
}

}  // namespace Zelto::UI

namespace zelto {

void AdConsentPopup::Set(std::function<void(bool)> callback, bool hasGivenAdConsent) {
    _consentCallback = std::move(callback);
    if (_adsToggle) _adsToggle->SetIsOn(hasGivenAdConsent);
}

void AdConsentPopup::Accept() {
    // A missing toggle counts as off, which takes the declining branch.
    bool on = _adsToggle && _adsToggle->isOn();
    if (on) {
        Zelto::UI::StoreZeltoConsentAccepted();
    } else {
        Zelto::UI::ApplyDeclinedConsent();
    }
    Zelto::UI::DispatchConsentPopupResult(on);
    if (_consentCallback) _consentCallback(on);
    gameObject()->SetActive(false);
}

}  // namespace zelto
