#pragma once
// The main scene ("Main"): the backend client first (it clears the cached identity, takes the
// previous run's stored events, records "App_Initialised"), then the screens, the start-up
// loading screen (up when the scene begins) and the popups canvas with the popup host.
#include "ads/ScriptedAdvert.h"
#include "backend/BackendAddresses.h"

#include <memory>
#include <optional>

namespace Halvo {
class Advert;
}

struct MainSceneSettings {
    BackendAddresses addresses;              // for the status check, the server clock and the content downloads
    std::optional<AdsSettings> scriptedAds;  // the scripted ad provider of the ad layer; none: no ad comes
};

// Canvas sorting orders of the main scene, bottom to top.
namespace MainSceneLayers {
inline constexpr int Screens = 0;
inline constexpr int StartupLoading = 50;
inline constexpr int Onboarding = 90;
inline constexpr int Popups = 100;
}  // namespace MainSceneLayers

void BuildMainScene(const MainSceneSettings& settings);
