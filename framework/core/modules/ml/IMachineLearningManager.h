#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the player-model module; the root object holds one instance.
namespace Zelto::Modules::ML {

class IMachineLearningSettings : public Common::ModuleSettings {};
class MachineLearningSettings : public IMachineLearningSettings {};

class IMachineLearningManager : public Common::IModule, public Common::IConfigurable<IMachineLearningSettings> {};

using MachineLearningSettingsInstaller =
    Common::SettingsInstaller<MachineLearningSettings, IMachineLearningSettings, Common::ModuleKeys::ML, Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::ML
