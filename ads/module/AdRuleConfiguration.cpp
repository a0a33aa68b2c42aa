/*
 * Fetches the remote-config module afresh for each read and forwards the key to its typed getter,
 * falling back to zero or false when the root object or the module is absent.
 */
#include "ads/module/AdRuleConfiguration.h"

#include "framework/core/ZeltoGameManager.h"

namespace Zelto::Modules::Advertisement {

namespace {
std::shared_ptr<ABTesting::IABTestingManager> remoteConfig() {
    auto* root = Common::ZeltoGameManager::Instance();
    // Returned as a shared pointer, so the caller holds the module for the whole read.
    return root ? root->ABTestingManager() : nullptr;
}
}  // namespace

int32_t AdRuleConfiguration::readInt(const std::string& key) {
    auto module = remoteConfig();
    return module ? module->GetInt(key) : 0;
}

float AdRuleConfiguration::readFloat(const std::string& key) {
    auto module = remoteConfig();
    return module ? module->GetFloat(key) : 0.0f;
}

bool AdRuleConfiguration::readBool(const std::string& key) {
    auto module = remoteConfig();
    return module && module->GetBool(key);
}

}  // namespace Zelto::Modules::Advertisement
