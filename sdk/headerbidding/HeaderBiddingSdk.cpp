#include "sdk/headerbidding/HeaderBiddingSdk.h"

#include "engine/Debug.h"

namespace Sdk::HeaderBidding {

void LocalHeaderBiddingSdk::Initialize(const std::string& apiKey) {
    {
        std::lock_guard lock(mu);
        state.initialized = true;
        state.apiKey = apiKey;
    }
    Engine::Debug::Log("[APS] Header bidding initialized");
}

void LocalHeaderBiddingSdk::SetTestMode(bool on) { std::lock_guard lock(mu); state.testMode = on; }
void LocalHeaderBiddingSdk::EnableLogging(bool on) { std::lock_guard lock(mu); state.logging = on; }
void LocalHeaderBiddingSdk::UseGeoLocation(bool on) { std::lock_guard lock(mu); state.geoLocation = on; }
void LocalHeaderBiddingSdk::SetMRAIDPolicy(MraidPolicy policy) { std::lock_guard lock(mu); state.mraidPolicy = policy; }

LocalHeaderBiddingSdk::State LocalHeaderBiddingSdk::Current() const {
    std::lock_guard lock(mu);
    return state;
}

}  // namespace Sdk::HeaderBidding
