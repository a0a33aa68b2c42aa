// The selected draw's line rows: builds, buttons, the appear animation and the scroll run on the
// simulated clock, more slots for tokens and for an ad.
#include "tests/draws/LinesTestSupport.h"

#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/anim/Animation.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace LinesTest;
using Engine::GameObject;

namespace {

// Adds readers for the three things these tests watch: which buttons are on, which clip a row
// plays and how far a row is scaled. Row arguments count from 0, while the rows' names and labels
// count from 1.
class LineSlots : public LinesFixture {
protected:
    // The defaulted comparison lets a test check all three buttons with one EXPECT_EQ.
    struct Buttons {
        bool add, autoLines, more;
        bool operator==(const Buttons&) const = default;
    };
    Buttons ShownButtons() const {
        return {Shown(lines()->_addLineButton), Shown(lines()->_autoLinesButton), Shown(lines()->_moreLinesButton)};
    }
    bool Playing(int row, const char* clip) const {
        return lines()->_lineObjects[row]->GetComponent<Engine::Animation>()->IsPlaying(clip);
    }
    // The vertical scale tells a row's state: 0 is hidden, 1 is fully shown and at rest.
    float Scale(int row) const { return lines()->_lineObjects[row]->transform()->localScale.y; }
    // The frame (from now) at which each row starts to appear, -1 for rows that do not.
    std::vector<int> AppearFrames(int frames) {
        std::vector<int> at(lines()->_lineObjects.size(), -1);
        for (int f = 0; f < frames; ++f) {
            // The rows are looked at before the frame is run, so one that already plays counts as
            // frame 0. Only the first sighting is kept, so a clip that goes on playing does not
            // move the number.
            for (size_t i = 0; i < at.size(); ++i)
                if (at[i] < 0 && Playing(static_cast<int>(i), Line::AppearClip)) at[i] = f;
            rt->Frame();
        }
        return at;
    }
};

TEST_F(LineSlots, RowsButtonsAndStoredKeysOfABuild) {
    struct Case {
        int slots;
        int lines;
        int maxLines;
        Buttons buttons;
    };
    // Free slots bring the add and auto-lines buttons. Full slots bring the more-lines button
    // while slots are below maxLines (5 of 50), and no button at all once the limit is reached (50
    // of 50).
    for (const auto& c : {Case{5, 2, 50, {true, true, false}}, Case{5, 0, 50, {true, true, false}},
                          Case{5, 5, 50, {false, false, true}}, Case{50, 50, 50, {false, false, false}}}) {
        // Set before the build, because the more-lines button depends on this limit.
        rules().maxLines = c.maxLines;
        ScriptedAdvert& ads = UseProvider();
        lines()->selectedDraw = "sixhours";
        lines()->SpawnLines(c.slots, LinesOf(c.lines), false);
        rt->Frame();
        ASSERT_EQ(lines()->_lineObjects.size(), static_cast<size_t>(c.slots));
        for (int i = 0; i < c.slots; ++i) {
            const Line* row = lines()->_lineObjects[i];
            EXPECT_EQ(row->gameObject()->name(), "Line " + std::to_string(i + 1));
            // Lines fill the rows from the top; what is left over are empty slots at half opacity.
            if (i < c.lines) {
                EXPECT_EQ(row->line_number->text, "LINE " + std::to_string(i + 1));
                EXPECT_FLOAT_EQ(row->_canvasGroup->alpha, 1);
            } else {
                // Seven marks: five numbers and two symbols, and no "LINE n" label on an empty
                // slot.
                EXPECT_EQ(RowText(row), "? ? ? ? ? ? ?");
                EXPECT_FLOAT_EQ(row->_canvasGroup->alpha, 0.5f);
            }
        }
        EXPECT_EQ(ShownButtons(), c.buttons) << c.slots << " slots, " << c.lines << " lines";
        // The default of -1 tells a missing key from a stored 0, which the case without lines
        // needs.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("addedLines", -1), c.lines);
        // All slots filled and more to buy: the ads for slots are preloaded.
        EXPECT_EQ(ads.rewarded.loads > 0, c.buttons.more) << c.slots << " slots, " << c.lines << " lines";
    }
    // The server's numbers arrive plain and show with two digits.
    lines()->SpawnLines(5, {{{3, 17, 22, 40, 48}, {"Car", "Paw"}}}, false);
    EXPECT_EQ(RowText(lines()->_lineObjects[0]), "LINE 1 03 17 22 40 48 Car Paw");
    // More lines than rows touches only the rows there are.
    lines()->SpawnLines(2, LinesOf(3), false);
    EXPECT_EQ(lines()->_lineObjects.size(), 2u);
    // The count is slots minus lines and is not cut off at zero: 2 - 3 = -1.
    EXPECT_EQ(lines()->GetAmountEmptyLines(), -1);
    EXPECT_EQ(ShownButtons(), (Buttons{true, true, false}));
}

// Each step takes away one condition: first the refresh without an opening animation, then the
// tokens, then the lines. Only the last call has all three, and only then is the key written.
TEST_F(LineSlots, RateUsIsStoredOnceBySavedLinesOfAPlayerWithTokens) {
    OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(1))}, 0);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("RateUs"));  // an opening animates: never
    lines()->tokens = 0;
    lines()->refreshLinesForSelectedDraw(5, LinesOf(2));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("RateUs"));
    lines()->tokens = 500;
    lines()->refreshLinesForSelectedDraw(5, {});
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("RateUs"));
    lines()->refreshLinesForSelectedDraw(5, LinesOf(2));
    // The stored value is 0, so the default is -1 to tell it from a key that is not there.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("RateUs", -1), 0);
}

TEST_F(LineSlots, TheFirstOpeningScrollsThroughItsRowsLaterAndLargeOnesDoNot) {
    OpenDraw("twohours", {EntryWith("twohours", 10, LinesOf(2)), EntryWith("sixhours", 30, {})});
    lines()->DrawSelected("twohours");
    // Starts at row 1 because row 0 is the first to appear and may already be growing.
    for (int i = 1; i < 10; ++i) EXPECT_FLOAT_EQ(Scale(i), 0) << "row " << i;
    // Rows hide at once, then appear one by one 0.1 s (three frames) apart.
    auto frames = AppearFrames(40);
    // Row 9 is due at about frame 27, well inside the 40 frames watched. The tolerance of one
    // frame allows for how 0.1 s falls on the frame steps.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i], 3 * static_cast<int>(i), 1) << "row " << i;
    EXPECT_TRUE(lines()->animating);
    // The last row starts its clip near the end of the watched frames, so this leaves time for
    // that clip to finish before the flag and the scales are checked.
    rt->RunFor(0.6);
    EXPECT_FALSE(lines()->animating);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_FLOAT_EQ(Scale(static_cast<int>(i)), 1);
}

TEST_F(LineSlots, TheScrollRunOf33FramesAfter0Point8Seconds) {
    OpenDraw("sixhours", {EntryWith("twohours", 10, {})});
    // The flag asks for the scroll run on the next opening; the page clears it when the run is
    // over, which is what the loop below waits for.
    lines()->scrollAnimate = true;
    lines()->DrawSelected("twohours");
    auto* scroll = lines()->scroll;
    // Just short of the 0.8 s delay, so the list must still be at the top, where the normalized
    // position is 1; the bottom is 0.
    rt->RunFor(0.7);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    std::vector<float> positions;
    // The cap of 100 frames keeps a run that never ends from hanging the test; the assertion after
    // the loop then reports it.
    while (lines()->scrollAnimate && positions.size() < 100) {
        rt->Frame();
        positions.push_back(scroll->verticalNormalizedPosition());
    }
    ASSERT_FALSE(lines()->scrollAnimate);
    // Down from the top to the bottom in 33 frames.
    auto moving = std::count_if(positions.begin(), positions.end(), [](float p) { return p > 0.001f && p < 0.999f; });
    // The last of the 33 frames lands on 0 and is not counted as moving, which leaves 32 positions
    // strictly between the ends.
    EXPECT_NEAR(moving, 32, 1);
    EXPECT_NEAR(positions.back(), 0, 1e-4);

    // A later opening does not scroll; nor does a first one of more than 25 slots.
    lines()->currentState->draws.push_back(EntryWith("sixhours", 30, {}));
    // The first pass opens the 10-slot draw with the flag off, the second the 30-slot draw with
    // the flag on.
    for (bool first : {false, true}) {
        lines()->scrollAnimate = first;
        lines()->DrawSelected(first ? "sixhours" : "twohours");
        rt->RunFor(2);
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << first;
        // An opening that is too large to scroll leaves the flag set rather than using it up.
        EXPECT_EQ(lines()->scrollAnimate, first);
    }
}

TEST_F(LineSlots, BoughtSlotsHideThenAppearInOrder) {
    OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(5))});
    // Marks the coming state as the result of a purchase; without it the rows would not be split
    // into old ones and newly bought ones.
    lines()->addingLines = true;
    // The scripted state has to be in place before getState asks for it. It grows the draw from 5
    // to 10 slots with the same five lines.
    stateReply = StateJson({EntryWith("twohours", 10, LinesOf(5))});
    lines()->getState();
    ASSERT_TRUE(rt->RunUntil([&] { return lines()->_lineObjects.size() == 10; }, 1));
    EXPECT_EQ(lobby.home->currentState, lines()->Lines);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Scale(i), 1) << "row " << i;
    auto frames = AppearFrames(30);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frames[i], -1) << "row " << i;
    // The delay counts from the first new row, not from the top of the list: row 5 starts at about
    // frame 0 and row 9 at about frame 12.
    for (int i = 5; i < 10; ++i) EXPECT_NEAR(frames[i], 3 * (i - 5), 1) << "row " << i;
    EXPECT_FALSE(lines()->addingLines);

    // Past the threshold the rule set after it decides: 10 hidden of 20, but only the rows there are.
    rules().adRulesAfterThreshold.linesToAdd = 30;
    lines()->addingLines = true;
    lines()->SpawnLines(20, LinesOf(20), true);
    // Thirty new slots counted back from 20 would begin at row -10, so the hiding has to stop at
    // row 0 and takes in all 20 rows.
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(Scale(i), 0) << "row " << i;
}

TEST_F(LineSlots, LeavingTheScreenStopsTheAnimationWithEveryRowAtRest) {
    OpenDraw("twohours", {EntryWith("twohours", 10, {})});
    lines()->DrawSelected("twohours");
    // Long enough for only the first few of the ten rows to start, so the screen is left with the
    // others still hidden.
    rt->RunFor(0.2);
    lines()->drawsPage->ChangeState();
    rt->Frame();
    EXPECT_FALSE(lines()->animating);
    // This includes the rows whose turn never came: stopping has to bring them to full scale, or
    // they would stay invisible on the next visit.
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(Scale(i), 1) << "row " << i;
}

TEST_F(LineSlots, TokenPurchaseLogsBeforeItsRequestEvenWhenItFails) {
    OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(5))});
    TokensAnimation::instance->tokensAmount = 30000;
    // Each holds the number of calls known to the client when its request came by, so the smaller
    // one was sent first; 0 means it was never seen.
    size_t requestAt = 0, eventAt = 0;
    // The capture copies the old responder before the assignment replaces it, so every other call
    // still gets its usual answer.
    client->responder = [&, base = client->responder](const BackendTest::Invocation& c) {
        if (c.function == "Trevolo-addMoreLines") {
            requestAt = client->calls.size();
            return std::optional(BackendTest::Replied(LobbyTest::ErrorReply()));
        }
        // Events travel in batches under one function name, so the payload is searched for the
        // event's own name.
        if (c.function == "Framework-RecordEventBatch" && c.payload.find("More_Lines_Bought") != std::string::npos)
            eventAt = client->calls.size();
        return base(c);
    };
    lines()->addMoreLines(true);
    EXPECT_TRUE(LoadingShown());
    rt->RunFrames(3);
    ASSERT_GT(eventAt, 0u);
    EXPECT_LT(eventAt, requestAt);
    auto events = SentEvents("More_Lines_Bought");
    ASSERT_EQ(events.size(), 1u);
    // The two numbers, 20,000 and 10,000, add up to the 30,000 tokens set at the start.
    EXPECT_EQ(events[0].numberInfo, 20000);
    EXPECT_EQ(events[0].numberInfo2, 10000);
    EXPECT_EQ(events[0].eventDescription2, "NotVIP");
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(LoadingShown());
    // A refused purchase has to clear the flag, or the next state load would take its rows for
    // newly bought ones.
    EXPECT_FALSE(lines()->addingLines);
    LinesManagerRecords::AddLinesRequest request;
    ASSERT_TRUE(Engine::Json::FromJson(client->Of("Trevolo-addMoreLines")[0].payload, request));
    EXPECT_TRUE(request.fromTokens);
    EXPECT_EQ(request.id, "twohours");

    // Free slots: no event.
    lines()->addMoreLines(false);
    rt->RunFrames(3);
    EXPECT_EQ(SentEvents("More_Lines_Bought").size(), 1u);
}

TEST_F(LineSlots, SlotsBoughtFromThePickerTellItInsteadOfChangingScreen) {
    OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(5))});
    for (bool fromPicker : {true, false}) {
        // Each pass asks for more slots than the one before (5, then 10, then 15), so the wait
        // below cannot be met by rows that were there already.
        const int slots = fromPicker ? 10 : 15;
        if (fromPicker) OpenPicker();
        else lines()->Lines->ChangeState();
        rt->Frame();
        picker()->linesLoaded = false;
        lines()->addMoreLines(false);
        // Set before the purchase is answered, because that answer sets off the state load that
        // reads it.
        stateReply = StateJson({EntryWith("twohours", slots, LinesOf(5))});
        AnswerLast("Trevolo-addMoreLines", "{}");
        ASSERT_TRUE(rt->RunUntil([&] { return lines()->_lineObjects.size() == static_cast<size_t>(slots); }, 1))
            << fromPicker;
        // Only a purchase made in the picker sets linesLoaded and leaves the picker as the current
        // screen. The flag inPickNumbers ends up cleared either way.
        EXPECT_EQ(picker()->linesLoaded, fromPicker);
        EXPECT_EQ(lobby.home->currentState == picker()->PickNumbersScreen, fromPicker);
        EXPECT_FALSE(lines()->inPickNumbers);
        EXPECT_FALSE(LoadingShown());
    }
}

// Slots for an ad, under the least form and the scriptable provider.
TEST_F(LineSlots, EveryAdPathForSlots) {
    OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(5))});
    using Outcome = ScriptedAdvert::Outcome;
    // One path through an ad. A negative readyAfter means the ad never becomes ready, and a null
    // failure means that no failure event is checked. Without a provider the script values are not
    // used.
    struct Case {
        const char* name;
        bool provider, interstitial;
        bool loaded;
        double readyAfter;
        Outcome outcome;
        bool grants;
        const char* failure;  // event recorded
    };
    // The two kinds of ad differ when dismissed: an interstitial still grants the slots, a
    // rewarded ad without its reward does not.
    const Case cases[] = {
        {"least form", false, false, false, 0, Outcome::Reward, false, nullptr},
        {"ready, rewarded", true, false, true, 0, Outcome::Reward, true, nullptr},
        {"becoming ready", true, false, false, 1, Outcome::Reward, true, nullptr},
        {"never ready: the time-out", true, false, false, -1, Outcome::Reward, false, nullptr},
        {"failing", true, false, true, 0, Outcome::Fail, false, "Rewarded_Request_Failed"},
        {"dismissed without reward", true, false, true, 0, Outcome::NoReward, false, nullptr},
        {"interstitial dismissed", true, true, true, 0, Outcome::Dismiss, true, nullptr},
        {"interstitial failing", true, true, false, 0.5, Outcome::Fail, false, "Inter_Request_Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules().adRules.addLinesInterstitial = c.interstitial;
        DropProvider();
        // A granted case leaves this flag set, as no state load follows it here, so it is reset
        // before each case.
        lines()->isWatchingAd = false;
        if (c.provider) {
            ScriptedAdvert& p = UseProvider();
            ScriptedAdvert::Script& s = c.interstitial ? p.interstitial : p.rewarded;
            s.loaded = c.loaded;
            s.readyAfter = c.readyAfter;
            s.outcome = c.outcome;
        }
        // Calls and events pile up over the cases, so each case compares with the counts taken at
        // its start.
        const size_t calls = Calls("Trevolo-addMoreLines");
        const size_t failures = c.failure ? SentEvents(c.failure).size() : 0;
        popups->OutOfLines();
        lines()->watchAdAndAddLines();
        if (c.provider && !c.loaded) {
            EXPECT_TRUE(LoadingShown());
        }
        // Waits out the time until the ad is ready plus 2.5 s for showing it: 3.5 s for the ad
        // that is ready after 1 s.
        rt->RunFor(c.readyAfter > 0 ? c.readyAfter + 2.5 : 2.5);
        if (c.readyAfter < 0) {
            EXPECT_TRUE(LoadingShown());  // still waiting, tested every 0.3 s
            // An ad that never becomes ready is given up only after the full waiting time, and the
            // loading popup stays until then.
            rt->RunFor(ads->adWaitSeconds);
        }
        EXPECT_EQ(Calls("Trevolo-addMoreLines"), calls + (c.grants ? 1 : 0));
        if (c.grants) {
            EXPECT_FALSE(Shown(popups->outOfLinesPopup));
            EXPECT_TRUE(LoadingShown());  // until the state arrives
            LinesManagerRecords::AddLinesRequest request;
            ASSERT_TRUE(Engine::Json::FromJson(client->Of("Trevolo-addMoreLines").back().payload, request));
            EXPECT_FALSE(request.fromTokens);
            EXPECT_TRUE(lines()->isWatchingAd);  // cleared by the state load
            // The request is left unanswered, so the popup is closed by hand to give the next case
            // a clean start.
            popups->hideLoading();
        } else {
            EXPECT_TRUE(Shown(popups->outOfLinesPopup));
            EXPECT_FALSE(LoadingShown());
            EXPECT_FALSE(lines()->isWatchingAd);
        }
        if (c.failure) {
            EXPECT_EQ(SentEvents(c.failure).size(), failures + 1);
        }
        popups->hideOutOfLines();
    }
    // Neither an interstitial nor a rewarded ad: free slots at once.
    rules().adRules.addLinesRewarded = false;
    rules().adRules.addLinesInterstitial = false;
    popups->OutOfLines();
    const size_t calls = Calls("Trevolo-addMoreLines");
    // No frame runs between this call and the checks: with both kinds of ad switched off the
    // request goes out within the call itself.
    lines()->watchAdAndAddLines();
    EXPECT_EQ(Calls("Trevolo-addMoreLines"), calls + 1);
    EXPECT_FALSE(Shown(popups->outOfLinesPopup));
}

}  // namespace
