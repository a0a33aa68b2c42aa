/*
 * Copies the countdown's text into a label: from bus events between Awake and OnDestroy, and from
 * the shared Countdown on enabling, because events that arrive while the label is hidden are
 * ignored.
 */
#include "draws/Timer.h"

#include "draws/Countdown.h"

#include "shell/kit/EventCallbacks.h"

#include "engine/ui/Text.h"

void Timer::Awake() { EventCallbacks::TimerEvent::RegisterListener({this, &Timer::UpdateTimer}); }

void Timer::OnDestroy() { EventCallbacks::TimerEvent::UnregisterListener({this, &Timer::UpdateTimer}); }

void Timer::OnEnable() {
    if (text && Countdown::instance && Countdown::instance->updatedTime) text->text = Countdown::instance->_time;
}

void Timer::UpdateTimer(EventCallbacks::TimerEvent& info) {
    if (text && gameObject()->activeInHierarchy()) text->text = info._timeString;
}
