#pragma once
#include "sdk/common/DefaultService.h"

#include <mutex>
#include <string>

namespace Sdk::GameAnalytics {

// GameAnalytics as the framework's start-up uses it.
class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    virtual void SetBuildAllPlatforms(const std::string& build) = 0;
    virtual void Initialize() = 0;
};

// Local stand-in: keeps the build and whether it was initialized.
class LocalGameAnalyticsSdk : public IGameAnalyticsSdk {
public:
    void SetBuildAllPlatforms(const std::string& build) override;
    void Initialize() override;
    std::string Build() const;
    bool IsInitialized() const;

private:
    mutable std::mutex mu;
    std::string build;         // guarded by mu
    bool initialized = false;  // guarded by mu
};

using Default = DefaultService<IGameAnalyticsSdk, LocalGameAnalyticsSdk>;

}  // namespace Sdk::GameAnalytics
