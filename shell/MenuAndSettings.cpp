/*
 * Runs the side menu: its labels, links, single pages and copy notice. The page entries go through
 * openPage, which activates the menu and switches its states in a routine. Entries from a popup
 * call openFromPopup first, which lowers the popups canvas and sets fromPopup; backFromSinglePage
 * undoes both and restores the header buttons.
 */
#include "shell/MenuAndSettings.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "shell/BottomBarController.h"
#include "shell/HeaderButtonsController.h"

#include "shell/kit/AnimationSequence.h"

#include "sdk/share/Share.h"

#include "engine/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

namespace {
bool IsShown(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

void MenuAndSettings::OnEnable() {
    if (gameID) gameID->SetText("GAME ID: " + FacebookManager::FBid());
    std::string version = "v";
    version += Engine::Device::applicationVersion();
    if (gameVersion) gameVersion->SetText(version);
}

void MenuAndSettings::OnDisable() {
    // A notice left active would make copyIdToClipboard return early while it shows.
    if (_copiedPopup) _copiedPopup->SetActive(false);
}

void MenuAndSettings::linkClicked(const std::string& which, const std::string& address) {
    if (AWS::Instance) AWS::Instance->RecordEvent("Link_Clicked", "Settings", 0, 0, which);
    Engine::Device::OpenURL(address);
}

void MenuAndSettings::FbClicked() { linkClicked("Facebook", facebookPage); }
void MenuAndSettings::InstaClicked() { linkClicked("Instagram", instagramPage); }
void MenuAndSettings::TwitterClicked() { linkClicked("Twitter", twitterPage); }
void MenuAndSettings::PrivacyPolicy() { linkClicked("Privacy Policy", privacyPolicyPage); }
// Opens its page directly, without the Link_Clicked event the other links record.
void MenuAndSettings::MoreGamesClicked() { Engine::Device::OpenURL(moreGamesPage); }

// ---- pages ----

void MenuAndSettings::openPage(Engine::State* first, Engine::State* page) {
    // The menu may be closed when a popup asks for a page, so it is activated before its routine
    // starts.
    gameObject()->SetActive(true);
    StartRoutine(pageRoutine(first, page));
}

Engine::Routine MenuAndSettings::pageRoutine(Engine::State* first, Engine::State* page) {
    // The enclosing state, when given, is entered before the page: TC goes through Information,
    // while Combos and ZOZInfo pass null and are entered directly.
    if (first) first->ChangeState();
    if (page) page->ChangeState();
    co_await Engine::NextFrame();
    // Shown a frame after the state changes, and only for pages opened from a popup.
    if (fromPopup && singlePageBackButton) singlePageBackButton->SetActive(true);
}

void MenuAndSettings::openFromPopup() {
    // The order is saved once per visit. If it was 5, a second call without the fromPopup check
    // would save -3 over it, and going back would leave the popups under the pages.
    if (popupsCanvas && !fromPopup) {
        popupsSorting = popupsCanvas->sortingOrder;
        popupsCanvas->sortingOrder = PopupsUnderPages;
    }
    fromPopup = true;
}

void MenuAndSettings::showTC() { openPage(Information, TC); }
void MenuAndSettings::showCombos() { openPage(nullptr, Combos); }

void MenuAndSettings::showTCsFromPopup() {
    openFromPopup();
    showTC();
}

void MenuAndSettings::showCombosFromPopup() {
    openFromPopup();
    showCombos();
}

void MenuAndSettings::showZOZInfoFromPopup() {
    openFromPopup();
    openPage(nullptr, ZOZInfo);
}

void MenuAndSettings::TcsFromRules() {
    showTC();
    if (HeaderButtonsController::instance) HeaderButtonsController::instance->menuItem();
}

void MenuAndSettings::backFromSinglePage() {
    if (singlePageBackButton) singlePageBackButton->SetActive(false);
    if (fromPopup) {
        if (popupsCanvas) popupsCanvas->sortingOrder = popupsSorting;
        fromPopup = false;
    }
    // With an AnimationSequence on the object, closing is left to its exit animation; otherwise
    // the menu is switched off at once.
    if (auto* exit = GetComponent<AnimationSequence>()) exit->DisableWithAnimation();
    else gameObject()->SetActive(false);
    if (HeaderButtonsController::instance) HeaderButtonsController::instance->backFromMenus();
}

void MenuAndSettings::showBottomBar() {
    // The bar stays hidden while the lines or number-picking screen is showing.
    if (IsShown(linesScreen) || IsShown(pickNumbersScreen)) return;
    if (bottomBarController) bottomBarController->showBar();
}

// ---- the game id ----

void MenuAndSettings::copyIdToClipboard() {
    // Presses are ignored until the current notice is gone, so two copiedNotice routines don't
    // overlap.
    if (IsShown(_copiedPopup)) return;
    if (gameID) Sdk::Share::Service()->SetClipboard(gameID->text);
    if (!_copiedPopup) return;
    // The previous fade left the group at alpha 0, so it is made opaque again before showing.
    if (auto* group = _copiedPopup->GetComponent<Engine::CanvasGroup>()) group->alpha = 1;
    _copiedPopup->SetActive(true);
    StartRoutine(copiedNotice());
}

Engine::Routine MenuAndSettings::copiedNotice() {
    co_await Engine::WaitForSeconds(CopiedShownSeconds);
    if (auto* group = _copiedPopup->GetComponent<Engine::CanvasGroup>())
        Engine::Tween::Fade(group, 0, static_cast<float>(CopiedFadeSeconds)).Play();
    // Waits as long as the fade lasts, so the popup is switched off only once it has faded out.
    co_await Engine::WaitForSeconds(CopiedFadeSeconds);
    _copiedPopup->SetActive(false);
}
