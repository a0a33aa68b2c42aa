/*
 * Leads new players through their first line and offers guests a real login afterwards. The
 * currency event triggers one decision between tutorial, suggestion and nothing; in the tutorial,
 * button handlers and a routine watching the screens swap one blocker for the next until
 * lineSubmitted ends it. Two stored values carry progress between runs: the presence of
 * "Onboarding" means the tutorial is not offered again, and "FBSuggested" is 0 while the
 * suggestion is unanswered.
 */
#include "shell/OnboardingController.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "backend/AppleLoginController.h"
#include "backend/FacebookManager.h"
#include "backend/Loading.h"
#include "bonus/CurrencyController.h"
#include "draws/Draw.h"
#include "shell/Onboarding.h"
#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"

using Engine::PlayerPrefs;

namespace {
bool IsShown(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }
// An Apple login also ends guest status, even if the guest flag is still set.
bool StillGuest() { return FacebookManager::usedGuestLogin() && !AppleLoginController::usedAppleLogin(); }
}  // namespace

void OnboardingController::SetActive(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void OnboardingController::Awake() {
    instance = this;
    currencyHandle = CurrencyController::OnCurrencyComplete.Add([this] { checkIfShowOnboarding(); });
    tokenHandle = AWS::OnTokenSaved.Add([this] { loginCompleted(); });
}

void OnboardingController::OnDestroy() {
    // The subscriptions capture this object, so they must be removed before it goes, or a later
    // event would call into a destroyed controller.
    CurrencyController::OnCurrencyComplete.Remove(currencyHandle);
    AWS::OnTokenSaved.Remove(tokenHandle);
    if (instance == this) instance = nullptr;
}

// A missing key reads as 1, so nothing is owed before startSuggestion has stored a 0.
bool OnboardingController::suggestionOwed() const { return PlayerPrefs::GetInt("FBSuggested", 1) == 0; }

void OnboardingController::checkIfShowOnboarding() {
    // A Facebook upgrade's second round of start-up checks raises the currency event again.
    if (decided) return;
    decided = true;
    if (PlayerPrefs::HasKey("Onboarding")) {
        // The tutorial is behind this player, but an earlier suggestion was never answered, so it
        // is made again.
        if (suggestionOwed()) startSuggestion();
    } else if (init && init->newUser) {
        showOnboarding2();
    } else {
        // An existing player without the key skips the tutorial, gets the suggestion and is marked
        // as done.
        startSuggestion();
        PlayerPrefs::SetInt("Onboarding", 1);
    }
}

void OnboardingController::showOnboarding2() {
    isOnboarding = true;
    // The artwork is swapped only when the player's currency symbol is "$"; otherwise the scene's
    // own sprite stays.
    if (drawsImage && dollarDraws && CurrencyController::instance &&
        CurrencyController::instance->getCurrencySymbol() == "$")
        drawsImage->sprite = dollarDraws;
    SetActive(onboardingParent, true);
    SetActive(ready, true);
    if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
    SetActive(backbuttonBlocker, true);
}

void OnboardingController::ReadyClicked() {
    // Only the first card is checked; if it is in its countdown, the second draws blocker is used
    // instead of the first.
    if (drawsContainer && drawsContainer->childCount() > 0)
        if (auto* card = drawsContainer->GetChild(0)->GetComponent<Draw>(); card && card->isCountDownTime)
            isCountDown = true;
    SetActive(ready, false);
    SetActive(isCountDown ? blockerDraws2 : blockerDraws, true);
    StartRoutine(drawsPages());
}

Engine::Routine OnboardingController::drawsPages() {
    // The tutorial advances when the player really reaches the lines screen, then the numbers
    // screen, however long that takes.
    co_await Engine::WaitUntil([this] { return IsShown(linesScreen); });
    // Either draws blocker may be the one showing, so both are switched off.
    SetActive(blockerDraws, false);
    SetActive(blockerDraws2, false);
    SetActive(blockerLines, true);
    co_await Engine::WaitUntil([this] { return IsShown(numbersScreen); });
    SetActive(blockerLines, false);
    SetActive(chooseWisely, true);
}

void OnboardingController::chooseWiselyClicked() {
    SetActive(chooseWisely, false);
    SetActive(blockerRandom, true);
}

void OnboardingController::randomClicked() {
    // Outside the tutorial this press must not bring up a blocker; submitClicked and lineSubmitted
    // have the same check.
    if (!isOnboarding) return;
    SetActive(blockerRandom, false);
    SetActive(blockerSubmit, true);
}

void OnboardingController::submitClicked() {
    if (!isOnboarding) return;
    SetActive(blockerSubmit, false);
}

void OnboardingController::lineSubmitted() {
    if (!isOnboarding) return;
    SetActive(YoureInTheDraw, true);
    startSuggestion();
    isOnboarding = false;
    // The tutorial is stored as done only once a line has been submitted, so quitting earlier
    // leaves the key unset.
    PlayerPrefs::SetInt("Onboarding", 1);
    SetActive(backbuttonBlocker, false);
}

// ---- the login suggestion ----

void OnboardingController::startSuggestion() {
    // Players who skipped the tutorial have not had the parent switched on by showOnboarding2, so
    // it is done here too.
    SetActive(onboardingParent, true);
    // Stored before the popup appears, so quitting while waiting for the draws screen still leaves
    // the suggestion owed at the next start.
    PlayerPrefs::SetInt("FBSuggested", 0);
    StartRoutine(suggestion());
}

Engine::Routine OnboardingController::suggestion() {
    co_await Engine::WaitUntil([this] { return IsShown(drawsScreen); });
    SetActive(facebookPopup, true);
}

void OnboardingController::upgradeStarted() {
    upgradePending = true;
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
    SetActive(facebookPopup, false);
}

void OnboardingController::FacebookConnect() {
    if (FacebookManager::instance) FacebookManager::instance->loginFromGuest();
    upgradeStarted();
}

void OnboardingController::AppleConnect() {
    if (AppleLoginController::instance) AppleLoginController::instance->logInFromGuest();
    upgradeStarted();
}

void OnboardingController::FacebookDismiss() {
    upgradePending = false;
    // Dismissing counts as an answer, so the suggestion is not owed at the next start.
    PlayerPrefs::SetInt("FBSuggested", 1);
}

// A login completed: the suggestion is answered once the player is no longer a guest. A failed or
// cancelled upgrade leaves it owed for the next start.
void OnboardingController::loginCompleted() {
    // Tokens saved without an upgrade under way, or while the player is still a guest, don't
    // answer the suggestion.
    if (!upgradePending || StillGuest()) return;
    upgradePending = false;
    PlayerPrefs::SetInt("FBSuggested", 1);
}

// ---- the paged help popup ----

void OnboardingController::showOnboarding() {
    if (!onboardingPopup) return;
    auto* popup = Engine::Instantiate(onboardingPopup, popupParent);
    // The callback is empty, so closing this popup simply destroys it.
    if (auto* help = popup ? popup->GetComponent<Onboarding>() : nullptr) help->Set({});
    // Opening the help also sets the key, so the guided tutorial is not offered at a later start.
    PlayerPrefs::SetInt("Onboarding", 1);
    if (AWS::Instance) {
        AWS::Instance->RecordEvent("Onboarding_Started", Onboarding::EventLocation);
        AWS::Instance->RecordTransition("Onboarding");
    }
}
