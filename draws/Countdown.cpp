/*
 * Turns a time of day into the next instant it occurs and reports the time left until then.
 * setTime stores the target and lets Update start tick, the single loop that publishes the text,
 * starts followUp and moves on to the next day's target. Time comes from CurrentTime, so a new
 * server answer shows at the next tick.
 */
#include "draws/Countdown.h"

#include "draws/CurrentTime.h"
#include "draws/DrawCountdown.h"

#include "shell/kit/EventCallbacks.h"

#include "engine/Format.h"
#include "engine/Runtime.h"

using Engine::DateTime;
using Engine::TimeSpan;

void Countdown::Awake() { instance = this; }

void Countdown::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Countdown::setTime(DrawTime refreshTime) {
    _drawTime = refreshTime;
    UpdateNextRefreshTime();
}

void Countdown::UpdateNextRefreshTime() {
    DateTime now = CurrentTime::Now();
    // The target minute itself counts as passed: for 14:30, 14:29:59 still gives today and
    // 14:30:00 gives tomorrow.
    bool today = now.Hour() < _drawTime.hours || (now.Hour() == _drawTime.hours && now.Minute() < _drawTime.minutes);
    nextDrawTime = now.Date().AddDays(today ? 0 : 1).AddHours(_drawTime.hours).AddMinutes(_drawTime.minutes);
    updatedTime = true;
}

std::string Countdown::FormatRemaining(TimeSpan remaining) {
    using Engine::Format::TwoDigits;
    return TwoDigits(remaining.Hours()) + ":" + TwoDigits(remaining.Minutes()) + ":" + TwoDigits(remaining.Seconds());
}

void Countdown::Update() {
    if (updatedTime && !IsRoutineRunning(_timer)) _timer = StartRoutine(tick());
}

Engine::Routine Countdown::tick() {
    while (true) {
        DateTime now = CurrentTime::Now();
        TimeSpan remaining = nextDrawTime - now;
        int h = remaining.Hours(), m = remaining.Minutes(), s = remaining.Seconds();
        std::string text = FormatRemaining(remaining);
        EventCallbacks::TimerEvent(h < 0 || m < 0 || s < 0 ? std::string() : text).FireEvent();
        _time = text;
        // The last ten minutes: keep the lobby gate checking, at most once per followUpInterval.
        if (h == 0 && m >= 0 && m <= 9 && s >= 0 && Engine::Time::time() - lastFollowUp >= followUpInterval) {
            // Stamped here and not in followUp, whose delay would let the following ticks start
            // more of them.
            lastFollowUp = Engine::Time::time();
            StartRoutine(followUp());
        }
        // In the final second the parts already read 0, 0, 0, so this runs early; the
        // recalculation then returns the same target until the clock reaches it.
        if (h <= 0 && m <= 0 && s <= 0) UpdateNextRefreshTime();
        co_await Engine::WaitForSeconds(tickSeconds);
    }
}

Engine::Routine Countdown::followUp() {
    co_await Engine::WaitForSeconds(followUpDelay);
    if (DrawCountdown::instance) DrawCountdown::instance->checkIfCountdown();
}

void Countdown::OnApplicationFocus(bool focus) {
    if (!focus) {
        timerNoFocus = Engine::Time::fixedTime();
        return;
    }
    if (Engine::Time::fixedTime() - timerNoFocus >= refetchAfterAway && CurrentTime::Instance)
        CurrentTime::Instance->getTimeFromServer(true);
}
