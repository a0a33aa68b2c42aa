#include "shell/PopupsManager.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "bonus/CurrencyController.h"
#include "bonus/TokensAnimation.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"
#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/OnboardingController.h"
#include "shell/ShareScript.h"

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

PopupsManager::ErrorTicket PopupsManager::showError(std::function<void()> onClose) {
    hideLoading();
    if (auto* popup = errorPopup.get()) popup->SetActive(true);
    if (AWS::Instance) AWS::Instance->RecordEvent("Error_Popup_Shown", " ", 0, 0, "");
    ErrorTicket ticket = nextTicket++;
    shownErrors.emplace(ticket, std::move(onClose));
    return ticket;
}

void PopupsManager::withdrawError(ErrorTicket ticket) {
    if (!shownErrors.erase(ticket) || !shownErrors.empty()) return;
    if (auto* popup = errorPopup.get()) popup->SetActive(false);
}

void PopupsManager::closeError() {
    if (auto* popup = errorPopup.get()) popup->SetActive(false);
    auto closed = std::move(shownErrors);
    shownErrors.clear();
    for (auto& [ticket, onClose] : closed)
        if (onClose) onClose();
}

void PopupsManager::showIntroAndLoading() { StartRoutine(introThenLoading()); }

Routine PopupsManager::introThenLoading() {
    if (auto* intro = introPopup.get()) intro->SetActive(true);
    co_await WaitForSeconds(IntroSeconds);
    if (auto* intro = introPopup.get()) intro->SetActive(false);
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
void LogTransition(const std::string& suffix) {
    if (!AWS::Instance) return;
    std::string name = LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : LinesManager::DrawLogName("");
    AWS::Instance->RecordTransition(name + suffix);
}
int MaxLines() { return GameRules::instance ? GameRules::instance->getMaxLines() : 50; }
}  // namespace

void PopupsManager::showLineAddedPopup() {
    const int index = random.Range(0, static_cast<int>(titles1.size()));
    LinesManager* lines = LinesManager::instance;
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
        newLine_emptylines->SetText(std::to_string(empty) + (empty > 1 ? " EMPTY LINES REMAINING" : " EMPTY LINE REMAINING"));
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
        const std::string symbol = CurrencyController::instance ? CurrencyController::instance->getCurrencySymbol() : "£";
        for (size_t i = 0; i < howToWin_prizes.size(); ++i) {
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
    if (!(outOfLinesPopup && outOfLinesPopup->activeSelf())) Show(howToWinPopup, true);
}

void PopupsManager::hideHowToWin() {
    if (howToWin_check && howToWin_check->activeSelf()) PlayerPrefs::SetInt("HowToWin", 1);
    Show(howToWinPopup, false);
}

void PopupsManager::toggleHowToWinCheck() {
    if (auto* tick = howToWin_check.get()) tick->SetActive(!tick->activeSelf());
}

void PopupsManager::showLogin() { Show(loginPopup, true); }

void PopupsManager::RatePressed() {
    Device::OpenURL(ShareScript::url);
    StartRoutine(hideRateUsLater());
}

Routine PopupsManager::hideRateUsLater() {
    co_await WaitForSeconds(RateUsHideDelay);
    Show(rateUsPopup, false);
}

void PopupsManager::quit() { Application::Quit(); }
