#pragma once
// The framework consent popup: the player accepts (stored in the consent record, which the waiting
// request routine then applies) or declines (consent applied at once with both purposes off).
// Either answer is sent on the game-event bus and hides the popup.
#include "engine/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Zelto::UI {

class NewConsentPopUp : public Engine::Component {
public:
    Engine::Text* _yesButtonText = nullptr;
    Engine::Text* _noButtonText = nullptr;
    Engine::Text* _description = nullptr;

    void OnYesButtonClick();
    void OnNoButtonClick();
    void SetButtonTexts(const std::string& yes, const std::string& no, const std::string& description);
};

// Sent by both consent popups: bus event 40 with "True" or "False".
void DispatchConsentPopupResult(bool accepted);
// Sets ATTPermittedForZelto in the consent record and stores it.
void StoreZeltoConsentAccepted();
// Applies consent at once with both purposes off (Forced), and logs it.
void ApplyDeclinedConsent();

}  // namespace Zelto::UI
