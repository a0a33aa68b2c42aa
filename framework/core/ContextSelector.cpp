/*
 * Fills one map from module key to context key in three passes, each overwriting what the one
 * before it left, so the order of the passes is the priority. Awake makes the defaults pass and
 * hands the debug list to SetupContext for the other two; GetContextForModule only reads the
 * result.
 */
#include "framework/core/ContextSelector.h"

#include "framework/core/ModuleFactory.h"

namespace Zelto::Common {

ContextSelector::ContextSelector(std::vector<ModuleContextOption> defaults, std::vector<ModuleContextOption> possible,
                                 std::vector<ModuleContextOption> debug)
    : defaultContextOptions(std::move(defaults)), possibleContextOptions(std::move(possible)),
      debugContextOptions(std::move(debug)) {}

void ContextSelector::Awake() {
    // A duplicate returns before it touches instance, so the first selector's choices stay in
    // force.
    if (instance && instance != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    moduleContextMap.clear();
    for (auto& o : defaultContextOptions)
        if (ModuleFactory::IsValidContext(o.moduleKey, o.contextKey)) moduleContextMap[o.moduleKey] = o.contextKey;
    SetupContext(debugContextOptions);
}

void ContextSelector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The map is not cleared here, so a module that neither list matches keeps its earlier context.
void ContextSelector::SetupContext(const std::vector<ModuleContextOption>& forceOptions) {
    for (auto& o : possibleContextOptions)
        if (ModuleFactory::IsCurrentContext(o.moduleKey, o.contextKey)) moduleContextMap[o.moduleKey] = o.contextKey;
    for (auto& o : forceOptions)
        if (ModuleFactory::IsValidContext(o.moduleKey, o.contextKey)) moduleContextMap[o.moduleKey] = o.contextKey;
}

std::string ContextSelector::GetContextForModule(std::string_view moduleKey) const {
    auto it = moduleContextMap.find(moduleKey);
    return it == moduleContextMap.end() ? std::string() : it->second;
}

}  // namespace Zelto::Common
