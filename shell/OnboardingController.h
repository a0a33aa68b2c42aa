#pragma once
// First-run onboarding. Once the prize currency is known at start-up it decides (once per run)
// between the tutorial, the login suggestion and nothing. The tutorial leads a new player from the
// draws page through a draw's lines page and the number picker to a first submitted line: overlays
// leave only the next control free. The login suggestion offers a Facebook or Apple upgrade of the
// guest account once the draws page shows; it stays owed ("FBSuggested" 0) until an upgrade
// succeeds or the player dismisses it. showOnboarding opens the paged help popup.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>

namespace Engine {
class Image;
}
class Loading;

class OnboardingController : public Engine::Component {
public:
    static inline OnboardingController* instance = nullptr;

    // Scene.
    Engine::GameObject* onboardingParent = nullptr;  // holds every tutorial and suggestion panel
    Engine::GameObject* ready = nullptr;
    Engine::GameObject* blockerDraws = nullptr;
    Engine::GameObject* blockerDraws2 = nullptr;  // the first card in its closing countdown
    Engine::GameObject* blockerLines = nullptr;
    Engine::GameObject* chooseWisely = nullptr;
    Engine::GameObject* blockerRandom = nullptr;
    Engine::GameObject* blockerSubmit = nullptr;
    Engine::GameObject* YoureInTheDraw = nullptr;
    Engine::GameObject* backbuttonBlocker = nullptr;
    Engine::GameObject* drawsScreen = nullptr;
    Engine::GameObject* linesScreen = nullptr;
    Engine::GameObject* numbersScreen = nullptr;
    Engine::GameObject* facebookPopup = nullptr;
    Engine::GameObject* drawsContainer = nullptr;
    Engine::Image* drawsImage = nullptr;
    Engine::SpritePtr dollarDraws;
    Engine::Prefab onboardingPopup;             // the paged help popup
    Engine::GameObject* popupParent = nullptr;  // where the help popup is made
    Loading* init = nullptr;                    // newUser of the start-up checks

    bool isCountDown = false;
    bool isOnboarding = false;

    // The start-up decision, on CurrencyController::OnCurrencyComplete; later raises are ignored.
    void checkIfShowOnboarding();
    void ReadyClicked();
    void chooseWiselyClicked();
    void randomClicked();
    void submitClicked();
    void lineSubmitted();
    void FacebookConnect();
    void AppleConnect();
    void FacebookDismiss();
    void showOnboarding();

    bool suggestionOwed() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void showOnboarding2();
    void startSuggestion();
    void upgradeStarted();
    void loginCompleted();
    Engine::Routine drawsPages();
    Engine::Routine suggestion();
    static void SetActive(Engine::GameObject* go, bool on);

    bool decided = false;
    bool upgradePending = false;
    uint64_t currencyHandle = 0, tokenHandle = 0;
};
