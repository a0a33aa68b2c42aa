#pragma once
#include "framework/core/ModuleSettings.h"

#include "engine/Object.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Common {

// Chooses one context per module at wake-up, before any settings installer runs. Priority: a
// forced debug option, then the last possible option that is current on this device, then the last
// valid default. One per run; survives scene loads; a second one destroys itself.
class ContextSelector : public Engine::Component {
public:
    ContextSelector(std::vector<ModuleContextOption> defaults = {}, std::vector<ModuleContextOption> possible = {},
                    std::vector<ModuleContextOption> debug = {});

    static ContextSelector* Instance() { return instance; }

    std::vector<ModuleContextOption> defaultContextOptions;
    std::vector<ModuleContextOption> possibleContextOptions;
    std::vector<ModuleContextOption> debugContextOptions;

    // The chosen context key, or "" when the module has none.
    std::string GetContextForModule(std::string_view moduleKey) const;
    // Applies the possible options that are current here, then the valid forced ones.
    void SetupContext(const std::vector<ModuleContextOption>& forceOptions);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline ContextSelector* instance = nullptr;
    std::map<std::string, std::string, std::less<>> moduleContextMap;
};

}  // namespace Zelto::Common
