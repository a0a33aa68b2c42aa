#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/gamemod/ZeltoContentItem.h"

#include <memory>

// The contract of the game-mod module: content catalogue and game mods; the root object holds one instance.
namespace Zelto::Modules::GameMod {

class IGameModSettings : public Common::ModuleSettings {};
class GameModSettings : public IGameModSettings {};

class IGameModManager : public Common::IModule, public Common::IConfigurable<IGameModSettings> {
public:
    // The catalogue item with that id, or null.
    virtual std::shared_ptr<const ZeltoContentItem> GetContentItemById(int32_t id) = 0;
};

using GameModSettingsInstaller = Common::SettingsInstaller<GameModSettings, IGameModSettings,
                                                           Common::ModuleKeys::GameMod, Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::GameMod
