/*
 * Pointer positions and normalised values are turned into values of the range, and each change
 * then goes through set, which limits, stores and shows the value before it notifies. Code and
 * pointer input therefore obey the same rules.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace Engine {

float Slider::normalizedValue() const {
    // Equal limits would divide by zero, so the position is then 0. A reversed range works too:
    // from 10 to 0, the value 8 gives (8 - 10) / (0 - 10) = 0.2.
    return maxValue == minValue ? 0 : Clamp01((val - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }
void Slider::SetValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != val;
    val = v;
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(val);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (fillRect) fillRect->SetAnchors({0, fillRect->anchorMin().y}, {t, fillRect->anchorMax().y});
    if (handleRect) handleRect->SetAnchors({t, handleRect->anchorMin().y}, {t, handleRect->anchorMax().y});
}

void Slider::fromPointer(Vector2 screen) {
    auto* rt = RectOf(gameObject());
    if (!rt || !IsInteractable()) return;
    Vector3 local = rt->InverseTransformPoint({screen.x, screen.y, 0});
    Rect r = rt->rect();
    if (r.width <= 0) return;
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) { fromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { fromPointer(e.position); }

}  // namespace Engine
