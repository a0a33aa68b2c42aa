/*
 * Fills the labels and images of panels laid out in the scene and switches those panels on and
 * off, running the timed steps as routines. Callers reach it through the static instance set on
 * waking. Results take two steps: showResults keeps the share text and the jackpot winner count,
 * then ContinueResults joins that count with the winnings stored in PlayerPrefs to choose the win
 * popup. Failures share one error popup and are kept by handle until the player closes it or their
 * owner withdraws them.
 */
#include "shell/PopupsManager.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "bonus/CurrencyController.h"
#include "bonus/TokensAnimation.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/Line.h"
#include "draws/LinesManager.h"
#include "shell/OnboardingController.h"
#include "shell/ShareScript.h"

#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

void PopupsManager::Awake() { instance = this; }

void PopupsManager::OnDestroy() {
    // Callers reach the host through `instance`: it must not outlive the scene that owns it.
    if (instance == this) instance = nullptr;
}

void PopupsManager::showLoading(bool showText, const std::string& textToShow) {
    if (!loadingPopup) {
        Debug::LogWarning("PopupsManager: no loading popup in the scene");
        return;
    }
    // Text, label and background are all set on each call, so nothing lingers from an earlier call
    // with other arguments. showLoading(false, "SAVING") shows the label without the dark
    // background.
    if (auto* label = loadingText.get()) {
        if (auto* text = label->GetComponent<Text>()) text->SetText(textToShow);
        label->SetActive(showText || textToShow != DefaultLoadingText);
    }
    if (auto* bg = loadingBG.get()) bg->SetActive(showText);
    loadingPopup->SetActive(true);
}

void PopupsManager::hideLoading() {
    if (auto* popup = loadingPopup.get()) popup->SetActive(false);
}

void PopupsManager::showLoadingNoText() { showLoading(false, DefaultLoadingText); }

void PopupsManager::showLoadingWithText() { showLoading(true, DefaultLoadingText); }

PopupsManager::ErrorHandle PopupsManager::showError(std::function<void()> onClose) {
    hideLoading();
    if (auto* popup = errorPopup.get()) {
        const bool refused = AWS::Instance && AWS::Instance->DispatchingRefusal();
        if (auto* label = popup->FindPath("ErrorWindow/ErrorMessage"); label && label->GetComponent<Text>())
            label->GetComponent<Text>()->SetText(refused ? RefusedErrorText : ConnectionErrorText);
        popup->SetActive(true);
    }
    if (AWS::Instance) AWS::Instance->RecordEvent("Error_Popup_Shown", " ", 0, 0, "");
    // Handles start at 1, which leaves 0 free to mean that no error is held, as RetrySeries uses
    // it. The entry is stored even when onClose is empty, because the entries in the map decide
    // whether the popup stays open.
    ErrorHandle handle = nextHandle++;
    shownErrors.emplace(handle, std::move(onClose));
    return handle;
}

void PopupsManager::withdrawError(ErrorHandle handle) {
    // Erasing a handle that was already closed or withdrawn gives 0, so a late call cannot close a
    // popup that other errors hold. With handles 1 and 2 shown, withdrawing 1 leaves the popup up
    // and withdrawing 2 closes it.
    if (!shownErrors.erase(handle) || !shownErrors.empty()) return;
    if (auto* popup = errorPopup.get()) popup->SetActive(false);
}

void PopupsManager::closeError() {
    if (auto* popup = errorPopup.get()) popup->SetActive(false);
    // The entries are moved out before the callbacks run, because an onClose may retry, fail at
    // once and call showError again. Its new entry then lands in the emptied map and waits for the
    // next close. The popup is switched off first for the same reason: done afterwards, it would
    // hide that new error.
    auto closed = std::move(shownErrors);
    shownErrors.clear();
    for (auto& [handle, onClose] : closed)
        if (onClose) onClose();
}

void PopupsManager::showIntroAndLoading() { StartRoutine(introThenLoading()); }

Routine PopupsManager::introThenLoading() {
    if (auto* intro = introPopup.get()) intro->SetActive(true);
    co_await WaitForSeconds(IntroSeconds);
    // The panel is fetched again after the wait instead of being held across it, since the scene
    // can change meanwhile.
    if (auto* intro = introPopup.get()) intro->SetActive(false);
    // A missing LinesManager counts as a lobby that is not ready, so the loading popup shows.
    if (!(LinesManager::instance && LinesManager::instance->lobbyReady)) showLoadingWithText();
}

// ---- the line road ----

namespace {
void Show(const Ref<GameObject>& popup, bool on) {
    if (auto* p = popup.get()) p->SetActive(on);
}
std::string DrawId() { return LinesManager::instance ? LinesManager::instance->getCurrentDraw() : std::string(); }
Engine::SpritePtr DrawLogo() {
    return DrawsAssets::instance ? DrawsAssets::instance->getDrawLogo(DrawId()) : Engine::SpritePtr();
}
// Without AWS nothing is written, not even the debug line. Without a LinesManager the name is
// built from an empty draw.
void LogTransition(const std::string& suffix) {
    if (!AWS::Instance) return;
    std::string name =
        LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : LinesManager::DrawLogName("");
    Debug::Log("[TRANSITION] " + name + suffix);
    AWS::Instance->RecordTransition(name + suffix);
}
// The maximum is taken as 50 lines while there is no GameRules instance.
int MaxLines() { return GameRules::instance ? GameRules::instance->getMaxLines() : 50; }
}  // namespace

void PopupsManager::showLineAddedPopup() {
    // One index serves both title arrays, so the halves belong together: index 2 gives "DONE!" and
    // "GOOD LUCK!". The range comes from titles1 alone, so titles2 must not be shorter.
    const int index = random.Range(0, static_cast<int>(titles1.size()));
    LinesManager* lines = LinesManager::instance;
    // The next line number is one past the lines entered, so a next number of 6 means 5 are in.
    // With 5 available and a maximum of 50 the out-of-lines popup opens; with 50 available and 50
    // entered, the all-lines one does. Both cases return before the line-submitted popup and its
    // log.
    const int entered = lines ? lines->getNextLineNumber() - 1 : 0;
    if (lines && entered >= lines->maxLinesAvailable) {
        if (entered < MaxLines()) {
            OutOfLines();
        } else {
            if (allLinesDrawLogo) allLinesDrawLogo->sprite = DrawLogo();
            Show(allLinesPopup, true);
        }
        return;
    }
    const int empty = lines ? lines->GetAmountEmptyLines() : 0;
    if (newLine_emptylines)
        newLine_emptylines->SetText(std::to_string(empty) +
                                    (empty > 1 ? " EMPTY LINES REMAINING" : " EMPTY LINE REMAINING"));
    if (newLine_text1) newLine_text1->SetText(titles1[index]);
    if (newLine_text2) newLine_text2->SetText(titles2[index]);
    if (newLineDrawLogo) newLineDrawLogo->sprite = DrawLogo();
    Show(newLinePopup, true);
    LogTransition("_Line_Submitted");
}

void PopupsManager::OutOfLines() {
    if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
    const int tokens = TokensAnimation::instance ? TokensAnimation::instance->tokensAmount : 0;
    const int cost = GameRules::instance ? GameRules::instance->getLinesCost() : 0;
    // Holding exactly the cost is enough: 100 tokens against a cost of 100 keep the button active
    // at full opacity, while 99 grey it. A missing instance counts as 0 on its side of the
    // comparison.
    const bool affordable = tokens >= cost;
    if (_outOfLinesTokensButton) _outOfLinesTokensButton->interactable = affordable;
    if (_outOfLinesTokensCanvas) _outOfLinesTokensCanvas->alpha = affordable ? 1 : 0.5f;
    Show(outOfLinesPopup, true);
    LogTransition("_Out_Of_Lines_Popup");
}

void PopupsManager::showAllLinesAddedPopup() {
    if (allLinesDrawLogo) allLinesDrawLogo->sprite = DrawLogo();
    Show(allLinesPopup, true);
}

void PopupsManager::hideOutOfLines() { Show(outOfLinesPopup, false); }

void PopupsManager::showAlreadyIn() { Show(alreadyInPopup, true); }

void PopupsManager::showVIP() { Show(vipPopup, true); }

// ---- results and wins ----

namespace {
void SetText(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetSprite(Image* image, const SpritePtr& sprite) {
    if (image) image->sprite = sprite;
}
// A null sprite leaves the image's current art in place, whereas SetSprite would assign the null.
void SetArt(Image* image, const SpritePtr& sprite) {
    if (sprite) SetSprite(image, sprite);
}
std::string CashText(int amount) { return DrawsAssets::CurrencySymbol() + std::to_string(amount); }
}  // namespace

void PopupsManager::fillDrawn(const std::array<Text*, LineRules::Numbers>& labels, Image* bonus1, Image* bonus2,
                              const ScoredDraw& results) {
    // Stops at the shorter of the two lists, so labels beyond the drawn numbers keep their earlier
    // text.
    for (size_t i = 0; i < labels.size() && i < results.drawn.size(); ++i)
        SetText(labels[i], std::to_string(results.drawn[i]));
    Image* bonus[] = {bonus1, bonus2};
    // LineRules::Symbols indexes the local bonus array, so it must not exceed the two images held
    // there.
    for (size_t i = 0; i < LineRules::Symbols && i < results.drawnSymbols.size(); ++i)
        SetSprite(bonus[i], results.drawnSymbols[i]);
}

void PopupsManager::fillFigures(const ScoredDraw& r) {
    SetText(results_date, "DRAW DATE: " + DateTime::FromUnixMs(r.shownDate).ToString("dd/MM"));
    SetArt(resultsDrawLogo, r.logo);
    SetArt(results_summaryBG, r.summaryBG);
    SetText(results_numberLines, std::to_string(r.winningLines));
    SetText(results_luckyNumber, Format::TwoDigits(r.luckyNumber));
    std::string times = "x";  // appended: "x" + a temporary trips GCC 12's -Wrestrict
    times += std::to_string(r.luckyNumberTimes);
    SetText(results_luckyNumberAmount, times);
    if (results_luckyNumberImage) results_luckyNumberImage->color = r.colour;
    SetText(results_accuracy, std::to_string(r.accuracy) + "%");
    SetText(results_biggestWin, Format::GroupedInteger(r.biggestWin));
    // The figure above carries no currency symbol, so this icon alone tells the player whether the
    // biggest win is cash or tokens.
    if (r.isBiggestWinMoney)
        SetSprite(results_biggestWinIcon,
                  CurrencyController::instance ? CurrencyController::instance->getCurrencyIcon() : SpritePtr());
    else SetSprite(results_biggestWinIcon, tokensIcon);
}

void PopupsManager::fillBestLine(const std::optional<ScoredLine>& best) {
    Line* row = results_bestLine;
    if (!row) return;
    if (best) {
        row->showRow(*best, whiteBg, gradientBg);
        return;
    }
    // The row may still show the best line of earlier results, so its cells are reset before it is
    // marked empty.
    row->resetLine(whiteBg);
    row->setAsEmptyLine();
}

void PopupsManager::showResults(const ScoredDraw& results) {
    shareString = "Check it out! I entered a";
    // The jackpot brings its own leading space, so the sentence keeps single spaces either way:
    // "entered a lottery" without one, "entered a", the amount, then "lottery" with one.
    if (results.jackpot) (shareString += ' ') += CashText(*results.jackpot);
    shareString += " lottery for FREE on TREVOLO and matched numbers on ";
    shareString += std::to_string(results.winningLines);
    shareString += " of my lines! Join in and see how much you could win too!";
    _jackpotWinners = results.jackpotWinners;

    fillDrawn(results_number, results_bonus1, results_bonus2, results);
    fillFigures(results);
    Show(resultsPopup, true);
    fillBestLine(results.bestLine);
    LogTransition("_Results_Popup");
}

void PopupsManager::showResultsNoWin(const ScoredDraw& results) {
    fillDrawn(resultsNoWin_number, resultsNoWin_bonus1, resultsNoWin_bonus2, results);
    SetArt(resultsNoWinDrawLogo, results.logo);
    Show(resultsNoWinPopup, true);
    LogTransition("_Results_No_Win_Popup");
}

void PopupsManager::ContinueResults() {
    // The winnings must be stored before this call; a missing key reads as 0.
    const int m = PlayerPrefs::GetInt("winningsM", 0);
    const int t = PlayerPrefs::GetInt("winningsT", 0);
    const int winners = _jackpotWinners;
    // Spent here: a later scratch-card win must not reopen this draw's jackpot.
    _jackpotWinners = 0;
    // The first matching case wins. With 3 winners, 500 cash and 200 tokens only the jackpot popup
    // opens, with the 500 as its amount. When all three are 0, the results popup stays and only
    // the coins fall.
    if (winners != 0) {
        SetText(jackpotWin_amountCash, CashText(m) + " CASH!");
        SetText(jackpotWin_amountPlayers, "YOU ARE ONE OF " + std::to_string(winners) + " WINNERS!");
        SetText(claimCash_amount, CashText(m));
        Show(resultsPopup, false);
        Show(jackpotWinPopup, true);
        LogTransition("_Jackpot_Win_Popup");
    } else if (m > 0) {
        SetText(moneyWin_amount, CashText(m) + " CASH!");
        SetText(claimCash_amount, CashText(m));
        Show(resultsPopup, false);
        Show(moneyWinPopup, true);
        LogTransition("_Money_Win_Popup");
    } else if (t > 0) {
        SetText(tokensWin_amount, Format::GroupedInteger(t));
        SetText(tokensWinMultiply_amount, Format::GroupedInteger(t));
        Show(resultsPopup, false);
        // Both token labels are already filled, so the rules decide only which panel opens. The
        // reel starts after its panel is switched on.
        if (GameRules::instance && GameRules::instance->_rules && GameRules::instance->_rules->multiply) {
            Show(tokensWinMultiplyPopup, true);
            if (startReelAnimation) startReelAnimation();
        } else {
            Show(tokensWinPopup, true);
        }
        LogTransition("_Tokens_Win_Popup");
    }
    // coinShower picks its parent by which win popup is active, so the popups have to be switched
    // before it starts.
    showCoinDrop();
}

void PopupsManager::showCoinDrop() {
    // A shower still falling starts over.
    if (coinRun && IsRoutineRunning(coinRun)) StopRoutine(coinRun);
    // Two runs would share coinDrop, and the end of the older one would hide the coins before the
    // newer run's 5 seconds were over.
    coinRun = StartRoutine(coinShower());
}

// When the scene leaves coinHome unset, it is taken from the shower's parent before the first
// move; later that parent could be a win popup.
Routine PopupsManager::coinShower() {
    // The shower falls in the win popup on screen, behind its texts; without one, over the popups.
    if (coinDrop && !coinHome) coinHome = coinDrop->parent();
    // A win popup offers its child named after itself plus "Window": a popup called "Cash" needs a
    // child "CashWindow". If several are active, the last in the list decides, and one without
    // such a child leaves window null, which sends the shower to coinHome.
    GameObject* window = nullptr;
    for (GameObject* popup :
         {moneyWinPopup.get(), tokensWinPopup.get(), tokensWinMultiplyPopup.get(), jackpotWinPopup.get()})
        if (popup && popup->activeSelf()) window = popup->FindChild(popup->name() + "Window");
    if (coinDrop && (window || coinHome)) {
        coinDrop->SetParent(window ? window : coinHome.get());
        // The child count is read after the move and so includes the shower: beside 4 siblings it
        // is 5, and index 4 puts the coins last, over the others. Index 0 puts them behind the
        // window's other children.
        coinDrop->SetSiblingIndex(window ? 0 : coinHome->childCount() - 1);
    }
    Show(coinDrop, true);
    co_await WaitForSeconds(CoinDropSeconds);
    Show(coinDrop, false);
}

// ---- sharing, how to win, rate us, quit ----

void PopupsManager::shareResults() {
    if (auto* share = GetComponent<ShareScript>()) share->ShareScreenshotWithText(shareString);
    if (AWS::Instance)
        AWS::Instance->RecordEvent("Win_Shared", LinesManager::instance ? LinesManager::instance->getCurrentDrawName()
                                                                        : LinesManager::DrawLogName(""));
}

void PopupsManager::showHowToWin() {
    if (OnboardingController::instance && OnboardingController::instance->isOnboarding) return;
    if (!PlayerPrefs::HasKey("HowToWin")) {
        const std::vector<int>* amounts = GameRules::instance ? GameRules::instance->getPrizeAmounts() : nullptr;
        const std::string symbol = DrawsAssets::CurrencySymbol();
        for (size_t i = 0; i < howToWin_prizes.size(); ++i) {
            // Entry 0 of the prize amounts is skipped: the first label shows entry 1 and the
            // fourth shows entry 4. A list of three entries therefore fills two labels and leaves
            // the other two at 0.
            const size_t entry = i + 1;
            const int amount = amounts && entry < amounts->size() ? (*amounts)[entry] : 0;
            if (howToWin_prizes[i]) howToWin_prizes[i]->SetText(symbol + std::to_string(amount) + " CASH");
        }
        StartRoutine(howToWinLater());
    }
    LogTransition("_How_To_Win");
}

Routine PopupsManager::howToWinLater() {
    co_await WaitForSeconds(HowToWinDelay);
    // Checked after the wait, because the out-of-lines popup may open during it and the two should
    // not stack.
    if (!(outOfLinesPopup && outOfLinesPopup->activeSelf())) Show(howToWinPopup, true);
}

void PopupsManager::hideHowToWin() {
    // An unticked box writes nothing, so a stored "HowToWin" is not cleared here.
    if (howToWin_check && howToWin_check->activeSelf()) PlayerPrefs::SetInt("HowToWin", 1);
    Show(howToWinPopup, false);
}

void PopupsManager::toggleHowToWinCheck() {
    // The tick object's own active flag is the checkbox state; no separate variable has to be kept
    // in step with it.
    if (auto* tick = howToWin_check.get()) tick->SetActive(!tick->activeSelf());
}

void PopupsManager::showLogin() { Show(loginPopup, true); }

void PopupsManager::RatePressed() {
    Device::OpenURL(ShareScript::url);
    // Each press starts its own wait, so a second press hides the popup a second time, 1 second
    // after that press.
    StartRoutine(hideRateUsLater());
}

Routine PopupsManager::hideRateUsLater() {
    co_await WaitForSeconds(RateUsHideDelay);
    Show(rateUsPopup, false);
}

void PopupsManager::quit() { Application::Quit(); }
