#pragma once
// The base of every drawn UI element: a colour and whether it catches pointer hits.
#include "engine/Object.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the nearest canvas above (or on) the object
    // Colour with the alpha of the canvas groups above multiplied in.
    Color EffectiveColor() const;
    // Whether a pointer at the screen point hits this element: inside its rectangle and at a
    // valid location.
    bool Raycast(Vector2 screenPoint) const;
    // A further test after the rectangle's, in local coordinates (all of the rectangle by default).
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }
    // Preferred size for layout (the current rectangle size unless the element knows better).
    virtual Vector2 PreferredSize() const;
    // The element's short kind for the automation console ("Image", "Text", ...).
    virtual const char* Kind() const { return "Graphic"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
