#pragma once
#include "engine/Event.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>

namespace Zelto::Common {

// A routine that checks condition once per frame, starting at once, and runs action once in the
// first frame in which it holds.
Engine::Routine WaitThenRun(std::function<bool()> condition, std::function<void()> action);

// The framework's main-thread queue as a scene component. Callbacks may be added from any thread;
// once per frame (Update) the due ones run in insertion order. A callback added in one frame runs
// at the earliest in the next frame's pass; a delay counts the frame times (scaled or real) summed
// from the pass that took the callback in. Also turns focus, pause and quit into two events.
class ZeltoMainThreadRunner : public Engine::Component {
public:
    using PauseStatusChangeCallback = std::function<void(bool isPaused)>;
    using AppQuitCallback = std::function<void()>;

    ZeltoMainThreadRunner();

    // Any thread. A null callback is ignored. delay in seconds.
    void AddMainThreadCallback(std::function<void()> callback, float delay = 0, bool useScaledTime = false);

    // Checks condition once per frame, starting now, and runs callback once in the first frame in
    // which it holds. No time-out; stops with this object.
    Engine::RoutineHandle DoAfter(std::function<bool()> condition, std::function<void()> callback);

    bool IsPaused() const { return _isPaused; }
    Engine::Event<bool> PauseStatusChanged;  // (isPaused), raised when IsPaused changes
    Engine::Event<> ApplicationQuitting;

    size_t PendingCallbacks() const { return queue->Pending(); }
    // The queue itself, for senders that may outlive this object.
    std::shared_ptr<Engine::MainThreadQueue> Queue() const { return queue; }

protected:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void setPaused(bool paused);

    std::shared_ptr<Engine::MainThreadQueue> queue;
    bool _isPaused = false;
};

}  // namespace Zelto::Common
