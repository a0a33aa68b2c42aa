/*
 * Stores curves by object path and property, and writes their values to live objects. `Sample`
 * maps the playing time into the clip once, resolves each path below the root and hands the
 * evaluated value to `apply`, which picks the field to set.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// A negative length becomes 0, and such a clip always samples at time 0.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : clipName(std::move(name)), clipLength(std::max(0.0f, length)), wrap(wrapMode) {}

AnimationClip& AnimationClip::SetCurve(std::string path, AnimProperty property, AnimationCurve curve) {
    // One curve per path and property: setting the pair again replaces the curve, so two never
    // compete for the same field.
    for (auto& b : curves)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return *this;
        }
    curves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

float AnimationClip::ClipTime(float time) const {
    // Also keeps `fmod` from dividing by zero, which would give NaN.
    if (clipLength <= 0) return 0;
    if (wrap == WrapMode::Loop) {
        float t = std::fmod(time, clipLength);
        // `fmod` keeps the sign of the time, so backward play needs a shift: length 2 and time
        // -0.5 give -0.5, then 1.5. A time of exactly 2 gives 0, the start.
        return t < 0 ? t + clipLength : t;
    }
    return std::clamp(time, 0.0f, clipLength);
}

namespace {
void apply(GameObject* go, AnimProperty p, float v) {
    Transform* t = go->transform();
    switch (p) {
        case AnimProperty::PositionX: t->localPosition.x = v; break;
        case AnimProperty::PositionY: t->localPosition.y = v; break;
        case AnimProperty::PositionZ: t->localPosition.z = v; break;
        case AnimProperty::ScaleX: t->localScale.x = v; break;
        case AnimProperty::ScaleY: t->localScale.y = v; break;
        case AnimProperty::ScaleZ: t->localScale.z = v; break;
        case AnimProperty::RotationZ: t->localEulerAngles.z = v; break;
        case AnimProperty::AnchoredPositionX:
        case AnimProperty::AnchoredPositionY:
            if (auto* r = RectOf(go)) {
                // The setter takes both axes, so the one not animated is read first and written
                // back unchanged.
                Vector2 a = r->anchoredPosition();
                (p == AnimProperty::AnchoredPositionX ? a.x : a.y) = v;
                r->SetAnchoredPosition(a);
            }
            break;
        case AnimProperty::Alpha:
            if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v;
            else if (auto* gr = go->GetComponent<Graphic>()) gr->color.a = v;
            break;
    }
}
}  // namespace

void AnimationClip::Sample(GameObject* root, float time) const {
    if (!root) return;
    float at = ClipTime(time);
    for (const auto& b : curves) {
        // Looked up on every sample, so no pointer to a child is kept that could outlive it.
        GameObject* go = b.path.empty() ? root : root->FindPath(b.path);
        if (go) apply(go, b.property, b.curve.Evaluate(at));
    }
}

}  // namespace Engine
