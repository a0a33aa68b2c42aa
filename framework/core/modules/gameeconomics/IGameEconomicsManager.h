#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the economy module: shop offers, payouts and currencies; the root object holds one instance.
namespace Zelto::Modules::GameEconomics {

class IGameEconomicsSettings : public Common::ModuleSettings {};
class GameEconomicsSettings : public IGameEconomicsSettings {};

class IGameEconomicsManager : public Common::IModule, public Common::IConfigurable<IGameEconomicsSettings> {};

using GameEconomicsSettingsInstaller =
    Common::SettingsInstaller<GameEconomicsSettings, IGameEconomicsSettings, Common::ModuleKeys::GameEconomics,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::GameEconomics
