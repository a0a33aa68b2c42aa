/*
 * Checks the chain from the server's time to the draw gate, on a scripted transport and a runtime
 * that steps time by hand. CurrentTime fetches the time, adds the real time passed since the
 * answer, and announces each answer through a static event. Countdown reads that clock to choose
 * the next draw time, and its text reaches the screen through a Timer label. DrawCountdown raises
 * its own event once the time, the rules and the start-up checks are in, and again during the last
 * ten minutes. The events are static, so handlers added by a test must be removed before the
 * objects they capture are gone.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "backend/Loading.h"
#include "draws/Countdown.h"
#include "draws/CurrentTime.h"
#include "draws/DrawCountdown.h"
#include "draws/GameRules.h"
#include "draws/Timer.h"

#include "engine/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;
using Engine::ScriptedTransport;

namespace {

class ServerClockTest : public LobbyFixture {
protected:
    size_t TimeRequests() const { return http->RequestsTo(std::string(TimeHost) + "/live/time").size(); }
    void FailTimeRequests() {
        // The matcher accepts every request, so other traffic on this transport fails as well, not
        // just the time calls.
        http->When([](const Engine::HttpRequest&) { return true; }, ScriptedTransport::Reply::Failure("offline"));
    }
};

TEST_F(ServerClockTest, ServerTimePlusTheRealTimeSinceTheAnswer) {
    int answers = 0;
    auto h = CurrentTime::OnGetTimeComplete.Add([&] { answers++; });
    serverTime = DateTime::FromParts(2026, 5, 1, 9, 30, 0);
    CurrentTime* clock = CreateClock();
    // The handler captures a local by reference and the event is static, so it has to go before
    // this test returns.
    CurrentTime::OnGetTimeComplete.Remove(h);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(clock->GetCurrentTime(), serverTime);
    rt->RunFor(10);
    EXPECT_NEAR((clock->GetCurrentTime() - serverTime).TotalSeconds(), 10, 0.05);
    rt->SimulateTimeAway(3600);  // the real clock runs on while the game is away
    EXPECT_NEAR((clock->GetCurrentTime() - serverTime).TotalSeconds(), 3610, 0.05);
}

TEST_F(ServerClockTest, EachAnswerCorrectsTheBackendClientsSigningClock) {
    // A server one hour ahead must give a correction of +3600000 ms. The 100 ms of slack covers
    // the time between reading the device clock and handling the answer.
    serverTime = DateTime::UtcNow().AddHours(1);
    CreateClock();
    EXPECT_NEAR(static_cast<double>(client->ClockCorrectionMs()), 3600000, 100);
}

TEST_F(ServerClockTest, UntilTheFirstAnswerItReadsTheDeviceClock) {
    // No reply ever comes, which is different from a failure: the clock stays in its waiting
    // state.
    http->When([](const Engine::HttpRequest&) { return true; }, ScriptedTransport::Reply::None());
    auto* go = GameObject::Create("Clock");
    // The object stays inactive while the host is set, because activating it starts the request.
    // Added to an active object, the component could start before it knew its host.
    go->SetActive(false);
    auto* clock = go->AddComponent<CurrentTime>();
    clock->timeHost = TimeHost;
    go->SetActive(true);
    rt->RunFrames(5);
    EXPECT_FALSE(clock->hasServerTime());
    EXPECT_EQ(clock->GetCurrentTime(), DateTime::UtcNow());
    EXPECT_GT(clock->GetCurrentTime().Year(), 2000);
}

TEST_F(ServerClockTest, FourFailuresShowOneErrorPopupThenTheClockRetriesInTheBackground) {
    FailTimeRequests();
    auto* go = GameObject::Create("Clock");
    go->SetActive(false);
    auto* clock = go->AddComponent<CurrentTime>();
    clock->timeHost = TimeHost;
    // Capturing starts before the activation so that the first failure is logged into it too.
    Engine::LogCapture log;
    go->SetActive(true);
    rt->RunFrames(10);
    // The first request and three quick retries make four, all within ten frames. The popup waits
    // until the fourth has failed.
    EXPECT_EQ(TimeRequests(), 4u);
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 1);
    EXPECT_EQ(log.Count("time gettext error offline"), 4);
    EXPECT_EQ(clock->GetCurrentTime(), DateTime::UtcNow());  // the device's clock stands in

    // The background retry comes about 30 seconds later: nothing at 29 seconds, one request by 31.
    rt->RunFor(29);
    EXPECT_EQ(TimeRequests(), 4u);
    rt->RunFor(2);
    EXPECT_EQ(TimeRequests(), 5u);  // one background request, no popup
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 1);

    // Drops the scripted failure so that the next background retry can succeed with the queued
    // answer.
    http->Reset();
    Engine::Http::Route(TimeHost, http);
    serverTime = DateTime::FromParts(2026, 7, 1, 8, 0, 0);
    http->Queue(ScriptedTransport::Reply::Ok(R"({"time":)" + std::to_string(serverTime.ToUnixMs()) + "}"));
    rt->RunFor(31);
    EXPECT_TRUE(clock->hasServerTime());
    EXPECT_EQ(clock->tries, 0);
    // The answer lands somewhere inside the 31 seconds just run and the clock moves on from it, so
    // it may be up to 31 seconds past the server time.
    EXPECT_NEAR((clock->GetCurrentTime() - serverTime).TotalSeconds(), 0, 31);
}

TEST_F(ServerClockTest, AnUnreadableAnswerIsAFailedRequest) {
    // The queued page answers the first request only. The retry gets the normal reply, which
    // explains two requests and a correct clock.
    http->Queue(ScriptedTransport::Reply::Ok("<html>"));
    CurrentTime* clock = CreateClock();
    EXPECT_EQ(TimeRequests(), 2u);
    EXPECT_EQ(clock->GetCurrentTime(), serverTime);
}

TEST_F(ServerClockTest, FocusReturnRefetchesAfter120SecondsOfGameTime) {
    CreateClock();
    GameObject::Create("Countdown")->AddComponent<Countdown>();
    rt->SetFocus(false);
    // RunFor advances game time, which is what the limit is measured in. An absence of 119 seconds
    // leaves the count at the first request, while 120.1 seconds adds a second.
    rt->RunFor(119);
    rt->SetFocus(true);
    rt->RunFrames(3);
    EXPECT_EQ(TimeRequests(), 1u);
    rt->SetFocus(false);
    rt->RunFor(120.1);
    rt->SetFocus(true);
    rt->RunFrames(3);
    EXPECT_EQ(TimeRequests(), 2u);
}

// The global countdown, read through a Timer label.
class CountdownTest : public LobbyFixture {
protected:
    Countdown* countdown = nullptr;
    Engine::Text* label = nullptr;
    DrawCountdown* gate = nullptr;
    int gateRaises = 0;
    // Kept so that TearDown can remove the handler, which captures the fixture.
    Engine::Event<>::Handle onGate = 0;

    void SetUp() override {
        LobbyFixture::SetUp();
        CreateClock();
        auto* managers = GameObject::Create("Managers");
        countdown = managers->AddComponent<Countdown>();
        gate = managers->AddComponent<DrawCountdown>();
        auto* go = GameObject::Create<Engine::RectTransform>("Timer");
        label = go->AddComponent<Engine::Text>();
        go->AddComponent<Timer>()->text = label;
        onGate = DrawCountdown::OnCountdownFinished.Add([this] { gateRaises++; });
    }
    void TearDown() override {
        // Removed before the base tears down, as a later raise would otherwise call into a
        // destroyed fixture.
        DrawCountdown::OnCountdownFinished.Remove(onGate);
        LobbyFixture::TearDown();
    }
    // Aims the countdown at h:m with the server clock at `now`, and runs to its first tick.
    void Aim(int h, int m, DateTime now) {
        // The server time must be set first, because setTime picks today or tomorrow from the
        // clock as it is called.
        SetServerTime(now);
        countdown->setTime({h, m});
        rt->RunFrames(2);
    }
};

TEST_F(CountdownTest, TargetIsTodayWhileAheadElseTomorrow) {
    struct Case {
        int h, m;
        DateTime now;
        DateTime target;
    };
    // At exactly 14:30:00 the draw counts as past and the target is the next day. The last row
    // carries the date over a month and a year, from 31 December to 1 January.
    const Case cases[] = {
        {14, 30, DateTime::FromParts(2026, 3, 10, 14, 29, 0), DateTime::FromParts(2026, 3, 10, 14, 30)},
        {14, 30, DateTime::FromParts(2026, 3, 10, 14, 30, 0), DateTime::FromParts(2026, 3, 11, 14, 30)},
        {14, 30, DateTime::FromParts(2026, 3, 10, 14, 45, 0), DateTime::FromParts(2026, 3, 11, 14, 30)},
        {1, 0, DateTime::FromParts(2026, 12, 31, 23, 30, 0), DateTime::FromParts(2027, 1, 1, 1, 0)},
    };
    for (const auto& c : cases) {
        SetServerTime(c.now);
        countdown->setTime({c.h, c.m});
        // Read without running a frame, so setTime itself has to work out the target.
        EXPECT_EQ(countdown->nextDrawTime, c.target) << c.now.ToString();
    }
}

// Answers land half a second before the round time, so the first tick (a frame later) reads it.
DateTime Before(int y, int mo, int d, int h, int mi, int s) { return DateTime::FromParts(y, mo, d, h, mi, s, -500); }

TEST_F(CountdownTest, TicksAcrossTheTargetAndMidnight) {
    Aim(20, 0, Before(2026, 3, 10, 19, 59, 30));
    EXPECT_EQ(label->text, "00:00:30");
    EXPECT_TRUE(rt->RunUntil([&] { return label->text == "00:00:00"; }, 31));
    // The tick after zero aims at the next day's draw, so the label jumps from 00:00:00 to
    // 23:59:59 and never goes negative.
    EXPECT_TRUE(rt->RunUntil([&] { return label->text != "00:00:00"; }, 2));
    EXPECT_EQ(label->text, "23:59:59");
    EXPECT_EQ(countdown->nextDrawTime, DateTime::FromParts(2026, 3, 11, 20, 0));

    Aim(1, 0, Before(2026, 3, 10, 23, 30, 0));
    EXPECT_EQ(label->text, "01:30:00");
    EXPECT_EQ(countdown->nextDrawTime, DateTime::FromParts(2026, 3, 11, 1, 0));
}

TEST_F(CountdownTest, TheTimerLabelKeepsItsTextWhileHiddenAndCatchesUpWhenShown) {
    Aim(20, 0, Before(2026, 3, 10, 19, 0, 0));
    label->gameObject()->SetActive(false);
    rt->RunFor(5);
    EXPECT_EQ(label->text, "01:00:00");
    label->gameObject()->SetActive(true);
    // Checked with no frame in between: enabling the label must refresh it at once, not at the
    // next tick.
    EXPECT_EQ(label->text, countdown->_time);
    EXPECT_EQ(label->text, "00:59:55");
}

TEST_F(CountdownTest, TheGateOpensOnlyWithRulesAndStartUpChecks) {
    CurrentTime::OnGetTimeComplete.Raise();
    GameRules::OnInitComplete.Raise();
    // The time and the rules are both in by now, and the gate still stays shut for want of the
    // start-up checks.
    CurrentTime::OnGetTimeComplete.Raise();
    EXPECT_EQ(gateRaises, 0);
    Loading::OnUserInitChecksComplete.Raise();
    EXPECT_EQ(gateRaises, 1);
    CurrentTime::OnGetTimeComplete.Raise();  // every later answer reruns it
    GameRules::OnInitComplete.Raise();
    EXPECT_EQ(gateRaises, 3);
}

TEST_F(CountdownTest, LastTenMinutesCheckTheGateOneSecondAfterATickAtMostEveryTenSeconds) {
    Aim(20, 0, Before(2026, 3, 10, 19, 49, 56));  // 00:10:04 to go
    // The flags are set directly, since raising the events instead would open the gate and add to
    // the count under test.
    gate->gameRulesDone = gate->initChecksDone = true;
    rt->RunFor(3.5);
    EXPECT_EQ(label->text, "00:10:00");
    EXPECT_EQ(gateRaises, 0);  // ticks at 10:00 and above start none
    EXPECT_TRUE(rt->RunUntil([&] { return label->text == "00:09:59"; }, 2));
    rt->RunFor(0.9);
    EXPECT_EQ(gateRaises, 0);
    rt->RunFor(0.2);
    EXPECT_EQ(gateRaises, 1);  // one second after the first tick inside
    // Checks at 10, 20 and 30 seconds after the first add three, giving 4. One per tick would add
    // about thirty.
    rt->RunFor(30.5);
    EXPECT_EQ(gateRaises, 4);  // then once per 10 s, not per tick
}

}  // namespace
