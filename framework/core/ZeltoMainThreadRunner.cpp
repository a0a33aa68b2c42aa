/*
 * Runs callbacks on the main thread and reduces the engine's focus, pause and quit messages to two
 * events. Posting only touches the shared queue, and Update drains what is due once per frame.
 * Focus and pause both end in setPaused, which owns the one paused flag.
 */
#include "framework/core/ZeltoMainThreadRunner.h"

#include "engine/Routine.h"
#include "engine/Runtime.h"

namespace Zelto::Common {

Engine::Routine WaitThenRun(std::function<bool()> condition, std::function<void()> action) {
    while (!condition()) co_await Engine::NextFrame();
    action();
}

ZeltoMainThreadRunner::ZeltoMainThreadRunner()
    : queue(std::make_shared<Engine::MainThreadQueue>(Engine::MainThreadQueue::Admission::NextPass)) {}

void ZeltoMainThreadRunner::AddMainThreadCallback(std::function<void()> callback, float delay, bool useScaledTime) {
    if (!callback) return;
    // The queue's last argument asks for real time, hence the negation.
    queue->Post(std::move(callback), delay, !useScaledTime);
}

Engine::RoutineHandle ZeltoMainThreadRunner::DoAfter(std::function<bool()> condition, std::function<void()> callback) {
    if (!condition || !callback) return 0;
    return StartRoutine(WaitThenRun(std::move(condition), std::move(callback)));
}

void ZeltoMainThreadRunner::Update() { queue->RunDue(Engine::Time::time(), Engine::Time::realtimeSinceStartup()); }

void ZeltoMainThreadRunner::OnApplicationFocus(bool focused) { setPaused(!focused); }

void ZeltoMainThreadRunner::OnApplicationPause(bool paused) { setPaused(paused); }

void ZeltoMainThreadRunner::OnApplicationQuit() {
    // Listeners that save on pause hear the pause before ApplicationQuitting, unless they were
    // already told.
    if (!_isPaused) setPaused(true);
    ApplicationQuitting.Raise();
}

void ZeltoMainThreadRunner::setPaused(bool paused) {
    // Losing focus and then pausing gives two messages but one event.
    if (paused == _isPaused) return;
    _isPaused = paused;
    PauseStatusChanged.Raise(paused);
}

}  // namespace Zelto::Common
