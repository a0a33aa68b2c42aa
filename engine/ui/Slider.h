#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A value between a minimum and a maximum, set by pressing or dragging along the slider.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;    // its anchor max x follows the normalised value
    RectTransform* handleRect = nullptr;  // its anchors x follow the normalised value
    UiEvent<float> onValueChanged;

    float value() const { return val; }
    void SetValue(float v);  // clamped (and rounded for whole numbers); raises on a change
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    const char* Kind() const override { return "Slider"; }

private:
    void set(float v, bool notify);
    void fromPointer(Vector2 screen);
    void updateVisuals();
    float val = 0;
};

}  // namespace Engine
