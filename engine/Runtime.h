#pragma once
// The frame loop. One frame, in order (`Frame` calls one function per step):
//   0. simulated clock only: wait for the replies of operations begun in earlier frames (each until
//      its time-out, MainThreadQueue.h)
//   1. input hooks
//   2. Start of components created before this frame
//   3. fixed steps (`fixedDeltaTime`, 0.02 s): FixedUpdate, physics hooks, routines waiting for the
//      fixed update (per step)
//   4. Update
//   5. routines and invokes
//   6. LateUpdate
//   7. main-thread queue
//   8. tween hooks
//   9. deferred destroys, then a pending scene load
//  10. draw hooks, then routines waiting for the end of the frame
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

namespace detail {
struct RuntimeState;
}

struct RuntimeSettings {
    static constexpr int64_t kSimulatedStartUnixMs = 1767225600000;  // 2026-01-01T00:00:00Z
    bool simulated = true;  // fixed frames at the target frame rate, deterministic
    int targetFrameRate = 30;
    double fixedDeltaTime = 0.02;
    // Where the device clock starts (Unix ms). The simulated clock starts here, at
    // kSimulatedStartUnixMs unless set; the real clock starts here when set and runs on.
    std::optional<int64_t> startUnixMs = std::nullopt;
    double operationWaitSeconds = 10;  // simulated: the real time frames wait for one reply, in all
};

enum class HookPhase { Input, FixedStep, Tweens, Draw };

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    void Frame();
    // On the real clock these also keep the target frame rate, sleeping between frames.
    void RunFrames(int n);
    void RunFor(double seconds);  // game time at the target frame rate
    bool RunUntil(const std::function<bool()>& predicate, double limitSeconds);
    // Real clock: runs frames at the target frame rate until keepRunning says no or quit is asked.
    void RunRealtime(const std::function<bool()>& keepRunning = {});

    // Application state, forwarded to every component.
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    bool paused() const { return isPaused; }
    bool focused() const { return isFocused; }
    // Time spent away: pause and focus lost, the real and device clocks jump, then resume.
    void SimulateTimeAway(double seconds);
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    void Quit();  // OnApplicationQuit, preferences saved; once

    // Creates objects with their Awake deferred until fn returns (as a scene or prefab loads).
    void Build(const std::function<void()>& fn);

    using HookId = uint64_t;
    HookId AddHook(HookPhase phase, std::function<void()> fn);
    void RemoveHook(HookId id);

    bool simulated() const { return settings.simulated; }

    // Time state (read through Time).
    struct Clock {
        double deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0;
        double realtimeSinceStartup = 0, fixedTime = 0, fixedDeltaTime = 0.02, timeScale = 1;
        int frameCount = 0, targetFrameRate = 30;
        bool inFixedStep = false;
    } clock;

private:
    friend struct detail::RuntimeState;
    std::unique_ptr<detail::RuntimeState> state;  // engine/Runtime.cpp
    RuntimeSettings settings;
    bool isPaused = false, isFocused = true, quitRequested = false;
};

// Game time, read from the current runtime.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isFocused();
    static void Quit();  // at the end of the frame
};

}  // namespace Engine
