#pragma once
// The concrete start-up steps. Each brings up one outside service (or the platform facade, or
// consent) and finishes through the framework's main-thread queue when that service reports back.
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/platform/IPlatformFacade.h"

#include "sdk/facebook/FacebookSdk.h"
#include "sdk/firebase/FirebaseAnalytics.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"
#include "sdk/headerbidding/HeaderBiddingSdk.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/remoteconfig/RemoteConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Zelto::Common {

// Starts the publisher platform client; finishes when the platform facade reports a login.
class ZeltoSDKInitializationStep : public SDKInitializationStep {
public:
    static constexpr char InstallTimeKey[] = "zelto_install_time";

    // platform: the facade to start (default: the registered one, looked up when the step runs).
    explicit ZeltoSDKInitializationStep(std::string name = "ZeltoSDKInitializationStep", std::vector<StepPtr> deps = {},
                                        std::shared_ptr<ZeltoExternals::IPlatformFacade> platform = nullptr);
    ~ZeltoSDKInitializationStep() override;

    // The session id of the data module's tracking record, for the session properties.
    std::function<int64_t()> gameSessionId;

    // The stored installation time, else the platform's server time now (stored; never rewritten).
    static int64_t InstallationTime(ZeltoExternals::IPlatformFacade& platform);
    // The build number of the global config; a text that is not a decimal 32-bit integer gives 0.
    static int ParseBuildNumber(const std::string& text);

protected:
    void InternalStep() override;

private:
    std::shared_ptr<ZeltoExternals::IPlatformFacade> platform;
    std::shared_ptr<ZeltoExternals::IPlatformFacade> subscribed;
    ZeltoExternals::ConcurrentEvent<>::Handle initializedHandle = 0;
};

// Asks the consent module for consent; finishes on the first application of consent.
class ConsentInitializationStep : public SDKInitializationStep {
public:
    explicit ConsentInitializationStep(std::string name = "ConsentInitializationStep", std::vector<StepPtr> deps = {});
    ~ConsentInitializationStep() override;

protected:
    void InternalStep() override;

private:
    std::weak_ptr<Modules::Consent::IConsentManager> consent;
    Modules::Consent::ConsentAppliedEvent::Handle appliedHandle = 0;
};

// Brings up Facebook and activates the app.
class FacebookSDKInitializationStep : public SDKInitializationStep {
public:
    explicit FacebookSDKInitializationStep(
        std::string name = "FacebookSDKInitializationStep", std::vector<StepPtr> deps = {},
        std::shared_ptr<Sdk::Facebook::IFacebookSdk> facebook = Sdk::Facebook::Default::Get());

protected:
    void InternalStep() override;

private:
    std::shared_ptr<Sdk::Facebook::IFacebookSdk> facebook;
};

// Checks and fixes Firebase's dependencies. When they stay unavailable the error is logged and the
// step still finishes, so that the framework starts without Firebase.
class FirebaseSDKInitializationStep : public SDKInitializationStep {
public:
    explicit FirebaseSDKInitializationStep(
        std::string name = "FirebaseSDKInitializationStep", std::vector<StepPtr> deps = {},
        std::shared_ptr<Sdk::Firebase::IFirebaseApp> app = Sdk::Firebase::Default::Get());

protected:
    void InternalStep() override;

private:
    std::shared_ptr<Sdk::Firebase::IFirebaseApp> app;
};

// Hands the remote-config module's defaults to the service and fetches (cache age 0); activates
// the fetched values when the fetch ran to completion; finishes in every case.
class FirebaseABTestingInitializationStep : public SDKInitializationStep {
public:
    explicit FirebaseABTestingInitializationStep(
        std::string name = "FirebaseABTestingInitializationStep", std::vector<StepPtr> deps = {},
        std::shared_ptr<Sdk::RemoteConfig::IRemoteConfig> remoteConfig = Sdk::RemoteConfig::Default::Get());

protected:
    void InternalStep() override;

private:
    std::shared_ptr<Sdk::RemoteConfig::IRemoteConfig> remoteConfig;
    std::atomic<bool> _fetchAsyncTask{false};
};

// Sets the Firebase analytics user properties "sdk_version" and "current_app_version".
class FirebaseAnalyticsInitializationStep : public SDKInitializationStep {
public:
    explicit FirebaseAnalyticsInitializationStep(
        std::string name = "FirebaseAnalyticsInitializationStep", std::vector<StepPtr> deps = {},
        std::shared_ptr<Sdk::Firebase::IFirebaseAnalytics> analytics = Sdk::Firebase::DefaultAnalytics::Get());

protected:
    void InternalStep() override;

private:
    std::shared_ptr<Sdk::Firebase::IFirebaseAnalytics> analytics;
};

// Sets the GameAnalytics build to the application version and initializes it.
class GameAnalyticsSDKInitializationStep : public SDKInitializationStep {
public:
    explicit GameAnalyticsSDKInitializationStep(
        std::string name = "GameAnalyticsSDKInitializationStep", std::vector<StepPtr> deps = {},
        std::shared_ptr<Sdk::GameAnalytics::IGameAnalyticsSdk> gameAnalytics = Sdk::GameAnalytics::Default::Get());

protected:
    void InternalStep() override;

private:
    std::shared_ptr<Sdk::GameAnalytics::IGameAnalyticsSdk> gameAnalytics;
};

// Configures and initializes the ad-mediation SDK (and header bidding when a key is set) from the
// ad module's settings; finishes when the mediation SDK reports it is initialized.
class MoPubSDKInitializationStep : public SDKInitializationStep {
public:
    explicit MoPubSDKInitializationStep(
        std::string name = "MoPubSDKInitializationStep", std::vector<StepPtr> deps = {},
        std::shared_ptr<Sdk::Mediation::IMediationSdk> mediation = Sdk::Mediation::Default::Get(),
        std::shared_ptr<Sdk::HeaderBidding::IHeaderBiddingSdk> headerBidding = Sdk::HeaderBidding::Default::Get());
    ~MoPubSDKInitializationStep() override;

    // The configuration handed to the SDK (set when the step runs).
    std::optional<Sdk::Mediation::SdkConfiguration> config;

protected:
    void InternalStep() override;

private:
    std::shared_ptr<Sdk::Mediation::IMediationSdk> mediation;
    std::shared_ptr<Sdk::HeaderBidding::IHeaderBiddingSdk> headerBidding;
    uint64_t initializedHandle = 0;
};

// The ad module's step: finishes once its dependencies have. ProviderInitStep names the step that
// brings up the ad provider's SDK.
class AdManagerInitializationStep : public SDKInitializationStep {
public:
    explicit AdManagerInitializationStep(std::string name = "AdManagerInitializationStep",
                                         std::vector<StepPtr> deps = {}, StepPtr providerInitStep = nullptr)
        : SDKInitializationStep(std::move(name), std::move(deps)), _providerInitStep(std::move(providerInitStep)) {}
    const StepPtr& ProviderInitStep() const { return _providerInitStep; }

private:
    StepPtr _providerInitStep;
};

}  // namespace Zelto::Common
