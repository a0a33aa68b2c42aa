/*
 * Keeps the VIP state and the bought no-ads period, and sets the buttons, banners and ad flag to
 * match. Once the user's start-up checks are complete, it asks the backend for the VIP bonus and
 * for the no-ads period; a purchase sends the same kind of request with start 1 and a receipt. The
 * replies end in OnInitCheckReturned and OnCheckNoAdsReturned. Both halves share showAds:
 * refreshVIPUI can only turn it off, while a no-ads reply sets it either way.
 */
#include "bonus/VIPController.h"

#include "backend/FacebookManager.h"
#include "backend/Loading.h"
#include "bonus/BannersController.h"
#include "bonus/TokensAnimation.h"
#include "draws/CurrentTime.h"
#include "shell/PopupsManager.h"
#include "shell/ShareScript.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace {

// Scene references may be empty; this helper and the two below then do nothing.
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

void SetAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha) {
    if (auto* g = group.get()) g->alpha = alpha;
}

void SetLeftPadding(const Engine::Ref<Engine::HorizontalLayoutGroup>& layout, int left) {
    if (auto* l = layout.get()) {
        l->padding = {left, 0, 0, 0};
        l->MarkDirty();
    }
}

int64_t NowMs() { return CurrentTime::Now().ToUnixMs(); }

constexpr int64_t HourMs = 3'600'000;
constexpr int64_t DayMs = 24 * HourMs;

}  // namespace

void VIPController::Awake() {
    instance = this;
    isVIP = false;
    // Both handles are kept because OnDestroy needs them to remove these lambdas, which capture
    // this and must not outlive the component.
    onChecks = Loading::OnUserInitChecksComplete.Add([this] { checkVIPBonus(); });
    // A period bought in an earlier run holds after a restart.
    onChecksNoAds = Loading::OnUserInitChecksComplete.Add([this] { checkIfNoAds(); });
    refreshVIPUI();
}

void VIPController::OnDestroy() {
    Loading::OnUserInitChecksComplete.Remove(onChecks);
    Loading::OnUserInitChecksComplete.Remove(onChecksNoAds);
    if (instance == this) instance = nullptr;
}

void VIPController::refreshVIPUI() {
    const float alpha = isVIP ? 1.0f : 0.4f;
    SetAlpha(LuckyLinesButton, alpha);
    SetAlpha(AutoLines, alpha);
    SetActive(vipBanner, !isVIP);
    SetActive(profileVIP, isVIP);
    // Never turns ads back on: a running no-ads period may have cleared showAds, and a refresh for
    // a player without VIP must not undo that.
    if (showAds) showAds = !isVIP;
    SetActive(VIPButton_draws, !isVIP);
    SetActive(VIPButton_lines, !isVIP);
    SetLeftPadding(headerButtonsLayout_draws, isVIP ? 0 : 80);
    SetLeftPadding(headerButtonsLayout_lines, isVIP ? 0 : 80);
}

// ---- the VIP bonus ----

void VIPController::askBonus(int start) {
    if (!AWS::Instance) {
        Engine::Debug::LogError("[VIP] no backend client for the VIP bonus");
        return;
    }
    // A start of 0 only asks, 1 reports a purchase. Only the purchase carries the receipt, so
    // subscriptionPurchased stores it before calling GetVIPBonus.
    CheckVIPRequest request{FacebookManager::FBid(), start, 0, start == 1 ? vipReceipt : std::string()};
    Engine::Ref<VIPController> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<CheckVIPBonusResponse>(
        checkVIPBonusfunction, request, [self](const AWS::ErrorText& err, const CheckVIPBonusResponse& r) {
            if (auto* me = self.get()) me->OnInitCheckReturned(err, r);
        });
}

void VIPController::checkVIPBonus() { askBonus(0); }

void VIPController::GetVIPBonus() {
    // Set before the request so that its reply updates the tokens without opening the bonus
    // objects.
    buying = true;
    askBonus(1);
}

void VIPController::OnInitCheckReturned(const AWS::ErrorText& err, const CheckVIPBonusResponse& response) {
    const bool paid = !AWS::IsError(err);
    if (paid && TokensAnimation::instance) TokensAnimation::instance->SetNewAmount(response.tokens);
    const bool show = paid && !buying;
    SetActive(vipBonus, show);
    SetActive(vipBonusBG, show);
}

void VIPController::subscriptionPurchased(const std::string& receipt) {
    vipReceipt = receipt;
    isVIP = true;
    refreshVIPUI();
    // A call up to BonusAfterSeconds, such as one during start-up, only turns VIP on; the bonus
    // request and the one-time confirmation need a later call.
    const bool late = Engine::Time::fixedTime() > BonusAfterSeconds;
    if (late) GetVIPBonus();
    if (late && !Engine::PlayerPrefs::HasKey(ConfirmedKey)) {
        SetActive(VIPConfirmationPopup, true);
        Engine::PlayerPrefs::SetInt(ConfirmedKey, 1);
    }
    if (BannersController::instance) BannersController::instance->hideBanners();
}

void VIPController::shareScreenshot() {
    if (auto* s = share.get()) s->ShareScreenshotWithText(ShareText);
    else Engine::Debug::LogWarning("[VIP] no share for the VIP screenshot");
}

// ---- the no-ads period ----

void VIPController::askNoAds(int start, const std::string& receipt) {
    if (!AWS::Instance) {
        Engine::Debug::LogError("[VIP] no backend client for the no-ads period");
        return;
    }
    CheckVIPRequest request{FacebookManager::FBid(), start, 0, receipt};
    Engine::Ref<VIPController> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<CheckNoAdsResponse>(
        checkNoAdsfunction, request, [self](const AWS::ErrorText& err, const CheckNoAdsResponse& r) {
            if (auto* me = self.get()) me->OnCheckNoAdsReturned(err, r);
        });
}

void VIPController::noAds(const std::string& receipt) {
    // Tells OnCheckNoAdsReturned to close the loading popup opened below; while it is false, a
    // check leaves any loading popup alone.
    buyingnoAds = true;
    askNoAds(1, receipt);
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
}

void VIPController::checkIfNoAds() { askNoAds(0, {}); }

// A start of 0 or less means no period. The end itself is outside: when now equals periodStart +
// NoAdsPeriodMs, the result is false.
bool VIPController::periodRuns(int64_t periodStart, int64_t now) const {
    return periodStart > 0 && periodStart + NoAdsPeriodMs > now;
}

void VIPController::showNoAdsPeriod(bool running) {
    SetActive(noAdsBought, running);
    SetActive(noAdsOffer, !running);
    if (auto* button = noAdsHeaderButton.get()) button->sprite = running ? noAdsPurchased : noAdsOffered;
}

void VIPController::OnCheckNoAdsReturned(const AWS::ErrorText& err, const CheckNoAdsResponse& response) {
    if (buyingnoAds && PopupsManager::instance) PopupsManager::instance->hideLoading();
    CancelInvoke(RecheckName);  // this reply replaces a pending check
    // Read once, so the test and the delay below use the same instant and the time left is above
    // zero.
    const int64_t now = NowMs();
    // An error, no start or a period already over: no running period, ads as VIP says.
    if (AWS::IsError(err) || !periodRuns(response.date, now)) {
        showAds = !isVIP;
        showNoAdsPeriod(false);
        return;
    }
    // Must be stored before updateDaysRemaining, which works out the text from it.
    timeNoAdsPurchased = response.date;
    showAds = false;
    showNoAdsPeriod(true);
    updateDaysRemaining();
    // With 90,500 ms left this gives 90 seconds. RecheckAfterSeconds has to cover the part cut
    // off, here half a second, for the check to fall after the period's end.
    const int64_t wholeSeconds = (timeNoAdsPurchased + NoAdsPeriodMs - now) / 1000;
    Invoke(RecheckName, static_cast<double>(wholeSeconds) + RecheckAfterSeconds, [this] { checkIfNoAds(); });
}

// Units are cut, not rounded: 50 hours give "2 DAYS!", 47 hours give "DAY!" and 23.5 hours give
// "23 HOURS!". The caller passes only times above zero.
std::string VIPController::RemainingText(int64_t remainingMs) {
    const int64_t days = remainingMs / DayMs;
    const std::string open = "FOR ANOTHER <color=#56B101FF>";
    if (days > 1) return open + std::to_string(days) + " DAYS!</color>";
    if (days == 1) return open + "DAY!</color>";
    return open + std::to_string(remainingMs % DayMs / HourMs) + " HOURS!</color>";
}

void VIPController::updateDaysRemaining() {
    const int64_t remaining = timeNoAdsPurchased + NoAdsPeriodMs - NowMs();
    if (timeNoAdsPurchased <= 0 || remaining <= 0) {
        showNoAdsPeriod(false);
        return;
    }
    if (auto* text = noAdsRemainingDays.get()) text->SetText(RemainingText(remaining));
}

void VIPController::showNoAdsPanel() {
    // The text is otherwise written only when a reply arrives, so it is brought up to the current
    // time before the panel shows.
    updateDaysRemaining();
    SetActive(noAdsPanel, true);
}
