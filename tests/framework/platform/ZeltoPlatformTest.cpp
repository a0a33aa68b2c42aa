// The platform facade: the login cycle, the stored records and the event cache, against the local
// platform server over loopback, on a simulated frame loop.
#include "framework/core/platform/ZeltoPlatform.h"

#include "tests/engine/TestSupport.h"
#include "tests/framework/platform/PlatformTestSupport.h"

#include "server/platform/PlatformConfig.h"
#include "server/platform/PlatformServer.h"

#include "framework/core/ZeltoMainThreadRunner.h"
#include "framework/core/platform/ZeltoPlatformFacade.h"
#include "framework/core/steps/StartupSteps.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <regex>
#include <thread>

namespace {

using namespace ZeltoExternals;
using Engine::PlayerPrefs;
using Server::Platform::Call;
using Server::Platform::Outcome;
using Server::Platform::PlatformServer;

// Gives each test its own folder, preference store, loopback server and frame loop. The facade,
// the client and the device settings are reached through static calls, so they are reset both
// before and after a test to keep one test's state out of the next.
class ZeltoPlatformTest : public ::testing::Test {
protected:
    // The order matters: the preference store is open before any facade call that may read it, and
    // the server is started before its URL is handed to the client.
    void SetUp() override {
        Engine::Debug::SetConsoleOutput(getenv("PLATFORM_LOG") != nullptr);
        Engine::Device::ResetForTests();
        Engine::Device::SetPersistentDataPath(dir.path());
        PlayerPrefs::Open(dir / "prefs.db");
        Server::Platform::PlatformServerSettings s;
        s.apiKeys = {"android-key"};
        // An unusual batch size and a raised debug panel flag, so that tests can tell the server's
        // answer from a client default.
        s.batchSize = 7;
        s.debugPanel = true;
        s.config = Server::Platform::ShippedPlatformConfig();
        server = std::make_unique<PlatformServer>(s);
        ASSERT_TRUE(server->Start());
        // Reset comes before the clock and the endpoint are set, because it makes the client
        // forget them; restart keeps the same order.
        ZeltoPlatform::Reset();
        ZeltoPlatformClient::SetClock(clock);
        ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, server->Url());
        rt = std::make_unique<Engine::Runtime>();
    }

    // Runs in reverse: the facade is reset while the server, the frame loop and the preference
    // store still exist, and those are taken down afterwards. GoogleTest also calls this when
    // SetUp fails an assertion, where rt is still empty and resetting it does nothing.
    void TearDown() override {
        ZeltoPlatform::Reset();
        ZeltoPlatformClient::SetClock(nullptr);
        ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, "");
        rt.reset();
        server->Stop();
        PlayerPrefs::Close();
        Engine::Device::ResetForTests();
    }

    // The two platforms get different keys, so the key seen in a login shows which one was picked.
    // Passing an empty string gives settings without an Android key.
    static ZeltoPlatformSettings settings(const std::string& androidKey = "android-key") {
        ZeltoPlatformSettings s;
        s.SetApiKeyAndroid(androidKey);
        s.SetApiKeyIOS("ios-key");
        s.SetEnvironment(EnvironmentMode::Sandbox);
        s._bundleIdentifier = "com.example.trevolo";
        return s;
    }

    void initialize(const ZeltoPlatformSettings& s = settings()) {
        AppProperties app{"1.12.0", 42, 1700000000000};
        ZeltoPlatform::Initialize(
            app,
            [] {
                // The session id 77 comes back in the gameSessionID of tracked events.
                return ZeltoSessionProperties{77, false};
            },
            s);
        // Subscribing after Initialize misses no login, because none is sent before consent is
        // given.
        initializedHandle = ZeltoPlatform::ZeltoPlatformInitialized().Add([this] { ++initializedRaised; });
    }

    // A restart: the facade and the client forget everything; the preference store stays.
    void restart() {
        // The server is left running, so it still knows its users and keeps the calls from before
        // the restart.
        ZeltoPlatform::Reset();
        ZeltoPlatformClient::SetClock(clock);
        ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, server->Url());
        rt = std::make_unique<Engine::Runtime>();
        // Reopening the same file means that what is read next comes from the stored data and not
        // from the old connection.
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir / "prefs.db");
        // Counting starts again, so loggedIn(1) after a restart waits for a new login.
        initializedRaised = 0;
    }

    // Runs frames (each gives the client's threads a moment) until done holds.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // Measured in real time and not with the shortened clock, as it is a limit on how long a
        // broken test may hang. The condition is tested first, so one that already holds runs no
        // frame.
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt->Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Takes the total since the fixture or the last restart, not the number of further logins:
    // after loggedIn(1), the next one is awaited with loggedIn(2).
    bool loggedIn(int times) {
        return pump([&] { return initializedRaised >= times; });
    }

    // Lists the logins in the order received, including those the server was scripted to fail, so
    // an index counts attempts and not successes.
    std::vector<Oskel::LoginRequest> logins() {
        std::vector<Oskel::LoginRequest> out;
        for (auto& c : server->Received())
            if (c.call == Call::Login) out.push_back(c.login);
        return out;
    }

    // Every id in the lookup text is followed by a comma. For "gone,bad," the commas are at 4 and
    // 8, giving "gone" and "bad"; the search from 9 finds no more and ends the loop. An empty text
    // gives no ids.
    static std::vector<std::string> cachedEventKeys() {
        std::vector<std::string> ids;
        std::string lookup = ZeltoPlatform::ZeltoEventLookupData()._eventLookup;
        for (size_t start = 0, comma; (comma = lookup.find(',', start)) != std::string::npos; start = comma + 1)
            ids.push_back(lookup.substr(start, comma - start));
        return ids;
    }

    // Declared first and so destroyed last, after the members that may still use files in it.
    TestSupport::TempDir dir;
    std::shared_ptr<PlatformTest::FastClock> clock = std::make_shared<PlatformTest::FastClock>();
    std::unique_ptr<PlatformServer> server;
    std::unique_ptr<Engine::Runtime> rt;
    int initializedRaised = 0;
    ConcurrentEvent<>::Handle initializedHandle = 0;
};

TEST_F(ZeltoPlatformTest, ConsentLogsInAndTheIdentityIsStoredAndReused) {
    Engine::LogCapture log;
    initialize();
    EXPECT_TRUE(ZeltoPlatform::IsInitialized());
    EXPECT_TRUE(logins().empty()) << "initialization sends nothing";
    ASSERT_NE(ZeltoPlatform::MainThreadObject(), nullptr);
    EXPECT_EQ(ZeltoPlatform::MainThreadObject()->gameObject()->name(), "Zelto");

    // The first argument is the advertising consent and the second the analytics consent, as the
    // two property checks below show. Different values would reveal a swap.
    ZeltoPlatform::UpdateUserConsent(true, false);
    ASSERT_TRUE(loggedIn(1));
    auto first = logins();
    ASSERT_EQ(first.size(), 1u);
    const auto& req = first[0];
    EXPECT_EQ(req.apiKey, "android-key");
    // Presence is tested and not emptiness: a first login must leave the identity fields out
    // altogether.
    EXPECT_FALSE(req.__isset.zeltoUserID);
    EXPECT_FALSE(req.__isset.authToken);
    EXPECT_FALSE(req.__isset.deviceToken);
    EXPECT_FALSE(req.__isset.configState);
    EXPECT_TRUE(req.properties.adConsent);
    EXPECT_FALSE(req.properties.analyticsConsent);
    EXPECT_EQ(req.properties.sdkVersion, "1.12.0");
    EXPECT_EQ(req.properties.build, 42);
    EXPECT_EQ(req.properties.installTime, 1700000000000);
    EXPECT_EQ(req.properties.os, Oskel::OS::Android);
    EXPECT_EQ(req.properties.bundleID, "com.example.trevolo");
    EXPECT_EQ(req.properties.idfv, Engine::Device::deviceUniqueIdentifier());
    EXPECT_TRUE(req.properties.__isset.idfa);
    EXPECT_EQ(ZeltoPlatformConfig::MaxAnalyticsEventBatchCount.load(), 7);

    auto identity = ZeltoPlatform::UserLoginData();
    auto answer = ZeltoPlatformClient::LoginResponse();
    EXPECT_EQ(identity.ZeltoUserID(), answer->zeltoUserID);
    EXPECT_EQ(identity.AuthToken(), answer->authToken);
    EXPECT_EQ(identity.DeviceToken(), answer->deviceToken);
    // Read back from the store itself, since the facade's own copy would look right even if
    // nothing had been saved.
    UserLoginData stored;
    ASSERT_TRUE(Engine::Json::FromJson(PlayerPrefs::GetString("zelto_platform_UserLoginData"), stored));
    EXPECT_EQ(stored.AuthToken(), answer->authToken);

    // A restart logs in with the stored identity; the service keeps its token (empty answer).
    restart();
    initialize();
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    // The server still lists the login from before the restart, so the newest one is taken.
    auto second = logins().back();
    EXPECT_EQ(second.zeltoUserID, identity.ZeltoUserID());
    EXPECT_EQ(second.authToken, identity.AuthToken());
    EXPECT_EQ(second.deviceToken, identity.DeviceToken());
    EXPECT_EQ(server->UserCount(), 1);
    // The service answers a known user with an empty token. The stored token must survive that, or
    // the next login would have none to send.
    EXPECT_TRUE(ZeltoPlatformClient::LoginResponse()->authToken.empty());
    EXPECT_EQ(ZeltoPlatform::UserLoginData().AuthToken(), identity.AuthToken());
    UserConsentData consent;
    ASSERT_TRUE(Engine::Json::FromJson(PlayerPrefs::GetString("zelto_platform_UserConsentData"), consent));
    EXPECT_TRUE(consent.AnalyticsConsent());

    // The capture has been running since the start of the test, so both logins are covered.
    for (const auto& secret : {identity.AuthToken(), identity.DeviceToken(), answer->sessionID})
        EXPECT_EQ(log.Count(secret), 0) << "a token or session id reached the log";
}

TEST_F(ZeltoPlatformTest, TheFacadeHandsOutTheLoginAnswersMLConfiguration) {
    ZeltoPlatformFacade facade;
    initialize();
    EXPECT_EQ(facade.MLConfiguration(), nullptr);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    auto config = facade.MLConfiguration();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(*config, Server::Platform::ShippedPlatformConfig().mlConfig.begin()->second);
    // Two default configurations would be equal as well; these checks make sure that real numbers
    // arrived.
    EXPECT_GT(config->stdDevLevelDuration, 0);
    EXPECT_NE(config->Hardcore.intercept, 0);
}

TEST_F(ZeltoPlatformTest, TheFacadesUserIdIsTheNewOneAlreadyWhenItsLoginEventIsRaised) {
    ZeltoPlatformFacade facade;
    initialize();
    EXPECT_EQ(facade.PlatformUserID(), "");
    std::mutex mu;
    std::vector<std::string> atLogin;  // on the client's thread
    // The id is read inside the handler, because a check after the login could not tell whether it
    // had been updated before or after the event. The facade is called before the lock is taken,
    // so mu is never held during that call.
    facade.LoginSuccessful().Add([&](bool) {
        auto id = facade.PlatformUserID();
        std::lock_guard lock(mu);
        atLogin.push_back(id);
    });
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    std::vector<std::string> seen;
    {
        std::lock_guard lock(mu);
        seen = atLogin;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].empty());
    EXPECT_EQ(seen[0], ZeltoPlatform::UserLoginData().ZeltoUserID());
    EXPECT_EQ(facade.PlatformUserID(), seen[0]);
}

// Seven scripted failures and one success make eight logins. The delay doubles from 2 up to 64
// seconds and stays there, which the seventh wait shows. Together the waits are 190 seconds, so
// they fit into the 30 second limit only because they are shortened.
TEST_F(ZeltoPlatformTest, FailedLoginsRetryAfterGrowingDelaysThatResetOnSuccess) {
    Engine::LogCapture log;
    initialize();
    server->Script(Call::Login, Outcome::Error(Oskel::ErrorCode::UnknownError), 7);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(pump([&] { return initializedRaised == 1; }, std::chrono::seconds(30)));
    std::vector<std::string> delays;
    std::regex delay("Login attempt after delay (\\d+) seconds\\.");
    for (auto& m : log.Messages("Login attempt after delay")) {
        std::smatch match;
        if (std::regex_search(m, match, delay)) delays.push_back(match[1]);
    }
    EXPECT_EQ(delays, (std::vector<std::string>{"2", "4", "8", "16", "32", "64", "64"}));
    EXPECT_EQ(logins().size(), 8u);
    // The timer is back at its starting value of 1, which the next failure doubles to 2.
    EXPECT_EQ(ZeltoPlatform::LoginDelayTimer(), 1.0f);

    server->Script(Call::Login, Outcome::Error(Oskel::ErrorCode::UnknownError), 1);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(2));
    // One message from each series. Without the reset, the second series would have started at 64
    // and the count would stay at 1.
    EXPECT_EQ(log.Count("Login attempt after delay 2 seconds."), 2);
}

TEST_F(ZeltoPlatformTest, ConsentChangesDuringAPendingLoginLeadToOneFollowUp) {
    initialize();
    // A slow answer keeps the first login open long enough for the three consent changes to arrive
    // during it.
    server->Script(Call::Login, Outcome::Delay(200), 1);
    ZeltoPlatform::UpdateUserConsent(false, false);
    ASSERT_TRUE(pump([] { return ZeltoPlatform::PendingLogin(); }));
    ZeltoPlatform::UpdateUserConsent(true, false);
    ZeltoPlatform::UpdateUserConsent(false, true);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(2));  // each successful login is reported once
    // Further frames give a surplus login the chance to show up before the counts are checked.
    rt->RunFrames(60);
    EXPECT_EQ(initializedRaised, 2);
    auto sent = logins();
    ASSERT_EQ(sent.size(), 2u);
    // The follow-up carries the last consent given, so the two changes before it are merged and
    // not sent one by one.
    EXPECT_TRUE(sent[1].properties.adConsent);
    EXPECT_TRUE(sent[1].properties.analyticsConsent);
    EXPECT_EQ(sent[1].zeltoUserID, ZeltoPlatform::UserLoginData().ZeltoUserID())
        << "the follow-up keeps the new identity";
    EXPECT_EQ(server->UserCount(), 1);
}

TEST_F(ZeltoPlatformTest, RefusedCredentialsClearTheIdentityButAWrongApiKeyDoesNot) {
    initialize();
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    auto identity = ZeltoPlatform::UserLoginData();

    // A wrong API key says nothing about the user, so the retry must send the same identity. The
    // attempts so far are 0 for the first login, 1 for the failed one and 2 for the retry.
    server->Script(Call::Login, Outcome::Error(Oskel::ErrorCode::InvalidSDKAPIKey), 1);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(2));  // the retry succeeds with the same identity
    EXPECT_EQ(logins()[1].zeltoUserID, identity.ZeltoUserID());
    EXPECT_EQ(logins()[2].zeltoUserID, identity.ZeltoUserID());
    EXPECT_EQ(ZeltoPlatform::UserLoginData().ZeltoUserID(), identity.ZeltoUserID());

    // Here the user's credentials are refused: attempt 3 still carries them, attempt 4 goes out
    // without any, and the server creates a second user.
    server->Script(Call::Login, Outcome::Refuse(), 1);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(3));
    auto sent = logins();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3].zeltoUserID, identity.ZeltoUserID());
    EXPECT_FALSE(sent[4].__isset.zeltoUserID) << "the identity was cleared by the refusal";
    EXPECT_FALSE(sent[4].__isset.authToken);
    EXPECT_FALSE(sent[4].__isset.deviceToken);
    EXPECT_NE(ZeltoPlatform::UserLoginData().ZeltoUserID(), identity.ZeltoUserID());
    EXPECT_EQ(server->UserCount(), 2);
}

TEST_F(ZeltoPlatformTest, EventsStayCachedAcrossARestartUntilTheServiceConfirmsThem) {
    initialize();
    std::vector<std::string> requested;
    ZeltoPlatform::AnalyticsEventRequested().Add(
        [&](const Oskel::AnalyticsEvent& e) { requested.push_back(e.replay_id); });
    for (const char* name : {"Level_Started", "Level_Won", "Level_Lost"})
        ZeltoPlatform::TrackAnalyticsEvent(name, std::map<std::string, std::string>{{"level", "3"}});
    // No consent has been given yet, so these frames write the events to the cache but nothing is
    // sent.
    rt->RunFrames(3);
    ASSERT_EQ(ZeltoPlatform::PendingAnalyticsEvents().size(), 3u);
    auto ids = cachedEventKeys();
    ASSERT_EQ(ids.size(), 3u);
    std::map<std::string, Oskel::AnalyticsEvent> tracked;
    for (auto& id : ids) {
        auto e = ZeltoPlatformUtils::FromCacheJson(PlayerPrefs::GetString("zelto_event_" + id));
        ASSERT_TRUE(e) << id;
        EXPECT_EQ(e->gameSessionID, 77);
        EXPECT_EQ(e->data.at("level"), "3");
        tracked[id] = *e;
    }
    EXPECT_EQ(requested.size(), 3u);

    // Offline for this run: nothing was confirmed. After a restart the cache is sent again.
    restart();
    // The vector is reused, so it is emptied to count this run alone; the restarted facade also
    // needs a new subscription.
    requested.clear();
    initialize();
    ZeltoPlatform::AnalyticsEventRequested().Add(
        [&](const Oskel::AnalyticsEvent& e) { requested.push_back(e.replay_id); });
    // Checked before any frame runs: Initialize itself loads the cached events into the pending
    // set.
    EXPECT_EQ(ZeltoPlatform::PendingAnalyticsEvents().size(), 3u);
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    // The confirmation empties the pending set at once; the cache follows on the main thread.
    ASSERT_TRUE(
        pump([&] { return server->StoredEvents().size() == 3 && ZeltoPlatform::PendingAnalyticsEvents().empty(); }));
    ASSERT_TRUE(pump([&] { return cachedEventKeys().empty(); }));
    rt->RunFrames(3);
    for (auto& row : server->StoredEvents()) {
        // The replay id links a stored row to the event tracked before the restart, whose original
        // time and name must have survived the cache.
        ASSERT_TRUE(tracked.count(row.replayId)) << "sent with the replay id it was given";
        EXPECT_EQ(row.timestamp, tracked[row.replayId].timestamp);
        EXPECT_EQ(row.name, tracked[row.replayId].name);
        EXPECT_FALSE(PlayerPrefs::HasKey("zelto_event_" + row.replayId));
    }
    // The cached events are announced once more in the new run, to a handler added after
    // Initialize had returned.
    EXPECT_EQ(requested.size(), 3u);
    EXPECT_TRUE(cachedEventKeys().empty());

    // A later event while logged in travels at once and leaves the cache when confirmed.
    int64_t serverNow = ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime());
    // Follows the reading of the server time with no frame in between, because the timestamp is
    // compared exactly at the end.
    ZeltoPlatform::TrackAnalyticsEvent("Shop_Opened", std::nullopt);
    ASSERT_TRUE(
        pump([&] { return server->StoredEvents().size() == 4 && ZeltoPlatform::PendingAnalyticsEvents().empty(); }));
    ASSERT_TRUE(pump([&] { return cachedEventKeys().empty(); }));
    rt->RunFrames(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("zelto_event_" + server->StoredEvents().back().replayId));
    EXPECT_EQ(server->StoredEvents().back().timestamp, serverNow);  // stamped with the platform's server time
}

// A refused batch would be refused again, so its events are dropped and not retried. The empty
// server store shows that they left the cache without being confirmed, and the restart shows that
// they are gone from the stored data too.
TEST_F(ZeltoPlatformTest, EventsRefusedAsInvalidLeaveThePendingSetAndTheCache) {
    initialize();
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    server->Script(Call::TrackEvents, Outcome::Refuse(), 1);
    ZeltoPlatform::TrackAnalyticsEvent("Broken", std::nullopt);
    ASSERT_TRUE(pump([] { return ZeltoPlatform::PendingAnalyticsEvents().empty(); }));
    ASSERT_TRUE(pump([&] { return cachedEventKeys().empty(); }));
    EXPECT_TRUE(server->StoredEvents().empty());
    restart();
    initialize();
    EXPECT_TRUE(ZeltoPlatform::PendingAnalyticsEvents().empty()) << "not sent again after a restart";
}

TEST_F(ZeltoPlatformTest, BrokenCacheEntriesAndRecordsAreSkippedWithALog) {
    Engine::LogCapture log;
    // Written before initialize, which is when the records are read. The lookup names one event
    // with no entry and one whose entry is not JSON, so both kinds of failure occur in one pass.
    PlayerPrefs::SetString("zelto_platform_ZeltoEventLookup", R"({"_eventLookup":"gone,bad,"})");
    PlayerPrefs::SetString("zelto_event_bad", "{not json");
    PlayerPrefs::SetString("zelto_platform_UserConsentData", "[1,2");
    initialize();
    EXPECT_TRUE(log.Contains("[CACHE] Event with replay id (gone) does not exist in storage."));
    EXPECT_TRUE(log.Contains("[CACHE] Cached event with replay_id (bad) is corrupted.\n{not json"));
    EXPECT_TRUE(log.Contains("Json Data is corrupted or invalid"));
    EXPECT_TRUE(ZeltoPlatform::PendingAnalyticsEvents().empty());
    // The cut-off consent record is replaced by a default one, whose status is -1, and
    // initialization carries on.
    EXPECT_EQ(ZeltoPlatform::UserConsentData().ATTStatus(), -1);  // a fresh default record
}

TEST_F(ZeltoPlatformTest, InitializationNeedsSettingsAndAnApiKeyToLogIn) {
    Engine::LogCapture log;
    // The fixture registers no settings resource, so this attempt fails and leaves the facade
    // uninitialized, which lets the next call try again.
    ZeltoPlatform::Initialize(AppProperties{}, nullptr);  // no settings resource registered
    EXPECT_FALSE(ZeltoPlatform::IsInitialized());
    EXPECT_TRUE(log.Contains("Default Zelto Platform Settings is missing from"));

    Engine::Resources::RegisterText("ZeltoPlatformSettings", Engine::Json::ToJson(settings("")));
    // Without app properties the version falls back to "0.0.0". The missing API key is logged but
    // does not prevent initialization; it only stops logins.
    ZeltoPlatform::Initialize(std::nullopt, nullptr);
    EXPECT_TRUE(ZeltoPlatform::IsInitialized());
    EXPECT_TRUE(log.Contains("Session properties can not be fetched from Zelto Game SDK."));
    EXPECT_TRUE(log.Contains("[ZELTO PLATFORM] Api key for this platform is missing!"));
    EXPECT_EQ(ZeltoPlatform::ZeltoSDKVersion(), "0.0.0");
    EXPECT_TRUE(log.Contains("App version is not specified. Using the default value \"0.0.0\" as the version string."));
    // These settings hold a real key, so the key staying empty proves that they were ignored.
    ZeltoPlatform::Initialize(AppProperties{"9.9.9", 1, 1}, nullptr, settings());  // a second call changes nothing
    EXPECT_EQ(ZeltoPlatform::PlatformApiKey(), "");

    ZeltoPlatform::UpdateUserConsent(true, true);
    rt->RunFrames(30);
    // Nothing signals that a login was not sent, so the client's threads get some real time to
    // send one before the server is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server->Received().empty()) << "no login without an API key";
    // Overwrites the registered text, so that the settings without a key are not left behind for
    // later tests.
    Engine::Resources::RegisterText("ZeltoPlatformSettings", "");
}

// When the device offers no advertising id, the field is left out of the login and not sent as an
// empty string. TearDown resets the device's answer.
TEST_F(ZeltoPlatformTest, LoginGoesOnWithoutAdvertisingIdSupport) {
    Engine::Device::SetAdvertisingIdAnswer({false, "", false, ""});
    initialize();
    ZeltoPlatform::UpdateUserConsent(true, true);
    ASSERT_TRUE(loggedIn(1));
    EXPECT_FALSE(logins()[0].properties.__isset.idfa);
}

TEST_F(ZeltoPlatformTest, RunFromMainThreadAndConsoleRedirect) {
    Engine::LogCapture log;
    auto s = settings();
    s.SetDebugMode(true);
    initialize(s);
    // A default thread id stands for no thread, so it serves as the sign that the callback has not
    // run yet.
    std::thread::id ranOn;
    // The thread is joined before any frame runs, so RunFromMainThread must queue the work and
    // return; waiting for the result here would hang.
    std::thread([&] { ZeltoPlatform::RunFromMainThread([&] { ranOn = std::this_thread::get_id(); }); }).join();
    ASSERT_TRUE(pump([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Several pieces streamed one after another must become a single log message, which is passed
    // on at the line end.
    std::cout << "hello " << 42 << "\n";
    // Text without a line end is held back, and appears joined with the rest once the newline
    // arrives.
    std::cerr << "partial";
    EXPECT_TRUE(log.Contains("[CONSOLE] hello 42"));
    EXPECT_FALSE(log.Contains("partial"));
    std::cerr << " line\n";
    EXPECT_TRUE(log.Contains("[CONSOLE] partial line"));
}

TEST_F(ZeltoPlatformTest, ThePlatformStartUpStepFinishesThroughTheFacadeOnceConsentLogsIn) {
    auto facade = std::make_shared<ZeltoPlatformFacade>(settings());
    // Atomic because the login event is raised on the client's thread while the test reads the
    // counter here.
    std::atomic<int> debugPanelLogins{0};
    facade->LoginSuccessful().Add([&](bool debugPanel) {
        if (debugPanel) ++debugPanelLogins;
    });
    // Built without any steps to wait for, so Run starts the platform at once. The step
    // initializes the facade itself, which is why the fixture's initialize is not used here.
    auto step = std::make_shared<Zelto::Common::ZeltoSDKInitializationStep>(
        "Platform", std::vector<Zelto::Common::SDKInitializationStep::StepPtr>{}, facade);
    step->gameSessionId = [] { return int64_t{5}; };
    // Read just before Run, as the install time stored by the step must match it exactly.
    int64_t startedAt = facade->ServerTimeMs();
    step->Run();
    EXPECT_TRUE(facade->IsInitialized());
    rt->RunFrames(5);
    EXPECT_FALSE(step->IsInitialized()) << "initialization alone does not log in";
    EXPECT_EQ(PlayerPrefs::GetString("zelto_install_time"), std::to_string(startedAt));

    facade->UpdateUserConsent(true, true);
    ASSERT_TRUE(pump([&] { return step->IsInitialized(); }));
    // The flag comes from the debugPanel setting given to the server in SetUp and reaches the
    // handler through the login answer.
    EXPECT_EQ(debugPanelLogins.load(), 1);
    EXPECT_EQ(logins()[0].properties.sdkVersion, "1.12.0");

    // The stored event must carry 5, which shows that the step passed its gameSessionId callback
    // on to the platform.
    ZeltoPlatform::TrackAnalyticsEvent("Step_Done", std::nullopt);
    ASSERT_TRUE(pump([&] { return server->StoredEvents().size() == 1; }));
    EXPECT_EQ(server->StoredEvents()[0].gameSessionId, 5);
}

}  // namespace
