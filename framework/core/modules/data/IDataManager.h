#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the data module: persisted framework records; the root object holds one instance.
namespace Zelto::Modules::Data {

class IDataSettings : public Common::ModuleSettings {};
class DataSettings : public IDataSettings {};

class IDataManager : public Common::IModule, public Common::IConfigurable<IDataSettings> {};

using DataSettingsInstaller = Common::SettingsInstaller<DataSettings, IDataSettings, Common::ModuleKeys::Data,
    Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::Data
