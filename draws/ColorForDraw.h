#pragma once
// Tints its image with the selected draw's colour each time its object is shown.
#include "engine/Object.h"

namespace Engine {
class Image;
}

class ColorForDraw : public Engine::Component {
public:
    Engine::Image* image = nullptr;  // the image on the same object when unset

protected:
    void OnEnable() override;
};
