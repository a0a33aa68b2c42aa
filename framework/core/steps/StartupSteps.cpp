/*
 * Holds the start-up steps for the platform, the consent module and the third-party SDKs. Each
 * InternalStep starts its work and reports the end through FinalizeStep, either directly or from a
 * callback or event handler. Those handlers capture a plain this, so the step must stay alive
 * until they have run; the steps that subscribe to events also unsubscribe in their destructors. A
 * missing platform facade or consent module leaves its step unfinished, while a failed Firebase
 * dependency check or fetch still finishes its step.
 */
#include "framework/core/steps/StartupSteps.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/ZeltoGlobalConfig.h"

#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"

#include <cctype>
#include <charconv>

namespace Zelto::Common {

using Engine::Debug;

namespace {
// A whole decimal number with optional surrounding white space and sign.
template <class T>
std::optional<T> parseInteger(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // from_chars accepts a leading minus but not a plus, so the plus is skipped here.
    if (b < e && text[b] == '+') ++b;
    T value{};
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // The number must fill the whole trimmed range: " 42 " gives 42, while "42a", blank text and a
    // value too large for T give none.
    if (b == e || ec != std::errc() || end != text.data() + e) return std::nullopt;
    return value;
}
}  // namespace

// ---- platform ----

ZeltoSDKInitializationStep::ZeltoSDKInitializationStep(std::string name, std::vector<StepPtr> deps,
                                                       std::shared_ptr<ZeltoExternals::IPlatformFacade> platform)
    : SDKInitializationStep(std::move(name), std::move(deps)), platform(std::move(platform)) {}

ZeltoSDKInitializationStep::~ZeltoSDKInitializationStep() {
    // The facade is set only once InternalStep has subscribed, so a step that never ran has
    // nothing to remove.
    if (subscribed) subscribed->ZeltoPlatformInitialized().Remove(initializedHandle);
}

// Empty text, which is what InternalStep passes when there is no root or global config, also ends
// in the warning and 0.
int ZeltoSDKInitializationStep::ParseBuildNumber(const std::string& text) {
    if (auto n = parseInteger<int>(text)) return *n;
    Debug::LogWarning("[INITIALIZER] buildNumber \"" + text + "\" is not a decimal integer; using 0.");
    return 0;
}

// The first run stores the facade's server time and later runs return that stored value, so the
// installation time stays fixed. Text that does not parse is treated like a first run and
// overwritten.
int64_t ZeltoSDKInitializationStep::InstallationTime(ZeltoExternals::IPlatformFacade& facade) {
    if (Engine::PlayerPrefs::HasKey(InstallTimeKey)) {
        std::string stored = Engine::PlayerPrefs::GetString(InstallTimeKey);
        if (auto t = parseInteger<int64_t>(stored)) return *t;
        Debug::LogWarning("[INITIALIZER] The stored installation time \"" + stored +
                          "\" is unreadable; it is set again.");
    }
    Engine::PlayerPrefs::SetString(InstallTimeKey, std::to_string(facade.ServerTimeMs()));
    Engine::PlayerPrefs::Save();
    // Reads the value back from the preferences, so the caller gets what was really stored, or 0
    // if that does not parse.
    int64_t t = parseInteger<int64_t>(Engine::PlayerPrefs::GetString(InstallTimeKey)).value_or(0);
    Debug::Log("Installation time is set to: " +
               Engine::Format::Date(Engine::DateTime::FromUnixMs(t), "MM/dd/yyyy HH:mm:ss"));
    return t;
}

void ZeltoSDKInitializationStep::InternalStep() {
    // A facade given to the constructor takes precedence over the registered one.
    auto facade = platform ? platform : ZeltoExternals::PlatformFacade();
    if (!facade) {
        Debug::LogError("[INITIALIZER] " + stepName() + ": no platform facade is registered; the step cannot finish.");
        return;
    }
    // Set before subscribing because the handler uses it. It also keeps the facade alive until the
    // destructor can remove the handler.
    subscribed = facade;
    // Subscribed before Initialize is called at the end, so that an event raised during that call
    // is not missed. The handler removes itself first, so a later raise does not finish the step
    // twice.
    initializedHandle = facade->ZeltoPlatformInitialized().Add([this] {
        subscribed->ZeltoPlatformInitialized().Remove(initializedHandle);
        FinalizeStep();
    });

    ZeltoExternals::AppProperties app;
    app.ZeltoSDKVersion = ZeltoGameSDKVersion;
    auto* root = ZeltoGameManager::Instance();
    app.BuildNumber = ParseBuildNumber(root && root->ZeltoGlobalConfig() ? root->ZeltoGlobalConfig()->buildNumber : "");
    app.InstallTime = InstallationTime(*facade);

    // Copied so that the delegate does not refer to the step and can be called after the step is
    // gone. A gameSessionId assigned after this point is not seen by it.
    auto sessionId = gameSessionId;
    // Evaluated on each call, so the session id and the offline flag are those of that moment, not
    // of start-up. Without a session id source the id is 0.
    ZeltoExternals::SessionPropertyDelegate sessionProperties = [sessionId] {
        ZeltoExternals::ZeltoSessionProperties p;
        p.GameSessionID = sessionId ? sessionId() : 0;
        p.IsOffline = !ZeltoGameManager::InternetReachable();
        return p;
    };
    facade->Initialize(app, std::move(sessionProperties));
}

// ---- consent ----

ConsentInitializationStep::ConsentInitializationStep(std::string name, std::vector<StepPtr> deps)
    : SDKInitializationStep(std::move(name), std::move(deps)) {}

ConsentInitializationStep::~ConsentInitializationStep() {
    // The module is held weakly: if it is already gone, its event went with it and there is
    // nothing to remove.
    if (auto c = consent.lock()) c->ConsentApplied().Remove(appliedHandle);
}

void ConsentInitializationStep::InternalStep() {
    auto* root = ZeltoGameManager::Instance();
    auto module = root ? root->ConsentManager() : nullptr;
    if (!module) {
        Debug::LogError("[INITIALIZER] " + stepName() + ": no consent module; the step cannot finish.");
        return;
    }
    consent = module;
    using Modules::Consent::ConsentApplicability, Modules::Consent::ConsentChangeReason;
    // The arguments are ignored: the step waits for a consent decision to be applied, and a
    // refusal finishes it just as an agreement does.
    appliedHandle = module->ConsentApplied().Add([this](ConsentChangeReason, ConsentApplicability, bool, bool) {
        if (auto c = consent.lock()) c->ConsentApplied().Remove(appliedHandle);
        FinalizeStep();
    });
    // Started only after the handler is in place, since the routine may lead to ConsentApplied.
    // root cannot be null here, because a module was found through it.
    root->StartRoutine(module->RequestConsent());
}

// ---- Facebook ----

FacebookSDKInitializationStep::FacebookSDKInitializationStep(std::string name, std::vector<StepPtr> deps,
                                                             std::shared_ptr<Sdk::Facebook::IFacebookSdk> facebook)
    : SDKInitializationStep(std::move(name), std::move(deps)), facebook(std::move(facebook)) {}

void FacebookSDKInitializationStep::InternalStep() {
    // An SDK that is already running is not initialized again, but the activation is still
    // reported. Both paths call ActivateApp before finishing the step.
    if (facebook->IsInitialized()) {
        facebook->ActivateApp();
        FinalizeStep();
        return;
    }
    facebook->Init([this] {
        facebook->ActivateApp();
        FinalizeStep();
    });
}

// ---- Firebase ----

FirebaseSDKInitializationStep::FirebaseSDKInitializationStep(std::string name, std::vector<StepPtr> deps,
                                                             std::shared_ptr<Sdk::Firebase::IFirebaseApp> app)
    : SDKInitializationStep(std::move(name), std::move(deps)), app(std::move(app)) {}

void FirebaseSDKInitializationStep::InternalStep() {
    // The step finishes whatever the status, so that a device without usable Firebase dependencies
    // does not hold up the start-up. Only with Available is the default instance touched.
    app->CheckAndFixDependenciesAsync([this](Sdk::Firebase::DependencyStatus status) {
        if (status == Sdk::Firebase::DependencyStatus::Available) {
            app->DefaultInstance();
            Debug::Log("[TRACK] Firebase SDK Initialized");
        } else {
            Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                            Sdk::Firebase::ToString(status));
            Debug::LogWarning("[TRACK] The start-up goes on without Firebase.");
        }
        FinalizeStep();
    });
}

FirebaseABTestingInitializationStep::FirebaseABTestingInitializationStep(
    std::string name, std::vector<StepPtr> deps, std::shared_ptr<Sdk::RemoteConfig::IRemoteConfig> remoteConfig)
    : SDKInitializationStep(std::move(name), std::move(deps)), remoteConfig(std::move(remoteConfig)) {}

void FirebaseABTestingInitializationStep::InternalStep() {
    std::map<std::string, Sdk::RemoteConfig::Value> defaults;
    auto* root = ZeltoGameManager::Instance();
    // Without a root, an A/B testing manager or its settings, the defaults stay an empty map and
    // the fetch still goes ahead.
    if (auto ab = root ? root->ABTestingManager() : nullptr)
        if (auto settings = ab->GetSettings()) defaults = settings->GetAllDefaultValues();
    remoteConfig->SetDefaultsAsync(defaults);
    // Set before the call, because a callback that ran inside FetchAsync would clear it first and
    // a later assignment would leave it true.
    _fetchAsyncTask = true;
    remoteConfig->FetchAsync(0, [this](bool ranToCompletion) {
        Debug::Log("Firebase fetch async finished.");
        // Fetched values are activated only after a completed fetch; otherwise the step finishes
        // without activating anything. The activation is started but not waited for.
        if (ranToCompletion) remoteConfig->ActivateAsync();
        _fetchAsyncTask = false;
        FinalizeStep();
    });
}

FirebaseAnalyticsInitializationStep::FirebaseAnalyticsInitializationStep(
    std::string name, std::vector<StepPtr> deps, std::shared_ptr<Sdk::Firebase::IFirebaseAnalytics> analytics)
    : SDKInitializationStep(std::move(name), std::move(deps)), analytics(std::move(analytics)) {}

// Nothing here is asynchronous, so the step finishes within the call.
void FirebaseAnalyticsInitializationStep::InternalStep() {
    Debug::Log("[TRACK] Firebase Adaptor Initialized");
    analytics->SetUserProperty("sdk_version", ZeltoGameSDKVersion);
    analytics->SetUserProperty("current_app_version", Engine::Device::applicationVersion());
    FinalizeStep();
}

// ---- GameAnalytics ----

GameAnalyticsSDKInitializationStep::GameAnalyticsSDKInitializationStep(
    std::string name, std::vector<StepPtr> deps, std::shared_ptr<Sdk::GameAnalytics::IGameAnalyticsSdk> gameAnalytics)
    : SDKInitializationStep(std::move(name), std::move(deps)), gameAnalytics(std::move(gameAnalytics)) {}

void GameAnalyticsSDKInitializationStep::InternalStep() {
    // The build is set before Initialize so that it is already known when the SDK starts.
    gameAnalytics->SetBuildAllPlatforms(Engine::Device::applicationVersion());
    gameAnalytics->Initialize();
    FinalizeStep();
}

// ---- mediation ----

MoPubSDKInitializationStep::MoPubSDKInitializationStep(
    std::string name, std::vector<StepPtr> deps, std::shared_ptr<Sdk::Mediation::IMediationSdk> mediation,
    std::shared_ptr<Sdk::HeaderBidding::IHeaderBiddingSdk> headerBidding)
    : SDKInitializationStep(std::move(name), std::move(deps)), mediation(std::move(mediation)),
      headerBidding(std::move(headerBidding)) {}

MoPubSDKInitializationStep::~MoPubSDKInitializationStep() { mediation->SdkInitialized.Remove(initializedHandle); }

void MoPubSDKInitializationStep::InternalStep() {
    // Fallback used when there is no root, ad module or settings. It is static so that the
    // reference s below can bind to it, while held keeps real settings alive for the rest of the
    // function.
    static const Modules::Advertisement::AdSettings none;
    std::shared_ptr<Modules::Advertisement::IAdSettings> held;
    auto* root = ZeltoGameManager::Instance();
    if (auto ads = root ? root->AdManager() : nullptr) held = ads->GetSettings();
    if (!held) Debug::LogWarning("[MOPUB AD PROVIDER] The ad module has no settings.");
    const Modules::Advertisement::IAdSettings& s =
        held ? *held : static_cast<const Modules::Advertisement::IAdSettings&>(none);

    // The first non-empty id wins, in the order banner, rewarded, interstitial: with no banner,
    // rewarded "r1" and interstitial "i1", the result is "r1". It is empty only when all three
    // are, and even then the initialization goes on after a warning.
    std::string adUnit = !s.GetBannerAdID().empty()     ? s.GetBannerAdID()
                         : !s.GetRewardedAdID().empty() ? s.GetRewardedAdID()
                                                        : s.GetInterstitialAdID();
    if (adUnit.empty())
        Debug::LogWarning("[MOPUB AD PROVIDER] No adUnits specified on app configuration, MoPub is initializing with "
                          "an empty ad unit!");
    else Debug::Log("[MOPUB AD PROVIDER] MoPub will initialize with this adUnit id: " + adUnit);

    Sdk::Mediation::SdkConfiguration c;
    c.AdUnitId = adUnit;
    c.AllowLegitimateInterest = true;
    c.LogLevel = Sdk::Mediation::LogLevel::Debug;
    // All the networks are listed whether or not their ids are filled in; an empty setting is
    // passed on as an empty value.
    c.MediatedNetworks = {
        {"Vungle", "com.mopub.mobileads.VungleAdapterConfiguration", "", {{"appId", s.GetVungleAppID()}}},
        {"IronSource", "", "", {{"applicationKey", s.GetIronSourceApplicationKey()}}},
        {"Chartboost",
         "com.mopub.mobileads.ChartboostAdapterConfiguration",
         "com.mopub.mobileads.ChartboostRewardedVideo$ChartboostMediationSettings",
         {{"appId", s.GetChartboostAppId()}, {"appSignature", s.GetCharboostAppSignature()}}},
        {"Fyber", "com.fyber.mediation.mopub.FyberAdapterConfiguration", "", {{"appID", s.GetFyberApplicationKey()}}},
    };
    // The step keeps a copy of the configuration that is handed to the mediation SDK below.
    config = c;

    // Header bidding is optional: without an API key none of its calls are made. With one, it is
    // set up before the mediation SDK starts.
    if (!s.GetAmazonApiKey().empty()) {
        headerBidding->Initialize(s.GetAmazonApiKey());
        headerBidding->SetTestMode(false);
        headerBidding->EnableLogging(false);
        headerBidding->UseGeoLocation(true);
        headerBidding->SetMRAIDPolicy(Sdk::HeaderBidding::MraidPolicy::MoPub);
    }
    // Subscribed before InitializeSdk so that an early completion is not lost. The handler does
    // not remove itself; the destructor does.
    initializedHandle = mediation->SdkInitialized.Add([this](const std::string&) { FinalizeStep(); });
    mediation->InitializeSdk(c);
}

}  // namespace Zelto::Common
