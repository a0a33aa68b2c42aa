/*
 * Turns tween and sequence descriptions into runners that one manager, bound to the current
 * runtime, advances in the Tweens phase. Playing copies the description, so it can be played
 * again; handles hold runners weakly. A property runner waits out its delay, stops its rivals,
 * reads the start value and writes eased values until its end. A sequence is flattened when
 * played: its tweens become separate runners, and one more runner keeps the callbacks and the
 * completion. Stopping only sets a flag, and the manager erases flagged runners after its pass.
 */
#include "engine/tween/Tween.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

namespace Engine {

namespace detail {

namespace {
// Tolerance for rounding: the float 0.3 is stored as about 0.30000001, so double steps adding up
// to 0.3 would otherwise need one more frame.
constexpr double kEps = 1e-6;

// Logs and swallows whatever the callback throws, so one failing callback doesn't keep the manager
// from stepping the remaining runners.
void runCallback(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Debug::LogException(std::string(what) + " threw");
    }
}
}  // namespace

// A played tween or sequence, owned by the manager until it completes or is stopped.
struct TweenRunner {
    virtual ~TweenRunner() = default;
    virtual void step(double dt) = 0;
    virtual void stop() { over = true; }
    // Whether Tweens::Kill(go) or Tweens::Kill(c) (the other one null) stops this runner.
    virtual bool belongsTo(const GameObject* go, const Component* c) const = 0;
    bool over = false;  // completed or stopped
    bool unscaled = false;
    // For the same-kind rule (property tweens only; a sequence has no target).
    const Component* targetId = nullptr;
    TweenKind kind = TweenKind::Position;
    // Bit k selects slot k of the four-float value arrays.
    uint8_t lanes = 0;
    bool started = false;  // the delay is over
};

namespace {

struct PropertyRunner;

// The one manager, bound to the current runtime: its tweens end with that runtime, and a new
// runtime starts with none.
class TweenManager {
public:
    static TweenManager* Get() {
        if (!Runtime::HasCurrent()) return nullptr;
        static TweenManager& m = *new TweenManager;  // never destroyed: runtimes may outlive statics
        Runtime& rt = Runtime::Current();
        if (!m.binding || m.runtime != &rt) {
            m.unbind();
            auto b = std::make_shared<Binding>();
            m.binding = b.get();
            m.runtime = &rt;
            // The hook owns the binding; the runtime drops its hooks when it ends.
            rt.AddHook(HookPhase::Tweens, [b] {
                if (m.binding == b.get()) m.step();  // a hook of an older binding does nothing
            });
        }
        return &m;
    }

    void add(std::shared_ptr<TweenRunner> r) { runners.push_back(std::move(r)); }

    template <class F>
    void forEach(F&& f) {
        for (size_t i = 0; i < runners.size(); ++i)
            if (!runners[i]->over) f(*runners[i]);
    }

    // A tween's delay is over: stop the running tweens of its kind on its target, and index it.
    void started(PropertyRunner& starter);

    int count() const {
        return static_cast<int>(std::count_if(runners.begin(), runners.end(), [](auto& r) { return !r->over; }));
    }

private:
    void step() {
        const auto& clock = runtime->clock;
        // Tweens played during the step (by completion callbacks) are stepped in the same pass.
        for (size_t i = 0; i < runners.size(); ++i) {
            // The index and the pointer to the runner itself stay valid when a callback plays a
            // tween and the vector grows; erasing waits until the loop ends.
            TweenRunner* r = runners[i].get();
            if (!r->over) r->step(r->unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
        }
        std::erase_if(runners, [this](auto& r) {
            if (!r->over) return false;
            // The index holds raw pointers, so a started runner must leave it before it is freed.
            // Sequences don't set started and aren't indexed.
            if (r->started) unindex(r.get());
            return true;
        });
    }

    void unindex(TweenRunner* r) {
        auto it = runningByTarget.find(r->targetId);
        if (it == runningByTarget.end()) return;
        std::erase(it->second, r);
        if (it->second.empty()) runningByTarget.erase(it);
    }

    struct Binding {
        // Runs when the runtime drops its hook. It goes through instance because Get could bind
        // the manager to another runtime, and it leaves a newer binding alone.
        ~Binding() {
            auto* m = instance;
            if (m && m->binding == this) m->unbind();
        }
    };

    void unbind() {
        binding = nullptr;
        runtime = nullptr;
        runningByTarget.clear();
        auto old = std::move(runners);  // callbacks held by the tweens may release objects
        runners.clear();
    }

    TweenManager() { instance = this; }
    static inline TweenManager* instance = nullptr;
    std::vector<std::shared_ptr<TweenRunner>> runners;
    // Started tweens by target (stopped ones stay until the end of the step removes them).
    std::unordered_map<const Component*, std::vector<TweenRunner*>> runningByTarget;
    Binding* binding = nullptr;
    Runtime* runtime = nullptr;
};

struct PropertyRunner final : TweenRunner {
    Ref<Component> target;
    const TweenProperty* property = nullptr;
    float to[4] = {0, 0, 0, 0};
    float start[4] = {0, 0, 0, 0};
    double elapsed = 0;
    float delay = 0, duration = 0;
    Ease ease;
    std::function<void()> onComplete;
    Ref<GameObject> link;
    bool hasLink = false;

    void step(double dt) override {
        Component* c = target.get();
        // Without its target or linked object the tween ends silently: onComplete doesn't run.
        if (!c || (hasLink && !link)) {
            over = true;
            return;
        }
        elapsed += dt;
        if (!started) {
            if (elapsed + kEps < delay) return;
            // Time beyond the delay counts towards the tween: with delay 0.5 and steps of 0.3, the
            // second step reaches 0.6 and starts with 0.1 already elapsed. The max covers a start
            // within kEps before the delay's end.
            elapsed = std::max(0.0, elapsed - delay);
            // Rivals are stopped and the start value is read only now, so an earlier tween keeps
            // moving the target during the delay and this one continues from wherever it got to.
            TweenManager::Get()->started(*this);
            property->read(c, start);
        }
        float t = duration <= 0 || elapsed + kEps >= duration ? 1.0f : static_cast<float>(elapsed / duration);
        float e = ease.Evaluate(t);
        float v[4];
        // An ease may leave 0..1: from 0 to 100, e = 1.1 gives 110. The last write uses
        // Evaluate(1), so a curve ending elsewhere than 1 leaves the target short of or beyond its
        // goal.
        for (int k = 0; k < 4; ++k) v[k] = start[k] + (to[k] - start[k]) * e;
        property->write(c, v, lanes);
        if (t >= 1) {
            over = true;
            runCallback(onComplete, "tween completion");
        }
    }

    bool belongsTo(const GameObject* go, const Component* comp) const override {
        Component* c = target.get();
        if (comp) return c == comp;
        return (c && c->gameObject() == go) || (hasLink && link.get() == go);
    }
};

// Rivals share the target, the kind and at least one lane: MoveX stops a running Move (1 & 7 = 1),
// while MoveLocalX and MoveLocalY run side by side (1 & 2 = 0). The starter is added after the
// loop, so it doesn't stop itself.
void TweenManager::started(PropertyRunner& s) {
    auto& running = runningByTarget[s.targetId];
    for (TweenRunner* r : running)
        if (!r->over && r->kind == s.kind && (r->lanes & s.lanes)) r->stop();
    running.push_back(&s);
    s.started = true;
}

// Steps no tweens: its children are ordinary runners in the manager, held weakly here so that stop
// can reach them. It times the callbacks and the completion by its own elapsed count.
struct SequenceRunner final : TweenRunner {
    struct Call {
        float at;
        std::function<void()> fn;
    };
    std::vector<std::weak_ptr<TweenRunner>> children;
    std::vector<Call> calls;  // in time order
    size_t nextCall = 0;
    double elapsed = 0;
    float delay = 0, length = 0;
    std::function<void()> onComplete;
    Ref<GameObject> link;
    bool hasLink = false;

    void step(double dt) override {
        if (hasLink && !link) {
            stop();
            return;
        }
        elapsed += dt;
        double local = elapsed - delay;
        // One long step runs every call it passes, in time order: at 0.6, calls at 0.2 and 0.5
        // both run. The flag is tested each time because a callback may kill the sequence, which
        // cancels the rest and the completion.
        while (!over && nextCall < calls.size() && local + kEps >= calls[nextCall].at) {
            auto fn = calls[nextCall++].fn;
            runCallback(fn, "sequence callback");
        }
        if (!over && local + kEps >= length) {
            // Sets the flag directly, since stop would also end the children.
            over = true;
            runCallback(onComplete, "sequence completion");
        }
    }

    // Children must be stopped too, waiting ones included, or they would play on without the
    // sequence.
    void stop() override {
        over = true;
        for (auto& w : children)
            if (auto c = w.lock()) c->stop();
    }

    bool belongsTo(const GameObject* go, const Component* comp) const override {
        // Only the link can match, as a sequence has no target; killing a component stops the
        // tweens on it but leaves the sequence's callbacks running.
        return !comp && hasLink && link.get() == go;
    }
};

}  // namespace
}  // namespace detail

// ---- transform properties ----

namespace {

void setLanes(Vector3& v, const float in[4], uint8_t lanes) {
    if (lanes & 1) v.x = in[0];
    if (lanes & 2) v.y = in[1];
    if (lanes & 4) v.z = in[2];
}
void getLanes(Vector3 v, float out[4]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 0;
}
Transform* tr(Component* c) { return static_cast<Transform*>(c); }

const TweenProperty kWorldPosition{TweenKind::Position,
                                   [](Component* c, float out[4]) { getLanes(tr(c)->position(), out); },
                                   [](Component* c, const float in[4], uint8_t lanes) {
                                       // Starts from the current position so that lanes outside
                                       // the mask keep their present values.
                                       Vector3 p = tr(c)->position();
                                       setLanes(p, in, lanes);
                                       tr(c)->SetPosition(p);
                                   }};
const TweenProperty kLocalPosition{
    TweenKind::LocalPosition, [](Component* c, float out[4]) { getLanes(tr(c)->localPosition, out); },
    [](Component* c, const float in[4], uint8_t lanes) { setLanes(tr(c)->localPosition, in, lanes); }};
const TweenProperty kLocalScale{
    TweenKind::Scale, [](Component* c, float out[4]) { getLanes(tr(c)->localScale, out); },
    [](Component* c, const float in[4], uint8_t lanes) { setLanes(tr(c)->localScale, in, lanes); }};
const TweenProperty kRotationZ{TweenKind::Rotation,
                               [](Component* c, float out[4]) {
                                   // The z angle travels in slot 0, which is why Rotate uses kX.
                                   // Angles are blended as plain numbers: from 350 to 10 turns
                                   // back through 340 degrees, not forward through 20.
                                   out[0] = tr(c)->localEulerAngles.z;
                                   out[1] = out[2] = out[3] = 0;
                               },
                               [](Component* c, const float in[4], uint8_t lanes) {
                                   if (lanes & 1) tr(c)->localEulerAngles.z = in[0];
                               }};

constexpr uint8_t kX = 1, kY = 2, kXYZ = 7;

}  // namespace

// ---- Tween ----

Tween::Tween(Component* t, const TweenProperty& p, uint8_t l, float d)
    : target(t), property(&p), lanes(l), durationSeconds(d) {}

Tween Tween::Of(Component* t, const TweenProperty& p, uint8_t l, std::array<float, 4> v, float d) {
    Tween tw(t, p, l, d);
    std::copy(v.begin(), v.end(), tw.to);
    return tw;
}

Tween Tween::Move(Transform* t, Vector3 v, float d) { return Of(t, kWorldPosition, kXYZ, {v.x, v.y, v.z, 0}, d); }
Tween Tween::MoveX(Transform* t, float x, float d) { return Of(t, kWorldPosition, kX, {x, 0, 0, 0}, d); }
Tween Tween::MoveLocal(Transform* t, Vector3 v, float d) { return Of(t, kLocalPosition, kXYZ, {v.x, v.y, v.z, 0}, d); }
Tween Tween::MoveLocalX(Transform* t, float x, float d) { return Of(t, kLocalPosition, kX, {x, 0, 0, 0}, d); }
Tween Tween::MoveLocalY(Transform* t, float y, float d) { return Of(t, kLocalPosition, kY, {0, y, 0, 0}, d); }
Tween Tween::Scale(Transform* t, Vector3 v, float d) { return Of(t, kLocalScale, kXYZ, {v.x, v.y, v.z, 0}, d); }
Tween Tween::Scale(Transform* t, float s, float d) { return Scale(t, Vector3{s, s, s}, d); }
Tween Tween::Rotate(Transform* t, float z, float d) { return Of(t, kRotationZ, kX, {z, 0, 0, 0}, d); }

Tween& Tween::Delay(float s) {
    delaySeconds = s;
    return *this;
}
Tween& Tween::Ease(Engine::Ease e) {
    ease = std::move(e);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete = std::move(fn);
    return *this;
}
Tween& Tween::Unscaled(bool on) {
    unscaled = on;
    return *this;
}
Tween& Tween::Link(GameObject* owner) {
    link = owner;
    hasLink = owner != nullptr;
    return *this;
}

void Tween::setFrom(const float* v, int count) {
    for (int k = 0; k < count; ++k) from[k] = v[k];
    hasFrom = true;
}
Tween& Tween::From(float v) {
    // Fills the slots this tween animates, so From(5) on MoveLocalY lands in slot 1; the vector
    // overloads fill from slot 0.
    for (int k = 0; k < 4; ++k)
        if (lanes & (1 << k)) from[k] = v;
    hasFrom = true;
    return *this;
}
Tween& Tween::From(Vector2 v) {
    float a[] = {v.x, v.y};
    setFrom(a, 2);
    return *this;
}
Tween& Tween::From(Vector3 v) {
    float a[] = {v.x, v.y, v.z};
    setFrom(a, 3);
    return *this;
}
Tween& Tween::From(Engine::Color v) {
    float a[] = {v.r, v.g, v.b, v.a};
    setFrom(a, 4);
    return *this;
}

std::shared_ptr<detail::TweenRunner> Tween::makeRunner() const {
    auto r = std::make_shared<detail::PropertyRunner>();
    r->target = target;
    r->targetId = target.get();
    r->kind = property->kind;
    r->property = property;
    r->lanes = lanes;
    std::copy(to, to + 4, r->to);
    r->delay = delaySeconds;
    r->duration = durationSeconds;
    r->ease = ease;
    r->onComplete = onComplete;
    r->unscaled = unscaled;
    r->link = link;
    r->hasLink = hasLink;
    // The From value shows at once, even while a delay or an earlier part of the sequence is
    // running; the runner later reads its start from the target. This needs a live target, which
    // both Play methods check first.
    if (hasFrom) property->write(target.get(), from, lanes);
    return r;
}

TweenHandle Tween::Play() const {
    auto* m = detail::TweenManager::Get();
    if (!m) {
        Debug::LogWarning("tween played without an engine runtime");
        return {};
    }
    if (!target || (hasLink && !link)) return {};
    auto r = makeRunner();
    m->add(r);
    return TweenHandle(r);
}

// ---- Sequence ----

Sequence& Sequence::Insert(float at, Tween t) {
    at = std::max(0.0f, at);
    // Only grows: after a 0.5 s tween, inserting one at 0.2 with delay 0.1 and duration 1 gives
    // max(0.5, 1.3) = 1.3, where the next Append starts.
    length = std::max(length, at + t.delay() + t.duration());
    lastStart = at;
    tweens.push_back({at, std::move(t)});
    return *this;
}
Sequence& Sequence::Append(Tween t) { return Insert(length, std::move(t)); }
Sequence& Sequence::Join(Tween t) {
    // Starts with the last added item: after appending tweens of 1 s and 2 s, lastStart is 1, so
    // the joined tween runs beside the second.
    float at = lastStart;
    Insert(at, std::move(t));
    return *this;
}
Sequence& Sequence::AppendInterval(float s) {
    lastStart = length;
    length += std::max(0.0f, s);
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    at = std::max(0.0f, at);
    length = std::max(length, at);
    lastStart = at;
    calls.push_back({at, std::move(fn)});
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(length, std::move(fn)); }
Sequence& Sequence::Delay(float s) {
    delaySeconds = s;
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
    onComplete = std::move(fn);
    return *this;
}
Sequence& Sequence::Unscaled(bool on) {
    unscaled = on;
    return *this;
}
Sequence& Sequence::Link(GameObject* owner) {
    link = owner;
    hasLink = owner != nullptr;
    return *this;
}

TweenHandle Sequence::Play() const {
    auto* m = detail::TweenManager::Get();
    if (!m) {
        Debug::LogWarning("sequence played without an engine runtime");
        return {};
    }
    if (hasLink && !link) return {};
    auto seq = std::make_shared<detail::SequenceRunner>();
    // The tweens go before the sequence, so a callback at a tween's end runs after that tween's last step.
    for (const auto& e : tweens) {
        // A lost target drops only this tween; length is unchanged, so everything else keeps its
        // time.
        if (!e.tween.target) continue;
        Tween t = e.tween;
        // Each tween waits on its own from the moment of Play: sequence delay 1, position 0.5 and
        // own delay 0.2 make 1.7.
        t.delaySeconds = delaySeconds + e.at + t.delaySeconds;
        // The sequence's setting replaces the tween's own, so tweens and callbacks follow the same
        // clock.
        t.unscaled = unscaled;
        if (hasLink && !t.hasLink) t.Link(link.get());
        auto r = t.makeRunner();
        seq->children.push_back(r);
        m->add(std::move(r));
    }
    for (const auto& c : calls) seq->calls.push_back({c.at, c.fn});
    // The runner needs the calls by time; the stable sort keeps the order of adding for equal
    // times.
    std::stable_sort(seq->calls.begin(), seq->calls.end(), [](auto& a, auto& b) { return a.at < b.at; });
    seq->delay = delaySeconds;
    seq->length = length;
    seq->onComplete = onComplete;
    seq->unscaled = unscaled;
    seq->link = link;
    seq->hasLink = hasLink;
    m->add(seq);
    return TweenHandle(seq);
}

// ---- handles and the manager's operations ----

bool TweenHandle::IsRunning() const {
    // A stopped runner can exist until the manager's sweep, so the flag is checked as well; a
    // tween still in its delay counts as running.
    auto r = runner.lock();
    return r && !r->over;
}

void TweenHandle::Kill() {
    if (auto r = runner.lock(); r && !r->over) r->stop();
}

void Tweens::KillAll() {
    if (auto* m = detail::TweenManager::Get()) m->forEach([](detail::TweenRunner& r) { r.stop(); });
}

void Tweens::Kill(GameObject* target) {
    if (!target) return;
    if (auto* m = detail::TweenManager::Get())
        m->forEach([&](detail::TweenRunner& r) {
            if (r.belongsTo(target, nullptr)) r.stop();
        });
}

void Tweens::Kill(Component* target) {
    if (!target) return;
    if (auto* m = detail::TweenManager::Get())
        m->forEach([&](detail::TweenRunner& r) {
            if (r.belongsTo(nullptr, target)) r.stop();
        });
}

// A sequence counts in addition to its tweens: one with two tweens adds three until its parts end.
int Tweens::RunningCount() {
    auto* m = detail::TweenManager::Get();
    return m ? m->count() : 0;
}

}  // namespace Engine
