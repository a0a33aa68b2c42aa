#pragma once
// A footer fix for screens wider than 1:2 (pixel width over height above 0.5), applied once when
// created: the footer becomes 130 high and the picker's bottom edge sits 121 above its anchors.
#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"

class AdjustForSmallScreen : public Engine::Component {
public:
    static constexpr float AspectThreshold = 0.5f;
    static constexpr float FooterHeight = 130;
    static constexpr float PickerBottom = 121;

    Engine::Ref<Engine::RectTransform> _footer;
    Engine::Ref<Engine::RectTransform> _picker;
    Engine::Ref<Engine::Camera> _camera;

protected:
    void Awake() override;
};
