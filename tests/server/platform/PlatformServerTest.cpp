// The local platform service, called with the Thrift library's own HTTP client over loopback.
#include "server/platform/PlatformServer.h"

#include "tests/engine/TestSupport.h"
#include "tests/server/RawHttp.h"
#include "tests/server/platform/RawMessage.h"

#include "wire/platform/Oskel.h"

#include "engine/Debug.h"

#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/THttpClient.h>
#include <thrift/transport/TSocket.h>
#include <thrift/transport/TTransportException.h>

namespace {

using namespace Server::Platform;
using apache::thrift::TApplicationException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::THttpClient;
using apache::thrift::transport::TSocket;
using apache::thrift::transport::TTransportException;
using PlatformTest::RawField;
using PlatformTest::RawMessage;
using PlatformTest::Writer;
namespace T = apache::thrift::protocol;

// Runs a platform server on a loopback port for each test and reaches it in three ways: through
// the generated Thrift client, by raw bodies handed to Handle, and over plain HTTP or bare
// sockets. SetUp starts it with one accepted key; a test that needs other limits, or a restart,
// resets the server and calls start() again. The database lies in the fixture's directory, so a
// restart within a test finds the same rows. Most tests log in first, because event and data calls
// take the session ID that login returns.
class PlatformServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Console output is on whenever PLATFORM_LOG exists in the environment, whatever its
        // value, even an empty one.
        Engine::Debug::SetConsoleOutput(getenv("PLATFORM_LOG") != nullptr);
        start();
    }
    void TearDown() override { server.reset(); }

    // A caller that restarts must reset the old server first, or the new one is constructed while
    // the old one still exists on the same database path. A fatal assertion in here leaves only
    // this function: under SetUp gtest then skips the test body, but a test that called start()
    // itself runs on.
    void start(Oskel::WireLimits limits = {}, size_t keptCalls = 1000) {
        PlatformServerSettings s;
        s.limits = limits;
        s.keptCalls = keptCalls;
        s.apiKeys = {"key-1"};
        s.databasePath = dir / "platform.db";
        s.batchSize = 25;
        server = std::make_unique<PlatformServer>(s);
        ASSERT_TRUE(server->Start());
        // The settings name no port, so the one in use is read back from the server, and only
        // after Start.
        ASSERT_GT(server->Port(), 0);
    }

    // Each call makes a connection of its own to the current server's port. The shared pointers
    // keep socket and transport alive for as long as the returned client. A refused connection
    // throws from open(), before any call is made.
    std::unique_ptr<Oskel::OskelClient> client() {
        auto socket = std::make_shared<TSocket>("127.0.0.1", server->Port());
        auto http = std::make_shared<THttpClient>(socket, "127.0.0.1", "/rpc");
        http->open();
        return std::make_unique<Oskel::OskelClient>(std::make_shared<TBinaryProtocol>(http));
    }

    // The default is the key that start() accepts; the tests pass another one to get a refusal.
    static Oskel::LoginRequest loginRequest(const std::string& key = "key-1") {
        Oskel::LoginRequest r;
        r.__set_apiKey(key);
        return r;
    }

    // Only the name and replay id vary. The other values are fixed so that a test can compare a
    // stored row with them, such as game session 7 and the one data entry.
    static Oskel::AnalyticsEvent event(const std::string& name, const std::string& replay) {
        Oskel::AnalyticsEvent e;
        e.__set_name(name);
        e.__set_replay_id(replay);
        e.__set_timestamp(1700000000000);
        e.__set_data({{"k", "v"}});
        e.__set_gameSessionID(7);
        e.__set_isOffline(true);
        return e;
    }

    // Gives the code of the OskelError the call throws, or 0 if it returns normally. Any other
    // exception passes through and fails the test, so a broken connection is not mistaken for a
    // refusal by the service.
    static int errorCodeOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Oskel::OskelError& e) {
            return e.code;
        }
        return 0;
    }

    // Declared before the server so that it is destroyed after it: the directory must outlast the
    // server that has its database file open.
    TestSupport::TempDir dir;
    std::unique_ptr<PlatformServer> server;
};

// Takes one user through a first login, a return and the refusals. A login without a user ID
// creates a user; one with the ID and its token keeps that user but opens a new session, and the
// user count stays at 1.
TEST_F(PlatformServerTest, LoginIssuesUsersAndSessionsAndChecksKeysAndTokens) {
    auto c = client();
    Oskel::LoginResponse first;
    c->login(first, loginRequest());
    EXPECT_TRUE(first.newUser);
    EXPECT_FALSE(first.sessionID.empty());
    EXPECT_FALSE(first.authToken.empty());
    EXPECT_FALSE(first.deviceToken.empty());
    EXPECT_EQ(first.batchSize, 25);
    EXPECT_TRUE(first.__isset.serverTime);

    auto again = loginRequest();
    again.__set_zeltoUserID(first.zeltoUserID);
    again.__set_authToken(first.authToken);
    Oskel::LoginResponse second;
    c->login(second, again);
    EXPECT_FALSE(second.newUser);
    EXPECT_EQ(second.zeltoUserID, first.zeltoUserID);
    EXPECT_NE(second.sessionID, first.sessionID);
    EXPECT_FALSE(second.__isset.authToken);  // a returning user keeps the token it has
    EXPECT_EQ(server->UserCount(), 1);

    Oskel::LoginResponse ignored;
    EXPECT_EQ(errorCodeOf([&] { c->login(ignored, loginRequest("other-key")); }), Oskel::ErrorCode::InvalidSDKAPIKey);
    // A request with no key at all gets the same code as one with a wrong key.
    EXPECT_EQ(errorCodeOf([&] { c->login(ignored, Oskel::LoginRequest{}); }), Oskel::ErrorCode::InvalidSDKAPIKey);
    auto forged = again;
    forged.__set_authToken("guess");
    EXPECT_EQ(errorCodeOf([&] { c->login(ignored, forged); }), Oskel::ErrorCode::InvalidCredentials);
    // An unknown user gets the same code as a wrong token, so the answer does not tell the two
    // cases apart.
    forged.__set_zeltoUserID("zu-unknown");
    EXPECT_EQ(errorCodeOf([&] { c->login(ignored, forged); }), Oskel::ErrorCode::InvalidCredentials);
}

TEST_F(PlatformServerTest, OnlyTheMostRecentCallsAreKept) {
    server.reset();
    start({}, 3);
    auto c = client();
    Oskel::LoginResponse ignored;
    // The keys run from key-0 to key-4 and only key-1 is accepted, so errorCodeOf is there to
    // swallow the refusals. The three calls left at the end are all refused ones, which shows that
    // a refused login is recorded too.
    for (int i = 0; i < 5; ++i) errorCodeOf([&] { c->login(ignored, loginRequest("key-" + std::to_string(i))); });
    auto calls = server->Received();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.front().login.apiKey, "key-2") << "the oldest are dropped";
    EXPECT_EQ(calls.back().login.apiKey, "key-4");
}

TEST_F(PlatformServerTest, TrackedEventsAreStoredOncePerReplayIdAndSurviveARestart) {
    auto c = client();
    Oskel::LoginResponse login;
    c->login(login, loginRequest());
    EXPECT_TRUE(c->trackEvents(login.sessionID, {event("A", "r1"), event("B", "r2")}));
    // r1 comes a second time under another name. The call still answers true, but the first row
    // stands: four events sent, three rows kept, and the first of them still named A.
    EXPECT_TRUE(c->trackEvents(login.sessionID, {event("A-resent", "r1"), event("C", "r3")}));

    server.reset();  // the store is a file: a new server sees the same rows
    start();
    auto rows = server->StoredEvents();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[0].userId, login.zeltoUserID);
    EXPECT_EQ(rows[0].sessionId, login.sessionID);
    EXPECT_EQ(rows[0].data, (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(rows[0].gameSessionId, 7);
    EXPECT_TRUE(rows[0].isOffline);
    EXPECT_EQ(rows[2].replayId, "r3");

    // The first client was connected to the server that is now gone, so a new connection is
    // needed; the session ID is the old one.
    auto c2 = client();  // sessions survive the restart too
    EXPECT_TRUE(c2->trackEvents(login.sessionID, {event("D", "r4")}));
}

TEST_F(PlatformServerTest, SessionsAndEventsAreChecked) {
    auto c = client();
    Oskel::LoginResponse login;
    c->login(login, loginRequest());
    EXPECT_EQ(errorCodeOf([&] { c->trackEvents("no-such-session", {event("A", "r1")}); }),
              Oskel::ErrorCode::InvalidSession);
    // Events without a name or replay id are skipped with a log line; the rest of their batch is stored.
    Oskel::AnalyticsEvent nameless, unnamed = event("", "r-unnamed"), unreplayable = event("C", ""),
                                    noReplay = event("D", "");
    // event() marks the replay id as set even when it is empty. Clearing the flag gives the case
    // of a field that was never set, as the nameless event does for the name.
    nameless.__set_replay_id("r-nameless");
    noReplay.__isset.replay_id = false;
    {
        // The capture spans this one call, so the logged counts belong to it: nameless, unnamed,
        // unreplayable and noReplay are the 4 of 6.
        Engine::LogCapture log;
        EXPECT_TRUE(c->trackEvents(login.sessionID,
                                   {nameless, event("A", "r1"), unnamed, unreplayable, noReplay, event("B", "r2")}));
        EXPECT_TRUE(log.Contains("[PLATFORM SERVER] 4 of 6 events of a batch have no name or replay id"));
    }
    auto stored = server->StoredEvents();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].replayId, "r1");
    EXPECT_EQ(stored[1].replayId, "r2");
    EXPECT_TRUE(c->trackEvents(login.sessionID, {nameless}));  // nothing to store
    // Texts reach SQL only as bound values.
    EXPECT_TRUE(c->trackEvents(login.sessionID, {event("x'); DROP TABLE events; --", "r3")}));
    // The odd name is stored like any other: r1, r2 and r3 make three rows, and that the query
    // works at all shows the table is still there.
    EXPECT_EQ(server->StoredEvents().size(), 3u);

    // The same session ID that was accepted above must now be refused, for events and data
    // requests alike.
    server->ExpireSessions();
    EXPECT_EQ(errorCodeOf([&] { c->trackEvents(login.sessionID, {event("B", "r4")}); }),
              Oskel::ErrorCode::InvalidSession);
    Oskel::DataAccessResponse r;
    Oskel::DataAccessInput input;
    input.__set_email("a@example.com");
    EXPECT_EQ(errorCodeOf([&] { c->dataDownloadRequest(r, login.sessionID, input); }),
              Oskel::ErrorCode::InvalidSession);
}

// Two users store one event each, so that the removal can be seen to work by user: the first
// user's row goes and the other's stays.
TEST_F(PlatformServerTest, DataRequestsAreRecordedAndARemovalDeletesTheUsersEvents) {
    auto c = client();
    Oskel::LoginResponse mine, other;
    c->login(mine, loginRequest());
    c->login(other, loginRequest());
    c->trackEvents(mine.sessionID, {event("A", "r1")});
    c->trackEvents(other.sessionID, {event("B", "r2")});

    Oskel::DataAccessInput input;
    input.__set_email("me@example.com");
    // An empty phone beside a filled email is accepted; further down, a request with both empty is
    // refused.
    input.__set_phone("");
    Oskel::DataAccessResponse r;
    c->dataDownloadRequest(r, mine.sessionID, input);
    EXPECT_TRUE(r.ok);
    c->dataRemovalRequest(r, mine.sessionID, input);
    EXPECT_TRUE(r.ok);
    // A request it will never accept is refused as invalid, so that the client drops it.
    Oskel::DataAccessInput nothing, blank;
    // One request leaves both fields unset and the other sets both to empty text. The two must be
    // refused alike, for downloads and removals.
    blank.__set_email("");
    blank.__set_phone("");
    for (const auto& input : {nothing, blank}) {
        EXPECT_EQ(errorCodeOf([&] { c->dataDownloadRequest(r, mine.sessionID, input); }),
                  Oskel::ErrorCode::InvalidCredentials);
        EXPECT_EQ(errorCodeOf([&] { c->dataRemovalRequest(r, mine.sessionID, input); }),
                  Oskel::ErrorCode::InvalidCredentials);
    }

    // Only the two accepted requests are on record, in the order they were made; the four refused
    // ones left no entry.
    auto requests = server->DataRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, "download");
    EXPECT_EQ(requests[1].kind, "removal");
    EXPECT_EQ(requests[1].userId, mine.zeltoUserID);
    auto rows = server->StoredEvents();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userId, other.zeltoUserID);
}

TEST_F(PlatformServerTest, SwitchesScriptTheNextAnswers) {
    auto c = client();
    Oskel::LoginResponse login;
    c->login(login, loginRequest());

    // The count is the number of calls the script answers. With 2, the third identical call gets
    // the normal answer again.
    server->Script(Call::TrackEvents, Outcome::Failure(), 2);
    EXPECT_FALSE(c->trackEvents(login.sessionID, {event("A", "r1")}));
    EXPECT_FALSE(c->trackEvents(login.sessionID, {event("A", "r1")}));
    EXPECT_TRUE(c->trackEvents(login.sessionID, {event("A", "r1")}));

    server->Script(Call::TrackEvents, Outcome::Refuse());
    EXPECT_EQ(errorCodeOf([&] { c->trackEvents(login.sessionID, {event("B", "r2")}); }),
              Oskel::ErrorCode::InvalidCredentials);

    server->Script(Call::Login, Outcome::NoResult());
    try {
        c->login(login, loginRequest());
        ADD_FAILURE() << "a reply without a result must fail";
    } catch (const TApplicationException& e) {
        // The generated client raises this exception itself when a reply carries neither a result
        // nor a declared error.
        EXPECT_EQ(e.getType(), TApplicationException::MISSING_RESULT);
        EXPECT_STREQ(e.what(), "login failed: unknown result");
    }

    server->Script(Call::Login, Outcome::Http500());
    // THttpClient throws on the status line, before any Thrift message is read, so this failure
    // surfaces as a transport error and not as an OskelError.
    EXPECT_THROW(c->login(login, loginRequest()), TTransportException);

    // A count of -1 keeps the script in force until ClearScripts, however many calls are made.
    server->Script(Call::TrackEvents, Outcome::Error(Oskel::ErrorCode::UnknownError), -1);
    // New clients are used from here on, because the HTTP 500 above left the rest of its reply
    // unread in the old client's transport.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(errorCodeOf([&] { client()->trackEvents(login.sessionID, {event("C", "r3")}); }),
                  Oskel::ErrorCode::UnknownError);
    server->ClearScripts();
    EXPECT_TRUE(client()->trackEvents(login.sessionID, {event("C", "r3")}));
}

// Handle takes a body and returns the HTTP status, so the first checks need no network. The last
// refusal goes over HTTP to show the same status arriving there, and a login at the end shows that
// the server still works.
TEST_F(PlatformServerTest, MalformedBodiesAreRefusedWithoutHarm) {
    std::string reply;
    EXPECT_EQ(server->Handle("", reply), 400);
    // The explicit length of 8 is needed because the literal contains a zero byte, at which a
    // string built from the bare pointer would end.
    EXPECT_EQ(server->Handle(std::string("\x80\x01\x00\x01\x7f\xff\xff\xff", 8), reply), 400);  // huge name length
    EXPECT_EQ(server->Handle("not thrift at all", reply), 400);
    httplib::Client http("127.0.0.1", server->Port());
    auto res = http.Post("/rpc", std::string("\x80\x01\x00\x01", 4), "application/x-thrift");
    // The result is empty when no response arrived at all, so the status may be read only after
    // this check.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    Oskel::LoginResponse login;  // still answering
    client()->login(login, loginRequest());
    EXPECT_FALSE(login.sessionID.empty());
}

// Each body declares more than it carries or uses an odd type code, and must get a 400 without
// memory being spent on what it declares. The bodies are built by hand, since the generated client
// writes sizes that match its data.
TEST_F(PlatformServerTest, DeclaredSizesAndTypeCodesAreCheckedBeforeAnythingIsSpent) {
    // trackEvents(sessionID, events) with the events list as `events` writes it.
    auto track = [](const std::function<void(Writer&)>& events) {
        return RawMessage("trackEvents", T::T_CALL, [&](Writer& p) {
            p.writeFieldBegin("sessionID", T::T_STRING, 1);
            p.writeString(std::string("s"));
            p.writeFieldEnd();
            // Only the field header is written here. The list header is left to the callback,
            // which may declare more elements than it writes.
            p.writeFieldBegin("events", T::T_LIST, 2);
            events(p);
        });
    };
    auto eventWith = [](Writer& p, const std::function<void(Writer&)>& fields) {
        p.writeStructBegin("AnalyticsEvent");
        fields(p);
        // After fields that break off, such as a map header with no entries, this stop byte is
        // what the reader meets where the first entry should be.
        p.writeFieldStop();
        p.writeStructEnd();
    };
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"two million events declared, none sent", track([](Writer& p) { p.writeListBegin(T::T_STRUCT, 2000000); })},
        {"more events than the message can hold", track([](Writer& p) { p.writeListBegin(T::T_STRUCT, 9000); })},
        {"an event's data map of 2^31-1 entries", track([&](Writer& p) {
             p.writeListBegin(T::T_STRUCT, 1);
             eventWith(p, [](Writer& q) {
                 q.writeFieldBegin("data", T::T_MAP, 3);
                 // The key and value types are the right ones; only the count is wrong, as hardly
                 // any bytes follow it.
                 q.writeMapBegin(T::T_STRING, T::T_STRING, 0x7fffffff);
             });
         })},
        {"a name of 100 MB", track([&](Writer& p) {
             p.writeListBegin(T::T_STRUCT, 1);
             eventWith(p, [](Writer& q) {
                 q.writeFieldBegin("name", T::T_STRING, 1);
                 // In the binary protocol a string is a 32-bit length and then its bytes. Here the
                 // length stands alone.
                 q.writeI32(100 * 1024 * 1024);
             });
         })},
        {"a field of type code 0xff", track([&](Writer& p) {
             p.writeListBegin(T::T_STRUCT, 1);
             // As a signed byte, -1 is written as 0xff.
             eventWith(p, [](Writer& q) { RawField(q, -1, 1); });
         })},
        {"a map whose values have type code 0xff", track([&](Writer& p) {
             p.writeListBegin(T::T_STRUCT, 1);
             eventWith(p, [](Writer& q) {
                 q.writeFieldBegin("data", T::T_MAP, 3);
                 // The map header is written piece by piece, as key type, value type and count, so
                 // that one of the types can be a value outside the enumeration.
                 q.writeByte(T::T_STRING);
                 q.writeByte(-1);
                 q.writeI32(1);
             });
         })},
        {"an unknown field: a list of 2^31-1 empty values to skip", RawMessage("login", T::T_CALL,
                                                                               [](Writer& p) {
                                                                                   p.writeFieldBegin("req", T::T_STRUCT,
                                                                                                     1);
                                                                                   RawField(p, T::T_LIST, 99);
                                                                                   // Void elements take up no bytes, so the count
                                                                                   // cannot be held against the length of the rest of
                                                                                   // the message.
                                                                                   p.writeByte(T::T_VOID);
                                                                                   p.writeI32(0x7fffffff);
                                                                               })},
        {"a message type code 0xff", std::string("\x80\x01\x00\xff\x00\x00\x00\x05login\x00\x00\x00\x00\x00", 18)},
    };
    // Created after the bodies have been built and kept across all of them, so the bound below
    // covers the cases together.
    TestSupport::PeakMemory memory;
    for (const auto& c : cases) {
        std::string reply;
        EXPECT_EQ(server->Handle(c.body, reply), 400) << c.what;
    }
    if (TestSupport::kMemoryFiguresHold) {
        // 32u << 20 is 32 MiB, less than the 100 MB name would take by itself. The bound is tested
        // only where the figures can be relied on, while the 400 answers are tested everywhere.
        EXPECT_LT(memory.Growth(), 32u << 20) << "refused before the declared sizes were allocated";
    }
    Oskel::LoginResponse login;  // still answering
    client()->login(login, loginRequest());
    EXPECT_FALSE(login.sessionID.empty());
}

TEST_F(PlatformServerTest, TheMostElementsOfAContainerIsASetting) {
    Oskel::WireLimits limits;
    limits.maxElements = 3;
    // Limits are handed over when a server is made, so the one from SetUp has to be replaced.
    server.reset();
    start(limits);
    auto c = client();
    Oskel::LoginResponse login;
    c->login(login, loginRequest());
    EXPECT_TRUE(c->trackEvents(login.sessionID, {event("A", "r1"), event("B", "r2"), event("C", "r3")}));
    // Three events just fit a limit of 3 and four do not. The batch is refused as a whole: the row
    // count stays at 3, with none of r4 to r7 stored.
    EXPECT_THROW(
        c->trackEvents(login.sessionID, {event("D", "r4"), event("E", "r5"), event("F", "r6"), event("G", "r7")}),
        TTransportException);  // refused: HTTP 400
    EXPECT_EQ(server->StoredEvents().size(), 3u);
}

TEST_F(PlatformServerTest, IdleAndHalfSentRequestsHoldNoneOfItsThreads) {
    // Many more connections than the server has threads, each idle or stopped partway through a call.
    std::vector<std::unique_ptr<RawHttp::Connection>> held;
    for (int i = 0; i < 32; ++i) {
        held.push_back(std::make_unique<RawHttp::Connection>(server->Port()));
        // Even numbers only connect. Odd ones announce a body of 50 bytes and send 2, which leaves
        // 16 connections of each sort.
        if (i % 2) {
            ASSERT_TRUE(held.back()->Send("POST /rpc HTTP/1.1\r\nContent-Length: 50\r\n\r\n\x80\x01"));
        }
    }
    // This local hides the fixture's start() for the rest of the test. The measured time includes
    // connecting, so a login that had to wait for a held connection to end would overrun the
    // second allowed.
    auto start = std::chrono::steady_clock::now();
    Oskel::LoginResponse login;
    client()->login(login, loginRequest());
    EXPECT_FALSE(login.sessionID.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
