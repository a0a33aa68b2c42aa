#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/detail/RuntimeImpl.h"

namespace Engine {

namespace {
Runtime* current = nullptr;
constexpr double kEps = 1e-7;
constexpr double kMaxDelta = 1.0 / 3.0;
}  // namespace

template <class F>
void SafeCall(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + " of '" + (c && c->gameObject() ? c->gameObject()->name() : "?") +
                            "' threw: " + e.what());
    } catch (...) {
        Debug::LogException(std::string(what) + " threw");
    }
}

Runtime& Runtime::Current() {
    if (!current) {
        Debug::LogError("no engine runtime: creating a simulated one");
        static Runtime fallback;
        return fallback;
    }
    return *current;
}
bool Runtime::HasCurrent() { return current != nullptr; }

Runtime::Runtime(RuntimeSettings s) : impl(std::make_unique<Impl>()), settings(s) {
    if (current) Debug::LogWarning("a second engine runtime replaces the current one");
    current = this;
    impl->active = std::make_unique<Scene>("Untitled");
    impl->keep = std::make_unique<Scene>("DontDestroyOnLoad");
    clock.fixedDeltaTime = s.fixedDeltaTime;
    clock.targetFrameRate = s.targetFrameRate;
    impl->realStart = impl->lastFrame = std::chrono::steady_clock::now();
    if (s.simulated) DeviceClock::UseSimulated(s.startUnixMs.value_or(RuntimeSettings::kSimulatedStartUnixMs));
    else if (s.startUnixMs) DeviceClock::UseReal(*s.startUnixMs);
    else DeviceClock::UseReal();
    MainThreadQueue::Main().Clear();
}

Runtime::~Runtime() {
    // A runtime that a newer one replaced tears down its own objects as the current one, then
    // leaves the newer one, its clock and its queue as they are.
    Runtime* newer = current != this ? current : nullptr;
    current = this;
    for (Scene* sc : {impl->active.get(), impl->keep.get()}) {
        while (!sc->roots.empty()) impl->destroyNow(sc->roots.back().get());
    }
    for (auto& r : impl->routines) impl->kill(*r);
    impl->routines.clear();
    current = newer;
    if (newer) return;
    MainThreadQueue::Main().Clear();
    DeviceClock::UseReal();   // also the time away of a real clock
}

// ---- lifecycle ----

void Runtime::Impl::registerComponent(Component* c) {
    c->runtimeIndex = comps.size();
    comps.push_back(c);
}

void Runtime::Impl::unregisterComponent(Component* c) {
    if (c->runtimeIndex < comps.size() && comps[c->runtimeIndex] == c) {
        comps[c->runtimeIndex] = nullptr;
        ++deadComps;
    }
    c->runtimeIndex = SIZE_MAX;
    if (c->startQueued)
        for (auto& q : startQueue) if (q == c) q = nullptr;
    if (c->inBuild)
        for (auto& q : buildPending) if (q == c) q = nullptr;
    stopRoutinesOf(c);
    for (auto& inv : invokes) if (inv.owner == c) inv.dead = true;
}

void Runtime::Impl::queueStart(Component* c) {
    if (c->started || c->startQueued) return;
    c->startQueued = true;
    startQueue.push_back(c);
}

void Runtime::Impl::activate(Component* c) {
    if (c->inBuild || c->destroyCalled) return;
    auto token = c->alive;
    if (!c->awoken) {
        c->awoken = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
        if (!*token) return;
    }
    if (c->enabledFlag && !c->enableCalled && c->owner->activeInHierarchy()) {
        c->enableCalled = true;
        SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        if (!*token) return;
        queueStart(c);
    }
}

void Runtime::Impl::deactivate(Component* c) {
    if (c->enableCalled) {
        auto token = c->alive;
        c->enableCalled = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        if (!*token) return;   // destroyed by the callback, its routines with it
    }
    if (!c->owner->activeInHierarchy()) stopRoutinesOf(c);
}

void Runtime::Impl::destroyNow(Component* c) {
    if (c->destroyCalled) return;
    c->destroyCalled = true;
    c->destroyPending = true;
    auto token = c->alive;   // a callback may destroy the object, and c with it, at once
    if (c->enableCalled) {
        c->enableCalled = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        if (!*token) return;
    }
    if (c->awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!*token) return;
    unregisterComponent(c);
    GameObject* go = c->owner;
    auto it = std::find_if(go->components.begin(), go->components.end(), [&](auto& p) { return p.get() == c; });
    if (it != go->components.end()) go->components.erase(it);
}

namespace {
void collectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int i = 0; i < go->childCount(); ++i) collectTree(go->GetChild(i), out);
}
}  // namespace

void Runtime::Impl::destroyNow(GameObject* go) {
    if (!go || !*go->AliveToken()) return;
    auto token = go->AliveToken();
    std::vector<GameObject*> tree;
    collectTree(go, tree);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (auto& r : refs)
        if (auto* g = r.get()) {
            g->destroyPending = true;
            for (auto& c : g->components) c->destroyPending = true;
        }
    // OnDisable, then OnDestroy, parent before children. A callback may destroy any object of the
    // tree at once (DestroyImmediate), so each step looks its object up again.
    for (auto& r : refs)
        for (size_t i = 0; r && i < r->components.size(); ++i) {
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
    for (auto& r : refs)
        if (auto* g = r.get())
            for (auto& c : g->components) unregisterComponent(c.get());
    if (!*token) return;
    GameObject* parent = go->parentObj;
    auto& list = parent ? parent->children : go->ownerScene->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; });
    if (it != list.end()) {
        std::unique_ptr<GameObject> doomed = std::move(*it);
        list.erase(it);
        doomed.reset();
    }
    if (parent && !parent->destroyPending)
        for (auto& c : parent->components) if (c->awoken) c->OnTransformChildrenChanged();
}

void Runtime::Impl::flushBuild() {
    auto pending = std::move(buildPending);
    buildPending.clear();
    for (auto* c : pending) if (c) c->inBuild = false;
    for (auto* c : pending)
        if (c && !c->destroyCalled && c->owner->activeInHierarchy()) activate(c);
}

void Runtime::Build(const std::function<void()>& fn) {
    ++impl->buildDepth;
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(std::string("building objects threw: ") + e.what());
    } catch (...) {
        Debug::LogException("building objects threw");
    }
    if (--impl->buildDepth == 0) impl->flushBuild();
}

// ---- routines ----

void Runtime::Impl::resume(detail::RoutineState& s) {
    s.running = true;
    s.kind = WaitKind::None;
    s.predicate = nullptr;
    s.leaf.resume();
    s.running = false;
    if (s.dead) {
        if (s.top) { s.top.destroy(); s.top = {}; }
        routinesDirty = true;
        return;
    }
    if (s.top.done()) {
        if (auto err = s.top.promise().error) {
            try { std::rethrow_exception(err); }
            catch (const std::exception& e) { Debug::LogException(std::string("routine threw: ") + e.what()); }
            catch (...) { Debug::LogException("routine threw"); }
        }
        s.top.destroy();
        s.top = {};
        s.dead = true;
        routinesDirty = true;
    }
}

void Runtime::Impl::kill(detail::RoutineState& s) {
    if (s.dead) return;
    s.dead = true;
    routinesDirty = true;
    if (!s.running && s.top) { s.top.destroy(); s.top = {}; }
}

void Runtime::Impl::stopRoutinesOf(Component* c) {
    for (auto& r : routines) if (r->owner == c) kill(*r);
    for (auto& inv : invokes) if (inv.owner == c) inv.dead = inv.dead || !c->owner->activeInHierarchy() || c->destroyCalled;
}

void Runtime::Impl::compactRoutines() {
    if (!routinesDirty) return;
    routinesDirty = false;
    std::erase_if(routines, [](auto& r) { return r->dead && !r->running; });
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& pp = parent.promise();
    handle.promise().state = pp.state;
    handle.promise().continuation = parent;
    if (pp.state) pp.state->leaf = handle;
    return handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto* s = h.promise().state;
    if (!s) return;
    auto& rt = Runtime::Current();
    s->leaf = h;
    s->kind = kind;
    s->predicate = std::move(predicate);
    s->frameStamp = rt.clock.frameCount;
    s->fixedStamp = rt.impl->fixedSteps;
    if (kind == WaitKind::Seconds) s->until = rt.clock.time + seconds;
    else if (kind == WaitKind::Realtime) s->until = rt.clock.realtimeSinceStartup + seconds;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (!owner || !owner->activeInHierarchy() || destroyCalled) {
        Debug::LogWarning("routine not started: '" + (owner ? owner->name() : std::string("?")) + "' is inactive");
        return 0;
    }
    auto& r = *Runtime::Current().impl;
    auto state = std::make_unique<detail::RoutineState>();
    state->id = ++r.nextRoutineId;
    state->owner = this;
    state->top = routine.Release();
    state->leaf = state->top;
    state->top.promise().state = state.get();
    auto* raw = state.get();
    r.routines.push_back(std::move(state));
    RoutineHandle id = raw->id;
    r.resume(*raw);
    return id;
}

void Component::StopRoutine(RoutineHandle h) {
    if (!h || !Runtime::HasCurrent()) return;
    for (auto& r : Runtime::Current().impl->routines)
        if (r->id == h && r->owner == this) Runtime::Current().impl->kill(*r);
}

void Component::StopAllRoutines() {
    if (Runtime::HasCurrent()) Runtime::Current().impl->stopRoutinesOf(this);
}

bool Component::IsRoutineRunning(RoutineHandle h) const {
    if (!h || !Runtime::HasCurrent()) return false;
    for (auto& r : Runtime::Current().impl->routines)
        if (r->id == h) return !r->dead;
    return false;
}

void Component::Invoke(const std::string& method, double delay, std::function<void()> fn) {
    InvokeRepeating(method, delay, 0, std::move(fn));
}
void Component::InvokeRepeating(const std::string& method, double delay, double rate, std::function<void()> fn) {
    auto& rt = Runtime::Current();
    rt.impl->invokes.push_back({this, method, rt.clock.time + delay, rate, std::move(fn)});
}
void Component::CancelInvoke(const std::string& method) {
    for (auto& i : Runtime::Current().impl->invokes) if (i.owner == this && i.name == method) i.dead = true;
}
void Component::CancelInvoke() {
    for (auto& i : Runtime::Current().impl->invokes) if (i.owner == this) i.dead = true;
}
bool Component::IsInvoking(const std::string& method) const {
    for (auto& i : Runtime::Current().impl->invokes) if (i.owner == this && i.name == method && !i.dead) return true;
    return false;
}

// ---- hooks ----

Runtime::HookId Runtime::AddHook(HookPhase phase, std::function<void()> fn) {
    impl->hooks.push_back({++impl->nextHook, phase, std::move(fn)});
    return impl->nextHook;
}
void Runtime::RemoveHook(HookId id) {
    for (auto& h : impl->hooks) if (h.id == id) h.dead = true;
}
void Runtime::Impl::runHooks(HookPhase phase) {
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].dead || hooks[i].phase != phase) continue;
        auto fn = hooks[i].fn;
        try { fn(); } catch (const std::exception& e) { Debug::LogException(std::string("engine hook threw: ") + e.what()); }
    }
}

// ---- frame ----

void Runtime::Frame() {
    auto& I = *impl;
    double realDt;
    if (settings.simulated && MainThreadQueue::Main().OperationsInFlight() > 0)
        MainThreadQueue::Main().WaitForOperations(settings.operationWaitSeconds);
    if (settings.simulated) {
        int fps = clock.targetFrameRate > 0 ? clock.targetFrameRate : 30;
        realDt = 1.0 / fps;
        clock.realtimeSinceStartup += realDt;
        DeviceClock::Advance(realDt);
    } else {
        auto now = std::chrono::steady_clock::now();
        realDt = std::chrono::duration<double>(now - I.lastFrame).count();
        I.lastFrame = now;
        clock.realtimeSinceStartup = std::chrono::duration<double>(now - I.realStart).count();
    }
    double dt = std::min(realDt, kMaxDelta);
    clock.frameCount++;
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.unscaledTime += dt;
    clock.time += clock.deltaTime;

    I.runHooks(HookPhase::Input);

    // Start, for components created before this frame.
    {
        auto q = std::move(I.startQueue);
        I.startQueue.clear();
        for (auto* c : q) {
            if (!c) continue;
            c->startQueued = false;
            if (c->started || c->destroyPending || c->owner->destroyPending) continue;
            if (!c->isActiveAndEnabled()) continue;   // queued again when enabled
            c->started = true;
            SafeCall(c, "Start", [&] { c->Start(); });
        }
    }

    // Fixed steps.
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + kEps) {
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        size_t n = I.comps.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = I.comps[i];
            if (c && c->started && c->enabledFlag && c->owner->activeInHierarchy() && !c->destroyPending && !c->owner->destroyPending)
                SafeCall(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        I.runHooks(HookPhase::FixedStep);
        ++I.fixedSteps;
        size_t rn = I.routines.size();
        for (size_t i = 0; i < rn; ++i) {
            auto& s = *I.routines[i];
            if (!s.dead && s.kind == WaitKind::FixedUpdate && s.fixedStamp < I.fixedSteps) I.resume(s);
        }
        clock.inFixedStep = false;
    }

    // Update.
    {
        size_t n = I.comps.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = I.comps[i];
            if (c && c->started && c->enabledFlag && c->owner->activeInHierarchy() && !c->destroyPending && !c->owner->destroyPending)
                SafeCall(c, "Update", [&] { c->Update(); });
        }
    }

    // Routines and invokes.
    {
        size_t n = I.routines.size();
        for (size_t i = 0; i < n; ++i) {
            auto& s = *I.routines[i];
            if (s.dead || s.frameStamp >= clock.frameCount) continue;
            bool ready = false;
            switch (s.kind) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds: ready = clock.time + kEps >= s.until; break;
                case WaitKind::Realtime: ready = clock.realtimeSinceStartup + kEps >= s.until; break;
                case WaitKind::Until: ready = !s.predicate || s.predicate(); break;
                case WaitKind::While: ready = !s.predicate || !s.predicate(); break;
                default: break;
            }
            if (ready && !s.dead) I.resume(s);
        }
        size_t m = I.invokes.size();
        for (size_t i = 0; i < m; ++i) {
            if (I.invokes[i].dead || clock.time + kEps < I.invokes[i].due) continue;
            Component* owner = I.invokes[i].owner;
            auto fn = I.invokes[i].fn;
            if (I.invokes[i].rate > 0) I.invokes[i].due += I.invokes[i].rate;
            else I.invokes[i].dead = true;
            SafeCall(owner, "Invoke", [&] { fn(); });
        }
        std::erase_if(I.invokes, [](auto& inv) { return inv.dead; });
    }

    // LateUpdate.
    {
        size_t n = I.comps.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = I.comps[i];
            if (c && c->started && c->enabledFlag && c->owner->activeInHierarchy() && !c->destroyPending && !c->owner->destroyPending)
                SafeCall(c, "LateUpdate", [&] { c->LateUpdate(); });
        }
    }

    MainThreadQueue::Main().RunDue(clock.time, clock.realtimeSinceStartup);
    I.runHooks(HookPhase::Tweens);

    // Deferred destroys (including those requested by OnDestroy).
    for (size_t i = 0; i < I.destroyComponents.size(); ++i)
        if (auto* c = I.destroyComponents[i].get()) I.destroyNow(c);
    I.destroyComponents.clear();
    for (size_t i = 0; i < I.destroyObjects.size(); ++i)
        if (auto* g = I.destroyObjects[i].get()) I.destroyNow(g);
    I.destroyObjects.clear();

    // Scene loads.
    if (I.asyncOp) {
        auto op = I.asyncOp;
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + 0.3f);
        } else if (op->allowSceneActivation) {
            I.asyncOp.reset();
            I.loadSceneNow(I.asyncScene);
            op->progress = 1;
            op->isDone = true;
            op->completed.Raise();
        }
    }
    if (!I.pendingScene.empty()) {
        auto name = std::move(I.pendingScene);
        I.pendingScene.clear();
        I.loadSceneNow(name);
    }

    I.runHooks(HookPhase::Draw);
    {
        size_t n = I.routines.size();
        for (size_t i = 0; i < n; ++i) {
            auto& s = *I.routines[i];
            if (!s.dead && s.kind == WaitKind::EndOfFrame) I.resume(s);
        }
    }

    I.compactRoutines();
    std::erase_if(I.hooks, [](auto& h) { return h.dead; });
    if (I.deadComps > 0) {
        std::erase(I.comps, nullptr);
        for (size_t i = 0; i < I.comps.size(); ++i) I.comps[i]->runtimeIndex = i;
        I.deadComps = 0;
    }
    if (quitRequested && !settings.simulated) {
        // the real-clock loop handles quitting
    }
}

void Runtime::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) {
        Frame();
        if (!settings.simulated) impl->pace(clock.targetFrameRate);
    }
}

void Runtime::RunFor(double seconds) {
    int fps = clock.targetFrameRate > 0 ? clock.targetFrameRate : 30;
    RunFrames(static_cast<int>(std::ceil(seconds * fps - 1e-6)));
}

bool Runtime::RunUntil(const std::function<bool()>& pred, double limitSeconds) {
    double start = clock.unscaledTime;
    while (!pred()) {
        if (clock.unscaledTime - start >= limitSeconds - kEps || quitRequested) return pred();
        Frame();
        if (!settings.simulated) impl->pace(clock.targetFrameRate);
    }
    return true;
}

void Runtime::Impl::pace(int fps) {
    using clk = std::chrono::steady_clock;
    auto now = clk::now();
    if (fps <= 0) fps = 30;
    // Frames run by nested loops (a console command inside RunRealtime) share one cadence.
    if (nextFrame == clk::time_point{} || nextFrame < now - std::chrono::milliseconds(250))
        nextFrame = now;   // first frame, or fell far behind: do not race to catch up
    nextFrame += std::chrono::microseconds(1000000 / fps);
    std::this_thread::sleep_until(nextFrame);
}

void Runtime::RunRealtime(const std::function<bool()>& keepRunning) {
    while (!quitRequested && (!keepRunning || keepRunning())) {
        Frame();
        impl->pace(clock.targetFrameRate);
    }
    if (quitRequested) Quit();
}

// ---- application state ----

void Runtime::Impl::forEachAwake(const std::function<void(Component*)>& f) {
    auto snapshot = comps;
    for (auto* c : snapshot)
        if (c && c->awoken && !c->destroyCalled && c->gameObject()->activeInHierarchy()) f(c);
}

void Runtime::SetPaused(bool p) {
    isPaused = p;
    impl->forEachAwake([&](Component* c) { SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(p); }); });
}

void Runtime::SetFocus(bool f) {
    isFocused = f;
    impl->forEachAwake([&](Component* c) { SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(f); }); });
}

void Runtime::SimulateTimeAway(double seconds) {
    SetFocus(false);
    SetPaused(true);
    clock.realtimeSinceStartup += seconds;
    DeviceClock::Advance(seconds);   // the device's wall clock moves on either clock
    if (!settings.simulated) impl->realStart -= std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
    SetPaused(false);
    SetFocus(true);
}

void Runtime::Quit() {
    if (impl->quitDone) return;   // once: a quit command and the real-clock loop's end both lead here
    impl->quitDone = true;
    impl->forEachAwake([&](Component* c) { SafeCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
    PlayerPrefs::Save();
    quitRequested = true;
}

// ---- Time and Application ----

namespace {
Runtime::Clock* clk() { return current ? &current->clock : nullptr; }
}  // namespace

float Time::deltaTime() {
    auto* c = clk();
    if (!c) return 0;
    return static_cast<float>(c->inFixedStep ? c->fixedDeltaTime * c->timeScale : c->deltaTime);
}
float Time::unscaledDeltaTime() { auto* c = clk(); return c ? static_cast<float>(c->unscaledDeltaTime) : 0; }
double Time::time() { auto* c = clk(); return c ? (c->inFixedStep ? c->fixedTime : c->time) : 0; }
double Time::unscaledTime() { auto* c = clk(); return c ? c->unscaledTime : 0; }
double Time::realtimeSinceStartup() { auto* c = clk(); return c ? c->realtimeSinceStartup : 0; }
double Time::fixedTime() { auto* c = clk(); return c ? c->fixedTime : 0; }
float Time::fixedDeltaTime() { auto* c = clk(); return c ? static_cast<float>(c->fixedDeltaTime) : 0.02f; }
void Time::SetFixedDeltaTime(float s) { if (auto* c = clk(); c && s > 0) c->fixedDeltaTime = s; }
float Time::timeScale() { auto* c = clk(); return c ? static_cast<float>(c->timeScale) : 1; }
void Time::SetTimeScale(float s) { if (auto* c = clk()) c->timeScale = std::max(0.0f, s); }
int Time::frameCount() { auto* c = clk(); return c ? c->frameCount : 0; }

int Application::targetFrameRate() { auto* c = clk(); return c ? c->targetFrameRate : 30; }
void Application::SetTargetFrameRate(int fps) { if (auto* c = clk()) c->targetFrameRate = fps; }
bool Application::isFocused() { return current ? current->focused() : true; }
void Application::Quit() { if (current) current->RequestQuit(); }

}  // namespace Engine
