#pragma once
// How a tween's elapsed fraction t (0 to 1) maps to its progress e; e may leave 0..1 (overshoot).
#include "engine/anim/AnimationCurve.h"

#include <memory>

namespace Engine {

class Ease {
public:
    enum class Kind { Linear, OutQuad, OutBack, Curve };

    Ease() = default;  // the default ease: out-quad
    static Ease Linear() { return Ease(Kind::Linear); }
    static Ease OutQuad() { return Ease(Kind::OutQuad); }
    // Decelerates past the end and settles back; overshoot 1.70158 peaks about 10 % beyond.
    static Ease OutBack(float overshoot = 1.70158f);
    // The curve evaluated at t times its last key's time; t itself when the curve has no keys.
    static Ease Curve(AnimationCurve curve);

    Kind kind() const { return easeKind; }
    float Evaluate(float t) const;

private:
    explicit Ease(Kind k) : easeKind(k) {}
    Kind easeKind = Kind::OutQuad;
    float overshoot = 1.70158f;
    std::shared_ptr<const AnimationCurve> curve;  // shared: tweens copy their ease
};

}  // namespace Engine
