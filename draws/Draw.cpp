/*
 * Runs one draw card: its artwork, entry buttons and the countdown to the draw's next hour.
 * setDrawId fills the card and picks the target; from then on Update calls checkTimers, which
 * writes the remaining time, starts countdownRoutine within the last ten minutes and asks
 * LinesManager for a reload once the target is reached. gettingstate marks that reload as asked,
 * which keeps checkTimers and finishing from asking again and lets retryReload repeat it after
 * backoff delays.
 */
#include "draws/Draw.h"

#include "draws/CurrentTime.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "engine/Format.h"
#include "engine/Runtime.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

using Engine::DateTime;
using Engine::TimeSpan;
using Engine::Format::TwoDigits;

namespace {
const char* const LoadingText = "LOADING TREVOLO...";

// Without game rules in the scene the maximum is 50.
int MaxLines() { return GameRules::instance ? GameRules::instance->getMaxLines() : 50; }

// Outside the last ten minutes (or past the target).
bool OutsideWindow(int h, int m, int s) { return h > 0 || m > 9 || m < 0 || s < 0; }
}  // namespace

DateTime Draw::now() const { return CurrentTime::Now(); }

std::string Draw::DrawName(const std::string& id) {
    if (id == "twohours") return "2 HOUR DRAW";
    if (id == "sixhours") return "6 HOUR DRAW";
    if (id == "twelvehours") return "12 HOUR DRAW";
    return "DRAW";
}

std::string Draw::MainText(int h, int m, int s) {
    return "DRAW IN <b>" + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s) + "</b>";
}

// The 600-second test pads the minutes: 9 and 5 make 545, giving "09:05", while 10 and 0 make 600,
// giving "10:00".
std::string Draw::TimerText(int m, int s) {
    const int total = 60 * m + s;
    std::string text;
    if (total < 600) text += '0';
    text += std::to_string(total / 60);
    text += ':';
    if (total % 60 <= 9) text += '0';
    text += std::to_string(total % 60);
    return text;
}

// Grows by 0.2 for each second gone: 10 with 10:00 left, 70 with 5:00 and 130 with 0:00. Applied
// to both sides, it narrows the bar from its two ends.
float Draw::BarInset(int m, int s) { return (600 - 60 * m - s) * 0.2f + 10; }

std::string Draw::AmountLinesText(int amountLines, int maxLines) {
    if (amountLines == 0) return "you haven't entered any line for this draw";
    return "you've entered " + std::to_string(amountLines) + "/" + std::to_string(maxLines) + " Lines! Good luck!";
}

// The fields are set first because UpdateNextRefreshTime may start the countdown at once, and that
// reads amountLines.
void Draw::setDrawId(const std::string& _id, bool resultsReady, int linesEntered, int _drawTime) {
    amountLines = linesEntered;
    id = _id;
    drawTime = _drawTime;
    UpdateNextRefreshTime();
    setUI();
    resultsAreReady = resultsReady;
    if (resultsAreReady && results) results->SetActive(true);
}

// Works in whole hours: with drawTime 14, 13:59 aims at today and 14:00 at tomorrow. checkTimers
// calls this back when the target is reached; the nesting ends there because the new target lies
// ahead.
void Draw::UpdateNextRefreshTime() {
    DateTime n = now();
    nextDrawTime = n.Date().AddDays(n.Hour() < drawTime ? 0 : 1).AddHours(drawTime);
    updatedTime = true;
    checkTimers();
}

void Draw::setUI() {
    if (auto* assets = DrawsAssets::instance) {
        if (bg) bg->sprite = assets->getDrawBG(id);
        if (drawLogo) drawLogo->sprite = assets->getDrawLogo(id);
        if (drawLogo_results) drawLogo_results->sprite = assets->getDrawLogo(id, 0);
    }
    if (time) {
        // drawTime is an hour of the UTC clock, so it is converted for display in the player's
        // local time.
        DateTime local = now().Date().AddHours(drawTime).ToLocal();
        time->text = DrawName(id) + " - " + Engine::Format::Date(local, "htt");
        time->color = DrawsAssets::getDrawColor(id);
    }
    const int maxLines = MaxLines();
    // With a maximum of 50, 0 lines shows the free entry, 1 to 49 the add button and 50 or more
    // the entered button.
    if (FreeEntryButton) FreeEntryButton->SetActive(amountLines == 0);
    if (AddLinesButton) AddLinesButton->SetActive(amountLines > 0 && amountLines < maxLines);
    if (EnteredButton) EnteredButton->SetActive(amountLines > 0 && amountLines >= maxLines);
    if (AddLinesAmount && amountLines > 0 && amountLines < maxLines)
        AddLinesAmount->text = std::to_string(amountLines) + "/" + std::to_string(maxLines) + " LINES";
    if (EnteredAmount && amountLines >= maxLines)
        EnteredAmount->text = std::to_string(maxLines) + "/" + std::to_string(maxLines) + " LINES";
}

void Draw::Update() {
    if (updatedTime) checkTimers();
    if (gettingstate) retryReload();
}

void Draw::checkTimers() {
    TimeSpan remaining = nextDrawTime - now();
    int h = remaining.Hours(), m = remaining.Minutes(), s = remaining.Seconds();
    // Due once the whole remaining time is gone, not while its last second shows as 00:00:00: a
    // reload asked earlier could come before the draw has run.
    if (remaining.ms > 0) {
        if (countdown_mainText) countdown_mainText->text = MainText(h, m, s);
    } else if (!gettingstate) {
        // Sets gettingstate before anything else, so neither the nested checkTimers call nor a
        // countdown that ends now sends a second reload.
        reloadAsked();
        UpdateNextRefreshTime();
        if (PopupsManager::instance) PopupsManager::instance->showLoading(false, LoadingText);
        if (LinesManager::instance) LinesManager::instance->getState();
        return;  // the check against the new target has run
    }
    if (OutsideWindow(h, m, s)) {
        isCountDownTime = false;
    } else if (isActiveAndEnabled()) {
        // This check can run every frame; the flag keeps it from starting a second routine.
        if (!isCountDownTime) {
            isCountDownTime = true;
            StartRoutine(countdownRoutine(now(), nextDrawTime));
        }
    } else {
        // A disabled card starts no routine here; the flag leaves that to OnEnable.
        wasDisabledWhenCountdown = true;
    }
}

// The card outlives its reload only when that reload failed (a good answer rebuilds the cards).
void Draw::retryReload() {
    auto* lines = LinesManager::instance;
    // A reload still under way is left to finish; the delay counts from the last time one was
    // asked.
    if (!lines || lines->gettingState) return;
    double t = Engine::Time::realtimeSinceStartup();
    if (t - reloadAskedAt < reloadDelay) return;
    reloadAskedAt = t;
    reloadDelay = reloadBackoff.Next();
    lines->getState();
}

void Draw::reloadAsked() {
    gettingstate = true;
    reloadAskedAt = Engine::Time::realtimeSinceStartup();
    reloadBackoff = Engine::Backoff(reloadRetrySeconds, reloadRetryMaxSeconds);
    reloadDelay = reloadBackoff.Next();
}

// target is a copy: when checkTimers moves nextDrawTime a day on, this loop still runs out against
// the old instant and ends through finishing.
Engine::Routine Draw::countdownRoutine(DateTime start, DateTime target) {
    TimeSpan remaining = target - start;
    if (isActiveAndEnabled() && PopupsManager::instance) PopupsManager::instance->hideLoading();
    if (_countdown) _countdown->SetActive(true);
    if (_amountlines) _amountlines->text = AmountLinesText(amountLines, MaxLines());
    while (true) {
        int m = remaining.Minutes(), s = remaining.Seconds();
        if (OutsideWindow(remaining.Hours(), m, s)) {
            StartRoutine(finishing());
            co_return;
        }
        if (button) button->interactable = false;
        if (_timer) _timer->text = TimerText(m, s);
        if (loadingBarMask) {
            float f = BarInset(m, s);
            loadingBarMask->SetOffsetMin({f, loadingBarMask->offsetMin().y});
            loadingBarMask->SetOffsetMax({-f, loadingBarMask->offsetMax().y});
        }
        if (glow) {
            bool playing = glow->IsPlaying("glowing");
            // Plays from 1:59 down; testing IsPlaying avoids starting the clip again each frame.
            if (m < 2 && !playing) glow->Play("glowing");
            else if (m >= 2 && playing) glow->Stop();
        }
        co_await Engine::NextFrame();
        remaining = target - now();
    }
}

// Covers a countdown that ended without checkTimers asking for the reload; the second's wait gives
// checkTimers the chance to do so first.
Engine::Routine Draw::finishing() {
    co_await Engine::WaitForSeconds(1);
    if (gettingstate || wasDisabledWhenCountdown) co_return;
    if (LinesManager::instance) LinesManager::instance->getState();
    reloadAsked();
}

void Draw::OnDisable() {
    // StopAllRoutines ends the countdown but isCountDownTime stays true, which would keep
    // checkTimers from starting another. This flag makes OnEnable restart it.
    wasDisabledWhenCountdown = isCountDownTime;
    StopAllRoutines();
}

void Draw::OnEnable() {
    if (!wasDisabledWhenCountdown) return;
    TimeSpan remaining = nextDrawTime - now();
    // The target passed while the card was hidden: no countdown starts, and the next checkTimers
    // call asks for the reload unless one is already pending.
    if (remaining.Hours() < 0 || remaining.Minutes() < 0 || remaining.Seconds() < 0) return;
    isCountDownTime = true;
    StartRoutine(countdownRoutine(now(), nextDrawTime));
    wasDisabledWhenCountdown = false;
}

void Draw::drawPressed() {
    if (!LinesManager::instance) return;
    if (resultsAreReady) LinesManager::instance->showResultsForSelectedDraw(id);
    else LinesManager::instance->DrawSelected(id);
}
