#pragma once
// The sample cutter game's scene: a start scene of its own that builds the framework from the
// sample's framework settings file (framework/examples/cutter/CutterFrameworkSettings.json, built
// in) and shows the framework's UI over a plain background: the main-menu and in-game panels the
// UI module builds from the settings' panel items, with the settings sub-menu, the shop button and
// its badge and the level progress.
#include "framework/core/ZeltoFramework.h"

#include "engine/Object.h"

#include <functional>
#include <string_view>

namespace Zelto::Examples::Games::Cutter {

inline constexpr const char* SceneName = "Cutter";

// The settings file's text as built in.
std::string_view CutterFrameworkSettingsText();
// The framework's own setup filled from the sample's settings file, the templates and pictures it
// names registered first. A file that cannot be read is logged and what was read of it is kept.
Common::ZeltoFrameworkSetup CutterFrameworkSetup();
// The scene templates and pictures the sample's settings name ("Cutter/..."); each only once.
void RegisterCutterTemplates();
// Registers the scene "Cutter", which builds the framework from that setup.
void RegisterCutterScene(std::function<Common::ZeltoFrameworkSetup()> framework = CutterFrameworkSetup);

// Sets the game state MainMenu once the framework has started.
class CutterSceneStart : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Zelto::Examples::Games::Cutter
