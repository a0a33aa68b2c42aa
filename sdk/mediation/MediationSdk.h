#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

namespace Sdk::Mediation {

enum class LogLevel { Debug, Info, None };

// One mediated ad network: its adapter configuration class (empty: the SDK's default for the
// network), its mediation settings class (may be empty) and its network configuration.
struct MediatedNetwork {
    std::string network;                         // "Vungle", "IronSource", ...
    std::string adapterConfigurationClassName;
    std::string mediationSettingsClassName;
    std::map<std::string, std::string> networkConfiguration;
};

struct SdkConfiguration {
    std::string AdUnitId;
    bool AllowLegitimateInterest = false;
    Mediation::LogLevel LogLevel = Mediation::LogLevel::None;
    std::vector<MediatedNetwork> MediatedNetworks;
};

// The ad-mediation SDK as the framework's start-up uses it.
class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;
    // Initializes; SdkInitialized is raised on the main thread when done.
    virtual void InitializeSdk(const SdkConfiguration& configuration) = 0;
    virtual bool IsSdkInitialized() = 0;
    Engine::Event<const std::string&> SdkInitialized;    // (the initialization ad unit id)
};

// Local stand-in: keeps the configuration; initialization completes through the main-thread queue
// (scripted to delay or hold; a failed one never reports initialized).
class LocalMediationSdk : public IMediationSdk {
public:
    void InitializeSdk(const SdkConfiguration& configuration) override;
    bool IsSdkInitialized() override { return initialized; }
    std::optional<SdkConfiguration> LastConfiguration() const;

    CompletionScript initScript;
    ScriptedCompletion completions;

private:
    mutable std::mutex mu;
    std::optional<SdkConfiguration> configuration;   // guarded by mu
    std::atomic<bool> initialized{false};
};

using Default = DefaultService<IMediationSdk, LocalMediationSdk>;

}  // namespace Sdk::Mediation
