#pragma once
#include <mutex>
#include <string>

#include "sdk/common/DefaultService.h"

namespace Sdk::HeaderBidding {

enum class MraidPolicy { Default, MoPub, Custom };

// The header-bidding SDK as the framework's start-up uses it.
class IHeaderBiddingSdk {
public:
    virtual ~IHeaderBiddingSdk() = default;
    virtual void Initialize(const std::string& apiKey) = 0;
    virtual void SetTestMode(bool on) = 0;
    virtual void EnableLogging(bool on) = 0;
    virtual void UseGeoLocation(bool on) = 0;
    virtual void SetMRAIDPolicy(MraidPolicy policy) = 0;
};

// Local stand-in: keeps what it was told.
class LocalHeaderBiddingSdk : public IHeaderBiddingSdk {
public:
    struct State {
        bool initialized = false;
        std::string apiKey;
        bool testMode = false, logging = false, geoLocation = false;
        MraidPolicy mraidPolicy = MraidPolicy::Default;
    };
    void Initialize(const std::string& apiKey) override;
    void SetTestMode(bool on) override;
    void EnableLogging(bool on) override;
    void UseGeoLocation(bool on) override;
    void SetMRAIDPolicy(MraidPolicy policy) override;
    State Current() const;

private:
    mutable std::mutex mu;
    State state;   // guarded by mu
};

using Default = DefaultService<IHeaderBiddingSdk, LocalHeaderBiddingSdk>;

}  // namespace Sdk::HeaderBidding
