#pragma once
#include "engine/Object.h"

#include <vector>

namespace Engine {

// A camera: its depth orders what it draws (higher draws later, on top); it covers the screen.
class Camera : public Component {
public:
    float depth = 0;
    Color backgroundColor{0.1f, 0.1f, 0.1f, 1};
    float orthographicSize = 5;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    static Camera* main();  // the first enabled camera tagged "MainCamera", else the first
    static const std::vector<Camera*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
