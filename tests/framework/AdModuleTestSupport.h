/*
 * Tests build an AdRun over a services object, which puts scripted ad settings into the framework
 * setup before the game manager is created and then runs the engine until the manager reports that
 * it has started. From then on the real ad manager talks to the adapter, whose readiness flags
 * steer it and whose recorded texts show what it was asked to do. The settings and the run share
 * one adapter, so a test can change and read it while the framework runs. The services object is
 * held by reference and must outlive the run.
 */
#pragma once
// The ad module in a running framework: a scriptable provider adapter that records every call, and
// one run of the framework with ads switched on (or off), the adapter in the ad settings and
// remote-config keys declared with defaults under which every interstitial rule passes.
#include "tests/framework/FrameworkTestSupport.h"

#include "ads/module/AdManager.h"
#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/data/DataManager.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AdTest {

using namespace Zelto::Modules::Advertisement;
using Zelto::Modules::Consent::ConsentApplicability;
using Strings = std::vector<std::string>;

inline std::string boolText(bool b) { return b ? "True" : "False"; }

// A provider whose readiness the test sets; every call is recorded as a text.
class ScriptedAdapter : public IAdProviderAdapter {
public:
    ZeltoExternals::ConcurrentEvent<bool>& BannerVisibilityChanged() override { return visibility; }
    bool IsAdapterReady() override { return true; }
    void Initialize(std::shared_ptr<AdSettings> s) override {
        // Null settings are recorded as "Initialize none" instead of being dereferenced.
        calls.push_back("Initialize " + (s ? s->GetInterstitialAdID() : std::string("none")));
    }
    void ShowInterstitialAd(InterstitialAdContext context) override {
        calls.push_back("ShowInterstitialAd " + ToString(context));
    }
    void ShowRewardedAd(const std::string& context, bool useSecondary) override {
        calls.push_back("ShowRewardedAd " + context + " " + boolText(useSecondary));
    }
    void ShowBannerAd(BannerPosition position, MaxAdSize maxSize) override {
        // Both enums are recorded as their numbers, so expected texts depend on the enumerator
        // values and change if these are reordered.
        calls.push_back("ShowBannerAd " + std::to_string(static_cast<int>(position)) + " " +
                        std::to_string(static_cast<int>(maxSize)));
    }
    void HideBannerAd() override { calls.push_back("HideBannerAd"); }
    bool RewardedAdReadyToShow(bool secondary) override {
        // The question itself is recorded too, so a readiness check adds to calls even when no ad
        // is shown.
        calls.push_back("RewardedAdReadyToShow " + boolText(secondary));
        return secondary ? secondaryReady : rewardedReady;
    }
    bool InterstitialAdReadyToShow() override {
        calls.push_back("InterstitialAdReadyToShow");
        return interstitialReady;
    }
    void SetBannerProperties(bool useAutoRefresh, float refreshInterval) override {
        char interval[32];
        // %g drops trailing zeros: 30.0f is recorded as "30" and 0.5f as "0.5". Its six
        // significant digits fit well within the buffer.
        std::snprintf(interval, sizeof interval, "%g", refreshInterval);
        calls.push_back("SetBannerProperties " + boolText(useAutoRefresh) + " " + interval);
    }
    ConsentApplicability IsConsentApplicable() override {
        calls.push_back("IsConsentApplicable");
        return applicability;
    }

    // The provider's own report of the banner's visibility.
    void ReportBannerVisibility(bool visible) { visibility.Raise(visible); }
    // The calls whose text starts with prefix.
    Strings Calls(const std::string& prefix = "") const {
        // Searching backwards from position 0 can only match at the start, so "ShowInterstitialAd"
        // does not pick up "InterstitialAdReadyToShow". The empty default prefix matches every
        // call, and the order of the calls is kept.
        Strings out;
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // Nothing is ready until a test says so; the flags are read afresh on each question and can be
    // flipped in mid-run.
    bool interstitialReady = false, rewardedReady = false, secondaryReady = false;
    ConsentApplicability applicability = ConsentApplicability::True;
    Strings calls;

private:
    ZeltoExternals::ConcurrentEvent<bool> visibility;
};

// Ad settings whose adapter is the test's.
class ScriptedAdSettings : public AdSettings {
public:
    // Made together with the settings and returned by every GetAdapter call, so the framework and
    // the test see the same object.
    std::shared_ptr<ScriptedAdapter> adapter = std::make_shared<ScriptedAdapter>();
    std::shared_ptr<IAdProviderAdapter> GetAdapter() const override { return adapter; }
};

inline constexpr char kUnit[] = "interstitial-unit";

// The remote-config keys the ad module reads, declared with defaults under which every rule passes.
inline constexpr char kDeclaredKeys[] = R"({"ab-testing-module": {
  "abtestingAdapter": "FirebaseABTestingAdapter",
  "_defaultBoolVariants": [
    {"variantKey": "useMLConfigs", "defaultValue": false},
    {"variantKey": "skipAfterRewarded", "defaultValue": false},
    {"variantKey": "useBannerAutorefresh", "defaultValue": true},
    {"variantKey": "showInterstitialInsteadOfRewarded", "defaultValue": false}],
  "_defaultFloatVariants": [
    {"variantKey": "skipInterstitialBelowProgress", "defaultValue": 0},
    {"variantKey": "delaySecondsAfterLevelFail", "defaultValue": 0},
    {"variantKey": "bannerRefreshInterval", "defaultValue": 30}],
  "_defaultIntVariants": [
    {"variantKey": "interstitialAdFrequency", "defaultValue": -1},
    {"variantKey": "interstitialAfterLevel", "defaultValue": 0},
    {"variantKey": "maxInterstitialPerSession", "defaultValue": 100},
    {"variantKey": "maxInterstitialsPerDay", "defaultValue": 100},
    {"variantKey": "secondsBeforeFirstInterstitial", "defaultValue": 0},
    {"variantKey": "secondsBeforeFirstInterstitialFirstSession", "defaultValue": 0},
    {"variantKey": "secondsNeededForNextInterstitial", "defaultValue": 0}],
  "_defaultStringVariants": [
    {"variantKey": "mlAdToleratorTrue", "defaultValue": "{}"},
    {"variantKey": "mlAdToleratorFalse", "defaultValue": "{}"}]
}})";

using RemoteValues = std::map<std::string, Sdk::RemoteConfig::Value>;

// One run of the framework on the services' folder, started; stopped when it goes.
struct AdRun {
    FrameworkTest::Services& services;
    std::shared_ptr<ScriptedAdSettings> adSettings = std::make_shared<ScriptedAdSettings>();
    // Copied from adSettings, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::shared_ptr<ScriptedAdapter> adapter = adSettings->adapter;
    Engine::Runtime rt;
    Zelto::Common::ZeltoGameManager* root = nullptr;
    // Not owned; it points to the manager that root holds.
    AdManager* ads = nullptr;

    // remote: what the remote-config service delivers at the start-up fetch.
    explicit AdRun(FrameworkTest::Services& s, const RemoteValues& remote = {}, bool adsOn = true) : services(s) {
        // Has to come before the game manager is created, or the start-up fetch would not deliver
        // these values.
        services.remoteConfig->SetRemoteValues(remote);
        auto config = std::make_shared<Zelto::Common::ZeltoGlobalConfig>();
        config->advertisementEnabled = adsOn;
        config->abTestingEnabled = true;
        auto setup = Zelto::Common::DefaultFrameworkSetup(config);
        std::string why;
        EXPECT_TRUE(Zelto::Common::ApplyFrameworkSettings(kDeclaredKeys, setup, &why)) << why;
        for (auto& i : setup.installers)
            if (auto ad = std::dynamic_pointer_cast<AdSettingsInstaller>(i)) {
                // The initialization step already held by the installer's settings is carried over
                // before they are replaced; otherwise the scripted settings would bring their own
                // default step into the start-up order.
                adSettings->_moduleInitializationStep = ad->settings->_moduleInitializationStep;
                ad->settings = adSettings;
            }
        adSettings->interstitialAdID = kUnit;
        root = Zelto::Common::CreateZeltoGameManager(setup);
        // GoogleTest's fatal assertions cannot be used in a constructor, so a start that fails is
        // reported and construction carries on.
        EXPECT_TRUE(rt.RunUntil([&] { return root->Started(); }, 5));
        ads = dynamic_cast<AdManager*>(root->AdManager().get());
        EXPECT_NE(ads, nullptr);
    }
    ~AdRun() { rt.Quit(); }

    // Changes the configuration of the running framework, unlike adsOn, which is applied before
    // the start.
    void SetAdsEnabled(bool on) { root->ZeltoGlobalConfig()->advertisementEnabled = on; }
    // Later remote values: fetched and activated.
    void Remote(const RemoteValues& values) {
        services.remoteConfig->SetRemoteValues(values);
        bool done = false;
        services.remoteConfig->FetchAsync(0, [&](bool ok) {
            if (ok) services.remoteConfig->ActivateAsync();
            // Set whether or not the fetch succeeded, so a failed fetch ends the wait as well;
            // only a successful one is activated.
            done = true;
        });
        EXPECT_TRUE(rt.RunUntil([&] { return done; }, 2));
    }
    void Bus(Zelto::Modules::GameEvent::GameEventType type, Strings data) {
        root->GameEventManager()->DispatchGameEvent(type, data);
    }
    // These two return references to the live data, so a test can read counters and also set them
    // before a check.
    Zelto::Modules::Data::TrackingData& Tracking() { return *root->DataManager()->GetTracking()->Data(); }
    Zelto::Modules::Data::AdvertisementData& Statistics() { return *root->DataManager()->GetAdData()->Data(); }
    // The Default context's check: "pass", or the debug and the short reason.
    std::string Check(InterstitialAdContext context = InterstitialAdContext::Default) {
        std::string debug, reason;
        if (ads->CheckZeltoSDKInterstitialRules(context, debug, reason)) return "pass";
        // The two texts are joined only on a refusal; a pass discards whatever was written into
        // them.
        return debug + " | " + reason;
    }
};

}  // namespace AdTest
