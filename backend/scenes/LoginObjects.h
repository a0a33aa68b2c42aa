#pragma once
// The main scene's login, start-up checks and loading gate, with their screens: the login prompt,
// the account-found popups and the currency choice (above the popup host), the black cover, the
// status notices and the platform connection indicator (above everything: the servers-down and
// must-update screens take every tap), and the wallet and VIP controllers.
#include <string>

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine
class AWS;
class AppleLoginController;
class BannersController;
class BonusScratchController;
class ConnectionChecker;
class ConnectionIndicator;
class CurrencyController;
class DeviceChecker;
class FacebookManager;
class GameStatusChecker;
class Loading;
class SettingsController;
class VIPController;

struct LoginSceneSettings {
    std::string configURL;  // base address of the status files, ending in "/"
    std::string geoHost;    // "/live/geo" below it
    float statusPollSeconds = 60;
    float connectionCheckSeconds = 2;
};

// Canvas sorting orders (the start-up loading screen is at 50, the popup host at 100).
namespace LoginLayers {
inline constexpr int Account = 110;
inline constexpr int Cover = 150;
inline constexpr int StatusScreens = 160;
}  // namespace LoginLayers

struct LoginObjects {
    GameStatusChecker* gate = nullptr;
    FacebookManager* facebook = nullptr;
    AppleLoginController* apple = nullptr;
    Loading* loading = nullptr;
    DeviceChecker* device = nullptr;
    ConnectionChecker* connection = nullptr;
    ConnectionIndicator* indicator = nullptr;
    SettingsController* settings = nullptr;
    CurrencyController* currency = nullptr;
    VIPController* vip = nullptr;
    BannersController* banners = nullptr;
    BonusScratchController* scratch = nullptr;
};

// Builds them in the active scene, after the backend client (which gets the device record from
// them). The gate drives the given start-up loading screen and its bar.
LoginObjects BuildLoginObjects(const LoginSceneSettings& settings, AWS* aws, Engine::GameObject* loadingScreen,
                               Engine::Image* loadingBar);
