/*
 * Runs a start-up routine that activates the side menu, then the information panel a frame later,
 * hides both together, and selects the draw header after one more frame.
 */
#include "shell/InitiateMenuStates.h"

#include "shell/HeaderButtonsController.h"

void InitiateMenuStates::Awake() { StartRoutine(wake()); }

Engine::Routine InitiateMenuStates::wake() {
    if (sideMenu) sideMenu->SetActive(true);
    co_await Engine::NextFrame();
    if (information) information->SetActive(true);
    co_await Engine::NextFrame();
    if (sideMenu) sideMenu->SetActive(false);
    if (information) information->SetActive(false);
    co_await Engine::NextFrame();
    if (HeaderButtonsController::instance) HeaderButtonsController::instance->SelectDraw();
}
