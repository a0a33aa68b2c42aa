#pragma once
// Shifts a button's icon while the button is held: to anchoredPositionPressed on the press, back
// to anchoredPositionNormal on the release.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class UIButtonIconPosition : public Engine::Component,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler {
public:
    Engine::Ref<Engine::RectTransform> iconTransform;
    Engine::Ref<Engine::Image> iconImage;  // when set, its rectangle is the icon's
    Engine::Vector2 anchoredPositionNormal;
    Engine::Vector2 anchoredPositionPressed;
    bool buttonPressed = false;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

protected:
    void Start() override;
};
