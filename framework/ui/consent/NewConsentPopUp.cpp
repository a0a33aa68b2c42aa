/*
 * Carries out the player's answer to the framework popup, through three free functions that the
 * ad-consent popup also calls. Accepting writes one flag into the stored record, while declining
 * goes straight to the consent module. Both then report on the event bus.
 */
#include "framework/ui/consent/NewConsentPopUp.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/consent/ConsentManager.h"

#include "engine/Debug.h"

namespace Zelto::UI {

using Modules::Consent::ConsentChangeReason;

void DispatchConsentPopupResult(bool accepted) {
    auto* root = Common::ZeltoGameManager::Instance();
    if (auto bus = root ? root->GameEventManager() : nullptr)
        bus->DispatchGameEvent(Modules::GameEvent::GameEventType::OnZeltoConsentPopupResult,
                               std::vector<std::string>{accepted ? "True" : "False"});
}

void StoreZeltoConsentAccepted() {
    // Loading the record first keeps its other fields, since the whole record is written back.
    auto record = Modules::Consent::ConsentManager::LoadRecord();
    record.SetATTPermittedForZelto(true);
    Modules::Consent::ConsentManager::SaveRecord(record);
}

void ApplyDeclinedConsent() {
    auto* root = Common::ZeltoGameManager::Instance();
    // With no root or no consent module nothing is applied, though the log line is still written.
    if (auto consent = root ? root->ConsentManager() : nullptr)
        consent->ApplyConsent(ConsentChangeReason::Forced, false, false, false);
    Engine::Debug::Log("[Consent]Forced Zelto consent with false");
}

void NewConsentPopUp::OnYesButtonClick() {
    // Stored before the event goes out, so a listener that loads the record finds the acceptance.
    StoreZeltoConsentAccepted();
    DispatchConsentPopupResult(true);
    gameObject()->SetActive(false);
}

void NewConsentPopUp::OnNoButtonClick() {
    ApplyDeclinedConsent();
    DispatchConsentPopupResult(false);
    gameObject()->SetActive(false);
}

void NewConsentPopUp::SetButtonTexts(const std::string& yes, const std::string& no, const std::string& description) {
    if (_yesButtonText) _yesButtonText->text = yes;
    if (_noButtonText) _noButtonText->text = no;
    if (_description) _description->text = description;
}

}  // namespace Zelto::UI
