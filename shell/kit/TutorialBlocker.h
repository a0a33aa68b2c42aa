#pragma once
// A tutorial overlay that dims and takes every tap except over one control: four panels around the
// target's rectangle, placed again every frame (the target may move or appear late). Without a
// target on screen it covers everything.
#include "engine/Object.h"

#include <array>
#include <functional>
#include <string>

namespace Engine {
class Image;
}

class TutorialBlocker : public Engine::Component {
public:
    std::function<Engine::GameObject*()> target;  // the control left free
    std::array<Engine::Image*, 4> panels{};       // top, bottom, left, right

    // Builds the overlay stretched over parent, inactive.
    static TutorialBlocker* Build(const std::string& name, Engine::GameObject* parent,
                                  std::function<Engine::GameObject*()> target);
    void place();

protected:
    void OnEnable() override { place(); }
    void LateUpdate() override { place(); }
};
