/*
 * Maps a tween's elapsed fraction to its progress by formula or curve, linearly when the curve is
 * missing or empty.
 */
#include "engine/tween/Ease.h"

namespace Engine {

Ease Ease::OutBack(float s) {
    Ease e(Kind::OutBack);
    e.overshoot = s;
    return e;
}

Ease Ease::Curve(AnimationCurve c) {
    Ease e(Kind::Curve);
    e.curve = std::make_shared<const AnimationCurve>(std::move(c));
    return e;
}

float Ease::Evaluate(float t) const {
    switch (easeKind) {
        case Kind::Linear: return t;
        case Kind::OutQuad: return t * (2 - t);
        case Kind::OutBack: {
            // With overshoot 1.70158, t = 0 gives 0, t = 0.5 already gives about 1.088, and t = 1
            // gives 1.
            float u = t - 1;
            return u * u * ((overshoot + 1) * u + overshoot) + 1;
        }
        case Kind::Curve:
            if (!curve || curve->empty()) return t;
            return curve->Evaluate(t * curve->keys().back().time);
    }
    return t;
}

}  // namespace Engine
