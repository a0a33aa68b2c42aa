/*
 * Runs the lobby scene on scripted answers and checks which draw counts as next, which cards
 * appear and what makes the player's state load again. Where the hour matters, a test sets the
 * server time first; OpenLobby then opens the gate and waits for the first state to arrive.
 * stateReply steers what follows: while set it answers state requests at once, and after a reset a
 * request hangs until AnswerLast delivers a payload. Calls counts from the start of the test, so
 * reload checks compare with the count OpenLobby left behind.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "draws/Countdown.h"
#include "draws/DrawCountdown.h"
#include "draws/DrawsPageRefresh.h"
#include "draws/GameRules.h"
#include "shell/HeaderController.h"
#include "shell/UiStateMachine.h"

#include "wire/draws/PickNumbersRecords.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;
using DrawToDisplay = LinesManager::DrawToDisplay;

namespace {

class LinesManagerTest : public LobbySceneFixture {
protected:
    LinesManager* lines() const { return lobby.lines; }
    std::vector<std::string> CardIds() const {
        std::vector<std::string> ids;
        for (auto* c : Cards()) ids.push_back(c->id);
        return ids;
    }
};

TEST_F(LinesManagerTest, NextHourOfADrawAcrossTheDaysEnd) {
    GameRulesResponse r = Rules();
    // Replaces the fixture's three draws, so the hours here are 2 and 14 instead of 11 and 23, and
    // "morning" below is an unknown id.
    r.draws = {{"twelvehours", {2, 14}, 0}};
    GameRules::instance->_rules = r;
    struct Case {
        int hour;
        int next;
    };
    // The next hour must be strictly later than the current one: at 14:30 the 14 no longer counts
    // and the result wraps to 2, as it does at 23:30, while 13:30 still gives 14.
    for (auto c : {Case{23, 2}, Case{14, 2}, Case{13, 14}, Case{0, 2}, Case{2, 14}}) {
        SetServerTime(DateTime::FromParts(2026, 3, 10, c.hour, 30, 0));
        EXPECT_EQ(lines()->getNextRefreshForDraw("twelvehours"), c.next) << "at hour " << c.hour;
    }
    EXPECT_EQ(lines()->getNextRefreshForDraw("morning"), 0);  // not in the rules
}

TEST_F(LinesManagerTest, HeaderDrawIsTheNextAfterTheServerHourElseTheEarliest) {
    // Deliberately not in hour order: the earliest draw, at 16, sits in the middle, so taking the
    // first entry as the fallback would fail.
    std::vector<DrawToDisplay> list = {{"a", false, 20, 0}, {"b", false, 16, 0}, {"c", false, 18, 0}};
    struct Case {
        int hour;
        const char* id;
    };
    // At 18 the draw at 18 is already out and 20 is next; at 20 and 23 nothing later is left, so
    // the 16 wins as the earliest. At 3 it wins as the next one.
    for (auto c : {Case{18, "a"}, Case{17, "c"}, Case{20, "b"}, Case{23, "b"}, Case{3, "b"}}) {
        SetServerTime(DateTime::FromParts(2026, 3, 10, c.hour, 0, 0));
        EXPECT_EQ(lines()->HeaderDraw(list).id, c.id) << "at hour " << c.hour;
    }
}

TEST_F(LinesManagerTest, TheLobbyOpensWithTheGateAndListsTheDrawsInTheirOrder) {
    SetServerTime(DateTime::FromParts(2026, 3, 10, 12, 30, 0));
    // The server time alone does not load the state; the request comes only once OpenLobby raises
    // the identity and start-up events.
    EXPECT_EQ(Calls("Trevolo-getState"), 0u);
    // The entries arrive in a different order from the rules, and the cards must follow the rules.
    // Passing true fills in the two bonuses, which is what marks the first card's results as
    // ready.
    OpenLobby({EntryOf("twelvehours", 2), EntryOf("twohours", 1, true), EntryOf("sixhours", 0)});
    EXPECT_EQ(Calls("Trevolo-getState"), 1u);
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"twohours", "sixhours", "twelvehours"}));
    auto cards = Cards();
    EXPECT_EQ(cards[0]->gameObject()->name(), "Draw twohours");
    EXPECT_TRUE(cards[0]->resultsAreReady);
    EXPECT_EQ(cards[0]->drawTime, 14);
    EXPECT_EQ(cards[1]->drawTime, 15);
    EXPECT_EQ(cards[2]->amountLines, 2);
    // At 12:30 the 11 has passed, leaving 23 of this draw's two hours.
    EXPECT_EQ(cards[2]->drawTime, 23);
    EXPECT_EQ(CountEvents("Lobby_Ready"), 1);
    EXPECT_FALSE(LoadingShown());
    // The lobby header shows the draw after the server hour: the two-hour draw at 14.
    EXPECT_EQ(lines()->DrawsHeader->drawTime, 14);
    EXPECT_EQ(lines()->DrawsHeader->timeText->text, "NEXT DRAW AT 2PM");
}

TEST_F(LinesManagerTest, DrawsMissingFromEitherSideStillGetACard) {
    SetServerTime(DateTime::FromParts(2026, 3, 10, 12, 30, 0));
    // "1" exists only in the state, twohours and twelvehours only in the rules; the three rule
    // draws plus the extra one make four cards.
    OpenLobby({EntryOf("1", 3), EntryOf("sixhours", 1)});
    auto list = lines()->DrawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], (DrawToDisplay{"twohours", false, 14, 0}));
    EXPECT_EQ(list[1], (DrawToDisplay{"sixhours", false, 15, 1}));
    EXPECT_EQ(list[2], (DrawToDisplay{"twelvehours", false, 23, 0}));
    // A draw the rules don't know comes last, with hour 0 and its results flagged ready although
    // its entry holds no bonuses; its line count is kept.
    EXPECT_EQ(list[3], (DrawToDisplay{"1", true, 0, 3}));
    EXPECT_EQ(Cards().size(), 4u);
}

TEST_F(LinesManagerTest, OneRequestWhileALoadIsInFlightAndLobbyReadyOncePerLoad) {
    OpenLobby({EntryOf("twohours", 0)});
    stateReply.reset();  // the next answer waits
    lines()->getState();
    lines()->getState();
    DrawCountdown::OnCountdownFinished.Raise();
    rt->RunFrames(3);
    // One request from opening plus one for the three triggers above, since a load in flight
    // swallows further ones.
    EXPECT_EQ(Calls("Trevolo-getState"), 2u);
    EXPECT_FALSE(lines()->lobbyReady);
    AnswerLast("Trevolo-getState", StateJson({EntryOf("twohours", 1)}));
    EXPECT_TRUE(rt->RunUntil([&] { return lines()->lobbyReady; }, 1));
    lines()->SetDraws();  // as a saved line redraws the cards
    rt->RunFrames(2);
    // One event from opening and one from the second load; redrawing the cards by SetDraws adds
    // none.
    EXPECT_EQ(CountEvents("Lobby_Ready"), 2);
    EXPECT_EQ(Cards().front()->amountLines, 1);
}

TEST_F(LinesManagerTest, AStateErrorKeepsTheCardsAndShowsTheErrorPopup) {
    OpenLobby({EntryOf("twohours", 2)});
    stateReply = ErrorReply();
    lines()->getState();
    rt->RunFrames(5);
    EXPECT_TRUE(ErrorShown());
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_EQ(Cards().front()->amountLines, 2);
    // The flag must drop on an error too, or the retry below would be ignored as a load still in
    // flight.
    EXPECT_FALSE(lines()->gettingState);
    stateReply = StateJson({EntryOf("twohours", 3)});
    lines()->getState();  // the next trigger tries again
    rt->RunFrames(5);
    EXPECT_EQ(Cards().front()->amountLines, 3);
}

TEST_F(LinesManagerTest, AfterAWriteWithoutReplyTheStateReloadsOnceTheBackendAnswersAgain) {
    OpenLobby({EntryOf("twohours", 0)});
    const size_t loads = Calls("Trevolo-getState");
    stateReply = StateJson({EntryOf("twohours", 1)});
    const PickNumbersRecords::SaveLineRequest line{"device-1", {1, 2, 3, 4, 5}, {"Paw", "Tree"}, "twohours"};
    // The fixture has no scripted answer for this function, so the call stays open until
    // AnswerLast.
    auto buy = [&] { aws->CallLambdaFunctionWithCallback("Trevolo-addLine", line, {}); };

    // The write's own late reply is the backend answering again: the lobby shows what it holds.
    buy();
    rt->RunFor(31);
    EXPECT_EQ(Calls("Trevolo-getState"), loads) << "nothing answered yet";
    AnswerLast("Trevolo-addLine", "{}");
    rt->RunFrames(3);
    EXPECT_EQ(Calls("Trevolo-getState"), loads + 1);
    EXPECT_EQ(Cards().front()->amountLines, 1);

    // No late reply: the next answer of any call (here an event batch) reloads it, once.
    buy();
    rt->RunFor(31);
    // The fixture answers event batches at once, which supplies the backend's sign of life; the
    // second event then proves the pending reload was used up.
    aws->RecordEvent("Anything", "Lobby");
    rt->RunFrames(3);
    EXPECT_EQ(Calls("Trevolo-getState"), loads + 2);
    aws->RecordEvent("Anything", "Lobby");
    rt->RunFrames(3);
    EXPECT_EQ(Calls("Trevolo-getState"), loads + 2);
    // A write that is answered leaves the state alone.
    buy();
    // Answered before any time passes, so even 40 seconds later no reload is owed.
    AnswerLast("Trevolo-addLine", "{}");
    rt->RunFor(40);
    EXPECT_EQ(Calls("Trevolo-getState"), loads + 2);
}

TEST_F(LinesManagerTest, FocusReturnReloadsAfter120SecondsWhileLinesShouldLoad) {
    OpenLobby({EntryOf("twohours", 0)});
    // The server clock's own refetch after time away reruns the gate; keep it unanswered here.
    http->When([](const Engine::HttpRequest&) { return true; }, Engine::ScriptedTransport::Reply::None());
    struct Case {
        double away;
        bool loadLines;
        bool reloads;
    };
    for (auto c : {Case{119, true, false}, Case{120.1, true, true}, Case{300, false, false}}) {
        lines()->loadLines = c.loadLines;
        // Left unanswered so that the loading popup is still up when it is checked.
        stateReply.reset();
        size_t before = Calls("Trevolo-getState");
        rt->SetFocus(false);
        rt->RunFor(c.away);
        rt->SetFocus(true);
        rt->RunFrames(2);
        EXPECT_EQ(Calls("Trevolo-getState"), before + (c.reloads ? 1 : 0)) << c.away;
        EXPECT_EQ(LoadingShown(), c.reloads) << c.away;
        if (c.reloads) {
            // Finishes the load before the next case; otherwise the 300-second case would see no
            // new request merely because one was in flight, and the popup would still show.
            AnswerLast("Trevolo-getState", StateJson({EntryOf("twohours", 0)}));
            rt->RunFrames(3);
        }
    }
}

TEST_F(LinesManagerTest, TheDrawsPageReloadsWhenOpened600SecondsAfterItsLastOpening) {
    OpenLobby({EntryOf("twohours", 0)});
    auto* machine = lobby.home;
    auto* draws = lines()->drawsPage;
    ASSERT_NE(draws->GetComponent<DrawsPageRefresh>(), nullptr);
    size_t before = Calls("Trevolo-getState");
    auto reopen = [&](double after) {
        machine->ChangeState(lines()->Lines);
        rt->RunFor(after);
        machine->ChangeState(draws);
        rt->RunFrames(3);
    };
    // The two absences add up to 590 seconds, so no reload is due even counted together; the later
    // 600 reaches the limit in one go.
    reopen(300);
    reopen(290);
    EXPECT_EQ(Calls("Trevolo-getState"), before);
    reopen(600);
    EXPECT_EQ(Calls("Trevolo-getState"), before + 1);
}

TEST_F(LinesManagerTest, OpeningADrawShowsItsLinesPageAndAimsTheCountdown) {
    SetServerTime(DateTime::FromParts(2026, 3, 10, 12, 30, 0));
    OpenLobby({EntryOf("sixhours", 3)});
    // Index 1 is sixhours because cards follow the rules' order, even though the state holds only
    // this draw.
    Cards()[1]->drawPressed();
    rt->RunFrames(2);
    EXPECT_EQ(lines()->getCurrentDraw(), "sixhours");
    EXPECT_EQ(lobby.home->currentState, lines()->Lines);
    EXPECT_EQ(lines()->LinesHeader->timeText->text, "DRAW CLOSES AT 3PM");
    // The 10 is the rules' maxLines; the entry's own maxLines is 5.
    EXPECT_EQ(lines()->LinesHeader->linesEnteredText->text, "You've entered 3/10 lines");
    EXPECT_EQ(lines()->PickNumbersHeader->drawTime, 15);
    Engine::Color tint = lines()->colorBG_lines->color;
    EXPECT_NEAR(tint.r, 215 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(tint.a, 0.15f);
    EXPECT_EQ(Countdown::instance->_drawTime.hours, 15);
    EXPECT_EQ(Countdown::instance->nextDrawTime, DateTime::FromParts(2026, 3, 10, 15, 0));
    EXPECT_EQ(Transitions().back(), "VozovEdad_Lines");
}

TEST_F(LinesManagerTest, EventLogNamesOfTheCurrentDraw) {
    struct Case {
        const char* id;
        const char* name;
    };
    for (auto c : {Case{"morning", "VudodUrud"}, Case{"afternoon", "DezedAdara"}, Case{"1", "VozovEdad"},
                   Case{"twohours", "VozovEdad"}}) {
        lines()->selectedDraw = c.id;
        EXPECT_EQ(lines()->getCurrentDrawName(), c.name);
    }
    // The open scratch screen takes precedence over the selected draw, which is still "twohours"
    // from the last case.
    lines()->bonusScratchScreen->SetActive(true);
    EXPECT_EQ(lines()->getCurrentDrawName(), "bonusScratch");
}

TEST_F(LinesManagerTest, AnAnswerWhileAddingLinesReopensTheSelectedDraw) {
    OpenLobby({EntryOf("twohours", 1)});
    // Set directly, without pressing a card, so only the answer arriving with addingLines on can
    // bring up the lines page.
    lines()->selectedDraw = "twohours";
    lines()->addingLines = true;
    stateReply = StateJson({EntryOf("twohours", 4)});
    lines()->getState();
    rt->RunFrames(4);
    EXPECT_EQ(lobby.home->currentState, lines()->Lines);
    EXPECT_EQ(lines()->LinesHeader->linesEnteredText->text, "You've entered 4/10 lines");
}

}  // namespace
