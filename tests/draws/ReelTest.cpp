// The multiplier reel on the simulated clock, opened by the results flow: its layout and the labels
// entering at the top, the spin, the landing on the backend's multiplier and what follows it, the
// buttons' times and the boost through a rewarded ad; and the prize label's count-up.
#include "tests/draws/ClaimsTestSupport.h"

#include "engine/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ClaimsTest;
using Engine::Time;

namespace {

// Fixture for the reel as the tokens popup shows it. Open starts it through the results flow and
// marks the time, At runs to a moment counted from that mark, and the other helpers read the
// strip. Landing needs a multiplier, given either by a direct multiplierReturned or by the answer
// to a claim; until then the reel spins on.
class Reel : public ClaimsFixture {
protected:
    double t0 = 0;

    // The tokens popup with the reel, as the results flow opens it.
    void Open(std::vector<int> multipliers = {1, 2, 3, 5, 10}) {
        // The rules and the stored winnings must be set before ContinueResults, which opens the
        // popup by them: no cash, 12500 tokens, multiplying allowed.
        rules().multipliers = std::move(multipliers);
        rules().multiply = true;
        Engine::PlayerPrefs::SetInt("winningsM", 0);
        Engine::PlayerPrefs::SetInt("winningsT", 12500);
        // Hidden first, so that opening it again starts the reel anew even in the middle of a
        // spin.
        popups->tokensWinMultiplyPopup->SetActive(false);
        popups->ContinueResults();
        // The zero point for At. At only runs forward, so the moments within one opening must
        // ascend.
        t0 = Time::time();
    }
    // Runs until `seconds` after the reel started.
    void At(double seconds) {
        while (Time::time() - t0 < seconds - 1e-6) rt->Frame();
    }
    // Between two steps there may be no label in the slot; "-" then stands for that and equals no
    // multiplier.
    std::string Centre() const {
        auto* c = reel->CellAt(ReelAnimation::SlotCentre);
        return c ? c->text : "-";
    }
    // In the order of the reel's own list, which is not the order on the screen.
    std::vector<std::string> ShownCells() const {
        std::vector<std::string> out;
        for (auto* c : reel->numbers)
            if (c->gameObject()->activeSelf()) out.push_back(c->text);
        return out;
    }
    // The button comes some time after the strip has stopped, so this means that the landing is
    // over, not that the number is already in the window.
    bool Landed() const { return reel->claimMultipliedButton->activeSelf(); }
    void Press(Engine::GameObject* button) const { button->GetComponent<Engine::Button>()->Press(); }
};

TEST_F(Reel, StartsFromTheListsEndAndWalksItBackwardsAtTheTop) {
    Open();
    EXPECT_EQ(reel->upToX->text, "UP TO 10X");
    // The strip is a ring over 1, 2, 3, 5, 10: x10 in the centre has x5 above it and x1, the other
    // end of the list, below.
    EXPECT_EQ(Centre(), "x10");
    EXPECT_EQ(reel->CellAt(ReelAnimation::SlotUpper)->text, "x5");
    EXPECT_EQ(reel->CellAt(ReelAnimation::SlotLower)->text, "x1");
    EXPECT_EQ(reel->CellAt(ReelAnimation::SlotCentre)->transform()->localScale.x, 1);
    EXPECT_FLOAT_EQ(reel->CellAt(ReelAnimation::SlotUpper)->transform()->localScale.x, 0.6f);

    // The labels as they reach the upper visible slot; every position a whole number all along.
    std::vector<std::string> arrived{"x5"};
    // Arrivals are told by the label object and not by its text. The slot can be empty during a
    // step, so `last` is kept until another label stands there.
    const Engine::Text* last = reel->CellAt(ReelAnimation::SlotUpper);
    bool whole = true;
    while (arrived.size() < 8 && Time::time() - t0 < 10) {
        rt->Frame();
        for (auto* c : reel->numbers)
            whole = whole && std::floor(c->transform()->localPosition.y) == c->transform()->localPosition.y;
        const Engine::Text* upper = reel->CellAt(ReelAnimation::SlotUpper);
        if (upper && upper != last) arrived.push_back(upper->text);
        if (upper) last = upper;
    }
    // After x5 the first round goes on with x2; x3 turns up once the strip has wrapped at x10.
    EXPECT_EQ(arrived, (std::vector<std::string>{"x5", "x2", "x1", "x10", "x5", "x3", "x2", "x1"}));
    EXPECT_TRUE(whole);
    EXPECT_FALSE(Landed()) << "it spins for as long as no multiplier has come";
    rt->RunFor(30);
    EXPECT_FALSE(Landed());
    EXPECT_NEAR(reel->speed, 0.0996f, 0.0005f);
}

TEST_F(Reel, AMultiplierBeforeTheFirstStepLandsInOneDoubleStepThenPopsFadesAndCountsTheTokensUp) {
    Open();
    // Given at time zero, while the strip still waits. x5 is the label right above the centre, so
    // one step is enough: 1 s of waiting and 1.4 s of step put it there at 2.4 s, between the two
    // checks.
    reel->multiplierReturned(5);
    At(0.95);
    EXPECT_EQ(Centre(), "x10") << "the strip waits a second";
    At(2.3);
    EXPECT_NE(Centre(), "x5") << "one step of twice 0.7 s";
    At(2.45);
    EXPECT_EQ(Centre(), "x5");
    At(2.6);
    EXPECT_GT(reel->reel->transform()->localScale.x, 1.05f) << "the pop";
    At(3.05);
    // By now the other four labels are hidden and only the chosen one is left.
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"x5"}));
    At(3.65);
    // The label holds the unmultiplied amount until shortly after this; the button follows at
    // about 4.2 s, while the count is still running.
    EXPECT_EQ(reel->prize->text->text, "12,500");
    At(3.8);
    EXPECT_NE(reel->prize->text->text, "12,500") << "the multiplied count-up has begun";
    At(4.15);
    EXPECT_FALSE(Landed());
    At(4.25);
    EXPECT_TRUE(Landed());
    At(6);
    // 12,500 times 5.
    EXPECT_EQ(reel->prize->text->text, "62,500");
    EXPECT_EQ(reel->reel->GetComponent<Engine::CanvasGroup>()->alpha, 0);
    EXPECT_EQ(reel->claimMultipliedButton->GetComponent<Engine::CanvasGroup>()->alpha, 1);

    // Its button closes the popup and reloads the state.
    const size_t loads = Calls("Trevolo-getState");
    Press(reel->claimMultipliedButton);
    EXPECT_FALSE(Shown(popups->tokensWinMultiplyPopup));
    EXPECT_EQ(Calls("Trevolo-getState"), loads + 1);
    EXPECT_TRUE(lines()->loadLines);
}

// Landed, the window keeps the chosen multiplier, black on the window's gold, at full alpha, while
// the strip's band, the shades and the arrows have faded.
TEST_F(Reel, TheLandedReelShowsTheChosenMultiplierInItsWindow) {
    Open();
    reel->multiplierReturned(5);
    At(6);
    ASSERT_TRUE(Landed());
    Engine::Text* chosen = reel->CellAt(ReelAnimation::SlotCentre);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text, "x5");
    EXPECT_TRUE(chosen->gameObject()->activeInHierarchy());
    // The strip's own group ends at alpha 0, as checked below, so the chosen label must not be
    // faded along with it.
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(chosen->gameObject()), 1);
    EXPECT_EQ(chosen->color, Engine::Color::Black());
    auto* window = popups->tokensWinMultiplyPopup->FindPath("TokensWinMultiplyPopupWindow/ReelWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetComponent<Engine::Image>()->color.a, 1);
    // The label could be visible and still stand beside the window, so its centre is checked
    // against the window's rectangle.
    EXPECT_TRUE(RectOf(window)->WorldRect().Contains(RectOf(chosen->gameObject())->WorldRect().center()));
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"x5"}));
    for (Engine::Image* faded : reel->hideWhenChosen) EXPECT_EQ(faded->color.a, 0) << faded->gameObject()->name();
    EXPECT_EQ(reel->reel->GetComponent<Engine::CanvasGroup>()->alpha, 0);

    // A new start shows the whole strip again.
    popups->tokensWinMultiplyPopup->SetActive(false);
    Open();
    rt->Frame();
    // All five labels are back, though the landing had hidden four of them.
    EXPECT_EQ(ShownCells().size(), 5u);
    for (Engine::Image* shown : reel->hideWhenChosen) EXPECT_EQ(shown->color.a, 1);
}

TEST_F(Reel, BoostAfterTwoAndAHalfSecondsAndTheClaimAfterFiveUnlessAWatchedAdHidBoost) {
    using Outcome = ScriptedAdvert::Outcome;
    UseProvider();
    struct Case {
        const char* what;
        bool provider;
        Outcome outcome;
        bool claimShown;
    };
    // The watched ad must stay last: it is the only case that sends a claim, and the answer after
    // the loop is for that claim.
    for (const Case& c :
         {Case{"no ad can come", false, Outcome::Reward, true}, Case{"not rewarded", true, Outcome::NoReward, true},
          Case{"failed", true, Outcome::Fail, true}, Case{"watched", true, Outcome::Reward, false}}) {
        SCOPED_TRACE(c.what);
        UseProvider();
        provider->rewarded.loaded = true;
        provider->rewarded.outcome = c.outcome;
        provider->rewarded.showSeconds = 1;
        // Dropped after the setup above, so this case has no ad to show however it was scripted.
        if (!c.provider) DropProvider();
        const size_t sent = Requests("Trevolo-claimTokens").size();
        Open();
        At(2.45);
        EXPECT_FALSE(reel->boostButton->activeSelf());
        At(2.55);
        EXPECT_TRUE(reel->boostButton->activeSelf());
        At(3);
        // Pressed at 3 s with an ad of 1 s, so the ad is over well before the claim button is due
        // at 5 s.
        Press(reel->boostButton);
        rt->Frame();
        EXPECT_EQ(Engine::GameObject::Find("AdCanvas") != nullptr, c.provider) << "the stand-in ad covers the game";
        At(4.95);
        EXPECT_FALSE(reel->claimButton->activeSelf());
        At(5.05);
        EXPECT_EQ(reel->claimButton->activeSelf(), c.claimShown);
        EXPECT_EQ(reel->boostButton->activeSelf(), c.claimShown);
        EXPECT_EQ(Engine::GameObject::Find("AdCanvas"), nullptr);
        auto requests = Requests("Trevolo-claimTokens");
        // Only a watched ad asks the backend to multiply; without the reward no request goes out
        // and both buttons stay for the player.
        ASSERT_EQ(requests.size(), sent + (c.claimShown ? 0 : 1));
        if (!c.claimShown) {
            EXPECT_TRUE(requests.back().multiply);
            EXPECT_FALSE(LoadingShown()) << "the multiply claim shows no loading popup";
        }
    }
    // The backend's multiplier arrives: the winnings are cleared at once and the reel lands on it.
    Answer("Trevolo-claimTokens", Reply(137500, 10));
    // Cleared by the reply and not by the landing, which is still to come. Winnings that stayed
    // stored until then could be claimed a second time.
    EXPECT_EQ(Stored("winningsT"), 0);
    EXPECT_EQ(Stored("winningsM"), 0);
    EXPECT_FALSE(Landed());
    ASSERT_TRUE(rt->RunUntil([&] { return Landed(); }, 20));
    EXPECT_EQ(Centre(), "x10");
    rt->RunFor(2.5);
    // 12,500 times 10. The label multiplies its own amount and does not show the 137500 of the
    // reply.
    EXPECT_EQ(reel->prize->text->text, "125,000");
}

TEST_F(Reel, AFailedMultiplyLeavesTheClaimToThePlayer) {
    UseProvider().rewarded.loaded = true;
    provider->rewarded.showSeconds = 0.2;
    Open();
    At(2.6);
    Press(reel->boostButton);
    // The ad of 0.2 s has ended and was rewarded, so boost is gone and the multiply claim waits
    // for its answer.
    At(3.2);
    ASSERT_FALSE(reel->boostButton->activeSelf());
    Answer("Trevolo-claimTokens", LobbyTest::ErrorReply());
    EXPECT_TRUE(ErrorShown());
    PressErrorOk();
    rt->RunFor(0.5);
    EXPECT_TRUE(reel->claimButton->activeSelf());
    // No landing was asked for, and the tokens are still stored, so the same winnings can be
    // claimed without the multiplier.
    EXPECT_FALSE(reel->stop);
    EXPECT_EQ(Stored("winningsT"), 12500);
    // The plain claim of the same tokens closes the reel's popup.
    Press(reel->claimButton);
    Answer("Trevolo-claimTokens", Reply(112500, 1));
    // The second request must be a plain one, or the tokens would be multiplied without a landing.
    EXPECT_FALSE(Requests("Trevolo-claimTokens").back().multiply);
    EXPECT_FALSE(Shown(popups->tokensWinMultiplyPopup));
}

TEST_F(Reel, ShortListsAndUnknownMultipliersStillLand) {
    struct Case {
        std::vector<int> list;
        int multiplier;
    };
    // Lists shorter than the strip's five labels repeat themselves on it. A multiplier that is not
    // in the list, even 0 or -2, must still stop the reel and be shown as it came, such as "x7" on
    // a list of 3 alone.
    const Case cases[] = {{{3}, 3},
                          {{3}, 7},
                          {{2, 5}, 5},
                          {{2, 5}, 4},
                          {{1, 2, 3, 5, 10}, 7},
                          {{1, 2, 3, 5, 10}, 0},
                          {{1, 2, 3, 5, 10}, -2},
                          {{1, 2, 3, 5, 10, 20, 50}, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.list.size()) + " multipliers, landing on " + std::to_string(c.multiplier));
        Open(c.list);
        // The label takes the last entry, which is the largest because these lists ascend.
        EXPECT_EQ(reel->upToX->text, "UP TO " + std::to_string(c.list.back()) + "X");
        // The reel is already stepping when the multiplier comes, unlike the landing from the
        // first wait tested above.
        rt->RunFor(2);
        reel->multiplierReturned(c.multiplier);
        ASSERT_TRUE(rt->RunUntil([&] { return Landed(); }, 60));
        EXPECT_EQ(ShownCells(), (std::vector<std::string>{"x" + std::to_string(c.multiplier)}));
        EXPECT_EQ(Centre(), "x" + std::to_string(c.multiplier));
    }
}

TEST_F(Reel, StartingLeavesOtherTweensRunning) {
    auto* other = Engine::GameObject::Create<Engine::RectTransform>("Elsewhere");
    // A tween of 3 s on an object that has nothing to do with the reel: a start may stop the
    // reel's own tweens but not this one.
    auto handle = Engine::Tween::MoveLocalX(other->transform(), 300, 3).Play();
    Open();
    EXPECT_TRUE(handle.IsRunning());
    // The popup's own entrance runs to its end.
    rt->RunFor(0.6);
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(popups->tokensWinMultiplyPopup.get()), 1);
    EXPECT_TRUE(handle.IsRunning());
    // A second start mid-spin starts over.
    rt->RunFor(3);
    // Over 3.6 s have passed, so boost was already showing and the strip had moved; the start must
    // undo both.
    Open();
    EXPECT_EQ(Centre(), "x10");
    EXPECT_FALSE(reel->boostButton->activeSelf());
    EXPECT_EQ(reel->reel->transform()->localPosition.y, reel->originalPosReel.y);
}

// ---- the prize label ----

struct Prize : ::testing::Test {
    // The label is tested alone, with its own runtime and without popups or backend.
    Engine::Runtime rt;
    Engine::Text* label = nullptr;
    TickingPrize* prize = nullptr;

    void SetUp() override {
        // The object is built hidden, because the count starts when it is shown and each test
        // first sets its text.
        rt.Build([&] {
            auto* go = Engine::GameObject::Create<Engine::RectTransform>("Prize");
            label = go->AddComponent<Engine::Text>();
            prize = go->AddComponent<TickingPrize>();
            go->SetActive(false);
        });
    }
    // The label on the frame it is shown and on each frame after, `frames` in all.
    std::vector<std::string> Show(const std::string& text, bool tokens, int frames) {
        // The kind and the text must be set before the object is shown, as the count takes its
        // goal from the text at that moment. The first entry is read before a frame has run, so
        // the first step is already visible then.
        prize->isTokens = tokens;
        label->SetText(text);
        prize->gameObject()->SetActive(true);
        std::vector<std::string> shown{label->text};
        for (int i = 1; i < frames; ++i) {
            rt.Frame();
            shown.push_back(label->text);
        }
        return shown;
    }
};

TEST_F(Prize, CountsUpFromZeroInFortyFramesAndEndsOnTheFinalText) {
    struct Case {
        const char* text;
        bool tokens;
        const char* first;
        const char* second;
        const char* fortieth;
        const char* last;
    };
    // Each frame adds a fortieth, rounded: 1000 gives 25 and 50; 1,500 gives 37.5, shown as 38,
    // and then 75; 7 gives 0.175 and 0.35, both shown as 0. Cash has thousands commas while it
    // counts and loses them in the final text, tokens keep them, and a dollar amount comes out in
    // pounds.
    const Case cases[] = {
        {"£1000 CASH!", false, "£25 CASH!", "£50 CASH!", "£1,000 CASH!", "£1000 CASH!"},
        {"1,500", true, "38", "75", "1,500", "1,500"},
        {"£1,000 CASH!", false, "£25 CASH!", "£50 CASH!", "£1,000 CASH!", "£1000 CASH!"},  // commas read back
        {"$7 CASH!", false, "£0 CASH!", "£0 CASH!", "£7 CASH!", "£7 CASH!"},
        {"1,234,567", true, "30,864", "61,728", "1,234,567", "1,234,567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Index 39 is the fortieth frame, where the count reaches the amount; index 40 is the
        // first with the final text, and one more shows that it stays.
        auto shown = Show(c.text, c.tokens, 42);
        EXPECT_EQ(shown[0], c.first);
        EXPECT_EQ(shown[1], c.second);
        EXPECT_EQ(shown[39], c.fortieth);
        EXPECT_EQ(shown[40], c.last);
        EXPECT_EQ(shown[41], c.last);
        EXPECT_EQ(prize->finalAmount, TickingPrize::ReadAmount(c.last).value());
        prize->gameObject()->SetActive(false);
    }
    // Shown again: the count starts over.
    EXPECT_EQ(Show("1,500", true, 2)[0], "38");
}

TEST_F(Prize, HidingMidCountShowsTheFinalTextAndAnUnreadableTextStays) {
    auto shown = Show("£1000 CASH!", false, 10);
    // Ten steps of 25.
    EXPECT_EQ(shown.back(), "£250 CASH!");
    prize->gameObject()->SetActive(false);
    EXPECT_EQ(label->text, "£1000 CASH!");
    // No digits, no text, a blank between digits and a sign without an amount: none can be read as
    // a number, so the label must neither count nor change.
    for (const char* text : {"JACKPOT", "", "12 500", "£ CASH!"}) {
        SCOPED_TRACE(text);
        auto kept = Show(text, false, 3);
        EXPECT_EQ(kept, (std::vector<std::string>(3, text)));
        prize->gameObject()->SetActive(false);
        EXPECT_EQ(label->text, text);
    }
}

TEST_F(Prize, TheMultipliedCountUpTakesSixtyFrames) {
    // Runs the first count to its end, so that the multiplied one starts from the full 1,500.
    Show("1,500", true, 42);
    prize->newPrize(3);
    std::vector<std::string> shown{label->text};
    for (int i = 0; i < 61; ++i) {
        rt.Frame();
        shown.push_back(label->text);
    }
    // From 1,500 to 4,500 are 3,000 in sixty steps of 50. The first step shows at once, so index
    // 59 is the sixtieth and reaches the goal.
    EXPECT_EQ(shown[0], "1,550");
    EXPECT_EQ(shown[1], "1,600");
    EXPECT_EQ(shown[59], "4,500");
    EXPECT_EQ(shown[60], "4,500");
    EXPECT_EQ(prize->finalAmount, 4500);
    // Hidden mid-count: the multiplied amount at once.
    prize->tickNewPrize(2);
    // Only one frame of the way from 4,500 to twice that, so the 9,000 below can come only from
    // hiding the label.
    rt.Frame();
    prize->gameObject()->SetActive(false);
    EXPECT_EQ(label->text, "9,000");
}

}  // namespace
