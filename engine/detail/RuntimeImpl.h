#pragma once
// Internal state of the runtime, shared by the engine's own object, routine and scene code.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace Engine::detail {

struct RoutineState {
    RoutineHandle id = 0;
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    int frameStamp = 0;
    uint64_t fixedStamp = 0;
    bool running = false;
    bool dead = false;
};

struct InvokeItem {
    Component* owner;
    std::string name;
    double due;
    double rate;
    std::function<void()> fn;
    bool dead = false;
};

}  // namespace Engine::detail

namespace Engine {

struct Runtime::Impl {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> keep;                 // objects kept by DontDestroyOnLoad
    std::vector<Component*> comps;               // every live component; null slots compacted each frame
    size_t deadComps = 0;
    std::vector<Component*> startQueue;
    std::vector<std::unique_ptr<detail::RoutineState>> routines;
    bool routinesDirty = false;
    RoutineHandle nextRoutineId = 0;
    uint64_t fixedSteps = 0;
    std::vector<detail::InvokeItem> invokes;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    struct Hook { HookId id; HookPhase phase; std::function<void()> fn; bool dead = false; };
    std::vector<Hook> hooks;
    HookId nextHook = 0;
    int buildDepth = 0;
    std::vector<Component*> buildPending;
    std::string pendingScene;
    std::shared_ptr<AsyncOperation> asyncOp;
    std::string asyncScene;
    std::chrono::steady_clock::time_point realStart, lastFrame;
    std::chrono::steady_clock::time_point nextFrame{};   // real clock: when the next frame is due
    bool quitDone = false;

    // Object lifecycle.
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void activate(Component* c);
    void deactivate(Component* c);
    void queueStart(Component* c);
    void destroyNow(GameObject* go);
    void destroyNow(Component* c);
    void flushBuild();
    // Routines.
    void resume(detail::RoutineState& s);
    void kill(detail::RoutineState& s);
    void stopRoutinesOf(Component* c);
    void compactRoutines();
    void runHooks(HookPhase phase);
    void loadSceneNow(const std::string& name);
    void forEachAwake(const std::function<void(Component*)>& f);
    // Real clock: sleeps until the next frame is due at fps frames a second.
    void pace(int fps);
};

// Runs a component callback; an exception is logged and goes no further.
template <class F>
void SafeCall(Component* c, const char* what, F&& f);

}  // namespace Engine
