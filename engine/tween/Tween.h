#pragma once
// Tweens: values that move one property of one object to an end value over time. Playing a tween
// hands it to the tween manager, which steps every tween once per frame in the runtime's tween
// phase (after LateUpdate), on scaled game time unless the tween is unscaled.
//
//   Tween::MoveLocalX(panel, 0, 0.3f).Play();
//   auto h = Tween::Scale(button, Vector3::One(), 0.2f).Ease(Ease::Curve(bounce)).OnComplete(done).Play();
//   Sequence().Append(Tween::Scale(box, 1.2f, 0.3f)).AppendInterval(0.4f).AppendCallback(next).Play();
//
// What a played tween does:
//  - From(v) sets the start value on the target at once, when the tween is played.
//  - During its delay the tween leaves the value alone.
//  - When the delay ends it stops every other running tween of the same kind on the same target
//    (tweens still in their delay are not stopped), takes the value it finds as its start, and runs
//    for its duration. Local x and local y tweens of one object are of one kind only where they
//    write the same axis; a fade and a colour tween of one graphic share the alpha.
//  - At the elapsed fraction t the value is start + (end - start) * ease(t); the ease may overshoot.
//  - When t reaches 1 the completion callback runs once. A stopped tween never calls it.
//  - A tween whose target (or linked object) is destroyed stops quietly.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
struct TweenRunner;
}
class RectTransform;
class CanvasGroup;
class Graphic;

// The kinds of value a tween moves; a starting tween stops running ones of its kind on its target.
enum class TweenKind : uint8_t { Position, LocalPosition, AnchoredPosition, Scale, Rotation, Alpha, Color };

// How a tween reads and writes its value: up to four float lanes (x, y, z, w or r, g, b, a) of one
// component. `write` sets only the lanes named by the bit mask (bit 0 = lane 0).
struct TweenProperty {
    TweenKind kind;
    void (*read)(Component* target, float out[4]);
    void (*write)(Component* target, const float value[4], uint8_t lanes);
};

// A played tween or sequence. Empty handles are never running.
class TweenHandle {
public:
    TweenHandle() = default;
    bool IsRunning() const;  // in its delay or running; false once completed or stopped
    void Kill();             // stops it (a sequence with its tweens); no completion callback
private:
    friend class Tween;
    friend class Sequence;
    explicit TweenHandle(std::weak_ptr<detail::TweenRunner> r) : runner(std::move(r)) {}
    std::weak_ptr<detail::TweenRunner> runner;
};

class Tween {
public:
    // Transform tweens. Durations and delays are in seconds; rotation in degrees about z.
    static Tween Move(Transform* target, Vector3 to, float duration);  // world position
    static Tween MoveX(Transform* target, float x, float duration);    // world x
    static Tween MoveLocal(Transform* target, Vector3 to, float duration);
    static Tween MoveLocalX(Transform* target, float x, float duration);
    static Tween MoveLocalY(Transform* target, float y, float duration);
    static Tween Scale(Transform* target, Vector3 to, float duration);       // local scale
    static Tween Scale(Transform* target, float to, float duration);         // uniform local scale
    static Tween Rotate(Transform* target, float zDegrees, float duration);  // local z rotation
    // UI tweens.
    static Tween AnchorMove(RectTransform* target, Vector2 to, float duration);  // anchored position
    static Tween Fade(CanvasGroup* target, float alpha, float duration);         // group alpha
    static Tween Fade(Graphic* target, float alpha, float duration);             // colour alpha (image, text)
    static Tween Color(Graphic* target, Engine::Color to, float duration);       // whole colour
    // A tween of the given lanes of any property; `to` holds the end value of each lane of the mask.
    static Tween Of(Component* target, const TweenProperty& property, uint8_t lanes, std::array<float, 4> to,
                    float duration);

    Tween& Delay(float seconds);
    Tween& Ease(Engine::Ease ease);  // out-quad unless set
    // Start values. A single number goes to every lane the tween moves (a uniform scale, the x of
    // MoveLocalX, the alpha of a fade).
    Tween& From(float v);
    Tween& From(Vector2 v);
    Tween& From(Vector3 v);
    Tween& From(Engine::Color v);
    Tween& OnComplete(std::function<void()> fn);
    Tween& Unscaled(bool on = true);  // real frame time, not scaled by the time scale
    Tween& Link(GameObject* owner);   // also stops quietly once owner is destroyed

    float delay() const { return delaySeconds; }
    float duration() const { return durationSeconds; }
    TweenKind kind() const { return property->kind; }

    TweenHandle Play() const;

private:
    friend class Sequence;
    Tween(Component* target, const TweenProperty& property, uint8_t lanes, float duration);
    void setFrom(const float* v, int count);
    std::shared_ptr<detail::TweenRunner> makeRunner() const;

    Ref<Component> target;
    const TweenProperty* property;
    uint8_t lanes;
    float to[4] = {0, 0, 0, 0};
    float from[4] = {0, 0, 0, 0};
    bool hasFrom = false;
    float durationSeconds;
    float delaySeconds = 0;
    Engine::Ease ease;
    std::function<void()> onComplete;
    bool unscaled = false;
    Ref<GameObject> link;
    bool hasLink = false;
};

// Tweens and callbacks laid out on one timeline, played together. Each tween of a sequence is
// played as a tween of its own whose delay is the sequence's delay plus its start time plus its own
// delay, so its start value (From) is set when the sequence is played. The sequence completes when
// its timeline has run out, whatever happened to its tweens.
class Sequence {
public:
    Sequence& Append(Tween tween);            // after everything added so far
    Sequence& Join(Tween tween);              // with the element added last
    Sequence& Insert(float at, Tween tween);  // at a time from the sequence's start
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    Sequence& Delay(float seconds);
    Sequence& OnComplete(std::function<void()> fn);
    Sequence& Unscaled(bool on = true);
    Sequence& Link(GameObject* owner);  // stops quietly, with its tweens, once owner is destroyed

    float Duration() const { return length; }  // timeline length, without the delay
    TweenHandle Play() const;

private:
    struct Element {
        float at;
        Tween tween;
    };
    struct Call {
        float at;
        std::function<void()> fn;
    };
    std::vector<Element> tweens;
    std::vector<Call> calls;
    float length = 0;
    float lastStart = 0;
    float delaySeconds = 0;
    std::function<void()> onComplete;
    bool unscaled = false;
    Ref<GameObject> link;
    bool hasLink = false;
};

// The manager's operations on every played tween.
struct Tweens {
    static void KillAll();                 // every tween and sequence of the game
    static void Kill(GameObject* target);  // tweens of its components, and what is linked to it
    static void Kill(Component* target);   // tweens of this component
    static int RunningCount();             // tweens and sequences in their delay or running
};

}  // namespace Engine
