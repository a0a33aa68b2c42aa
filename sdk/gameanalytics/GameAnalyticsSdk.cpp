#include "sdk/gameanalytics/GameAnalyticsSdk.h"

#include "engine/Debug.h"

namespace Sdk::GameAnalytics {

void LocalGameAnalyticsSdk::SetBuildAllPlatforms(const std::string& b) {
    std::lock_guard lock(mu);
    build = b;
}

void LocalGameAnalyticsSdk::Initialize() {
    std::string b;
    {
        std::lock_guard lock(mu);
        initialized = true;
        b = build;
    }
    Engine::Debug::Log("[TRACK] GameAnalytics initialized with build " + b);
}

std::string LocalGameAnalyticsSdk::Build() const {
    std::lock_guard lock(mu);
    return build;
}

bool LocalGameAnalyticsSdk::IsInitialized() const {
    std::lock_guard lock(mu);
    return initialized;
}

}  // namespace Sdk::GameAnalytics
