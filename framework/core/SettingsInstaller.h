#pragma once
#include "framework/core/ContextSelector.h"
#include "framework/core/ModuleSettings.h"

#include "engine/Container.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zelto::Common {

// Something that adds bindings to the container while the first scene installs.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Engine::Container& container) = 0;
};

// Binds one module's settings object when the context chosen for the module is one of contextKeys
// (exact match; "" matches only an entry ""). A later matching installer of the same type replaces
// the earlier binding, so the last one that matches wins. The settings object is bound as itself
// and as ISettings.
template <class TSettings, class ISettings, const char* ModuleKey, const char* DefaultContext>
class SettingsInstaller : public IInstaller, public IContextAwareSettings {
public:
    explicit SettingsInstaller(std::shared_ptr<TSettings> settings = std::make_shared<TSettings>(),
                               std::vector<std::string> keys = {DefaultContext})
        : settings(std::move(settings)), contextKeys(std::move(keys)) {}

    std::shared_ptr<TSettings> settings;
    std::vector<std::string> contextKeys;

    const std::vector<std::string>& ContextKeys() const { return contextKeys; }
    void SetContextKeys(std::vector<std::string> keys) { contextKeys = std::move(keys); }
    const std::vector<std::string>& GetContextKeys() const override { return contextKeys; }

    void InstallBindings(Engine::Container& container) override {
        auto* selector = ContextSelector::Instance();
        std::string context = selector ? selector->GetContextForModule(ModuleKey) : std::string();
        if (std::find(contextKeys.begin(), contextKeys.end(), context) == contextKeys.end()) return;
        if (installed) container.Unbind<TSettings>();
        container.BindSettings<TSettings, ISettings>(settings);
        installed = true;
    }

    // A settings object of this installer type has been bound.
    static inline bool installed = false;
};

}  // namespace Zelto::Common
