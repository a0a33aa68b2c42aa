#pragma once
// Records its rectangle and local position at start; no other behaviour.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

class UITapToPlayAnimation : public Engine::Component {
public:
    Engine::Vector3 startPos;
    Engine::Ref<Engine::RectTransform> rectT;

protected:
    void Start() override {
        rectT = Engine::RectOf(gameObject());
        startPos = transform()->localPosition;
    }
};
