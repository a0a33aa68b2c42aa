#pragma once
// The bottom bar: three tabs (winners gallery, home, bonus scratch) whose screens slide in from
// the side of the tab pressed.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

class bottomBarIcon;
namespace Engine {
class CanvasGroup;
}

class BottomBarController : public Engine::Component {
public:
    Engine::GameObject* bottomBar = nullptr;  // with a canvas group
    Engine::GameObject* winnersGallery = nullptr;
    Engine::GameObject* homeScreen = nullptr;
    Engine::GameObject* scratchScreen = nullptr;
    bottomBarIcon* icon_Winners = nullptr;
    bottomBarIcon* icon_Home = nullptr;
    bottomBarIcon* icon_Scratch = nullptr;
    bottomBarIcon* _active = nullptr;

    // Settings.
    float slideSeconds = 0.3f;
    float enterFrom = 797;  // local x a screen slides in from
    float leaveTo = 800;    // local x a screen slides out to
    float fadeSeconds = 0.3f;

    bool animating = false;
    int _position = 1;  // 0 winners gallery, 1 home, 2 bonus scratch

    // A tab's name: "Winners_Gallery", "Home" or "bonusScratch".
    void itemClicked(const std::string& item);
    void hideBar();
    void showBar();
    void moveFromLeft(Engine::GameObject* show, Engine::GameObject* leave);
    void moveFromRight(Engine::GameObject* show, Engine::GameObject* leave);

protected:
    void Awake() override;

private:
    Engine::Routine slide(Engine::GameObject* show, Engine::GameObject* leave, float from);
    Engine::CanvasGroup* group() const;
};
