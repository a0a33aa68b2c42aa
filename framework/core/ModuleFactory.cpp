/*
 * Answers context questions from one table that pairs each module key with its valid names and a
 * function giving the current one. The public methods all look the key up through find and turn
 * its null into false or an empty list. The platform is asked again at each IsCurrentContext call,
 * not stored in the table.
 */
#include "framework/core/ModuleFactory.h"

#include "engine/Device.h"

#include <algorithm>
#include <functional>

namespace Zelto::Common {

namespace {
// Every platform value other than IPhonePlayer takes the Android names below.
bool onIOS() { return Engine::Device::platform() == Engine::RuntimePlatform::IPhonePlayer; }

struct ModuleContexts {
    const char* key;
    std::vector<std::string> names;
    std::function<std::string()> current;  // the name that applies on this device
};

const std::vector<ModuleContexts>& table() {
    // Built once on first use and never changed, so the pointers that find returns into it stay
    // valid.
    static const std::vector<ModuleContexts> t = [] {
        auto base = [] { return std::string("Base"); };
        auto platform = [] { return std::string(onIOS() ? "IOS" : "Android"); };
        std::vector<ModuleContexts> m;
        for (const char* k : {ModuleKeys::ABTesting, ModuleKeys::GameState, ModuleKeys::Data, ModuleKeys::Analytics,
                              ModuleKeys::Attribution, ModuleKeys::GameEvent, ModuleKeys::GameMod,
                              ModuleKeys::GameEconomics, ModuleKeys::ML})
            m.push_back({k, {"Base"}, base});
        m.push_back({ModuleKeys::Advertisement, {"Android", "IOS"}, platform});
        m.push_back({ModuleKeys::Consent, {"Android", "IOS"}, platform});
        // Android builds know one device class; iOS builds start from the default class.
        m.push_back({ModuleKeys::UI, {"AndroidDefault", "Galaxy_S10", "IOSDefault", "IOS_X"}, [] {
                         // Galaxy_S10 and IOS_X are valid but never current, so ContextSelector
                         // can reach them only through its default or debug options.
                         return std::string(onIOS() ? "IOSDefault" : "AndroidDefault");
                     }});
        return m;
    }();
    return t;
}

const ModuleContexts* find(std::string_view moduleKey) {
    for (auto& m : table())
        if (moduleKey == m.key) return &m;
    return nullptr;
}
}  // namespace

bool ModuleFactory::IsValidContext(std::string_view moduleKey, std::string_view contextKey) {
    auto* m = find(moduleKey);
    return m && std::find(m->names.begin(), m->names.end(), contextKey) != m->names.end();
}

bool ModuleFactory::IsCurrentContext(std::string_view moduleKey, std::string_view contextKey) {
    auto* m = find(moduleKey);
    // On Android, "ui-module" with "IOS_X" passes the validity check but fails here, because
    // current() gives "AndroidDefault".
    return m && IsValidContext(moduleKey, contextKey) && m->current() == contextKey;
}

std::vector<std::string> ModuleFactory::ContextNames(std::string_view moduleKey) {
    auto* m = find(moduleKey);
    return m ? m->names : std::vector<std::string>{};
}

}  // namespace Zelto::Common
