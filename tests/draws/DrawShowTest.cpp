// The draw show: the opening's balls, the reveal timeline, the drum wall, the propeller's kick, a
// second show, and the live lines panel (count, best line, check marks, the toggle).
#include "draws/screens/DrawShowPopup.h"

#include "draws/BonusSprites.h"
#include "draws/DrawAnimationController.h"
#include "draws/DrawBall.h"
#include "draws/GameRules.h"
#include "draws/Line.h"
#include "draws/LinesManager.h"

#include "engine/Runtime.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using LineResponse = LinesManagerRecords::LineResponse;

namespace {

// One draw whose third field, 1000, is the top prize: the whole-jackpot case below expects 1000,
// while entry 0 of prizeAmounts is 0. The amounts need their full 15 entries, since a shortened
// list leaves lines without a value.
GameRulesResponse ShowRules() {
    GameRulesResponse r;
    r.draws = {{"twohours", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 1000}};
    r.maxLines = 50;
    // Cash 1-4, tokens 5-14 (entry 5, 3 + 2, is the largest token amount).
    r.prizeAmounts = {0, 100, 50, 25, 10, 500000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 250};
    return r;
}

// Each test gets a new fixture, so a new runtime and scene. The raw pointers belong to the scene's
// objects and stay valid as long as rt lives.
struct DrawShow : ::testing::Test {
    Runtime rt;
    DrawAnimationController* show = nullptr;
    GameRules* rules = nullptr;
    LinesManager* lines = nullptr;

    // The rules and the selected draw are in place before the popup is built, so any test can open
    // a show straight away. The closing frame lets the new components run once before the first
    // opening.
    void SetUp() override {
        auto* canvas = CreateCanvas("PopupsCanvas");
        auto* managers = GameObject::Create("Managers");
        rules = managers->AddComponent<GameRules>();
        rules->_rules = ShowRules();
        lines = managers->AddComponent<LinesManager>();
        lines->selectedDraw = "twohours";
        show = DrawShowPopup::Build(canvas);
        // A fixed seed repeats the show's random values in each run, so the bounds on delays and
        // ball speeds don't vary from run to run.
        show->random.Seed(5);
        rt.Frame();
    }
    // Lines default to none, for tests that look only at the drum; the same show object can be
    // opened again within a test.
    void Open(std::vector<int> numbers, std::vector<BonusType> symbols, std::vector<LineResponse> l = {}) {
        show->ShowDrawAnimation(numbers, symbols, l, 1798102800000);
    }
    // Works for the number slots only: the bonus slots carry an image child called "Bonus", and a
    // missing child isn't checked for here.
    std::string SlotText(GameObject* slot) const { return slot->FindChild("Number")->GetComponent<Text>()->text; }
    double Now() const { return Time::time(); }
};

TEST_F(DrawShow, TheBallsComeInTheirFixedOrderWithTheirNamesAndLabels) {
    Open({7, 48, 10, 1, 33}, {BonusType::Star, BonusType::Car});
    // 5 drawn numbers, 2 drawn symbols, 43 undrawn numbers and 6 undrawn symbols make 56. Later
    // tests rely on this order: index 0 to 4 are the numbers and 5 and 6 the symbols as passed in.
    ASSERT_EQ(show->balls.size(), 56u);
    std::vector<std::string> names;
    for (auto& b : show->balls) names.push_back(b->name());
    EXPECT_EQ(names[0], "Ball 7");
    EXPECT_EQ(names[4], "Ball 33");
    EXPECT_EQ(names[5], "Ball Star");
    EXPECT_EQ(names[6], "Ball Car");
    EXPECT_EQ(names[7], "Ball 2");  // undrawn numbers ascending, 1 skipped
    // 48 is drawn and sits at index 1, so the undrawn numbers end at 47. They fill index 7 to 49,
    // which is 43 places.
    EXPECT_EQ(names[49], "Ball 47");
    EXPECT_EQ(names[50], "Ball Paw");  // then the undrawn symbols in enumeration order
    EXPECT_EQ(names[51], "Ball Tree");
    EXPECT_EQ(names[52], "Ball Bear");
    EXPECT_EQ(names[55], "Ball Plane");
    EXPECT_EQ(show->balls[0]->GetComponent<DrawBall>()->number, "07");
    EXPECT_EQ(show->balls[2]->GetComponent<DrawBall>()->number, "10");
    auto* symbol = show->balls[5]->GetComponent<DrawBall>();
    // A symbol ball still has a number text, filled with "00", so hiding that text is what keeps
    // the digits off the ball.
    EXPECT_EQ(symbol->number, "00");
    EXPECT_FALSE(symbol->numberText->gameObject()->activeSelf());
    EXPECT_TRUE(symbol->bonusIcon->gameObject()->activeSelf());
    // Placed in the diamond (as on their first start).
    for (auto& b : show->balls) {
        b->GetComponent<DrawBall>()->getReady();
        Vector3 p = b->transform()->localPosition;
        // The sum of the two distances from (0, 144) makes the area a diamond: (100, 334) gives
        // 100 + 190 = 290 and passes, while (200, 244) gives 300 and fails.
        EXPECT_LE(std::abs(p.x) + std::abs(p.y - 144), 290.5f) << b->name();
    }
}

// The input holds a repeated 7, two numbers outside 1 to 48 and an unknown symbol name. None of
// them may stop the timeline before the continue button.
TEST_F(DrawShow, BadDrawnValuesStillGiveAWholeShow) {
    Open({7, 7, 60, 0, 12}, {BonusTypes::FromString("Unicorn"), BonusType::Paw});
    // Index 2 means that the second 7 kept a place of its own in the list.
    EXPECT_EQ(show->balls[2]->name(), "Ball 60");
    // Six values come before Paw in the call, yet its ball is at index 5, so one of them gets no
    // ball.
    EXPECT_EQ(show->balls[5]->name(), "Ball Paw");
    // The continue button is due at 20.6 s, so 21 s covers it with a few frames of rounding.
    rt.RunFor(21);
    EXPECT_EQ(SlotText(show->Number3), "60");
    EXPECT_EQ(SlotText(show->Number4), "00");
    EXPECT_TRUE(show->continueButton->activeSelf());
}

// Each reveal at its time, late only by frame rounding; the propeller steps; the continue button.
TEST_F(DrawShow, TheRevealsFollowTheTimeline) {
    // Read before the opening, with no frame in between, so the times in the table count from the
    // opening itself.
    const double start = Now();
    Open({7, 12, 23, 34, 45}, {BonusType::Star, BonusType::Car});
    // One checkpoint: at is in seconds after the opening, and happened is asked again and again
    // while the clock runs, so it must read live state and change nothing.
    struct Event {
        double at;
        std::function<bool()> happened;
        const char* what;
    };
    // A ball has left once the outgoing ball shows and the drum's own ball is destroyed, which
    // turns its entry in balls false. The index is copied into the inner lambda because the
    // parameter is gone by the time it is called.
    auto leaving = [&](size_t ball) {
        return [&, ball] { return show->goDownBall->activeSelf() && !show->balls[ball]; };
    };
    auto landed = [&](GameObject* slot) { return [slot] { return slot->activeSelf(); }; };
    // Must stay in time order, since the loop below runs one clock forward. A ball travels 0.3 s
    // and the next leaves 2 s after it lands, so the slots fill every 2.3 s: 5.3, 7.6, 9.9 and so
    // on to 19.1. The second symbol (ball 6) comes out before the first (ball 5).
    std::vector<Event> events = {
        {0.5, [&] { return show->rotation == 0.2f; }, "speed 0.2"},
        {3.0, [&] { return show->rotation == 1; }, "full speed"},
        {5.0, leaving(0), "first number leaves"},
        {5.3, landed(show->Number1), "Number1"},
        {7.3, leaving(1), "second number leaves"},
        {7.6, landed(show->Number2), "Number2"},
        {9.9, landed(show->Number3), "Number3"},
        {12.2, landed(show->Number4), "Number4"},
        {14.2, leaving(4), "fifth number leaves"},
        {14.5, landed(show->Number5), "Number5"},
        {16.5, leaving(6), "second symbol leaves"},
        {16.8, landed(show->Bonus2), "Bonus2"},
        {18.8, leaving(5), "first symbol leaves"},
        {19.1, landed(show->Bonus1), "Bonus1"},
        {20.6, [&] { return show->continueButton->activeSelf(); }, "continue"},
    };
    const double frame = 1.0 / 30;
    for (const auto& e : events) {
        // Without this check an event that came too early would make RunUntil return at once and
        // could pass as on time.
        EXPECT_FALSE(e.happened()) << e.what << " before " << e.at;
        // The limit of 3 exceeds the longest gap in the table, 2.5 s between 0.5 and 3.0. A missed
        // event ends the test, because the checks after it would start from the wrong moment.
        ASSERT_TRUE(rt.RunUntil(e.happened, 3)) << e.what;
        const double late = Now() - start - e.at;
        // Each wait resumes on a frame boundary: a few frames in all.
        EXPECT_GE(late, -frame) << e.what;
        // 8 frames are about 0.27 s, less than the 0.3 s between a ball leaving and landing, so
        // neighbouring events can't be mistaken for each other.
        EXPECT_LE(late, 8 * frame) << e.what;
        if (std::string(e.what) == "Number1") {
            EXPECT_FALSE(show->continueButton->activeSelf());
        }
    }
    EXPECT_EQ(SlotText(show->Number1), "07");
    EXPECT_EQ(show->AlreadyDrawnNumbers, (std::vector<int>{7, 12, 23, 34, 45}));
    // Kept in the order of reveal, so the second symbol comes first. These are names, not enum
    // values, to be compared with the names in the player's lines.
    EXPECT_EQ(show->AlreadyDrawnBonuses, (std::vector<std::string>{"Car", "Star"}));
    EXPECT_EQ(show->Bonus2->FindChild("Bonus")->GetComponent<Image>()->sprite, BonusSprites::Shadowed(BonusType::Car));
    EXPECT_EQ(show->Bonus1->FindChild("Bonus")->GetComponent<Image>()->sprite, BonusSprites::Shadowed(BonusType::Star));
    // The slow-down's last step comes at about 20.6 s at the latest: 19.1 + 0.6 + three steps of
    // 0.3. Two more seconds leave room for the spin and its effect to end.
    rt.RunFor(2);
    EXPECT_EQ(show->rotation, 0);
    EXPECT_EQ(show->propellerRotate->speed, 0);
    EXPECT_FLOAT_EQ(show->propellerRotationEffect->color.a, 0);
    show->goToResults();
    EXPECT_FALSE(show->DrawAnimPopup->activeSelf());
}

// The outgoing ball travels on the game clock from the drawn ball's place in the drum to the slot
// it fills, in the 0.3 s before the slot shows.
TEST_F(DrawShow, TheOutgoingBallTravelsFromTheDrumToItsSlot) {
    Open({7, 12, 23, 34, 45}, {BonusType::Star, BonusType::Car});
    // The raw pointer is followed only while balls[0] still holds the object; after the ball
    // leaves, it must not be used.
    GameObject* drumBall = show->balls[0].get();
    Vector3 from;
    // The position is sampled on each check until the outgoing ball shows, because the physics
    // moves the ball right up to that moment.
    ASSERT_TRUE(rt.RunUntil(
        [&] {
            if (show->balls[0]) from = drumBall->transform()->position();  // its last place in the drum
            return show->goDownBall->activeSelf();
        },
        6));
    const Vector3 to = show->Number1->transform()->position();
    auto at = [&] { return show->goDownBall->transform()->position(); };
    const float distance = (to - from).Magnitude();
    ASSERT_GT(distance, 50) << "the drum and the slot lie apart";
    // Not exactly at the start: the outgoing ball may have moved for a frame by the time it is
    // seen, and a quarter of the way allows for that.
    EXPECT_LT((at() - from).Magnitude(), distance * 0.25f) << "it leaves from the drum";
    // Half of the 0.3 s journey. The two checks after it ask for more than a quarter of the
    // distance from either end, so a ball that waits and then jumps fails.
    rt.RunFor(0.15);
    const float left = (to - at()).Magnitude(), gone = (at() - from).Magnitude();
    EXPECT_GT(gone, distance * 0.25f) << "midway it is between drum and slot";
    EXPECT_GT(left, distance * 0.25f);
    ASSERT_TRUE(rt.RunUntil([&] { return show->Number1->activeSelf(); }, 1));
    EXPECT_FALSE(show->goDownBall->activeSelf());
    EXPECT_LT((to - at()).Magnitude(), distance * 0.1f) << "it ends at the slot";
}

// Samples the speed on each frame and keeps only the changes, then compares them with the two
// ramps: six steps up and four down.
TEST_F(DrawShow, ThePropellerSpeedsUpAndSlowsDownInItsSteps) {
    const double start = Now();
    Open({7, 12, 23, 34, 45}, {BonusType::Star, BonusType::Car});
    std::vector<std::pair<double, float>> steps;  // (time after opening, new speed)
    float last = show->rotation;
    // The last step down is due by about 20.6 s, so 22 s catches the whole ramp.
    while (Now() - start < 22) {
        rt.Frame();
        // The assignment inside the call both records the new speed and remembers it for the next
        // comparison.
        if (show->rotation != last) steps.emplace_back(Now() - start, last = show->rotation);
        EXPECT_EQ(show->propellerRotate->speed, show->rotation);
    }
    const std::vector<float> speeds = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 1, 0.7f, 0.4f, 0.1f, 0};
    // The sizes must agree before the indexing below, which reads steps[6] and beyond.
    ASSERT_EQ(steps.size(), speeds.size());  // the slow-down's first step (1) changes nothing
    const double frame = 1.0 / 30;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(steps[i].second, speeds[i]);
        EXPECT_NEAR(steps[i].first, 0.5 * static_cast<double>(i + 1), 2 * frame) << i;
    }
    // The slow-down begins 19.1 s in, after a random delay of at most 0.3 s; then every 0.3 s.
    EXPECT_GE(steps[6].first, 19.1 + 0.3 - frame);
    // The upper bound is the longest random delay, 0.3 s, plus the 0.3 s of the silent first step,
    // plus frame rounding. The lower bound is that silent step alone.
    EXPECT_LE(steps[6].first, 19.1 + 0.6 + 8 * frame);
    for (size_t i = 6; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, speeds[i]);
        if (i > 6) {
            EXPECT_NEAR(steps[i].first - steps[i - 1].first, 0.3, 2 * frame) << i;
        }
    }
}

// The cases sit close to each limit: 0.4799 still gets 355 and 0.48 gets 348, exactly 0.5 gets
// 345, and just above it the base radius of 330 stays as given.
TEST_F(DrawShow, TheWallWidensOnNarrowScreensAndLeavesOneGap) {
    struct Case {
        float aspect, radius;
    };
    for (auto c :
         {Case{0.47f, 355}, {0.4799f, 355}, {0.48f, 348}, {0.49f, 348}, {0.5f, 345}, {0.5001f, 330}, {0.5625f, 330}})
        EXPECT_FLOAT_EQ(GenerateCollider::RadiusFor(330, c.aspect), c.radius) << c.aspect;
    // Eight points lie 45 degrees apart starting on the x axis, so index 2 is at 90 degrees,
    // straight up at (0, 100).
    auto ring = GenerateCollider::Ring(8, 100);
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_NEAR(ring[0].x, 100, 1e-4);
    EXPECT_NEAR(ring[2].y, 100, 1e-4);
    // The drum's own wall: open, and its gap narrower than a ball.
    Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree});
    rt.Frame();
    // The wall belongs to the container's parent, the drum, and not to the container that holds
    // the balls.
    auto* edge = show->ballsContainer->parent()->GetComponent<EdgeCollider2D>();
    ASSERT_EQ(edge->points().size(), static_cast<size_t>(DrawShowPopup::DrumEdges));
    EXPECT_FALSE(edge->closed());
    // In an open edge chain no segment joins the last point to the first. That gap must stay under
    // one ball's diameter or balls would fall out of the drum.
    Vector2 a = edge->points().back(), b = edge->points().front();
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 2 * DrawShowPopup::BallRadius);
}

TEST_F(DrawShow, ThePropellersKick) {
    // Strength 4 towards the contact point; the upward push below y 147 right of x 0.
    struct Case {
        Vector2 ball, point;
        Vector2 kick;
    };
    // The first two cases differ only in height: at 146 the upward 4 is added, at 147 it is not.
    // The third is low enough but at x 0, so it gets none either.
    for (auto c : {Case{{10, 146}, {20, 146}, {4, 4}},
                   {{10, 147}, {20, 147}, {4, 0}},
                   {{0, 100}, {0, 90}, {0, -4}},
                   {{-10, 100}, {-10, 110}, {0, 4}}})
        EXPECT_EQ(DrawBall::Kick(c.ball, c.point, 1), c.kick) << c.ball.x << "," << c.ball.y;
    // The third argument is the propeller's speed and scales the whole kick: half speed turns (4,
    // 4) into (2, 2).
    EXPECT_EQ(DrawBall::Kick({10, 146}, {20, 146}, 0.5f), (Vector2{2, 2}));

    Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree});
    rt.Frame();
    auto* ball = show->balls[0].get();
    auto* body = ball->GetComponent<Rigidbody2D>();
    auto* info = ball->GetComponent<DrawBall>();
    GameObject* propeller = show->propellerRotate->gameObject();
    Collision2D hit;
    hit.gameObject = propeller;
    // Contacts are given in world space, while the kick's limits of 147 and 0 are in the
    // container's space. Starting from local (30, 100) keeps the expected result easy to work out.
    Vector3 world = show->ballsContainer->transform()->TransformPoint({30, 100, 0});
    hit.contacts = {{{world.x, world.y}, {0, 1}, 0}};
    // With the contact 10 to the right at the same height, the direction is (1, 0); x 20 and y 100
    // also meet the conditions for the upward push.
    ball->transform()->localPosition = {20, 100, 0};
    // Stopped: the spin is taken, no impulse.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(90);
    // The show's speed is still 0 here, one frame after the opening, as its first step comes at
    // 0.5 s.
    info->OnCollisionEnter2D(hit);
    EXPECT_EQ(body->angularVelocity(), 0);
    EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
    // Turning: an impulse towards the contact point (plus the push), units/s = N·s × 100 on 1 kg.
    show->rotation = 1;
    info->OnCollisionEnter2D(hit);
    EXPECT_NEAR(body->velocity().x, 400, 1);
    EXPECT_NEAR(body->velocity().y, 400, 1);
    // Another body, a trigger, a contact without points: nothing.
    body->SetVelocity({0, 0});
    // Each variant copies the hit that has just kicked the ball and changes one thing, while the
    // speed stays 1. A single condition that stops working would therefore show up as a velocity
    // of about 400.
    Collision2D other = hit;
    other.gameObject = show->balls[1].get();
    info->OnCollisionEnter2D(other);
    Collision2D none = hit;
    none.contacts.clear();
    info->OnCollisionEnter2D(none);
    Collision2D trigger = hit;
    trigger.collider = show->balls[1]->GetComponent<Collider2D>();
    trigger.collider->SetIsTrigger(true);
    info->OnCollisionEnter2D(trigger);
    EXPECT_EQ(body->velocity(), (Vector2{0, 0}));
}

TEST_F(DrawShow, ASecondShowStartsClean) {
    std::vector<LineResponse> first = {{{1, 2, 3, 40, 41}, {"Paw", "Bear"}}, {{1, 9, 10, 11, 13}, {"Car", "Star"}}};
    Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree}, first);
    rt.RunFor(12);  // three numbers in
    ASSERT_TRUE(show->bestLine);
    // A Ref does not keep its object alive and reads false once the object is destroyed, so these
    // copies can prove that the old balls are gone.
    std::vector<Ref<GameObject>> old(show->balls.begin(), show->balls.end());
    Ref<GameObject> oldRow(show->_linesContainer->GetChild(0));
    Open({20, 21, 22, 23, 24}, {BonusType::Car, BonusType::Star}, {{{30, 31, 32, 33, 34}, {"Plane", "Bear"}}});
    rt.Frame();
    for (auto& b : old) EXPECT_FALSE(b);
    EXPECT_FALSE(oldRow);
    EXPECT_EQ(show->_linesContainer->childCount(), 1);
    EXPECT_FALSE(show->bestLine);
    EXPECT_EQ(show->winningLinesText->text, "0/1");
    EXPECT_FALSE(show->Number1->activeSelf());
    // The first show's reveals are gone: the slots fill on the second's timeline only.
    rt.RunFor(5.2);
    // 5.2 s and one frame make about 5.23 s, just before the landing at 5.3 s.
    EXPECT_FALSE(show->Number1->activeSelf());
    rt.RunFor(0.5);
    EXPECT_EQ(SlotText(show->Number1), "20");
    rt.RunFor(1.5);
    EXPECT_FALSE(show->Number2->activeSelf());
    // Had the first show's routine gone on, its fourth and fifth numbers would have come 0.2 s and
    // 2.5 s after the reopening and would stand in this list.
    EXPECT_EQ(show->AlreadyDrawnNumbers, (std::vector<int>{20}));
}

// Live scoring: the count, the best line and its replacement rules, over reveal orders.
TEST_F(DrawShow, TheBestLineAndTheCount) {
    // maxM and maxT are the expected cash and token maxima after the refresh. For a line without a
    // prize, maxT holds a small rank instead: 2 for one number, 1 for one symbol.
    struct Case {
        const char* what;
        std::vector<LineResponse> lines;
        std::vector<int> numbers;
        std::vector<std::string> symbols;
        int count;
        int best;  // 1-based; 0 none
        int maxM, maxT;
    };
    const std::vector<Case> cases = {
        {"nothing revealed", {{{1, 2, 3, 4, 5}, {"Paw", "Tree"}}}, {}, {}, 0, 0, 0, 0},
        {"one number: rank 2, no win",
         {{{9, 8, 7, 6, 5}, {"Car", "Bear"}}, {{1, 9, 10, 11, 12}, {"Car", "Bear"}}},
         {1},
         {},
         0,
         2,
         0,
         2},
        {"one symbol: rank 1",
         {{{9, 8, 7, 6, 5}, {"Car", "Bear"}}, {{20, 21, 22, 23, 24}, {"Paw", "Bear"}}},
         {1},
         {"Paw"},
         0,
         2,
         0,
         1},
        {"a tie in one refresh: the earlier line",
         {{{1, 2, 30, 31, 32}, {"Car", "Bear"}}, {{1, 2, 33, 34, 35}, {"Car", "Bear"}}},
         {1, 2},
         {},
         2,
         1,
         0,
         500},
        {"cash beats larger tokens",
         {{{1, 2, 3, 30, 31}, {"Paw", "Tree"}}, {{1, 2, 3, 4, 32}, {"Paw", "Bear"}}},
         {1, 2, 3, 4, 5},
         {"Paw", "Tree"},
         2,
         2,
         10,
         500000},
        {"the whole jackpot", {{{1, 2, 3, 4, 5}, {"Paw", "Tree"}}}, {1, 2, 3, 4, 5}, {"Paw", "Tree"}, 1, 1, 1000, 0},
    };
    for (const auto& c : cases) {
        Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree}, c.lines);
        // Stops the timeline so that only the reveals set by hand count. Each case opens the show
        // again first, which clears the best line of the case before.
        show->StopAllRoutines();
        show->AlreadyDrawnNumbers = c.numbers;
        show->AlreadyDrawnBonuses = c.symbols;
        show->RefreshBestLine();
        EXPECT_EQ(show->winningLinesText->text, std::to_string(c.count) + "/" + std::to_string(c.lines.size()))
            << c.what;
        EXPECT_EQ(show->bestLine.has_value(), c.best != 0) << c.what;
        if (c.best) {
            EXPECT_EQ(show->bestLine->numbers, c.lines[static_cast<size_t>(c.best - 1)].numbers) << c.what;
            EXPECT_EQ(show->Bestline->line_number->text, "LINE " + std::to_string(c.best)) << c.what;
        }
        EXPECT_EQ(show->maxM, c.maxM) << c.what;
        EXPECT_EQ(show->maxT, c.maxT) << c.what;
    }
}

TEST_F(DrawShow, TheBestLineIsReplacedOnlyByAStrictlyGreaterValue) {
    // Line 1 reaches 2 + 0 first; line 2 equals it later: line 1 stays. Line 2 then 4 + 1 cash;
    // line 3's later 3 + 2 tokens (a larger number) does not replace it.
    std::vector<LineResponse> l = {{{1, 2, 40, 41, 42}, {"Bear", "Crown"}},
                                   {{1, 3, 4, 5, 43}, {"Car", "Star"}},
                                   {{3, 4, 5, 44, 45}, {"Paw", "Tree"}}};
    Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree}, l);
    show->StopAllRoutines();
    // Sets the reveals so far and refreshes without reopening, so the current best line carries
    // over from call to call as in a running show. Returns the 1-based number of the best line.
    auto reveal = [&](std::vector<int> n, std::vector<std::string> s) {
        show->AlreadyDrawnNumbers = n;
        show->AlreadyDrawnBonuses = s;
        show->RefreshBestLine();
        return show->bestLineIndex + 1;
    };
    EXPECT_EQ(reveal({1, 2}, {}), 1);
    EXPECT_EQ(reveal({1, 2, 3}, {}), 1);              // line 2 now 2 + 0 too
    EXPECT_EQ(reveal({1, 2, 3, 4, 5}, {}), 2);        // 4 + 0 tokens
    EXPECT_EQ(reveal({1, 2, 3, 4, 5}, {"Star"}), 2);  // 4 + 1 cash
    EXPECT_EQ(show->maxM, 10);
    EXPECT_EQ(reveal({1, 2, 3, 4, 5}, {"Star", "Paw", "Tree"}), 2);  // line 3: 3 + 2 tokens
    EXPECT_EQ(show->winningLinesText->text, "3/3");
}

// The line matches all five numbers and both symbols, so only the missing data can keep its value
// away: no rules, 9 prize amounts of 15, or a selected draw that the rules don't list.
TEST_F(DrawShow, WithoutRulesNoLineHasAValue) {
    std::vector<LineResponse> l = {{{1, 2, 3, 4, 5}, {"Paw", "Tree"}}};
    for (int variant = 0; variant < 3; ++variant) {
        if (variant == 0) rules->_rules.reset();
        if (variant == 1) {
            rules->_rules = ShowRules();
            rules->_rules->prizeAmounts.resize(9);
        }
        if (variant == 2) {
            rules->_rules = ShowRules();
            // This variant has to come last, because the selected draw is not put back.
            lines->selectedDraw = "elsewhere";
        }
        Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree}, l);
        show->StopAllRoutines();
        show->AlreadyDrawnNumbers = {1, 2, 3, 4, 5};
        show->AlreadyDrawnBonuses = {"Paw", "Tree"};
        show->RefreshBestLine();
        EXPECT_EQ(show->winningLinesText->text, "0/1") << variant;
        EXPECT_FALSE(show->bestLine) << variant;
    }
}

TEST_F(DrawShow, RowsAreMarkedAtTheLinesOwnPositions) {
    // 7 is second in the first line and first in the second, and the symbols are swapped, so
    // marking by the order of reveal would hit the wrong places.
    std::vector<LineResponse> l = {{{9, 7, 8, 10, 11}, {"Car", "Star"}}, {{7, 20, 21, 22, 23}, {"Star", "Car"}}};
    Open({7, 12, 23, 34, 45}, {BonusType::Star, BonusType::Car}, l);
    ASSERT_EQ(show->_linesContainer->childCount(), 2);
    EXPECT_EQ(show->_linesContainer->GetChild(1)->name(), "Line 2");
    Line* row1 = show->_lineObjects[0];
    Line* row2 = show->_lineObjects[1];
    EXPECT_FALSE(row1->check->gameObject()->activeSelf());
    EXPECT_EQ(show->winningLinesText->text, "0/2");
    rt.RunFor(6.0);  // 07 matched at 5.8
    EXPECT_EQ(row1->numberBg(2)->sprite, show->gradientBg);
    EXPECT_EQ(row2->numberBg(1)->sprite, show->gradientBg);
    EXPECT_EQ(show->correctBalls, (std::vector<int>{1, 1}));
    // One number alone marks its place but is no win, so the check mark stays off.
    EXPECT_FALSE(row1->check->gameObject()->activeSelf());
    rt.RunFor(11.5);  // Car matched at 17.3
    EXPECT_EQ(row1->bonusBg(1)->sprite, show->gradientBg);
    EXPECT_EQ(row2->bonusBg(2)->sprite, show->gradientBg);
    // Row 1 now has 1 + 1, which is enough for the mark. Row 2 has 2 + 1, as 23 was drawn third.
    EXPECT_TRUE(row1->check->gameObject()->activeSelf());
    EXPECT_TRUE(row2->check->gameObject()->activeSelf());
}

TEST_F(DrawShow, ThePanelToggleAndItsFades) {
    Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree}, {{{1, 2, 3, 4, 5}, {"Paw", "Tree"}}});
    auto* best = show->LinesBG->gameObject()->FindChild("BestLine")->GetComponent<CanvasGroup>();
    auto* all = show->LinesBG->gameObject()->FindChild("All Lines")->GetComponent<CanvasGroup>();
    show->showOrHideAllLines();
    EXPECT_TRUE(show->LinesBG->IsPlaying("AppearFromBottom"));
    EXPECT_TRUE(show->showingLines);
    EXPECT_TRUE(show->hideAll->activeSelf());
    EXPECT_FALSE(show->showAll->activeSelf());
    EXPECT_NEAR(all->alpha, 0.15f, 1e-5);  // the first step at once
    // The alpha grows by 0.15 a frame: after 5 more frames it is 6 × 0.15 = 0.9, and the seventh
    // step passes 1 and is held there.
    rt.RunFrames(5);
    EXPECT_LT(all->alpha, 1);
    rt.RunFrames(2);
    EXPECT_EQ(all->alpha, 1);
    EXPECT_EQ(best->alpha, 0);
    show->showOrHideAllLines();
    EXPECT_TRUE(show->LinesBG->IsPlaying("HideToBottom"));
    EXPECT_FALSE(show->showingLines);
    rt.RunFor(0.35);
    EXPECT_EQ(all->alpha, 1);  // waits 0.4 s
    // 0.85 s in all covers the 0.4 s wait and the seven fade steps, about 0.23 s.
    rt.RunFor(0.5);
    EXPECT_EQ(all->alpha, 0);
    EXPECT_EQ(best->alpha, 1);
    // Each opening puts the view back on the best line.
    show->showOrHideAllLines();
    rt.RunFor(0.5);
    Open({1, 2, 3, 4, 5}, {BonusType::Paw, BonusType::Tree});
    // No frame runs between the opening and these checks, so the opening must reset the view at
    // once and not by a fade.
    EXPECT_EQ(best->alpha, 1);
    EXPECT_EQ(all->alpha, 0);
    EXPECT_TRUE(show->showAll->activeSelf());
    EXPECT_FALSE(show->hideAll->activeSelf());
}

// The scene's real drum and templates at 30 fps: balls stay inside the ring, stir at full
// speed and settle after the slow-down.
TEST_F(DrawShow, ThePhysicsOfAWholeShow) {
    Open({7, 12, 23, 34, 45}, {BonusType::Star, BonusType::Car});
    rt.Frame();
    GameObject* drum = show->ballsContainer->parent();
    const float radius = drum->GetComponent<GenerateCollider>()->Radius;
    // Runs the given time frame by frame and checks each ball on each frame. fastest starts from 0
    // in each call, so it covers that stretch alone. The ASSERT inside leaves only the lambda, not
    // the test.
    auto check = [&](double seconds, float& fastest) {
        fastest = 0;
        for (int f = 0; f < static_cast<int>(seconds * 30); ++f) {
            rt.Frame();
            for (auto& b : show->balls) {
                // Entries of balls that have left the drum are false and have no body to read.
                if (!b) continue;
                // The radius is measured in the drum's own space, so the world position is
                // converted first.
                Vector3 p = drum->transform()->InverseTransformPoint(b->transform()->position());
                ASSERT_LE(std::hypot(p.x, p.y), radius) << b->name();
                fastest = std::max(fastest, std::hypot(b->GetComponent<Rigidbody2D>()->velocity().x,
                                                       b->GetComponent<Rigidbody2D>()->velocity().y));
            }
        }
    };
    float fastest = 0;
    // Takes the clock past the last speed-up step at 3.0 s, so that the next stretch is at full
    // speed from its start and ends, at 18.5 s, before the slow-down.
    check(3.5, fastest);
    check(15, fastest);  // full speed
    EXPECT_GT(fastest, 150) << "the balls stir";
    check(6, fastest);  // the slow-down and a few seconds at rest
    // Measured apart from the slow-down, whose fast balls would otherwise count: the propeller has
    // stopped by about 20.6 s and this stretch starts at 24.5 s.
    check(3, fastest);
    EXPECT_LT(fastest, 30) << "the balls settle";
}

}  // namespace
