#pragma once
// The framework's way into a game: what the first scene sets up, and the call that builds it.
#include "framework/core/ModuleSettings.h"
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/ZeltoGlobalConfig.h"

#include "engine/Container.h"
#include "engine/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Common {

// The first scene's framework data: the switches, the context options, the installers (settings
// installers first, then the module installer), the root start-up step and the start-up steps by
// name (those the settings can name, also one the root does not run).
struct ZeltoFrameworkSetup {
    std::shared_ptr<Common::ZeltoGlobalConfig> globalConfig = std::make_shared<Common::ZeltoGlobalConfig>();
    std::vector<ModuleContextOption> defaultContextOptions;
    std::vector<ModuleContextOption> possibleContextOptions;
    std::vector<ModuleContextOption> debugContextOptions;
    std::vector<std::shared_ptr<IInstaller>> installers;
    std::shared_ptr<SDKInitializationStep> rootInitStep;
    std::map<std::string, std::shared_ptr<SDKInitializationStep>, std::less<>> steps;
};

// The framework's own data: every module in its current context, one settings installer per
// module, the module installer, and the start-up graph below "ZeltoRootInitializationStep":
// Firebase (then Firebase analytics and remote config), Facebook, GameAnalytics, mediation (under
// the ad module's step), consent, the core modules' step and, when a platform facade is
// registered, the platform step. Each module's settings name the step it waits for.
ZeltoFrameworkSetup DefaultFrameworkSetup(std::shared_ptr<Common::ZeltoGlobalConfig> globalConfig = nullptr);

// Fills a setup from a game's framework settings text: a JSON object with the switch asset under
// "ZeltoGlobalConfig" and a module's settings under its module key ("ab-testing-module": the
// adapter's name under "abtestingAdapter" and the variant lists; "advertisement-module": the ad
// settings asset's fields; "attribution-module": the three event tokens and
// "attributionAdaptors", each adaptor an object naming its kind under "adaptor" beside its
// fields; "analytics-module": "analyticsAdaptors", each an object with its kind under "adaptor"
// and the name of one of the setup's steps under "initStep"; "game-mod-module" and
// "game-economics-module": the catalogue, rewards and tuning values and the payout items and
// specifications, CatalogueSettingsReader.h; "ui-module": the UI settings with their templates by
// resource name and their step by name, framework/ui/UISettingsReader.h). A member that is not
// there keeps the setup's value.
// False, with a message naming the
// member, for text that is not such an object (the setup is then filled as far as it was read).
bool ApplyFrameworkSettings(std::string_view json, ZeltoFrameworkSetup& setup, std::string* error = nullptr);

// Gives every attribution-service adaptor of the setup the app secret of a local settings file's
// text: {"appSecretID": n, "appSecretInfo1": n, ..., "appSecretInfo4": n}, all five required.
// False, with the reason, for other text (nothing is changed then).
bool ApplyAttributionAppSecret(std::string_view json, ZeltoFrameworkSetup& setup, std::string* error = nullptr);

// Installs the bindings into its container as it wakes (after the context selector, before the root
// object) and fills the root object's modules from them.
class ZeltoSceneContext : public Engine::Component {
public:
    std::vector<std::shared_ptr<IInstaller>> installers;
    Engine::Ref<ZeltoGameManager> root;
    Engine::Container container;

protected:
    void Awake() override;
};

// Builds the framework in the current scene: a context selector, then the root object
// "ZeltoGameManager" with its main-thread runner and scene context. The root starts its modules on
// the next frame. When a root object exists already it is returned and nothing is built.
ZeltoGameManager* CreateZeltoGameManager(const ZeltoFrameworkSetup& setup = DefaultFrameworkSetup());

}  // namespace Zelto::Common
