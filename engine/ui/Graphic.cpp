/*
 * Ties a drawn element to its RectTransform: Awake registers it in the slot that the event
 * system's tree walk reads, and OnDestroy frees that slot.
 */
#include "engine/ui/Graphic.h"

#include "engine/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return RectOf(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

// Tests geometry alone: raycastTarget, the enabled state, canvas groups and covering elements play
// no part.
bool Graphic::Raycast(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    if (!rt) return false;
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return rt->rect().Contains({local.x, local.y}) && IsRaycastLocationValid({local.x, local.y});
}

Vector2 Graphic::PreferredSize() const {
    auto* rt = rectTransform();
    return rt ? rt->size() : Vector2{};
}

void Graphic::Awake() {
    auto* rt = rectTransform();
    if (!rt) {
        Debug::LogWarning(std::string(Kind()) + " on '" + gameObject()->name() + "' needs a RectTransform");
        return;
    }
    // The slot holds one graphic per object, and the first to wake keeps it.
    if (rt->graphicOnObject && rt->graphicOnObject != this)
        Debug::LogWarning("'" + gameObject()->name() + "' has more than one graphic; the first takes pointer hits");
    else rt->graphicOnObject = this;
}

void Graphic::OnDestroy() {
    // The check keeps a second graphic from clearing the first one's registration.
    if (auto* rt = rectTransform(); rt && rt->graphicOnObject == this) rt->graphicOnObject = nullptr;
}

}  // namespace Engine
