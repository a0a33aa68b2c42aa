#pragma once
// Test support for the lobby: the backend client over a scripted function client, the popup host,
// a scripted time endpoint whose answer the test sets, and builders of rules and state records.
#include "tests/backend/BackendTestSupport.h"

#include "draws/screens/Lobby.h"
#include "shell/screens/PopupsCanvas.h"

#include "backend/AWS.h"
#include "backend/Loading.h"
#include "draws/CurrentTime.h"
#include "draws/Draw.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "wire/draws/GameRulesRecords.h"
#include "wire/draws/LinesRecords.h"

#include "engine/DateTime.h"
#include "engine/DeviceClock.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace LobbyTest {

inline constexpr const char* TimeHost = "https://live.lobby.test";

using Engine::DateTime;
using PlayerState = LinesManagerRecords::GetStateResponse;
using Entry = LinesManagerRecords::DrawResponse;

// The server's three draws with their usual hours; maxLines 10.
inline GameRulesResponse Rules() {
    GameRulesResponse r;
    r.draws = {{"twohours", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 1000},
               {"sixhours", {3, 9, 15, 21}, 5000},
               {"twelvehours", {11, 23}, 10000}};
    r.drawTime = {20, 0};
    r.maxLines = 10;
    r.prizeAmounts = {0, 100, 50, 25, 10, 500000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 250};
    r.buyLinesCost = 20000;
    r.bonusScratch.buyCardsCost = 1500;
    r.bonusScratch.buyWithTokens = true;
    r.bonusScratch.showBonusAndroid = true;
    return r;
}

inline Entry EntryOf(const std::string& id, int lines, bool drawn = false) {
    Entry e;
    e.id = id;
    e.maxLines = 5;
    for (int i = 0; i < lines; ++i) e.lines.push_back({{1, 2, 3, 4, 5 + i}, {"Paw", "Tree"}});
    if (drawn) {
        e.bonus1 = "Car";
        e.bonus2 = "Star";
    }
    return e;
}

inline std::string ErrorReply(const std::string& message = "boom") {
    return R"({"errorMessage":")" + message + R"("})";
}

// The game's client over a scripted function client with its popup host and a scripted time
// endpoint. Answers: event batches at once; rules, state and winners from `rulesReply` /
// `stateReply` / `winnersReply` (none: unanswered until the test answers).
class LobbyFixture : public BackendTest::GameFixture {
protected:
    std::shared_ptr<Engine::ScriptedTransport> http = std::make_shared<Engine::ScriptedTransport>();
    AWS* aws = nullptr;
    PopupsManager* popups = nullptr;
    std::deque<std::string> rulesQueue;  // answers of the next rules requests, before rulesReply
    std::optional<std::string> rulesReply;
    std::optional<std::string> stateReply;
    // The winners gallery's answer (it loads when the start-up checks are done); none: unanswered.
    std::optional<std::string> winnersReply = R"({"winners":[],"totalWinners":0})";
    DateTime serverTime = DateTime::FromParts(2026, 3, 10, 12, 0, 0);  // the time endpoint's answer

    void SetUp() override {
        GameFixture::SetUp();
        Engine::DeviceClock::SetLocalOffsetMinutes(0);
        client->responder = [this](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function == "Framework-RecordEventBatch") return BackendTest::Replied("{}");
            if (c.function == "Trevolo-getGameRules" && !rulesQueue.empty()) {
                std::string reply = rulesQueue.front();
                rulesQueue.pop_front();
                return BackendTest::Replied(reply);
            }
            if (c.function == "Trevolo-getGameRules" && rulesReply) return BackendTest::Replied(*rulesReply);
            if (c.function == "Trevolo-getState" && stateReply) return BackendTest::Replied(*stateReply);
            if (c.function == "Trevolo-GetWinners" && winnersReply) return BackendTest::Replied(*winnersReply);
            // The start-up's VIP checks, as the backend answers a player who is neither VIP nor in a
            // no-ads period.
            if (c.function == "Trevolo-VIPSignUpBonus")
                return BackendTest::Replied(R"({"errorMessage":"no VIP bonus due"})");
            if (c.function == "Trevolo-NoAdsPurchased")
                return BackendTest::Replied(R"({"errorMessage":"no running no-ads period"})");
            return std::nullopt;
        };
        http->When([](const Engine::HttpRequest& r) { return r.url == std::string(TimeHost) + "/live/time"; },
                   [this](const Engine::HttpRequest&) {
                       CurrentTimeRecords::TimeResponse t;
                       t.time = serverTime.ToUnixMs();
                       return Engine::ScriptedTransport::Reply::Ok(Engine::Json::ToJson(t));
                   });
        Engine::Http::Route(TimeHost, http);
        AWS::SetFunctionClient(functionClient());
        aws = CreateAWS();
        popups = BuildPopupsCanvas(100);
    }
    // The function client the game's backend client takes: the scripted one unless a test says.
    virtual std::shared_ptr<Sdk::Functions::IFunctionClient> functionClient() { return client; }

    void TearDown() override {
        Engine::Http::ClearRoutes();
        Engine::DeviceClock::ResetLocalOffset();
        GameFixture::TearDown();
    }

    // A server clock component on its own object, answered with `serverTime` before this returns.
    CurrentTime* CreateClock() {
        auto* go = Engine::GameObject::Create("Clock");
        go->SetActive(false);
        auto* clock = go->AddComponent<CurrentTime>();
        clock->timeHost = TimeHost;
        go->SetActive(true);
        EXPECT_TRUE(rt->RunUntil([clock] { return clock->hasServerTime(); }, 1));
        return clock;
    }
    // Answers the next time request with t, and asks.
    void SetServerTime(DateTime t) {
        serverTime = t;
        int answers = 0;
        auto h = CurrentTime::OnGetTimeComplete.Add([&] { answers++; });
        CurrentTime::Instance->getTimeFromServer(false);
        EXPECT_TRUE(rt->RunUntil([&] { return answers > 0; }, 1));
        CurrentTime::OnGetTimeComplete.Remove(h);
    }

    static std::string StateJson(std::vector<Entry> draws, int tokens = 0) {
        PlayerState s;
        s.draws = std::move(draws);
        s.tokens = tokens;
        return Engine::Json::ToJson(s);
    }

    // Every event sent so far as (description, location).
    std::vector<std::pair<std::string, std::string>> Events() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : SentEvents()) out.emplace_back(e.eventDescription, e.location);
        return out;
    }
    // Every event sent so far, whole; only those named `name` when one is given.
    std::vector<AWS::EventInfo> SentEvents(const std::string& name = {}) const {
        return BackendTest::SentEvents(*client, name);
    }
    int CountEvents(const std::string& description) const {
        int n = 0;
        for (const auto& e : Events()) n += e.first == description;
        return n;
    }
    // The locations of the "Transition" events, in order.
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (const auto& e : Events())
            if (e.first == "Transition") out.push_back(e.second);
        return out;
    }
    size_t Calls(const std::string& function) const { return client->Of(function).size(); }
    // Answers the latest call of a function.
    void AnswerLast(const std::string& function, const std::string& payload) {
        for (size_t i = client->calls.size(); i-- > 0;)
            if (client->calls[i].function == function) {
                client->Answer(i, BackendTest::Replied(payload));
                return;
            }
        ADD_FAILURE() << "no call of " << function;
    }
    bool LoadingShown() const { return popups->loadingPopup && popups->loadingPopup->activeSelf(); }
    bool ErrorShown() const { return popups->errorPopup && popups->errorPopup->activeSelf(); }
    // The player closes the error popup with its button.
    void PressErrorOk() const {
        popups->errorPopup->FindPath("ErrorWindow/ErrorCloseButton")->GetComponent<Engine::Button>()->Press();
    }
};

// The lobby as the main scene builds it, on a canvas of its own, with the rules answered from
// Rules() and the gate opened by `OpenLobby`.
class LobbySceneFixture : public LobbyFixture {
protected:
    LobbyObjects lobby;
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        LobbyFixture::SetUp();
        rulesReply = Engine::Json::ToJson(Rules());
        rt->Build([&] {
            canvas = Engine::CreateCanvas("MainCanvas");
            lobby = BuildLobby(canvas, {TimeHost, nullptr});
        });
        EXPECT_TRUE(rt->RunUntil([] { return CurrentTime::Instance->hasServerTime(); }, 1));
    }
    // Identity ready and the start-up checks answered: the rules arrive, the gate opens, the state loads.
    void OpenLobby(std::vector<Entry> draws) {
        stateReply = StateJson(std::move(draws));
        AWS::OnTokenSaved.Raise();
        Loading::OnUserInitChecksComplete.Raise();
        EXPECT_TRUE(rt->RunUntil([this] { return lobby.lines->lobbyReady; }, 2));
        rt->Frame();  // the old cards go at the end of the frame
    }
    // The cards of the draws list, in order.
    std::vector<Draw*> Cards() const {
        std::vector<Draw*> out;
        for (int i = 0; i < lobby.lines->drawsContainer->childCount(); ++i)
            if (auto* d = lobby.lines->drawsContainer->GetChild(i)->GetComponent<Draw>(); d && !d->IsDestroyed())
                out.push_back(d);
        return out;
    }
};

}  // namespace LobbyTest
