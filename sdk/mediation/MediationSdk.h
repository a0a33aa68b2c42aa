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

// The player's consent as the mediation service holds it.
enum class ConsentStatus { Unknown, Denied, Consented };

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

    // Consent: the status held, whether consent rules apply to the player (none: not known yet),
    // whether the service wants its consent dialog shown, and the partner consent's grant and revoke.
    virtual ConsentStatus CurrentConsentStatus() = 0;
    virtual std::optional<bool> IsGDPRApplicable() = 0;
    virtual bool ShouldShowConsentDialog() = 0;
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;
};

// Local stand-in: keeps the configuration; initialization completes through the main-thread queue
// (scripted to delay or hold; a failed one never reports initialized).
class LocalMediationSdk : public IMediationSdk {
public:
    void InitializeSdk(const SdkConfiguration& configuration) override;
    bool IsSdkInitialized() override { return initialized; }
    std::optional<SdkConfiguration> LastConfiguration() const;

    ConsentStatus CurrentConsentStatus() override;
    std::optional<bool> IsGDPRApplicable() override;
    bool ShouldShowConsentDialog() override;
    void GrantConsent() override;     // status Consented
    void RevokeConsent() override;    // status Denied
    // Scripting: the applicability and the dialog wish answered; the grants and revokes made, in
    // order ("grant", "revoke").
    void SetGDPRApplicable(std::optional<bool> applicable);
    void SetShouldShowConsentDialog(bool show);
    std::vector<std::string> ConsentCalls() const;

    CompletionScript initScript;
    ScriptedCompletion completions;

private:
    mutable std::mutex mu;
    std::optional<SdkConfiguration> configuration;   // guarded by mu
    ConsentStatus consentStatus = ConsentStatus::Unknown;   // guarded by mu
    std::optional<bool> gdprApplicable;                      // guarded by mu
    bool showConsentDialog = false;                          // guarded by mu
    std::vector<std::string> consentCalls;                   // guarded by mu
    std::atomic<bool> initialized{false};
};

using Default = DefaultService<IMediationSdk, LocalMediationSdk>;

}  // namespace Sdk::Mediation
