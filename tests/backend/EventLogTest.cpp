// The game's event log: stamps, batching by the rules' event settings, immediate events, timed
// sends, "BatchedEvents" across a restart and failed sends.
#include "tests/backend/BackendTestSupport.h"

#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "draws/GameRules.h"

#include "engine/Debug.h"

#include <gtest/gtest.h>

using namespace BackendTest;
using Names = std::vector<std::string>;
using BatchList = std::vector<Names>;

namespace {

// Runs the game's event log against the scripted client and checks which batches it sends, when,
// and what stays stored. The responder set in SetUp reads the flags afresh at each call, so a test
// can switch the backend between offline, refusing, silent and working in mid-run. A test creates
// the AWS component, may put rules in place, records events and moves simulated time on. It then
// compares the batches sent with the names under "BatchedEvents" and the undelivered count.
// Sending shows at once, but an answer comes through the main-thread queue, so its effect needs a
// frame.
class EventLog : public GameFixture {
protected:
    bool offline = false;  // event batches fail as transport failures
    bool refused = false;  // event batches are refused by the backend
    bool silent = false;   // event batches go unanswered
    Names delivered;       // the events of the batches answered with success, in order

    // Runs after the base SetUp, which installs a responder of its own that this one replaces.
    // When several flags are set, silent wins over offline, and offline over refused.
    void SetUp() override {
        GameFixture::SetUp();
        client->responder = [this](const Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function != "Framework-RecordEventBatch") return std::nullopt;
            if (silent) return std::nullopt;
            if (offline) return Failed("network unreachable");
            // A refusal is a reply that did arrive, with status 200 and an errorMessage in its
            // payload, whereas offline gives a transport error and no payload. The log treats the
            // two differently: refused events are dropped, failed ones kept.
            if (refused) return Replied(R"({"errorMessage":"a batch holds at most 500 events"})");
            AWS::EventDataBatch b;
            EXPECT_TRUE(Engine::Json::FromJson(c.payload, b));
            for (const auto& e : b.events) delivered.push_back(e.eventDescription);
            return Replied("{}");
        };
    }
    // The request id of each batch sent so far.
    std::vector<std::string> BatchIds() const {
        std::vector<std::string> ids;
        for (const auto& call : client->Of("Framework-RecordEventBatch")) {
            // The empty string goes in first so that the id can be written straight into it. A
            // batch without a request id leaves its entry empty, which keeps the indexes in step
            // with Batches.
            ids.emplace_back();
            WithoutRequestId(call.payload, &ids.back());
        }
        return ids;
    }
    // Reuses the rules object if there is one, so a test may call this again or in mid-run. The
    // rules are written straight into the component, with no backend call.
    static void SetRules(bool batchEvents, int sendInterval, Names immediate) {
        auto* rules = GameRules::instance ? GameRules::instance
                                          : Engine::GameObject::Create("GameRules")->AddComponent<GameRules>();
        GameRulesResponse r;
        r.awsEventSettings = {batchEvents, sendInterval, std::move(immediate)};
        rules->_rules = r;
    }
};

TEST_F(EventLog, EventCarriesItsStampsInOrder) {
    Engine::PlayerPrefs::SetString("DBID", "db-9");
    Engine::PlayerPrefs::SetString("Country", "GB");
    Engine::PlayerPrefs::SetString("currentSessionGuid", "session-1");
    Engine::Device::SetDeviceModel("Pixel 7");
    Engine::Device::SetOperatingSystem("Android OS 13");
    Engine::Device::SetApplicationVersion("2.4.1");
    Engine::Device::SetAdvertisingIdAnswer({true, "ad-1", true, ""});
    auto* checker = Engine::GameObject::Create("DeviceChecker")->AddComponent<DeviceChecker>();
    // The device values are set before the checker exists, and these frames give it time to
    // collect them. The event is recorded only after that, as its stamps are compared as a whole.
    rt->RunFrames(3);
    ASSERT_TRUE(checker->collected());
    auto* aws = CreateAWS();
    aws->_deviceChecker = checker;
    // The arguments end up in eventDescription, location, numberInfo, numberInfo2 and
    // eventDescription2, so 3 is expected as 3.0 and "second" as the second description.
    aws->RecordEvent("Line_Submitted", "VozovEdad", 3, 1.5f, "second");
    EXPECT_EQ(aws->_currentLocation, "VozovEdad");

    Engine::Json::Value batch;
    ASSERT_TRUE(Engine::Json::Parse(client->Of("Framework-RecordEventBatch").back().payload, batch));
    ASSERT_EQ(batch["events"].size(), 1u);
    // Members in declaration order, with these values (the comparison takes the order into account).
    EXPECT_EQ(batch["events"][0], Engine::Json::Value::parse(R"({"UID":"device-1","gameName":"trevolo",
        "eventDescription":"Line_Submitted","sessionID":"session-1","numberInfo":3.0,"IDFA":"ad-1",
        "deviceModel":"Pixel 7","os":"Android OS 13","version":"2.4.1","eventDescription2":"second",
        "numberInfo2":1.5,"location":"VozovEdad","DBID":"db-9","country":"GB"})"));
}

TEST_F(EventLog, BeforeTheRulesEveryEventIsSentAloneAtOnce) {
    auto* aws = CreateAWS();
    aws->RecordEvent("A", "x");
    aws->RecordEvent("B", "x");
    // No frame has run yet, so the three batches left inside the calls themselves. The first event
    // comes from creating the component.
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}, {"A"}, {"B"}}));
    AWS::EventDataBatch first;
    ASSERT_TRUE(Engine::Json::FromJson(client->calls.at(0).payload, first));
    EXPECT_EQ(first.events[0].location, " ");
    // The answers are still queued here; this frame delivers them, and only then is the stored
    // copy removed.
    rt->Frame();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("BatchedEvents")) << "all delivered";
    // Rules without batching send at once too, and their timer finds nothing to send.
    SetRules(false, 0, {});
    aws->RecordEvent("C", "x");
    rt->RunFor(1);
    // App_Initialised, A, B and C make four. A fifth would mean that the timer had sent an empty
    // batch.
    EXPECT_EQ(Batches(*client).size(), 4u);
}

TEST_F(EventLog, BatchingWaitsForTheIntervalAndImmediateEventsSendEverythingWaiting) {
    auto* aws = CreateAWS();  // at t = 0; the timer counts from here
    SetRules(true, 60, {"Line_Submitted"});
    // App_Initialised went out on creation, before any rules, and must not count below.
    client->calls.clear();
    aws->RecordEvent("A", "x");
    aws->RecordEvent("line_submitted", "x");  // names match exactly
    rt->RunFor(10);
    EXPECT_TRUE(Batches(*client).empty());
    EXPECT_EQ(StoredEventNames(), (Names{"A", "line_submitted"}));
    aws->RecordEvent("Line_Submitted", "x");
    EXPECT_EQ(Batches(*client), (BatchList{{"A", "line_submitted", "Line_Submitted"}}));

    // The immediate send does not move the timer: B goes at 60 s, not 70 s.
    aws->RecordEvent("B", "x");
    // 10 s have passed already, so this stops at 59.8 s, just short of the timer; the next step
    // reaches 60.1 s.
    rt->RunFor(49.8);
    EXPECT_EQ(Batches(*client).size(), 1u);
    rt->RunFor(0.3);
    EXPECT_EQ(Batches(*client), (BatchList{{"A", "line_submitted", "Line_Submitted"}, {"B"}}));
    aws->RecordEvent("C", "x");
    // This reaches 119.7 s, and the step after it 120.2 s, so the second interval also counts from
    // the timer and not from when C was recorded.
    rt->RunFor(59.6);
    EXPECT_EQ(Batches(*client).size(), 2u);
    rt->RunFor(0.5);
    EXPECT_EQ(Batches(*client).back(), (Names{"C"}));
}

TEST_F(EventLog, TransitionsCarryThePreviousLocation) {
    auto* aws = CreateAWS();
    aws->RecordTransition("Lobby");
    aws->RecordTransition("VudodUrud_Lines");
    std::vector<std::string> seen;
    // Joins the new location and the one before it. The first transition has no earlier location
    // and carries App_Launch instead.
    for (const auto& e : SentEvents(*client, "Transition")) seen.push_back(e.location + "<" + e.eventDescription2);
    EXPECT_EQ(seen, (Names{"Lobby<App_Launch", "VudodUrud_Lines<Lobby"}));
}

TEST_F(EventLog, EventsLeftByARunAreSentInTheirOwnBatchFiveSecondsAfterTheNextStart) {
    auto* aws = CreateAWS();
    // With an interval of 600 s, neither event can be sent before the quit.
    SetRules(true, 600, {});
    aws->RecordEvent("A", "x");
    aws->RecordEvent("B", "x");
    rt->Frame();
    Restart();  // quit before the timed send

    Engine::LogCapture log;
    CreateAWS();  // no rules in this run yet
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}}));
    rt->Frame();
    EXPECT_EQ(StoredEventNames(), (Names{"A", "B"})) << "kept until their batch is delivered";
    // Together with the frame above this stays just under five seconds; the next 0.3 s goes past
    // them.
    rt->RunFor(4.8);
    EXPECT_EQ(Batches(*client).size(), 1u);
    rt->RunFor(0.3);
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}, {"A", "B"}}));
    EXPECT_TRUE(log.Contains("Sent cached events "));
    rt->Frame();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("BatchedEvents"));
}

TEST_F(EventLog, AFailedBatchIsKeptAndSentAgainAsTheSameBatchOnceItsBackOffIsOver) {
    // Set before the component is created, so that its very first batch fails.
    offline = true;
    auto* aws = CreateAWS();
    rt->Frame();
    EXPECT_EQ(StoredEventNames(), (Names{"App_Initialised"}));
    aws->RecordEvent("A", "x");
    rt->Frame();
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}})) << "nothing goes out during the back-off";
    EXPECT_EQ(StoredEventNames(), (Names{"App_Initialised", "A"}));

    // 2 s on, one batch finds out whether the backend answers: the failed one, as it was.
    offline = false;
    rt->RunFor(2);
    // A travels apart from App_Initialised although both were waiting: a batch that has been sent
    // once keeps its contents and its id, so nothing may be added to it.
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}, {"App_Initialised"}, {"A"}}));
    auto ids = BatchIds();
    EXPECT_EQ(ids[1], ids[0]) << "the same batch, under the same id";
    EXPECT_NE(ids[2], ids[0]);
    EXPECT_EQ(ids[0].size(), 36u);
    EXPECT_EQ(delivered, (Names{"App_Initialised", "A"}));
    EXPECT_EQ(aws->UndeliveredEventCount(), 0);

    // Across a restart the previous run's events go in a batch of their own, kept as it is.
    offline = true;
    aws->RecordEvent("B", "x");
    rt->Frame();
    Restart();
    aws = CreateAWS();
    // The cached batch falls due at 5 s, but the failed App_Initialised is not tried again until 6
    // s (0, then 2, then 4 s later), and nothing else goes out in between.
    rt->RunFor(5.2);
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}, {"App_Initialised"}}))
        << "at 0 and 2 s; the cached batch waits for an answer";
    EXPECT_EQ(aws->UndeliveredEventCount(), 2);
    EXPECT_EQ(StoredEventNames(), (Names{"B", "App_Initialised"}));
    offline = false;
    delivered.clear();
    ASSERT_TRUE(rt->RunUntil([&] { return aws->UndeliveredEventCount() == 0; }, 10));
    // The batch being retried goes first, so the order differs from the stored one, where the
    // earlier run's B comes first.
    EXPECT_EQ(delivered, (Names{"App_Initialised", "B"}));
    rt->Frame();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("BatchedEvents"));
}

TEST_F(EventLog, FailedSendsBackOffWhateverTheRulesSayAndKeepEveryEvent) {
    struct Case {
        const char* what;
        std::optional<AwsEventSettings> settings;  // none: no rules loaded
    };
    for (const Case& c : {Case{"no rules", std::nullopt}, Case{"rules without event settings", AwsEventSettings{}},
                          Case{"a send interval of 0", AwsEventSettings{true, 0, {}}},
                          Case{"no batching", AwsEventSettings{false, 0, {}}}}) {
        SCOPED_TRACE(c.what);
        Restart();
        // Removes the events stored by the case before, which would otherwise be sent again and
        // upset the counts.
        Engine::PlayerPrefs::DeleteAll();
        delivered.clear();
        offline = true;
        auto* aws = CreateAWS();
        if (c.settings) SetRules(c.settings->batchEvents, c.settings->sendInterval, c.settings->immediateSendEvents);
        else if (GameRules::instance) GameRules::instance->_rules.reset();
        for (int i = 0; i < 10; ++i) {
            std::string name = "E";
            aws->RecordEvent(name.append(std::to_string(i)), "x");
            rt->RunFor(1);
        }
        // Two sends before the first failure is known, then one at 2 s and one at 6 s: a growing
        // delay, not one a frame.
        EXPECT_EQ(Batches(*client).size(), 4u);
        // App_Initialised and E0 to E9. The next try is due at 14 s, some 4 s from here, so the
        // wait of 10 s below is enough.
        EXPECT_EQ(aws->UndeliveredEventCount(), 11);
        offline = false;
        ASSERT_TRUE(rt->RunUntil([&] { return aws->UndeliveredEventCount() == 0; }, 10));
        EXPECT_EQ(delivered.size(), 11u) << "every event, once";
        // The delays double up to a minute: an hour against a stopped backend is about 60 sends.
        offline = true;
        client->calls.clear();
        aws->RecordEvent("F", "x");
        rt->RunFor(3600);
        // Delays of 2, 4, 8, 16 and 32 s put sends at 0, 2, 6, 14, 30 and 62 s; one a minute after
        // that adds about 58, some 64 in all. The bounds leave room on both sides.
        EXPECT_LE(Batches(*client).size(), 66u);
        EXPECT_GE(Batches(*client).size(), 58u);
        EXPECT_EQ(aws->UndeliveredEventCount(), 1);
    }
}

TEST_F(EventLog, UnansweredSendsAreKeptAfterTheTimeOutAndRefusedOnesAreDropped) {
    auto* aws = CreateAWS();
    // Lets the answer to App_Initialised arrive, so that A is the only event left waiting.
    rt->Frame();
    silent = true;
    aws->RecordEvent("A", "x");
    // Stops half a second before 30 s, with the call still open; the next second takes it past the
    // time-out.
    rt->RunFor(29.5);
    EXPECT_EQ(StoredEventNames(), (Names{"A"})) << "in flight, still stored";
    rt->RunFor(1);
    EXPECT_EQ(aws->UndeliveredEventCount(), 1);

    silent = false;
    refused = true;
    Engine::LogCapture log;
    aws->RecordEvent("B", "x");
    rt->RunFor(2);
    // A appears twice because no answer came the first time. B follows in its own batch, and each
    // refusal ends the matter without another try.
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}, {"A"}, {"A"}, {"B"}}));
    EXPECT_EQ(BatchIds()[2], BatchIds()[1]) << "the timed-out batch goes again under its id";
    EXPECT_EQ(aws->UndeliveredEventCount(), 0) << "the backend had them and refused them";
    EXPECT_TRUE(log.Contains("a batch holds at most 500 events"));
}

TEST_F(EventLog, LargeLogsGoOutInBatchesTheBackendTakes) {
    auto* aws = CreateAWS();
    // Five waiting events then need three batches, of two, two and one, all sent when the timer
    // fires once.
    aws->maxEventsPerBatch = 2;
    SetRules(true, 60, {});
    client->calls.clear();
    for (const char* n : {"A", "B", "C", "D", "E"}) aws->RecordEvent(n, "x");
    rt->RunFor(61);
    EXPECT_EQ(Batches(*client), (BatchList{{"A", "B"}, {"C", "D"}, {"E"}}));
}

TEST_F(EventLog, UnreadableStoredEventsAreDropped) {
    // Cut off in the middle of an object, so it cannot be parsed. It has to be in place before the
    // component is created.
    Engine::PlayerPrefs::SetString("BatchedEvents", "[{\"UID\": ");
    Engine::LogCapture log;
    CreateAWS();
    // Runs past the five seconds after which stored events would be sent, to show that none are.
    rt->RunFor(6);
    EXPECT_EQ(Batches(*client), (BatchList{{"App_Initialised"}}));
    EXPECT_TRUE(log.Contains("Stored events unreadable"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("BatchedEvents"));
}

using EventLogInProcess = InProcessFixture;

TEST_F(EventLogInProcess, EventsReachTheLocalBackendsStore) {
    aws->RecordEvent("Lobby_Ready", "Lobby");
    // The real in-process backend answers here, so an undelivered count of zero means that it has
    // accepted the events and the store can be queried.
    ASSERT_TRUE(rt->RunUntil([&] { return aws->UndeliveredEventCount() == 0; }, 5));
    EXPECT_EQ(backend.Scalar("SELECT count(*) FROM events WHERE name = 'App_Initialised' AND uid = 'device-1'"), 1);
    EXPECT_EQ(backend.Scalar("SELECT count(*) FROM events WHERE name = 'Lobby_Ready'"), 1);
}

}  // namespace
