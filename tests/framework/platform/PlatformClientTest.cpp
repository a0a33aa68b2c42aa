// The platform client against the local platform server over loopback.
#include "tests/engine/TestSupport.h"
#include "tests/framework/platform/PlatformTestSupport.h"
#include "tests/server/platform/RawMessage.h"

#include "server/HttpServer.h"
#include "server/platform/PlatformServer.h"

#include "framework/core/platform/RequestHandlers.h"
#include "framework/core/platform/ZeltoPlatformClient.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using namespace ZeltoExternals;
using PlatformTest::FastClock;
using PlatformTest::WaitUntil;
using Server::Platform::Call;
using Server::Platform::Outcome;
using Server::Platform::PlatformServer;

class PlatformClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetConsoleOutput(getenv("PLATFORM_LOG") != nullptr);
        Server::Platform::PlatformServerSettings settings;
        settings.apiKeys = {"test-key"};
        settings.clockOffsetMs = serverOffsetMs;
        server = std::make_unique<PlatformServer>(settings);
        ASSERT_TRUE(server->Start());
        ZeltoPlatformClient::Reset();
        ZeltoPlatformClient::SetClock(clock);
        ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, server->Url());
        ZeltoPlatformClient::LoginSuccessfulEvent().Add([this] { ++logins; });
        ZeltoPlatformClient::LoginFailedEvent().Add([this](RequestStatus s) {
            std::lock_guard lock(mu);
            loginFailures.push_back(s);
        });
        ZeltoPlatformClient::RequestFailedEvent().Add([this](const std::shared_ptr<RequestHandler>& r) {
            std::lock_guard lock(mu);
            requestFailures.push_back({r->TypeName(), r->Status()});
            if (dynamic_cast<LoginRequestHandler*>(r.get())) ++loginsHandled;
        });
        ZeltoPlatformClient::RequestSucceededEvent().Add([this](const std::shared_ptr<RequestHandler>& r) {
            if (dynamic_cast<LoginRequestHandler*>(r.get())) ++loginsHandled;
        });
        ZeltoPlatformClient::Initialize(EnvironmentMode::Sandbox, false);
        ZeltoPlatformClient::OpenTransport();
        ASSERT_TRUE(WaitUntil(ZeltoPlatformClient::Initialized));
    }

    void TearDown() override {
        ZeltoPlatformClient::Reset();
        ZeltoPlatformClient::SetClock(nullptr);
        ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, "");
        ZeltoPlatformClient::SetLocalService(nullptr);
        ZeltoPlatformClient::SetWireLimits({});
        server->Stop();
        Engine::DeviceClock::UseReal();
    }

    static Oskel::LoginRequest request(const std::string& apiKey = "test-key") {
        Oskel::LoginRequest r;
        r.__set_apiKey(apiKey);
        return r;
    }

    static Oskel::LoginRequest requestAs(const Oskel::LoginResponse& identity) {
        auto r = request();
        r.__set_zeltoUserID(identity.zeltoUserID);
        r.__set_authToken(identity.authToken);
        r.__set_deviceToken(identity.deviceToken);
        return r;
    }

    // Sends a login and waits until the main loop has finished with it; true when it succeeded.
    bool login(const Oskel::LoginRequest& r) {
        int before = logins;
        int handled = loginsHandled;
        ZeltoPlatformClient::Login(r);
        EXPECT_TRUE(WaitUntil([&] { return loginsHandled > handled; }));
        return logins > before;
    }

    std::vector<RequestStatus> failures() {
        std::lock_guard lock(mu);
        return loginFailures;
    }

    std::vector<std::pair<std::string, RequestStatus>> failedRequests() {
        std::lock_guard lock(mu);
        return requestFailures;
    }

    static Oskel::AnalyticsEvent event(const std::string& name) {
        Oskel::AnalyticsEvent e;
        e.__set_name(name);
        e.__set_timestamp(1700000000000);
        e.__set_replay_id(ZeltoPlatformUtils::NewGuid());
        e.__set_data({{"source", "test"}});
        return e;
    }

    static std::vector<Oskel::AnalyticsEvent> events(int n, const std::string& prefix = "E") {
        std::vector<Oskel::AnalyticsEvent> v;
        for (int i = 0; i < n; ++i) v.push_back(event(prefix + std::to_string(i)));
        return v;
    }

    std::vector<Server::Platform::ReceivedCall> trackCalls() {
        std::vector<Server::Platform::ReceivedCall> out;
        for (auto& c : server->Received())
            if (c.call == Call::TrackEvents) out.push_back(c);
        return out;
    }

    bool stored(size_t n) {
        return WaitUntil([&] { return server->StoredEvents().size() >= n; });
    }

    // From now on the client's calls are answered in this process within `limits`: with the
    // hostile answer while one is set (answerWith), else by the server.
    void answerInProcess(const Oskel::WireLimits& limits) {
        ZeltoPlatformClient::Close();
        ZeltoPlatformClient::SetWireLimits(limits);
        ZeltoPlatformClient::SetLocalService([this](const std::string& request, std::string& answer) {
            {
                std::lock_guard lock(answerMu);
                if (!hostile.empty()) {
                    answer = hostile;
                    return 200;
                }
            }
            return server->Handle(request, answer);
        });
        ZeltoPlatformClient::Initialize(EnvironmentMode::Sandbox, false);
        ZeltoPlatformClient::OpenTransport();
        ASSERT_TRUE(WaitUntil(ZeltoPlatformClient::Initialized));
    }
    void answerWith(std::string answer) {
        std::lock_guard lock(answerMu);
        hostile = std::move(answer);
    }

    int64_t serverOffsetMs = 0;
    std::shared_ptr<FastClock> clock = std::make_shared<FastClock>();
    std::unique_ptr<PlatformServer> server;
    std::atomic<int> logins{0};
    std::atomic<int> loginsHandled{0};
    std::mutex mu;
    std::vector<RequestStatus> loginFailures;
    std::vector<std::pair<std::string, RequestStatus>> requestFailures;
    std::mutex answerMu;
    std::string hostile;  // guarded by answerMu
};

using PlatformTest::Writer;
namespace T = apache::thrift::protocol;

// A login answer whose config's model map declares `declared` models and holds `sent` of them,
// each written by `model` (none: an empty MLConfig, one byte on the wire, 1.4 kB in memory).
std::string modelsAnswer(uint32_t declared, int sent, const std::function<void(Writer&)>& model = {}) {
    return PlatformTest::RawMessage("login", T::T_REPLY, [&](Writer& p) {
        p.writeFieldBegin("success", T::T_STRUCT, 0);
        p.writeStructBegin("LoginResponse");
        p.writeFieldBegin("config", T::T_STRUCT, 6);
        p.writeStructBegin("Config");
        p.writeFieldBegin("mlConfig", T::T_MAP, 4);
        p.writeMapBegin(T::T_STRING, T::T_STRUCT, declared);
        for (int i = 0; i < sent; ++i) {
            p.writeString("m" + std::to_string(i));
            if (model) model(p);
            p.writeFieldStop();
        }
        for (int closed = 0; closed < 2; ++closed) {  // the Config, then the LoginResponse
            p.writeFieldStop();
            p.writeStructEnd();
        }
    });
}

// A model's `count` feature constants.
std::function<void(Writer&)> featureConstants(int count) {
    return [count](Writer& p) {
        p.writeFieldBegin("featureConstants", T::T_MAP, 4);
        p.writeMapBegin(T::T_STRING, T::T_DOUBLE, static_cast<uint32_t>(count));
        for (int k = 0; k < count; ++k) {
            p.writeString("f" + std::to_string(k));
            p.writeDouble(k);
        }
    };
}

TEST_F(PlatformClientTest, LoginIssuesAnIdentityThatLaterLoginsReuseWithoutLoggingTokens) {
    Engine::LogCapture log;
    ASSERT_TRUE(login(request()));
    auto first = ZeltoPlatformClient::LoginResponse();
    ASSERT_TRUE(first);
    EXPECT_TRUE(ZeltoPlatformClient::LoggedIn());
    EXPECT_TRUE(first->newUser);
    EXPECT_FALSE(first->sessionID.empty());
    EXPECT_FALSE(first->zeltoUserID.empty());
    EXPECT_FALSE(first->authToken.empty());
    EXPECT_FALSE(first->deviceToken.empty());
    EXPECT_EQ(first->batchSize, 10);
    EXPECT_EQ(log.Count("Queue Execution Started."), 1);

    ASSERT_TRUE(login(requestAs(*first)));
    auto second = ZeltoPlatformClient::LoginResponse();
    EXPECT_FALSE(second->newUser);
    EXPECT_EQ(second->zeltoUserID, first->zeltoUserID);
    EXPECT_NE(second->sessionID, first->sessionID);
    EXPECT_EQ(server->UserCount(), 1);
    EXPECT_EQ(log.Count("Queue Execution Started."), 1);  // one executor for the run

    for (const auto& secret : {first->authToken, first->deviceToken, first->sessionID, second->sessionID})
        EXPECT_EQ(log.Count(secret), 0) << "a token or session id reached the log";
}

TEST_F(PlatformClientTest, ServerTimeCarriesTheOffsetOfTheLastLoginThatStatedOne) {
    server->Stop();
    serverOffsetMs = 3600000;
    TearDown();
    Engine::DeviceClock::UseSimulated(1700000000000);
    SetUp();
    const int64_t device = Engine::DeviceClock::UtcNowMs();
    EXPECT_EQ(ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime()), device);

    std::atomic<int64_t> seenAtLogin{0};
    ZeltoPlatformClient::LoginSuccessfulEvent().Add(
        [&] { seenAtLogin = ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime()); });
    ASSERT_TRUE(login(request()));
    EXPECT_EQ(seenAtLogin.load(), device + 3600000) << "listeners must see the new offset";
    EXPECT_EQ(ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime()), device + 3600000);

    // An answer without a server time leaves the offset alone.
    server->SetSendServerTime(false);
    ASSERT_TRUE(login(request()));
    EXPECT_EQ(ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime()), device + 3600000);
}

TEST_F(PlatformClientTest, QueuedRequestsWakeTheLoopsWhichNeverPollForWork) {
    ASSERT_TRUE(login(request()));
    auto batch = events(3);
    ZeltoPlatformClient::TrackAnalyticsEvent(batch);
    ASSERT_TRUE(stored(3));
    ZeltoPlatformClient::RequestDataDownload("me@example.com", "");
    ASSERT_TRUE(WaitUntil([] { return ZeltoPlatformClient::QueuedRequestCount() == 0; }));
    EXPECT_EQ(clock->passes.load(), 0);
}

TEST_F(PlatformClientTest, EventsTravelInBatchesOfTheBatchCount) {
    auto first = events(25, "A");
    auto created = ZeltoPlatformClient::TrackAnalyticsEvent(first);
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[0]->AnalyticsEvents.size(), 10u);
    EXPECT_EQ(created[1]->AnalyticsEvents.size(), 10u);
    EXPECT_EQ(created[2]->AnalyticsEvents.size(), 5u);
    EXPECT_EQ(created[0]->RequestType(), "TrackAnalyticsEvent");

    auto late = events(1, "B");
    EXPECT_TRUE(ZeltoPlatformClient::TrackAnalyticsEvent(late).empty());  // joins the unsent batch of 5
    EXPECT_EQ(created[2]->AnalyticsEvents.size(), 6u);

    ASSERT_TRUE(login(request()));
    ASSERT_TRUE(stored(26));
    auto calls = trackCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].replayIds.size(), 10u);
    EXPECT_EQ(calls[1].replayIds.size(), 10u);
    EXPECT_EQ(calls[2].replayIds.size(), 6u);
    for (auto& c : calls) EXPECT_EQ(c.sessionId, ZeltoPlatformClient::LoginResponse()->sessionID);

    ZeltoPlatformConfig::MaxAnalyticsEventBatchCount = 1;
    auto single = events(3, "C");
    EXPECT_EQ(ZeltoPlatformClient::TrackAnalyticsEvent(single).size(), 3u);
    ASSERT_TRUE(stored(29));
    calls = trackCalls();
    ASSERT_EQ(calls.size(), 6u);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(calls[i].replayIds.size(), 1u);

    std::set<std::string> ids;
    for (auto& e : server->StoredEvents()) ids.insert(e.replayId);
    EXPECT_EQ(ids.size(), 29u);
}

TEST_F(PlatformClientTest, ExecutorBacksOffOneTwoFourEightSixteenSixteenAndResetsAfterSuccess) {
    ASSERT_TRUE(login(request()));
    server->Script(Call::TrackEvents, Outcome::Failure(), 6);
    auto a = events(1, "A");
    ZeltoPlatformClient::TrackAnalyticsEvent(a);
    ASSERT_TRUE(stored(1));
    EXPECT_EQ(clock->Backoffs(), (std::vector<int>{1, 2, 4, 8, 16, 16}));
    EXPECT_TRUE(WaitUntil([] { return ZeltoPlatformClient::FailedQueueExecutionAttempts() == 0; }));

    server->Script(Call::TrackEvents, Outcome::Failure(), 1);
    auto b = events(1, "B");
    ZeltoPlatformClient::TrackAnalyticsEvent(b);
    ASSERT_TRUE(stored(2));
    EXPECT_EQ(clock->Backoffs(), (std::vector<int>{1, 2, 4, 8, 16, 16, 1}));
    EXPECT_EQ(trackCalls().size(), 9u);
    int unknown = 0;
    for (auto& [type, status] : failedRequests())
        if (type == std::string("TrackAnalyticsEventsRequestHandler") && status == RequestStatus::FailedUnknown)
            ++unknown;
    EXPECT_EQ(unknown, 7);
}

TEST_F(PlatformClientTest, RequestsUnansweredWithinTheTimeOutAreCancelledAndRetried) {
    Engine::LogCapture log;
    ASSERT_TRUE(login(request()));
    server->Script(Call::TrackEvents, Outcome::Delay(3000), 1);
    auto a = events(1, "A");
    auto batches = ZeltoPlatformClient::TrackAnalyticsEvent(a);
    ASSERT_TRUE(stored(1));  // by the second attempt: the first one is still held by the server
    EXPECT_EQ(log.Count("TrackAnalyticsEventsRequestHandler is timed out at: "), 1);
    EXPECT_GE(log.Count("Request Cancelled"), 1);
    EXPECT_EQ(batches[0]->RetryCount(), 1);
    EXPECT_EQ(clock->Backoffs(), std::vector<int>{1});  // the cancelled call counts as an unknown failure

    // The main loop does not retry a login that timed out: it reports it.
    server->Script(Call::Login, Outcome::Delay(3000), 1);
    EXPECT_FALSE(login(request()));
    EXPECT_EQ(failures().back(), RequestStatus::FailedUnknown);
    EXPECT_EQ(log.Count("LoginRequestHandler is timed out at: "), 1);
}

TEST_F(PlatformClientTest, ExpiredSessionPausesTheExecutorUntilTheNextLogin) {
    ASSERT_TRUE(login(request()));
    auto firstSession = ZeltoPlatformClient::LoginResponse()->sessionID;
    auto a = events(1, "A");
    ZeltoPlatformClient::TrackAnalyticsEvent(a);
    ASSERT_TRUE(stored(1));

    server->ExpireSessions();
    auto b = events(1, "B");
    ZeltoPlatformClient::TrackAnalyticsEvent(b);
    ASSERT_TRUE(WaitUntil([] { return !ZeltoPlatformClient::LoggedIn(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // many executor passes
    EXPECT_EQ(trackCalls().size(), 2u) << "the executor must idle while logged out";
    EXPECT_EQ(failedRequests().back().second, RequestStatus::FailedSessionExpired);

    ASSERT_TRUE(login(request()));
    ASSERT_TRUE(stored(2));
    auto newSession = ZeltoPlatformClient::LoginResponse()->sessionID;
    EXPECT_NE(newSession, firstSession);
    EXPECT_EQ(trackCalls().back().sessionId, newSession);
    EXPECT_EQ(server->StoredEvents().back().sessionId, newSession);
}

TEST_F(PlatformClientTest, ServiceErrorsMapToRequestStatuses) {
    Engine::LogCapture log;
    struct Case {
        const char* what;
        std::optional<Outcome> scripted;
        std::string apiKey;
        RequestStatus status;
        int code;
    };
    const Case cases[] = {
        {"UnknownError", Outcome::Error(1), "test-key", RequestStatus::FailedUnknown, 1},
        {"InvalidSession", Outcome::Error(2), "test-key", RequestStatus::FailedSessionExpired, 2},
        {"InvalidCredentials", Outcome::Error(3), "test-key", RequestStatus::FailedInvalidData, 3},
        {"InvalidSDKAPIKey", Outcome::Error(4), "test-key", RequestStatus::FailedInvalidData, 4},
        {"unlisted code", Outcome::Error(77), "test-key", RequestStatus::FailedUnknown, 77},
        {"wrong API key", std::nullopt, "wrong-key", RequestStatus::FailedInvalidData, 4},
        {"HTTP 500", Outcome::Http500(), "test-key", RequestStatus::FailedUnknown, 0},
        {"missing result", Outcome::NoResult(), "test-key", RequestStatus::FailedUnknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.scripted) server->Script(Call::Login, *c.scripted, 1);
        ASSERT_FALSE(login(request(c.apiKey)));
        EXPECT_EQ(failures().back(), c.status);
        EXPECT_EQ(ZeltoPlatformClient::LastLoginErrorCode(), c.code);
        EXPECT_FALSE(ZeltoPlatformClient::LoggedIn());
    }
    EXPECT_EQ(log.Count("[LOGIN] Login Failed with unknown error. Exception: login failed: unknown result"), 1);

    // Refused credentials of a known user.
    ASSERT_TRUE(login(request()));
    auto wrong = requestAs(*ZeltoPlatformClient::LoginResponse());
    wrong.__set_authToken("not-the-token");
    ASSERT_FALSE(login(wrong));
    EXPECT_EQ(failures().back(), RequestStatus::FailedInvalidData);
    EXPECT_EQ(ZeltoPlatformClient::LastLoginErrorCode(), 3);
}

TEST_F(PlatformClientTest, BatchRefusedAsInvalidIsDroppedAndTheNextOneSent) {
    ASSERT_TRUE(login(request()));
    server->Script(Call::TrackEvents, Outcome::Refuse(), 1);
    auto a = events(1, "A");
    ZeltoPlatformClient::TrackAnalyticsEvent(a);
    ASSERT_TRUE(WaitUntil([&] { return !failedRequests().empty(); }));
    EXPECT_EQ(failedRequests().back().second, RequestStatus::FailedInvalidData);
    auto b = events(1, "B");
    ZeltoPlatformClient::TrackAnalyticsEvent(b);
    ASSERT_TRUE(stored(1));
    EXPECT_EQ(server->StoredEvents()[0].name, "B0");
    EXPECT_EQ(trackCalls().size(), 2u);
    EXPECT_TRUE(clock->Backoffs().empty());
    EXPECT_TRUE(WaitUntil([] { return ZeltoPlatformClient::QueuedRequestCount() == 0; }));
}

TEST_F(PlatformClientTest, DataRequestsNeedALoginAndReachTheService) {
    std::mutex m;
    std::vector<std::pair<std::string, bool>> results;
    ZeltoPlatformClient::SetDataDownloadRequestCompleted([&](bool ok) {
        std::lock_guard lock(m);
        results.push_back({"download", ok});
    });
    ZeltoPlatformClient::SetDataRemovalRequestCompleted([&](bool ok) {
        std::lock_guard lock(m);
        results.push_back({"removal", ok});
    });
    auto count = [&] {
        std::lock_guard lock(m);
        return results.size();
    };

    ZeltoPlatformClient::RequestDataDownload("player@example.com", "");
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(results[0], (std::pair<std::string, bool>{"download", false}));
    EXPECT_EQ(ZeltoPlatformClient::QueuedRequestCount(), 0u);

    ASSERT_TRUE(login(request()));
    auto a = events(2, "A");
    ZeltoPlatformClient::TrackAnalyticsEvent(a);
    ASSERT_TRUE(stored(2));
    // One the service will never accept is refused as invalid and dropped, holding back nothing.
    ZeltoPlatformClient::RequestDataRemoval("", "");
    ZeltoPlatformClient::RequestDataDownload("player@example.com", "");
    ASSERT_TRUE(WaitUntil([&] { return count() == 3; }));
    ZeltoPlatformClient::RequestDataRemoval("player@example.com", "");
    ASSERT_TRUE(WaitUntil([&] { return count() == 4; }));
    EXPECT_EQ(results[1], (std::pair<std::string, bool>{"removal", false}));
    EXPECT_EQ(failedRequests().back(),
              (std::pair<std::string, RequestStatus>{"DataRemovalRequestHandler", RequestStatus::FailedInvalidData}));
    EXPECT_TRUE(clock->Backoffs().empty());
    EXPECT_EQ(results[2], (std::pair<std::string, bool>{"download", true}));
    EXPECT_EQ(results[3], (std::pair<std::string, bool>{"removal", true}));
    auto requests = server->DataRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, "download");
    EXPECT_EQ(requests[0].email, "player@example.com");
    EXPECT_EQ(requests[0].userId, ZeltoPlatformClient::LoginResponse()->zeltoUserID);
    EXPECT_TRUE(server->StoredEvents().empty());
}

TEST_F(PlatformClientTest, CloseInterruptsTheBackOffAndStopsTheLoops) {
    clock->backoffDivisor = 1;  // back-offs in real seconds
    ASSERT_TRUE(login(request()));
    server->Script(Call::TrackEvents, Outcome::Failure(), -1);
    auto a = events(1, "A");
    ZeltoPlatformClient::TrackAnalyticsEvent(a);
    ASSERT_TRUE(WaitUntil([&] { return clock->Backoffs().size() >= 2; }));  // inside the 2 s wait
    auto start = std::chrono::steady_clock::now();
    ZeltoPlatformClient::Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(ZeltoPlatformClient::LoggedIn());
    EXPECT_FALSE(ZeltoPlatformClient::Initialized());
    auto calls = server->Received().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server->Received().size(), calls);
}

TEST_F(PlatformClientTest, AnAnswersDeclaredSizesAreCheckedBeforeAnythingIsSpent) {
    using PlatformTest::RawMessage;
    Oskel::WireLimits limits;
    limits.maxDecodedBytes = 1 << 20;
    answerInProcess(limits);

    auto loginField = [](const std::function<void(Writer&)>& fields) {
        return RawMessage("login", T::T_REPLY, [&](Writer& p) {
            p.writeFieldBegin("success", T::T_STRUCT, 0);
            p.writeStructBegin("LoginResponse");
            fields(p);
        });
    };
    struct Case {
        const char* what;
        std::string answer;
    };
    const Case cases[] = {
        {"a 1.6 MB answer whose 200,000 models would take 300 MB", modelsAnswer(200000, 200000)},
        {"two million models declared, none sent", modelsAnswer(2000000, 0)},
        {"more models than the answer can hold", modelsAnswer(5000, 10)},
        {"an 8 kB answer whose 1,000 models would take 1.5 MB", modelsAnswer(1000, 1000)},
        {"100 models of 200 constants: each map within the bound, together 1.6 MB",
         modelsAnswer(100, 100, featureConstants(200))},
        {"a session id of 1 GB", loginField([](Writer& p) {
             p.writeFieldBegin("sessionID", T::T_STRING, 1);
             p.writeI32(1 << 30);
         })},
        {"a field of type code 0xff", loginField([](Writer& p) { PlatformTest::RawField(p, -1, 2); })},
        {"a service error whose params declare 2^31-1 entries",
         RawMessage("login", T::T_REPLY,
                    [](Writer& p) {
                        p.writeFieldBegin("error", T::T_STRUCT, 1);
                        p.writeStructBegin("OskelError");
                        p.writeFieldBegin("params", T::T_MAP, 3);
                        p.writeMapBegin(T::T_STRING, T::T_STRING, 0x7fffffff);
                    })},
    };
    TestSupport::PeakMemory memory;
    for (const auto& c : cases) {
        answerWith(c.answer);
        EXPECT_FALSE(login(request())) << c.what;
    }
    if (TestSupport::kMemoryFiguresHold) {
        EXPECT_LT(memory.Growth(), 32u << 20) << "refused before the declared sizes were spent";
    }
    for (auto status : failures()) EXPECT_EQ(status, RequestStatus::FailedUnknown);
    answerWith("");
    EXPECT_TRUE(login(request()));
    ZeltoPlatformClient::Close();
}

TEST_F(PlatformClientTest, AHugeAnswerCostsASmallMultipleOfItsSizeAndIsNotKept) {
    using PlatformTest::RawMessage;
    answerInProcess({});  // the client's own limits
    auto weightSets = [](Writer& p) {
        for (int16_t id = 6; id <= 10; ++id) {  // Hardcore ... ChurnReduction, each empty
            p.writeFieldBegin("model", T::T_STRUCT, id);
            p.writeFieldStop();
        }
    };
    auto identity = RawMessage("login", T::T_REPLY, [](Writer& p) {
        p.writeFieldBegin("success", T::T_STRUCT, 0);
        p.writeStructBegin("LoginResponse");
        for (int16_t id : {1, 3, 4, 5}) {  // session id, user id, tokens
            p.writeFieldBegin("text", T::T_STRING, id);
            p.writeString(std::string(1 << 20, 'x'));
        }
        p.writeFieldStop();
        p.writeStructEnd();
    });
    struct Case {
        const char* what;
        std::string answer;
        bool accepted;
    };
    const Case cases[] = {
        {"10,000 empty models in 70 kB, 14 MB once read", modelsAnswer(10000, 10000), false},
        {"10,000 models of five empty weight sets in 290 kB, 14 MB once read", modelsAnswer(10000, 10000, weightSets),
         false},
        {"4 MB of identity texts", identity, true},
        {"50 models of 1,000 constants in 750 kB, 4 MB once read", modelsAnswer(50, 50, featureConstants(1000)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerWith(c.answer);
        TestSupport::PeakMemory memory;
        EXPECT_EQ(login(request()), c.accepted);
        if (TestSupport::kMemoryFiguresHold) {
            EXPECT_LT(memory.Growth(), 8 * c.answer.size() + (2u << 20));
        }
    }

    // Once a call is over its transport keeps nothing of the answer, read or refused.
    for (const auto* answer : {&cases[0].answer, &cases[2].answer}) {
        auto transport = std::make_shared<LocalPlatformTransport>([answer](const std::string&, std::string& out) {
            out = *answer;
            return 200;
        });
        RequestContext context(transport, {}, clock);
        LoginRequestHandler handler(request());
        handler.SendRequest(context);
        EXPECT_EQ(transport->MessageBytes(), 0u);
    }
    answerWith("");
    EXPECT_TRUE(login(request()));
    ZeltoPlatformClient::Close();
}

TEST(RequestQueueText, EveryHandlerKindRoundTripsWithoutCredentialsAndADamagedElementIsSkipped) {
    Oskel::LoginRequest login;
    login.__set_apiKey("key-secret");
    login.__set_authToken("auth-secret");
    login.__set_deviceToken("device-secret");
    login.__set_zeltoUserID("zu-1");
    Oskel::SessionProperties props;
    props.__set_os(Oskel::OS::Android);
    props.__set_idfa("idfa-1");
    props.__set_analyticsConsent(true);
    props.__set_build(7);
    props.__set_installTime(1700000000123);
    props.__set_deviceModel("Phone \"X\"");
    login.__set_properties(props);
    Oskel::ConfigState config;
    config.__set_mlConfigVersion("v2");
    login.__set_configState(config);
    Oskel::AnalyticsEvent full;
    full.__set_name("Level_Start");
    full.__set_timestamp(1700000000000);
    full.__set_data({{"level", "3"}, {"mode", "hard"}});
    full.__set_replay_id("r-1");
    full.__set_gameSessionID(42);
    full.__set_isOffline(false);
    Oskel::AnalyticsEvent bare;
    bare.__set_name("Ping");
    bare.__set_replay_id("r-2");
    Oskel::DataAccessInput download, removal;
    download.__set_email("a@example.com");
    download.__set_phone("");
    removal.__set_phone("+44 1");

    RequestQueue queue = {
        std::make_shared<OpenTransportRequestHandler>(), std::make_shared<LoginRequestHandler>(login),
        std::make_shared<TrackAnalyticsEventsRequestHandler>(std::vector<Oskel::AnalyticsEvent>{full, bare}),
        std::make_shared<DataDownloadRequestHandler>("session-secret", download),
        std::make_shared<DataRemovalRequestHandler>("session-secret", removal)};
    std::mutex lock;
    const std::string text = ZeltoPlatformUtils::SerializeQueue(queue, lock);
    for (const char* secret : {"key-secret", "auth-secret", "device-secret", "session-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;

    auto restored = ZeltoPlatformUtils::DeserializeQueue(text);
    ASSERT_EQ(restored.size(), queue.size());
    for (size_t i = 0; i < queue.size(); ++i) {
        EXPECT_EQ(typeid(*restored[i]), typeid(*queue[i])) << i;
        EXPECT_EQ(restored[i]->RequestId(), queue[i]->RequestId());
        EXPECT_EQ(restored[i]->Status(), RequestStatus::ReadyToSend);
    }
    const auto& l = dynamic_cast<LoginRequestHandler&>(*restored[1]).request;
    EXPECT_EQ(l.zeltoUserID, "zu-1");
    EXPECT_EQ(l.properties, props);
    EXPECT_EQ(l.configState, config);
    EXPECT_FALSE(l.__isset.apiKey || l.__isset.authToken || l.__isset.deviceToken);
    EXPECT_EQ(dynamic_cast<TrackAnalyticsEventsRequestHandler&>(*restored[2]).AnalyticsEvents,
              (std::vector<Oskel::AnalyticsEvent>{full, bare}));
    EXPECT_EQ(dynamic_cast<DataDownloadRequestHandler&>(*restored[3]).DataAccessInput(), download);
    EXPECT_EQ(dynamic_cast<DataRemovalRequestHandler&>(*restored[4]).DataAccessInput(), removal);
    EXPECT_EQ(ZeltoPlatformUtils::SerializeQueue(restored, lock), text);

    // One damaged element among the five: it alone is skipped, with a log line naming it.
    const char* damaged[] = {
        "42",
        R"({"RequestId":"x"})",
        R"({"RequestType":"Teleport","RequestId":"x"})",
        R"({"RequestType":"DataDownload","RequestId":"x","_dataAccessInput":{"email":5}})",
        R"({"RequestType":"DataRemoval","RequestId":7,"_dataAccessInput":{}})",
        R"({"RequestType":"Login","RequestId":"x","request":"{\"5\":{\"rec\":"})",
        R"({"RequestType":"TrackAnalyticsEvent","RequestId":"x","AnalyticsEvents":[{"Name":"no replay id"}]})",
    };
    for (const char* element : damaged) {
        SCOPED_TRACE(element);
        Engine::LogCapture log;
        auto all = Engine::Json::Value::parse(text);
        all.insert(all.begin() + 2, Engine::Json::Value::parse(element));
        auto back = ZeltoPlatformUtils::DeserializeQueue(all.dump());
        ASSERT_EQ(back.size(), queue.size());
        for (size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(back[i]->RequestId(), queue[i]->RequestId());
        EXPECT_EQ(log.Count("[ZELTO PLATFORM] Queued request 2 does not read and is skipped"), 1);
    }
    Engine::LogCapture log;
    EXPECT_TRUE(ZeltoPlatformUtils::DeserializeQueue(R"({"RequestType":"Login"})").empty());
    EXPECT_TRUE(log.Contains("not a JSON array"));
}

TEST(ZeltoHttpTransport, AnAnswerOverTheReplyBoundFailsTheCall) {
    Server::Http::Routes routes;
    routes.Add("POST", "/rpc",
               [](const Server::Http::Request&, Server::Http::Reply& res) { res.body = std::string(300 * 1024, 'x'); });
    Server::HttpServer http(std::move(routes), Server::HttpServerSettings{});
    ASSERT_TRUE(http.Start());
    const std::string url = http.Address() + "/rpc";
    for (size_t bound : {size_t{100} * 1024, size_t{1} << 20}) {
        SCOPED_TRACE(bound);
        ZeltoHttpTransport transport(url, {}, {}, false, bound);
        transport.write(reinterpret_cast<const uint8_t*>("call"), 4);
        if (bound < 300 * 1024) {
            EXPECT_THROW(transport.flush(), apache::thrift::transport::TTransportException);
            EXPECT_EQ(transport.MessageBytes(), 0u);
            continue;
        }
        transport.flush();
        EXPECT_EQ(transport.MessageBytes(), 300u * 1024);
        transport.ReleaseReply();
        EXPECT_EQ(transport.MessageBytes(), 0u);
    }
}

TEST(ZeltoHttpTransport, PlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (auto c : {Case{"https://platform.zelto.example/rpc", true},
                   {"http://127.0.0.1:8080/rpc", true},
                   {"http://localhost/rpc", true},
                   {"http://[::1]:9/rpc", true},
                   {"http://platform.zelto.example/rpc", false},
                   {"http://127.0.0.1.evil.example/rpc", false},
                   {"ftp://127.0.0.1/rpc", false},
                   {"", false},
                   // The connection would go to the host after the user information.
                   {"http://127.0.0.1:8080@203.0.113.9/rpc", false},
                   {"http://localhost@203.0.113.9/rpc", false},
                   {"https://user:secret@platform.zelto.example/rpc", false},
                   {"HTTP://LOCALHOST:9/rpc", true}})
        EXPECT_EQ(ZeltoHttpTransport::IsAllowedUrl(c.url), c.allowed) << c.url;
}

TEST(ZeltoPlatformClientSettings, EndpointsDeriveFromTheServiceDomain) {
    ZeltoPlatformClient::SetServiceDomain("svc.example.org");
    EXPECT_EQ(ZeltoPlatformClient::Endpoint(EnvironmentMode::Live), "https://svc.example.org/rpc");
    EXPECT_EQ(ZeltoPlatformClient::Endpoint(EnvironmentMode::Sandbox), "https://sandbox-svc.example.org/rpc");
    ZeltoPlatformClient::SetServiceDomain(ZeltoPlatformClient::DefaultServiceDomain);
}

}  // namespace
