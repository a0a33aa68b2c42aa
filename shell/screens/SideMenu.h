#pragma once
// The side menu of the home tab (its "Empty" screen): the game id with its copy button and
// notice, the version, the player's picture and greeting, the entries, and the pages on the
// menu's own machine: "Information" (with the terms, "TC"), "Combos", "History", "ZOZInfo" and
// "Settings". The menu slides in from the left.
#include "engine/Object.h"

namespace Engine {
class Image;
class State;
class Text;
}  // namespace Engine
class HeaderButtonsController;
class MenuAndSettings;
class SettingsController;
class UiStateMachine;

struct SideMenuObjects {
    MenuAndSettings* menu = nullptr;
    UiStateMachine* pages = nullptr;
    Engine::State* list = nullptr;             // the menu's own list, the machine's default
    Engine::GameObject* combosPage = nullptr;  // for the prize table and rules
    Engine::GameObject* settingsPage = nullptr;
    Engine::State* historyPage = nullptr;  // the draw history, opened by its entry
    Engine::State* zozPage = nullptr;
    Engine::GameObject* zozEntry = nullptr;   // the list's ZOZ button
    Engine::Image* profilePicture = nullptr;  // the player's picture on the list
    Engine::Text* greeting = nullptr;         // beside it
};

// The built-in text of the terms page.
inline constexpr const char* TermsResource = "TermsAndConditions";

// Builds the menu on the menu screen's object. settings (may be null) is moved onto the settings
// page and given its rows.
SideMenuObjects BuildSideMenu(Engine::State* menuScreen, HeaderButtonsController* buttons,
                              SettingsController* settings);
