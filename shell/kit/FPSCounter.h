#pragma once
// A movable frame-time counter: the smoothed unscaled frame time and its rate, written once per
// frame after Update as "{ms} ms ({fps} fps)". Dragging it moves its parent rectangle by the drag
// divided by the admin panel canvas's scale factor (nothing without an admin panel); its button
// shows and hides the text.
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

class FPSCounter : public Engine::Component, public Engine::IDragHandler {
public:
    Engine::Ref<Engine::RectTransform> _fpsCounterParentRectangle;
    Engine::Ref<Engine::Text> _fpsCounterText;
    float _deltaTime = 0;  // smoothed seconds per frame
    bool _fpsEnabled = true;

    // "33.3 ms (30 fps)"; 0 fps for a zero frame time.
    static std::string CounterText(float deltaTime);

    void OnDrag(Engine::PointerEventData& e) override;
    void OnFpsCounterClicked();  // bound to the counter's button

protected:
    void Update() override;
    void LateUpdate() override;
};
