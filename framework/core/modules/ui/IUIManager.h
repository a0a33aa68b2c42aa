#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

// The contract of the UI module: panels per game state, framework screens and popups; the root object holds one instance.
namespace Zelto::Modules::UI {

class IUISettings : public Common::ModuleSettings {};
class UISettings : public IUISettings {};

class IUIManager : public Common::IModule, public Common::IConfigurable<IUISettings> {};

using UISettingsInstaller = Common::SettingsInstaller<UISettings, IUISettings, Common::ModuleKeys::UI,
    Common::DefaultContexts::AndroidDefault>;

}  // namespace Zelto::Modules::UI
