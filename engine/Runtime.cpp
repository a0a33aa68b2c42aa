/*
 * Runs the frame and what is timed by it: component callbacks, coroutines, delayed invokes, hooks,
 * deferred destruction and scene loads. A RuntimeState holds the lists of one Runtime, and the
 * pointer current names the state that components, Time and the detail functions reach. A
 * component enters through attach, is woken by activate, waits in startQueue for Start, and leaves
 * through destroyNow and unregisterComponent. Callbacks may change these lists while a pass walks
 * them, so removal mostly means marking an entry dead or null, and compact drops such entries at
 * the end of the frame.
 */
#include "engine/Runtime.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/detail/RuntimeAccess.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <thread>

namespace Engine {

namespace detail {

// One started routine together with the routines it awaits. top is the outermost coroutine, whose
// frame is destroyed by hand in resume or kill; leaf is the innermost one, where the next resume
// continues. While A awaits B, top is A and leaf is B.
struct RoutineState {
    RoutineHandle id = 0;
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    // Scaled time for a Seconds wait, realtime for a Realtime wait; the other kinds do not read
    // it.
    double until = 0;
    std::function<bool()> predicate;
    // The frame and fixed-step counts at which the wait began. The passes that check them need a
    // later count, so a wait begun in such a pass is not over within it.
    int frameStamp = 0;
    uint64_t fixedStamp = 0;
    bool running = false;
    bool dead = false;
};

// A delayed call. due is in scaled time, a rate of 0 or less makes it run once, and name is what
// CancelInvoke and IsInvoking match.
struct InvokeItem {
    Component* owner;
    std::string name;
    double due;
    double rate;
    std::function<void()> fn;
    bool dead = false;
};

// The runtime's objects, routines, invokes, hooks and pending work, and the frame's phases.
struct RuntimeState {
    explicit RuntimeState(Runtime& rt) : rt(rt), clock(rt.clock) {}

    Runtime& rt;
    Runtime::Clock& clock;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> keep = std::make_unique<Scene>("DontDestroyOnLoad");
    std::vector<Component*> comps;  // every live component; null slots compacted each frame
    // Null slots in comps; while it is 0, compact leaves comps alone.
    size_t deadComps = 0;
    // Per frame pass (FixedUpdate, Update, LateUpdate): the components whose class overrides its
    // callback, in the order they were added, each with takesCallbacks kept beside it.
    class PassEntry {
    public:
        explicit PassEntry(Component* c) : bits(reinterpret_cast<uintptr_t>(c)) {}
        Component* component() const { return reinterpret_cast<Component*>(bits & ~uintptr_t{1}); }
        // callEach reads this bit in place of takesCallbacks, so it need not look into a component
        // that is not to run. The bit is a copy and is right only as long as livenessChanged
        // follows the changes.
        bool runs() const { return bits & 1; }
        void setRuns(bool on) { bits = (bits & ~uintptr_t{1}) | uintptr_t{on}; }

    private:
        uintptr_t bits;  // the component, aligned, with takesCallbacks in bit 0
    };
    enum Pass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass };  // the bits of Component::framePasses
    std::vector<PassEntry> passes[3];
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    std::vector<std::array<uint32_t, 3>> passSlots;  // beside comps: each one's slots in passes
    bool passHoles = false;                          // entries of destroyed components, compacted each frame
    std::vector<Component*> startQueue;
    // Held by pointer because promises point at their RoutineState, and StartRoutine may grow the
    // vector while one of them is being resumed.
    std::vector<std::unique_ptr<RoutineState>> routines;
    bool routinesDirty = false;
    // Raised before use, so ids begin at 1 and 0 can mean that no routine was started.
    RoutineHandle nextRoutineId = 0;
    uint64_t fixedSteps = 0;
    std::vector<InvokeItem> invokes;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    struct Hook {
        Runtime::HookId id;
        HookPhase phase;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<Hook> hooks;
    Runtime::HookId nextHook = 0;
    // Nested Build calls. Above 0, attach parks new components in buildPending in place of waking
    // them.
    int buildDepth = 0;
    std::vector<Component*> buildPending;
    std::string pendingScene;
    std::shared_ptr<AsyncOperation> asyncOp;
    std::string asyncScene;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now(), lastFrame = realStart;
    std::chrono::steady_clock::time_point nextFrame{};  // real clock: when the next frame is due
    bool quitDone = false;

    // A component that takes the per-frame callbacks: started, enabled, on an active object, and
    // neither it nor its object marked for destruction.
    static bool takesCallbacks(const Component* c) {
        return c && c->started && c->enabledFlag && c->owner->activeInHierarchy() && !c->destroyPending &&
               !c->owner->destroyPending;
    }

    // Object lifecycle.
    void attach(Component* c);
    void livenessChanged(Component* c);
    void livenessChanged(GameObject* go) {
        for (auto& c : go->components) livenessChanged(c.get());
    }
    void unregisterComponent(Component* c);
    void activate(Component* c);
    void deactivate(Component* c);
    void queueStart(Component* c);
    void destroyNow(GameObject* go);
    void destroyNow(Component* c);
    void flushBuild();
    void forEachAwake(const std::function<void(Component*)>& f);
    // Routines.
    void resume(RoutineState& s);
    void kill(RoutineState& s);
    void stopRoutinesOf(Component* c);
    template <class Ready>
    void resumeRoutinesWhere(Ready ready);

    // The frame's phases, in their order (Runtime.h).
    void waitForReplies();
    void advanceClock();
    void runHooks(HookPhase phase);
    void startNewComponents();
    void runFixedSteps();
    template <void (Component::*Callback)()>
    void callEach(Pass pass, const char* what);
    void resumeDueRoutines();
    void runDueInvokes();
    void runMainThreadQueue();
    void destroyDeferred();
    void loadPendingScene();
    void loadSceneNow(const std::string& name);
    void resumeEndOfFrameRoutines();
    void compact();

    // Real clock: sleeps until the next frame is due at fps frames a second.
    void pace(int fps);
};

}  // namespace detail

using detail::RuntimeState;

namespace {
// Not owned. Null until a runtime exists and again when the last one ends; a newer runtime
// replaces an older one here.
RuntimeState* current = nullptr;
// Slack for times summed from rounded steps. A wait of 0.1 s at 30 frames a second is due after
// three frames, but three deltas may add up to slightly less than 0.1, and a strict comparison
// would then cost a fourth frame.
constexpr double kEps = 1e-7;
// The longest step game time takes in one frame. After a stall of 2 s, time moves on by 1/3 s at
// scale 1, which also limits the fixed steps to catch up: about 17 of 0.02 s, not 100.
constexpr double kMaxDelta = 1.0 / 3.0;
constexpr size_t kPrefetchAhead = 16;

RuntimeState& cur();

// Rethrows the stored exception only to find its type. Kept out of line so that this text building
// is not copied into each SafeCall instantiation.
[[gnu::noinline]] void logThrown(Component* c, const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + " of '" + (c && c->gameObject() ? c->gameObject()->name() : "?") +
                            "' threw: " + e.what());
    } catch (...) {
        Debug::LogException(std::string(what) + " threw");
    }
}

// Runs a component callback; an exception is logged and goes no further.
template <class F>
void SafeCall(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        logThrown(c, what, std::current_exception());
    }
}
}  // namespace

Runtime& Runtime::Current() {
    if (!current) {
        Debug::LogError("no engine runtime: creating a simulated one");
        static Runtime fallback;
        current = fallback.state.get();  // again current, also after a runtime that replaced it ended
    }
    return current->rt;
}
bool Runtime::HasCurrent() { return current != nullptr; }

namespace {
// Current is called for its side effect: afterwards the pointer is set, if need be to the fallback
// runtime.
RuntimeState& cur() {
    Runtime::Current();
    return *current;
}
}  // namespace

Runtime::Runtime(RuntimeSettings s) : settings(s) {
    if (current) Debug::LogWarning("a second engine runtime replaces the current one");
    clock.fixedDeltaTime = s.fixedDeltaTime;
    clock.targetFrameRate = s.targetFrameRate;
    // The state keeps references to this Runtime and its clock, so a Runtime has to stay at its
    // address while it lives.
    state = std::make_unique<RuntimeState>(*this);
    current = state.get();
    // With no start time given, a simulated run begins at a fixed constant and not at the present,
    // so repeated runs see the same wall clock.
    if (s.simulated) DeviceClock::UseSimulated(s.startUnixMs.value_or(RuntimeSettings::kSimulatedStartUnixMs));
    else if (s.startUnixMs) DeviceClock::UseReal(*s.startUnixMs);
    else DeviceClock::UseReal();
    MainThreadQueue::Main().Clear();
}

Runtime::~Runtime() {
    // A runtime that a newer one replaced tears down its own objects as the current one, then
    // leaves the newer one, its clock and its queue as they are.
    RuntimeState* newer = current != state.get() ? current : nullptr;
    current = state.get();
    for (Scene* sc : {state->active.get(), state->keep.get()}) {
        while (!sc->roots.empty()) state->destroyNow(sc->roots.back().get());
    }
    // A RoutineState holds bare coroutine handles, so clearing the vector alone would leak the
    // frames that still exist. The objects went first because their callbacks may still use
    // routines.
    for (auto& r : state->routines) state->kill(*r);
    state->routines.clear();
    current = newer;
    if (newer) return;
    MainThreadQueue::Main().Clear();
    DeviceClock::UseReal();  // also the time away of a real clock
}

// ---- lifecycle ----

void RuntimeState::attach(Component* c) {
    // The index is the component's slot in both comps and passSlots, which must grow and shrink
    // together.
    c->runtimeIndex = static_cast<uint32_t>(comps.size());
    comps.push_back(c);
    auto& slots = passSlots.emplace_back();
    for (int p = 0; p < 3; ++p) {
        slots[p] = kNoSlot;
        // A class that overrides only Update has the value 2 here (bit kUpdatePass) and gets an
        // entry in passes[1] alone. The entry begins switched off; startNewComponents turns it on.
        if (c->framePasses & (1 << p)) {
            slots[p] = static_cast<uint32_t>(passes[p].size());
            passes[p].emplace_back(c);
        }
    }
    // Waking waits for flushBuild, so that an Awake finds the objects built after its own.
    if (buildDepth > 0) {
        c->inBuild = true;
        buildPending.push_back(c);
    } else if (c->owner->activeInHierarchy()) {
        activate(c);
    }
}

// Takes c out of the runtime's lists without shifting them, since a pass may be walking them by
// index. The content check on the slot keeps a component of another runtime from clearing a slot
// that is not its own.
void RuntimeState::unregisterComponent(Component* c) {
    if (c->runtimeIndex < comps.size() && comps[c->runtimeIndex] == c) {
        comps[c->runtimeIndex] = nullptr;
        ++deadComps;
        for (int p = 0; p < 3; ++p)
            if (uint32_t& slot = passSlots[c->runtimeIndex][p]; slot != kNoSlot) {
                passes[p][slot] = PassEntry(nullptr);
                slot = kNoSlot;
                passHoles = true;
            }
    }
    // Out of range from now on, so a later livenessChanged for c returns at its first check.
    c->runtimeIndex = UINT32_MAX;
    if (c->startQueued)
        for (auto& q : startQueue)
            if (q == c) q = nullptr;
    if (c->inBuild)
        for (auto& q : buildPending)
            if (q == c) q = nullptr;
    stopRoutinesOf(c);
    for (auto& inv : invokes)
        if (inv.owner == c) inv.dead = true;
}

// Copies takesCallbacks into the component's pass entries. It has to follow a change to started,
// enabledFlag, the active state or destroyPending, or callEach goes on with the old answer.
void RuntimeState::livenessChanged(Component* c) {
    if (c->runtimeIndex >= comps.size() || comps[c->runtimeIndex] != c) return;  // not of this runtime
    bool runs = takesCallbacks(c);
    for (int p = 0; p < 3; ++p)
        if (uint32_t slot = passSlots[c->runtimeIndex][p]; slot != kNoSlot) passes[p][slot].setRuns(runs);
}

void RuntimeState::queueStart(Component* c) {
    // A component disabled and enabled again before its first frame is still queued once, and one
    // that has started is not queued again.
    if (c->started || c->startQueued) return;
    c->startQueued = true;
    startQueue.push_back(c);
}

// Runs Awake once in a component's life and OnEnable once per enabled stretch, then queues Start.
// Either callback may destroy c at once, so the alive token is copied beforehand and checked after
// each call, before c is touched again.
void RuntimeState::activate(Component* c) {
    if (c->inBuild || c->destroyCalled) return;
    auto token = c->alive;
    if (!c->awoken) {
        c->awoken = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
        if (!*token) return;
    }
    // Tested after Awake, which may have disabled c, deactivated its object, or already brought
    // about OnEnable through a nested call.
    if (c->enabledFlag && !c->enableCalled && c->owner->activeInHierarchy()) {
        // Set before the callback, so toggling from within OnEnable does not enter it a second
        // time.
        c->enableCalled = true;
        SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        if (!*token) return;
        queueStart(c);
    }
}

void RuntimeState::deactivate(Component* c) {
    if (c->enableCalled) {
        auto token = c->alive;
        c->enableCalled = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        if (!*token) return;  // destroyed by the callback, its routines with it
    }
    // Disabling just the component lets its routines run on; they stop when its object becomes
    // inactive.
    if (!c->owner->activeInHierarchy()) stopRoutinesOf(c);
}

void RuntimeState::destroyNow(Component* c) {
    if (c->destroyCalled) return;
    // Set before the callbacks, so an OnDisable or OnDestroy that destroys c again returns at the
    // check above. OnDestroy goes only to components that had their Awake.
    c->destroyCalled = true;
    c->destroyPending = true;
    livenessChanged(c);
    auto token = c->alive;  // a callback may destroy the object, and c with it, at once
    if (c->enableCalled) {
        c->enableCalled = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        if (!*token) return;
    }
    if (c->awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!*token) return;
    // Has to come before the erase below, which may free c while the runtime's lists still name
    // it.
    unregisterComponent(c);
    GameObject* go = c->owner;
    auto it = std::find_if(go->components.begin(), go->components.end(), [&](auto& p) { return p.get() == c; });
    if (it != go->components.end()) go->components.erase(it);
}

namespace {
// Depth first with the parent ahead of its children, which gives destroyNow its callback order.
void collectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int i = 0; i < go->childCount(); ++i) collectTree(go->GetChild(i), out);
}
}  // namespace

void RuntimeState::destroyNow(GameObject* go) {
    if (!go || !*go->AliveToken()) return;
    auto token = go->AliveToken();
    // OnDisable, then OnDestroy, parent before children. A callback may destroy any object of the
    // tree at once (DestroyImmediate), so each step looks its object up again; objects a callback
    // makes under the tree go with it, told in a round of their own.
    std::vector<Ref<GameObject>> told;
    std::vector<std::shared_ptr<const bool>> seen;  // alive tokens held, so no address is taken twice
    // Each round collects the tree again and keeps only objects not in seen. If an OnDestroy adds
    // a child X, the next round finds the old objects in seen and tells X alone; a round with
    // nothing new ends the loop.
    for (;;) {
        std::vector<GameObject*> tree;
        if (*token) collectTree(go, tree);
        std::vector<Ref<GameObject>> refs;
        for (auto* g : tree) {
            auto t = g->AliveToken();
            if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            refs.emplace_back(g);
        }
        if (refs.empty()) break;
        // The whole tree is marked before the first callback, so none of its components still
        // counts as taking frame callbacks while OnDisable and OnDestroy run.
        for (auto& r : refs)
            if (auto* g = r.get()) {
                g->destroyPending = true;
                for (auto& c : g->components) {
                    c->destroyPending = true;
                    livenessChanged(c.get());
                }
            }
        for (auto& r : refs)
            for (size_t i = 0; r && i < r->components.size(); ++i) {
                // Looked up by index on each turn, with the size read again, because a callback
                // may add or remove components; r turns null when its object is gone.
                Component* c = r->components[i].get();
                if (c->enableCalled) {
                    c->enableCalled = false;
                    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
                }
            }
        for (auto& r : refs)
            for (size_t i = 0; r && i < r->components.size(); ++i) {
                Component* c = r->components[i].get();
                if (c->destroyCalled) continue;
                c->destroyCalled = true;
                if (c->awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        told.insert(told.end(), refs.begin(), refs.end());
    }
    // Left until the callbacks are over, as these may still add invokes for the components;
    // unregisterComponent then marks them dead.
    for (auto& r : told)
        if (auto* g = r.get())
            for (auto& c : g->components) unregisterComponent(c.get());
    if (!*token) return;
    GameObject* parent = go->parentObj;
    auto& list = parent ? parent->children : go->ownerScene->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; });
    if (it != list.end()) {
        // The owning pointer leaves the list before the object is freed, so nothing that runs
        // during the destruction finds it there, and the erase is finished by then.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        list.erase(it);
        doomed.reset();
    }
    if (parent && !parent->destroyPending)
        for (auto& c : parent->components)
            if (c->awoken) c->OnTransformChildrenChanged();
}

// Clears inBuild on the whole batch before waking the first: an Awake may activate a later
// component of the batch, and activate ignores one still in a build.
void RuntimeState::flushBuild() {
    auto pending = std::move(buildPending);
    buildPending.clear();
    for (auto* c : pending)
        if (c) c->inBuild = false;
    for (auto* c : pending)
        if (c && !c->destroyCalled && c->owner->activeInHierarchy()) activate(c);
}

// An exception ends fn but is logged here, so the depth is brought back down and what was built up
// to then still wakes. With nested calls only the outermost one flushes.
void Runtime::Build(const std::function<void()>& fn) {
    ++state->buildDepth;
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(std::string("building objects threw: ") + e.what());
    } catch (...) {
        Debug::LogException("building objects threw");
    }
    if (--state->buildDepth == 0) state->flushBuild();
}

Scene& detail::ActiveScene() { return *cur().active; }
Scene& detail::KeptScene() { return *cur().keep; }
void detail::Attach(Component* c) { cur().attach(c); }
void detail::Activate(Component* c) { cur().activate(c); }
void detail::LivenessChanged(Component* c) { cur().livenessChanged(c); }
void detail::LivenessChanged(GameObject* go) { cur().livenessChanged(go); }
void detail::Deactivate(Component* c) { cur().deactivate(c); }
// Stored as a Ref, so an object destroyed sooner by other means reads as null in destroyDeferred
// and is passed over.
void detail::DestroyAtEndOfFrame(GameObject* go) { cur().destroyObjects.emplace_back(go); }
void detail::DestroyAtEndOfFrame(Component* c) { cur().destroyComponents.emplace_back(c); }
void detail::DestroyNow(GameObject* go) { cur().destroyNow(go); }
void detail::DestroyNow(Component* c) { cur().destroyNow(c); }
// One name is kept, so the last request before the load wins.
void detail::LoadSceneAtEndOfFrame(const std::string& name) { cur().pendingScene = name; }
void detail::LoadSceneAsync(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    auto& s = cur();
    s.asyncOp = std::move(op);
    s.asyncScene = name;
}

// ---- routines ----

void RuntimeState::resume(RoutineState& s) {
    // Continues the innermost coroutine up to its next wait or the end. The old wait is cleared
    // first, so the routine is due again only if a WaitAwaiter records a new one.
    s.running = true;
    s.kind = WaitKind::None;
    s.predicate = nullptr;
    // Returns when some coroutine of the chain suspends in a wait or when top ends. An inner one
    // that ends passes control directly to its parent, without coming back here.
    s.leaf.resume();
    s.running = false;
    // The routine was stopped while it ran. kill could not destroy a frame in use, so that is done
    // here.
    if (s.dead) {
        if (s.top) {
            s.top.destroy();
            s.top = {};
        }
        routinesDirty = true;
        return;
    }
    // An inner routine's exception is rethrown in the routine awaiting it, so an error left in top
    // is one that no coroutine of the chain caught.
    if (s.top.done()) {
        if (auto err = s.top.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Debug::LogException(std::string("routine threw: ") + e.what());
            } catch (...) {
                Debug::LogException("routine threw");
            }
        }
        s.top.destroy();
        s.top = {};
        s.dead = true;
        routinesDirty = true;
    }
}

// Destroying a coroutine frame that is executing is undefined behavior, so a running routine is
// only marked and resume frees it once control is back.
void RuntimeState::kill(RoutineState& s) {
    if (s.dead) return;
    s.dead = true;
    routinesDirty = true;
    if (!s.running && s.top) {
        s.top.destroy();
        s.top = {};
    }
}

void RuntimeState::stopRoutinesOf(Component* c) {
    for (auto& r : routines)
        if (r->owner == c) kill(*r);
    // StopAllRoutines comes here too, and for a live component on an active object it leaves the
    // invokes alone. They die only if the object is inactive or c is being destroyed.
    for (auto& inv : invokes)
        if (inv.owner == c) inv.dead = inv.dead || !c->owner->activeInHierarchy() || c->destroyCalled;
}

// Resumes the routines alive at the start of the pass for which ready says so; routines started
// meanwhile wait for the next pass.
template <class Ready>
void RuntimeState::resumeRoutinesWhere(Ready ready) {
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        auto& s = *routines[i];
        if (!s.dead && ready(s) && !s.dead) resume(s);  // a predicate may stop its own routine
    }
}

// Runs as a coroutine ends. With a parent waiting, leaf goes back to the parent and control moves
// straight into it. The outermost one returns a no-op handle, which gives control back to resume,
// where top.done() is now true.
std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// Starts the awaited routine inside the parent's run. It gets the parent's state pointer, so a
// wait at any depth is recorded on the one RoutineState, and the returned handle makes it run at
// once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& pp = parent.promise();
    handle.promise().state = pp.state;
    handle.promise().continuation = parent;
    if (pp.state) pp.state->leaf = handle;
    return handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto* s = h.promise().state;
    // A coroutine not started through StartRoutine, directly or by a parent, has no state to
    // record the wait in.
    if (!s) return;
    auto& rt = cur();
    s->leaf = h;
    s->kind = kind;
    s->predicate = std::move(predicate);
    s->frameStamp = rt.clock.frameCount;
    s->fixedStamp = rt.fixedSteps;
    // At time 10, a wait of 0.5 s ends in the first frame that reaches 10.5. A wait of 0 s still
    // lasts until the next frame, because of frameStamp.
    if (kind == WaitKind::Seconds) s->until = rt.clock.time + seconds;
    else if (kind == WaitKind::Realtime) s->until = rt.clock.realtimeSinceStartup + seconds;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (!owner || !owner->activeInHierarchy() || destroyCalled) {
        Debug::LogWarning("routine not started: '" + (owner ? owner->name() : std::string("?")) + "' is inactive");
        return 0;
    }
    auto& r = cur();
    auto state = std::make_unique<detail::RoutineState>();
    state->id = ++r.nextRoutineId;
    state->owner = this;
    state->top = routine.Release();
    state->leaf = state->top;
    // Needed before the first resume: the first wait finds its RoutineState through the promise.
    state->top.promise().state = state.get();
    auto* raw = state.get();
    r.routines.push_back(std::move(state));
    RoutineHandle id = raw->id;
    // The body runs now, inside this call, up to its first wait. It is already in the list, so
    // StopAllRoutines called from the body finds it. The id returned may belong to a routine that
    // has already ended.
    r.resume(*raw);
    return id;
}

void Component::StopRoutine(RoutineHandle h) {
    if (!h || !current) return;
    for (auto& r : current->routines)
        if (r->id == h && r->owner == this) current->kill(*r);
}

void Component::StopAllRoutines() {
    if (current) current->stopRoutinesOf(this);
}

bool Component::IsRoutineRunning(RoutineHandle h) const {
    if (!h || !current) return false;
    for (auto& r : current->routines)
        if (r->id == h) return !r->dead;
    return false;
}

void Component::Invoke(const std::string& method, double delay, std::function<void()> fn) {
    InvokeRepeating(method, delay, 0, std::move(fn));
}
void Component::InvokeRepeating(const std::string& method, double delay, double rate, std::function<void()> fn) {
    auto& r = cur();
    r.invokes.push_back({this, method, r.clock.time + delay, rate, std::move(fn)});
}
// Only marks the items. runDueInvokes erases them after its loop, so a function it runs can cancel
// itself or others without shifting the list being walked.
void Component::CancelInvoke(const std::string& method) {
    for (auto& i : cur().invokes)
        if (i.owner == this && i.name == method) i.dead = true;
}
void Component::CancelInvoke() {
    for (auto& i : cur().invokes)
        if (i.owner == this) i.dead = true;
}
bool Component::IsInvoking(const std::string& method) const {
    for (auto& i : cur().invokes)
        if (i.owner == this && i.name == method && !i.dead) return true;
    return false;
}

// ---- hooks ----

Runtime::HookId Runtime::AddHook(HookPhase phase, std::function<void()> fn) {
    state->hooks.push_back({++state->nextHook, phase, std::move(fn)});
    return state->nextHook;
}
void Runtime::RemoveHook(HookId id) {
    for (auto& h : state->hooks)
        if (h.id == id) h.dead = true;
}
void RuntimeState::runHooks(HookPhase phase) {
    // The size is read on each turn, so a hook added for this phase by a running hook is called in
    // the same pass, unlike new components and routines.
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].dead || hooks[i].phase != phase) continue;
        // Called through a copy, because fn may add a hook and so move the vector's elements while
        // it runs.
        auto fn = hooks[i].fn;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("engine hook threw: ") + e.what());
        }
    }
}

// ---- frame ----

// One call per step, in the order written at the top of Runtime.h.
void Runtime::Frame() {
    auto& s = *state;
    if (settings.simulated) s.waitForReplies();
    s.advanceClock();
    s.runHooks(HookPhase::Input);
    s.startNewComponents();
    s.runFixedSteps();
    s.callEach<&Component::Update>(s.kUpdatePass, "Update");
    s.resumeDueRoutines();
    s.runDueInvokes();
    s.callEach<&Component::LateUpdate>(s.kLateUpdatePass, "LateUpdate");
    s.runMainThreadQueue();
    s.runHooks(HookPhase::Tweens);
    // Destroys precede the scene load, so what was marked this frame is gone before the new scene
    // is built. The Draw hooks follow both and meet the new scene in the frame that loads it.
    s.destroyDeferred();
    s.loadPendingScene();
    s.runHooks(HookPhase::Draw);
    s.resumeEndOfFrameRoutines();
    s.compact();
}

void RuntimeState::waitForReplies() {
    // RunFrames does not pace simulated frames, so without this wait an operation in flight could
    // span a great many of them.
    if (MainThreadQueue::Main().OperationsInFlight() > 0)
        MainThreadQueue::Main().WaitForOperations(clock.realtimeSinceStartup, rt.settings.operationWaitSeconds);
}

void RuntimeState::advanceClock() {
    double realDt;
    if (rt.settings.simulated) {
        int fps = clock.targetFrameRate > 0 ? clock.targetFrameRate : 30;
        // Simulated time ignores how long the frame really took: at a target of 60 it moves by
        // 1/60 s.
        realDt = 1.0 / fps;
        clock.realtimeSinceStartup += realDt;
        DeviceClock::Advance(realDt);
    } else {
        auto now = std::chrono::steady_clock::now();
        realDt = std::chrono::duration<double>(now - lastFrame).count();
        lastFrame = now;
        // Computed from the start point and not summed, so neither rounding nor the clamp below
        // builds up in it.
        clock.realtimeSinceStartup = std::chrono::duration<double>(now - realStart).count();
    }
    // Only the game clocks are clamped. After a long stall unscaledTime therefore falls behind
    // realtimeSinceStartup.
    double dt = std::min(realDt, kMaxDelta);
    clock.frameCount++;
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.unscaledTime += dt;
    clock.time += clock.deltaTime;
}

// Start, for components created before this frame.
void RuntimeState::startNewComponents() {
    // The queue is taken whole, so components that a Start creates or enables get theirs in the
    // next frame.
    auto q = std::move(startQueue);
    startQueue.clear();
    for (auto* c : q) {
        if (!c) continue;
        c->startQueued = false;
        if (c->started || c->destroyPending || c->owner->destroyPending) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
        // Set before the call and passed on to the pass entries, so FixedUpdate and Update can
        // follow Start in this same frame.
        c->started = true;
        livenessChanged(c);
        SafeCall(c, "Start", [&] { c->Start(); });
    }
}

void RuntimeState::runFixedSteps() {
    // With steps of 0.02 s and frames of 1/30 s, the first frame (time 0.033) runs one step and
    // the second (0.067) runs two, to 0.04 and 0.06. At time scale 0, time stands still and no
    // further step comes due.
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + kEps) {
        clock.fixedTime += clock.fixedDeltaTime;
        // While set, Time::time gives the step's own time and not the frame's.
        clock.inFixedStep = true;
        callEach<&Component::FixedUpdate>(kFixedUpdatePass, "FixedUpdate");
        runHooks(HookPhase::FixedStep);
        // Raised before the routines are checked: a wait begun in this step's FixedUpdate with
        // stamp 4 sees 5 and ends now, while one begun during the resume pass is stamped 5 and
        // waits for the next step.
        ++fixedSteps;
        resumeRoutinesWhere(
            [&](const RoutineState& r) { return r.kind == WaitKind::FixedUpdate && r.fixedStamp < fixedSteps; });
        clock.inFixedStep = false;
    }
}

// Components added during the pass wait for the next frame.
template <void (Component::*Callback)()>
void RuntimeState::callEach(Pass pass, const char* what) {
    auto& list = passes[pass];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // The components lie apart on the heap: ask for the first cache line of one some entries
        // ahead while this one runs.
        if (i + kPrefetchAhead < n) __builtin_prefetch(list[i + kPrefetchAhead].component());
        // Read right before the call, so a component disabled or destroyed earlier in the pass is
        // skipped; a destroyed one leaves a null entry with the bit clear.
        if (list[i].runs()) {
            Component* c = list[i].component();
            SafeCall(c, what, [&] { (c->*Callback)(); });
        }
    }
}

void RuntimeState::resumeDueRoutines() {
    resumeRoutinesWhere([&](const RoutineState& r) {
        if (r.frameStamp >= clock.frameCount) return false;  // waits from this frame on
        switch (r.kind) {
            case WaitKind::NextFrame: return true;
            case WaitKind::Seconds: return clock.time + kEps >= r.until;
            case WaitKind::Realtime: return clock.realtimeSinceStartup + kEps >= r.until;
            // The predicate is asked once a frame, and a missing one counts as fulfilled.
            case WaitKind::Until: return !r.predicate || r.predicate();
            case WaitKind::While: return !r.predicate || !r.predicate();
            // FixedUpdate and EndOfFrame waits are left to passes of their own.
            default: return false;
        }
    });
}

void RuntimeState::runDueInvokes() {
    // Taken once, so an invoke added by a called function waits for the next frame even with a
    // delay of 0.
    size_t m = invokes.size();
    for (size_t i = 0; i < m; ++i) {
        if (invokes[i].dead || clock.time + kEps < invokes[i].due) continue;
        Component* owner = invokes[i].owner;
        // A copy, since the function may add invokes and make the vector reallocate under it.
        auto fn = invokes[i].fn;
        // Counts from the due time, not from now, so lateness does not add up: due at 1.0 with
        // rate 0.5 and run at 1.02, it is next due at 1.5. After a long frame, missed repeats are
        // made up at one a frame.
        if (invokes[i].rate > 0) invokes[i].due += invokes[i].rate;
        else invokes[i].dead = true;
        SafeCall(owner, "Invoke", [&] { fn(); });
    }
    std::erase_if(invokes, [](auto& inv) { return inv.dead; });
}

void RuntimeState::runMainThreadQueue() { MainThreadQueue::Main().RunDue(clock.time, clock.realtimeSinceStartup); }

// Deferred destroys, including those requested by OnDestroy.
void RuntimeState::destroyDeferred() {
    // The size is read on each turn, which picks up components that an OnDestroy adds. Those added
    // while the objects below are destroyed stay listed until the next frame.
    for (size_t i = 0; i < destroyComponents.size(); ++i)
        if (auto* c = destroyComponents[i].get()) destroyNow(c);
    destroyComponents.clear();
    for (size_t i = 0; i < destroyObjects.size(); ++i)
        if (auto* g = destroyObjects[i].get()) destroyNow(g);
    destroyObjects.clear();
}

void RuntimeState::loadPendingScene() {
    if (asyncOp) {
        auto op = asyncOp;
        // From 0, progress goes to 0.3, 0.6 and 0.9 in three frames; the fourth is the earliest to
        // load the scene. Until allowSceneActivation is set it stays at 0.9.
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + 0.3f);
        } else if (op->allowSceneActivation) {
            // Let go before the load, so a new asynchronous load requested by the scene's
            // callbacks is not wiped out afterwards.
            asyncOp.reset();
            loadSceneNow(asyncScene);
            op->progress = 1;
            op->isDone = true;
            op->completed.Raise();
        }
    }
    if (!pendingScene.empty()) {
        // Emptied before the load, so a scene requested while this one is built stays pending for
        // the next frame.
        auto name = std::move(pendingScene);
        pendingScene.clear();
        loadSceneNow(name);
    }
}

void RuntimeState::loadSceneNow(const std::string& name) {
    const auto* build = detail::SceneBuilder(name);
    // A name without a builder leaves the current scene as it is.
    if (!build) return;
    auto old = std::move(active);
    // Active before the old scene is torn down, so objects looked up or made through ActiveScene
    // by OnDestroy callbacks belong to the new one.
    active = std::make_unique<Scene>(name);
    while (!old->roots.empty()) destroyNow(old->roots.back().get());
    // Objects made by OnDestroy callbacks of the old scene move to the new one.
    for (auto& r : old->roots) {
        r->setSceneRecursive(active.get());
        active->roots.push_back(std::move(r));
    }
    Runtime::Current().Build(*build);
    // Awake and OnEnable of the new scene's active objects have run by now; their Start follows in
    // the next frame.
    SceneManager::sceneLoaded().Raise(name);
}

void RuntimeState::resumeEndOfFrameRoutines() {
    // No stamp is checked: a wait begun earlier in this frame ends in it. The pass visits a
    // routine once, so a loop on this wait runs once a frame.
    resumeRoutinesWhere([](const RoutineState& r) { return r.kind == WaitKind::EndOfFrame; });
}

// Drops finished routines, removed hooks and the slots of destroyed components.
void RuntimeState::compact() {
    if (routinesDirty) {
        routinesDirty = false;
        // A routine still on the call stack is kept; resume sets routinesDirty again when it gets
        // control back.
        std::erase_if(routines, [](auto& r) { return r->dead && !r->running; });
    }
    std::erase_if(hooks, [](auto& h) { return h.dead; });
    if (deadComps > 0) {
        size_t kept = 0;
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i]) {
                // Moves live components down in their order and takes their passSlots row and
                // runtimeIndex along, as the three must agree.
                comps[kept] = comps[i];
                passSlots[kept] = passSlots[i];
                comps[kept]->runtimeIndex = static_cast<uint32_t>(kept);
                ++kept;
            }
        comps.resize(kept);
        passSlots.resize(kept);
        deadComps = 0;
    }
    if (passHoles) {
        for (int p = 0; p < 3; ++p) {
            std::erase_if(passes[p], [](const PassEntry& e) { return !e.component(); });
            // Later entries have moved up, so the slots are written anew: with A, a hole and C,
            // the slot of C goes from 2 to 1. A stale slot would make livenessChanged switch
            // another component's entry.
            for (size_t i = 0; i < passes[p].size(); ++i)
                passSlots[passes[p][i].component()->runtimeIndex][p] = static_cast<uint32_t>(i);
        }
        passHoles = false;
    }
}

void Runtime::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) {
        Frame();
        if (!settings.simulated) state->pace(clock.targetFrameRate);
    }
}

void Runtime::RunFor(double seconds) {
    int fps = clock.targetFrameRate > 0 ? clock.targetFrameRate : 30;
    // The small subtraction keeps a product that rounds just above a whole number from adding a
    // frame: 3.0000000001 gives 3, while 30.3 still gives 31.
    RunFrames(static_cast<int>(std::ceil(seconds * fps - 1e-6)));
}

bool Runtime::RunUntil(const std::function<bool()>& pred, double limitSeconds) {
    double start = clock.unscaledTime;
    while (!pred()) {
        // The limit counts unscaledTime, so time scale 0 cannot hold it up. pred is asked before
        // the first frame, so a condition already met runs none, and once more when the limit is
        // reached.
        if (clock.unscaledTime - start >= limitSeconds - kEps || quitRequested) return pred();
        Frame();
        if (!settings.simulated) state->pace(clock.targetFrameRate);
    }
    return true;
}

void RuntimeState::pace(int fps) {
    using clk = std::chrono::steady_clock;
    auto now = clk::now();
    if (fps <= 0) fps = 30;
    // Frames run by nested loops (a console command inside RunRealtime) share one cadence.
    if (nextFrame == clk::time_point{} || nextFrame < now - std::chrono::milliseconds(250))
        nextFrame = now;  // first frame, or fell far behind: do not race to catch up
    // Added to the previous due time and not to now, so a frame that starts 5 ms late is followed
    // by a sleep 5 ms shorter. A due time already past means no sleep.
    nextFrame += std::chrono::microseconds(1000000 / fps);
    std::this_thread::sleep_until(nextFrame);
}

void Runtime::RunRealtime(const std::function<bool()>& keepRunning) {
    while (!quitRequested && (!keepRunning || keepRunning())) {
        Frame();
        // Paces simulated runs as well, unlike RunFrames and RunUntil.
        state->pace(clock.targetFrameRate);
    }
    // The quit callbacks run here, after the last frame is complete and not in the middle of it.
    if (quitRequested) Quit();
}

// ---- application state ----

void RuntimeState::forEachAwake(const std::function<void(Component*)>& f) {
    // Walks a copy, because a callback may add components and make comps reallocate; those added
    // do not get this call.
    auto snapshot = comps;
    for (auto* c : snapshot)
        if (c && c->awoken && !c->destroyCalled && c->gameObject()->activeInHierarchy()) f(c);
}

void Runtime::SetPaused(bool p) {
    isPaused = p;
    state->forEachAwake([&](Component* c) { SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(p); }); });
}

void Runtime::SetFocus(bool f) {
    isFocused = f;
    state->forEachAwake([&](Component* c) { SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(f); }); });
}

void Runtime::SimulateTimeAway(double seconds) {
    SetFocus(false);
    SetPaused(true);
    // Only the realtime clock jumps. After 60 s away a WaitForSecondsRealtime of 60 s is over,
    // while WaitForSeconds has not advanced.
    clock.realtimeSinceStartup += seconds;
    MainThreadQueue::Main().MovePassClock(seconds);  // what the return starts counts from the return
    DeviceClock::Advance(seconds);                   // the device's wall clock moves on either clock
    // advanceClock computes realtime anew from realStart, so the start moves back by the same
    // amount; otherwise the next frame would undo the jump. lastFrame stays, which keeps the time
    // away out of the frame delta.
    if (!settings.simulated) state->realStart -= std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
    SetPaused(false);
    SetFocus(true);
}

void Runtime::Quit() {
    if (state->quitDone) return;  // once: a quit command and the real-clock loop's end both lead here
    state->quitDone = true;
    state->forEachAwake([&](Component* c) { SafeCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
    // After the callbacks, so that preferences set in OnApplicationQuit are saved too.
    PlayerPrefs::Save();
    quitRequested = true;
}

// ---- Time and Application ----

namespace {
// Null without a runtime. The Time getters then answer with fixed defaults, where cur would create
// a runtime.
Runtime::Clock* clk() { return current ? &current->clock : nullptr; }
}  // namespace

float Time::deltaTime() {
    auto* c = clk();
    if (!c) return 0;
    return static_cast<float>(c->inFixedStep ? c->fixedDeltaTime * c->timeScale : c->deltaTime);
}
float Time::unscaledDeltaTime() {
    auto* c = clk();
    return c ? static_cast<float>(c->unscaledDeltaTime) : 0;
}
double Time::time() {
    auto* c = clk();
    // Two fixed steps in one frame thus see different times, such as 0.04 and 0.06.
    return c ? (c->inFixedStep ? c->fixedTime : c->time) : 0;
}
double Time::unscaledTime() {
    auto* c = clk();
    return c ? c->unscaledTime : 0;
}
double Time::realtimeSinceStartup() {
    auto* c = clk();
    return c ? c->realtimeSinceStartup : 0;
}
double Time::fixedTime() {
    auto* c = clk();
    return c ? c->fixedTime : 0;
}
float Time::fixedDeltaTime() {
    auto* c = clk();
    return c ? static_cast<float>(c->fixedDeltaTime) : 0.02f;
}
void Time::SetFixedDeltaTime(float s) {
    // Zero and negative steps are ignored: with a step of 0, the loop in runFixedSteps would never
    // end.
    if (auto* c = clk(); c && s > 0) c->fixedDeltaTime = s;
}
float Time::timeScale() {
    auto* c = clk();
    return c ? static_cast<float>(c->timeScale) : 1;
}
void Time::SetTimeScale(float s) {
    // A negative scale becomes 0, so game time can stop but not run backward.
    if (auto* c = clk()) c->timeScale = std::max(0.0f, s);
}
int Time::frameCount() {
    auto* c = clk();
    return c ? c->frameCount : 0;
}

int Application::targetFrameRate() {
    auto* c = clk();
    return c ? c->targetFrameRate : 30;
}
void Application::SetTargetFrameRate(int fps) {
    // Stored as given; advanceClock, RunFor and pace take 0 or less as 30.
    if (auto* c = clk()) c->targetFrameRate = fps;
}
bool Application::isFocused() { return current ? current->rt.focused() : true; }
void Application::Quit() {
    if (current) current->rt.RequestQuit();
}

}  // namespace Engine
