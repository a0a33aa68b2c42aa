#pragma once
// What a page shows while it has nothing to show, kept by a component on the page itself (so it
// runs while the objects it shows and hides are hidden).
#include "engine/Object.h"

#include <vector>

namespace Engine {
class Text;
}

// Shows `note` while `list` has no entries and `busy` (a loading marker, optional) is not shown.
class EmptyListNote : public Engine::Component {
public:
    Engine::GameObject* list = nullptr;
    Engine::GameObject* note = nullptr;
    Engine::GameObject* busy = nullptr;

protected:
    void LateUpdate() override;
};

// Shows `targets` only while `label` has a text: a header stays away until there is something to
// head.
class ShownWithText : public Engine::Component {
public:
    Engine::Text* label = nullptr;
    std::vector<Engine::GameObject*> targets;

protected:
    void LateUpdate() override;
};
