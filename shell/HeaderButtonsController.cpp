/*
 * Swaps the header button to suit the current screen through show(), which first clears the whole
 * set. The home-screen operations also store their button in lastHomescreen, so that
 * backToHomescreen can bring it back after a menu or single page. The other operations leave that
 * memory untouched.
 */
#include "shell/HeaderButtonsController.h"

#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"

void HeaderButtonsController::Awake() {
    instance = this;
    lastHomescreen = menu;
}

void HeaderButtonsController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HeaderButtonsController::reset() {
    for (auto* b : {menu, back, close, back_menus, back_tc_faq, back_single, back_lines})
        if (b) b->SetActive(false);
}

void HeaderButtonsController::show(Engine::GameObject* button) {
    reset();
    if (button) button->SetActive(true);
}

void HeaderButtonsController::SelectDraw() {
    show(menu);
    lastHomescreen = menu;
}

void HeaderButtonsController::MyLines() {
    show(back_lines);
    lastHomescreen = back_lines;
    // The default of -1 keeps an unset key from counting as 0, so the rating popup needs a stored
    // 0.
    if (Engine::PlayerPrefs::GetInt("RateUs", -1) == 0 && PopupsManager::instance)
        PopupsManager::instance->showRateUs();
}

void HeaderButtonsController::PickNumbers() {
    show(back);
    lastHomescreen = back;
}

void HeaderButtonsController::menus() { show(close); }
void HeaderButtonsController::menuItem() { show(back_menus); }
void HeaderButtonsController::tc_faq() { show(back_tc_faq); }
void HeaderButtonsController::singleScreen() { show(back_single); }
void HeaderButtonsController::bottomBarNotHomescreen() { show(menu); }

void HeaderButtonsController::backToHomescreen() {
    if (!lastHomescreen) lastHomescreen = menu;
    show(lastHomescreen);
}

void HeaderButtonsController::backFromMenus() {
    // Off the home screen the remembered button does not apply, so the plain menu button is shown.
    if (homeScreen && homeScreen->activeSelf()) backToHomescreen();
    else bottomBarNotHomescreen();
}
