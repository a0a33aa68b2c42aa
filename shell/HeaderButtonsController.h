#pragma once
// One set of header buttons per screen: every operation switches all seven buttons off and shows
// the one its screen uses.
#include "engine/Object.h"

class HeaderButtonsController : public Engine::Component {
public:
    static inline HeaderButtonsController* instance = nullptr;

    Engine::GameObject* menu = nullptr;
    Engine::GameObject* back = nullptr;
    Engine::GameObject* close = nullptr;
    Engine::GameObject* back_menus = nullptr;
    Engine::GameObject* back_tc_faq = nullptr;
    Engine::GameObject* back_single = nullptr;
    Engine::GameObject* back_lines = nullptr;
    Engine::GameObject* homeScreen = nullptr;      // the home screen object
    Engine::GameObject* lastHomescreen = nullptr;  // the button shown last on a home screen

    void SelectDraw();
    void MyLines();
    void PickNumbers();
    void menus();
    void menuItem();
    void tc_faq();
    void singleScreen();
    void backFromMenus();
    void backToHomescreen();
    void bottomBarNotHomescreen();
    void reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void show(Engine::GameObject* button);
};
