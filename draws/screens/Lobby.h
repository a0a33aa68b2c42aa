#pragma once
// The lobby of the main scene: the draw game's managers (rules, server clock, countdown, lobby
// gate, draw assets, lines manager), the three tab screens under a top bar with the header
// buttons and a bottom bar, and on the home tab the screens of the home state machine: the draws
// page, the lines page (the draw's line rows and the add-line, auto-lines and more-lines buttons),
// the picking page (the number picker) and the side menu, whose pages hold the rules and the prize
// table, the terms, the draw history, the ZOZ page and the settings. The WINNERS tab holds the
// winners gallery.
#include "engine/Object.h"

#include <string>

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class DeviceChecker;
class DrawResults;
class WinnersGalleryController;
class ZOZInfoController;
class MenuAndSettings;
class SettingsController;
class LinesManager;
class PickNumbers;
class UiStateMachine;
class WinningCombosController;

struct LobbySettings {
    std::string timeHost;                    // base address of "/live/time"; empty: CurrentTime's default
    DeviceChecker* deviceChecker = nullptr;  // the advertising id of the rules request
    SettingsController* settings = nullptr;  // moved onto the side menu's settings page
    std::string contentURL{};                // base address of "ZOZInfo.csv"; empty: the page's default
};

// What the main scene may wire further.
struct LobbyObjects {
    Engine::GameObject* managers = nullptr;
    UiStateMachine* home = nullptr;  // the home tab's screen machine
    LinesManager* lines = nullptr;
    PickNumbers* picker = nullptr;
    WinningCombosController* prizes = nullptr;    // the prize page
    MenuAndSettings* menu = nullptr;              // the side menu
    DrawResults* history = nullptr;               // the side menu's history page
    WinnersGalleryController* winners = nullptr;  // the WINNERS tab
    ZOZInfoController* zoz = nullptr;             // the side menu's ZOZ page
    Engine::Image* profilePicture = nullptr;      // the side menu's player picture and greeting
    Engine::Text* greeting = nullptr;
};

// Screen names (the event log's transition locations).
namespace LobbyScreens {
inline constexpr const char* Draws = "Draws";
inline constexpr const char* MyLines = "My Lines";
inline constexpr const char* PickNumbers = "Pick Numbers";
inline constexpr const char* Menu = "Empty";
}  // namespace LobbyScreens

// Builds the lobby on a root canvas of the 1080 x 1920 reference layout.
LobbyObjects BuildLobby(Engine::GameObject* canvas, const LobbySettings& settings);
