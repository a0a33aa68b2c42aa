/*
 * Switches between three screens by sliding them sideways and keeps the bar's icons in step.
 * Screens and icons share the positions 0 to 2 from left to right, and `_position` and `_active`
 * always name the same one. `animating` bars a new switch until the slide has ended.
 */
#include "shell/BottomBarController.h"

#include "backend/AWS.h"
#include "shell/bottomBarIcon.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

void BottomBarController::Awake() {
    _position = 1;
    animating = false;
    _active = icon_Home;
    for (auto* icon : {icon_Winners, icon_Home, icon_Scratch})
        if (icon) {
            if (icon == _active) icon->setActive();
            else icon->setNotActive();
        }
}

void BottomBarController::itemClicked(const std::string& item) {
    // A second slide would move screens that are still under way, so taps during one are dropped.
    if (animating) return;
    if (AWS::Instance) AWS::Instance->RecordTransition(item);
    int target;
    if (item == "Winners_Gallery") target = 0;
    else if (item == "Home") target = 1;
    else if (item == "bonusScratch") target = 2;
    else return;
    Engine::GameObject* screens[] = {winnersGallery, homeScreen, scratchScreen};
    bottomBarIcon* icons[] = {icon_Winners, icon_Home, icon_Scratch};
    // Tapping the current item starts no slide.
    if (target < _position) moveFromLeft(screens[target], screens[_position]);
    else if (target > _position) moveFromRight(screens[target], screens[_position]);
    if (_active) _active->setNotActive();
    _active = icons[target];
    if (_active) _active->setActive();
    _position = target;
}

void BottomBarController::moveFromLeft(Engine::GameObject* show, Engine::GameObject* leave) {
    StartRoutine(slide(show, leave, -1));
}

void BottomBarController::moveFromRight(Engine::GameObject* show, Engine::GameObject* leave) {
    StartRoutine(slide(show, leave, 1));
}

// `side` is where the new screen enters: from Home (1) to Winners (0) it is -1, so Winners comes
// in from the left and Home leaves to the right.
Engine::Routine BottomBarController::slide(Engine::GameObject* show, Engine::GameObject* leave, float side) {
    animating = true;
    if (show) {
        show->transform()->localPosition = {side * enterFrom, 0, 0};
        show->SetActive(true);
        Engine::Tween::MoveLocalX(show->transform(), 0, slideSeconds).Play();
    }
    if (leave) Engine::Tween::MoveLocalX(leave->transform(), -side * leaveTo, slideSeconds).Play();
    co_await Engine::WaitForSeconds(slideSeconds);
    // Only after the wait, or the old screen would vanish in mid-slide.
    if (leave) leave->SetActive(false);
    animating = false;
}

Engine::CanvasGroup* BottomBarController::group() const {
    return bottomBar ? bottomBar->GetComponent<Engine::CanvasGroup>() : nullptr;
}

void BottomBarController::hideBar() {
    auto* g = group();
    if (!g) return;
    // Input goes off at once, not when the fade ends.
    g->interactable = false;
    g->blocksRaycasts = false;
    Engine::Tween::Fade(g, 0, fadeSeconds).Play();
}

void BottomBarController::showBar() {
    auto* g = group();
    if (!g || g->alpha == 1) return;
    g->interactable = true;
    g->blocksRaycasts = true;
    Engine::Tween::Fade(g, 1, fadeSeconds).Play();
}
