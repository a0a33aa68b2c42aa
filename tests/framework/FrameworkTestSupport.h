/*
 * Gives framework tests a world without real outside services: local service objects registered as
 * the defaults, a temporary store holding an accepted consent record, and an optional platform
 * facade that records its calls. Services sets everything up in its constructor and closes the
 * store in its destructor, so a test derives from it or creates one before the framework root.
 * PlatformScope is separate because registering a facade makes the framework's start wait for a
 * login. Tests steer the fakes through their public fields and read the results from the same
 * objects.
 */
#pragma once
#include "tests/engine/TestSupport.h"

#include "framework/core/platform/IPlatformFacade.h"
#include "framework/core/steps/StartupSteps.h"

#include "sdk/attribution/Adjust.h"

#include "engine/Device.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace FrameworkTest {

// The consent record of a player who accepted the framework consent popup in an earlier run: the
// consent routine applies consent at once. Tests of the popup start from a fresh record.
inline ZeltoExternals::UserConsentData AcceptedConsent() {
    // Only this flag is set; the other fields keep the values that the record's own constructor
    // gives them.
    ZeltoExternals::UserConsentData record;
    record.SetATTPermittedForZelto(true);
    return record;
}
// Writes to storage at once, so Services calls it only after the data path is set and the
// preference store is open.
inline void StoreAcceptedConsent() {
    ZeltoExternals::StorableData<ZeltoExternals::UserConsentData>{AcceptedConsent()}.Save();
}

// A platform facade that records what it is told. A consent update logs in: the facade raises
// ZeltoPlatformInitialized on the main thread (unless holdLogin), as the real one does after its login.
class FakePlatform : public ZeltoExternals::IPlatformFacade {
public:
    // The delegate is kept and not evaluated, so a test can call sessionProperties later and see
    // the state of that moment. It may do so only after this call has run.
    void Initialize(const ZeltoExternals::AppProperties& app,
                    ZeltoExternals::SessionPropertyDelegate session) override {
        ++initializeCalls;
        appProperties = app;
        sessionProperties = std::move(session);
    }
    bool IsInitialized() override { return initializeCalls > 0; }
    // Notes the call, updates the stored record, and posts the event so that it is raised from the
    // main queue and not inside this call. The posted function holds a bare this, so the facade
    // must live until the queue has run.
    void UpdateUserConsent(bool ad, bool analytics) override {
        consents.push_back({ad, analytics});
        record.SetAdConsent(ad);
        record.SetAnalyticsConsent(analytics);
        if (!holdLogin) Engine::MainThreadQueue::Main().Post([this] { initialized.Raise(); });
    }
    ZeltoExternals::UserConsentData LoadUserConsentData() override {
        ++consentLoads;
        return record;
    }
    void SaveUserConsentData(const ZeltoExternals::UserConsentData& r) override {
        record = r;
        ++consentSaves;
    }
    // A consent update does not change this flag; a test sets loggedIn itself when it needs a
    // login answer.
    bool HasLoginResponse() override { return loggedIn; }
    // Returns a copy made under the lock, so the caller's string stays valid while another thread
    // sets a new id.
    std::string PlatformUserID() override {
        std::lock_guard lock(userIdMutex);
        return userId;
    }
    void SetPlatformUserID(std::string id) {
        std::lock_guard lock(userIdMutex);
        userId = std::move(id);
    }
    // Stays null until loggedIn is set, even when a test has already filled mlConfig.
    std::shared_ptr<const ZeltoExternals::Oskel::MLConfig> MLConfiguration() override {
        return loggedIn ? mlConfig : nullptr;
    }
    void RunFromMainThread(std::function<void()> callback) override {
        Engine::MainThreadQueue::Main().Post(std::move(callback));
    }
    int64_t ServerTimeMs() override { return serverTime; }
    void RequestDataDownload(const std::string& email, const std::string& phone) override {
        // Both values are joined by a bar, which stays in place when either is empty.
        downloads.push_back(email + "|" + phone);
    }
    void RequestDataRemoval(const std::string& email, const std::string& phone) override {
        removals.push_back(email + "|" + phone);
    }
    ZeltoExternals::ConcurrentEvent<>& ZeltoPlatformInitialized() override { return initialized; }
    ZeltoExternals::ConcurrentEvent<const std::string&, bool, const std::string&>& IDFAResponseReceived() override {
        return idfa;
    }
    ZeltoExternals::ConcurrentEvent<bool>& LoginSuccessful() override { return login; }

    int initializeCalls = 0;
    ZeltoExternals::AppProperties appProperties;
    ZeltoExternals::SessionPropertyDelegate sessionProperties;
    std::vector<std::pair<bool, bool>> consents;  // (ad, analytics)
    std::vector<std::string> downloads, removals;
    bool holdLogin = false;
    bool loggedIn = false;                                       // HasLoginResponse
    std::shared_ptr<ZeltoExternals::Oskel::MLConfig> mlConfig;   // the login answer's, while loggedIn
    ZeltoExternals::UserConsentData record = AcceptedConsent();  // the stored consent record
    int consentLoads = 0, consentSaves = 0;
    // Milliseconds, and constant until a test changes it, so results do not depend on the
    // machine's clock.
    int64_t serverTime = 1767225600000;
    ZeltoExternals::ConcurrentEvent<> initialized;
    ZeltoExternals::ConcurrentEvent<const std::string&, bool, const std::string&> idfa;
    ZeltoExternals::ConcurrentEvent<bool> login;

private:
    std::mutex userIdMutex;
    std::string userId;  // PlatformUserID; any thread
};

// Registers a platform facade for one test.
struct PlatformScope {
    // Initialized before the constructor body runs, so the facade exists when it is registered.
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    PlatformScope() { ZeltoExternals::SetPlatformFacade(platform); }
    ~PlatformScope() { ZeltoExternals::SetPlatformFacade(nullptr); }
};

// A fresh local stand-in for every outside service, and a store and data folder in a temporary folder.
struct Services {
    // Declared first and so destroyed last: the folder outlives the preference file, which the
    // destructor body closes.
    TestSupport::TempDir dir;
    std::shared_ptr<Sdk::Facebook::LocalFacebookSdk> facebook = std::make_shared<Sdk::Facebook::LocalFacebookSdk>();
    std::shared_ptr<Sdk::Firebase::LocalFirebaseApp> firebase = std::make_shared<Sdk::Firebase::LocalFirebaseApp>();
    std::shared_ptr<Sdk::Firebase::LocalFirebaseAnalytics> firebaseAnalytics =
        std::make_shared<Sdk::Firebase::LocalFirebaseAnalytics>();
    std::shared_ptr<Sdk::RemoteConfig::LocalRemoteConfig> remoteConfig =
        std::make_shared<Sdk::RemoteConfig::LocalRemoteConfig>();
    std::shared_ptr<Sdk::GameAnalytics::LocalGameAnalyticsSdk> gameAnalytics =
        std::make_shared<Sdk::GameAnalytics::LocalGameAnalyticsSdk>();
    std::shared_ptr<Sdk::Mediation::LocalMediationSdk> mediation =
        std::make_shared<Sdk::Mediation::LocalMediationSdk>();
    std::shared_ptr<Sdk::HeaderBidding::LocalHeaderBiddingSdk> headerBidding =
        std::make_shared<Sdk::HeaderBidding::LocalHeaderBiddingSdk>();
    std::shared_ptr<Sdk::Attribution::LocalAdjust> adjust = std::make_shared<Sdk::Attribution::LocalAdjust>();

    // The order matters: the data path and the store must be ready before the consent record is
    // saved.
    Services() {
        Engine::Device::SetPersistentDataPath(dir.path());
        Engine::PlayerPrefs::Open(dir / "prefs.db");
        StoreAcceptedConsent();
        Sdk::Facebook::Default::Set(facebook);
        Sdk::Firebase::Default::Set(firebase);
        Sdk::Firebase::DefaultAnalytics::Set(firebaseAnalytics);
        Sdk::RemoteConfig::Default::Set(remoteConfig);
        Sdk::GameAnalytics::Default::Set(gameAnalytics);
        Sdk::Mediation::Default::Set(mediation);
        Sdk::HeaderBidding::Default::Set(headerBidding);
        Sdk::Attribution::Default::Set(adjust);
    }
    // Runs before the members are destroyed, so the store is closed while its folder still exists.
    ~Services() {
        Engine::PlayerPrefs::Close();
        Engine::Device::ResetForTests();
    }
};

}  // namespace FrameworkTest
