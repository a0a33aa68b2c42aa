// Animation sequences through the engine's tween facility on the simulated clock (30 frames a
// second, so times that are whole frames are exact).
#include "shell/kit/AnimationSequence.h"

#include "shell/kit/UiBuilder.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Step = AnimationSequence::Step;
using Entry = AnimationSequence::TweenData;

namespace {

// Builds an entry that moves a UI rectangle between two anchored positions. A null target is meant
// for a repeater step, which puts each of its Targets in turn in that place; in a plain step it
// only logs a warning.
Entry Move(Transform* t, Vector2 from, Vector2 to, float duration, float delay = 0) {
    return {.Target = t,
            .TweenType = TweenType::AnchoredPositionAbsolute,
            .Duration = duration,
            .Delay = delay,
            .StartPos = from,
            .EndPos = to};
}
// Uses one factor for all three axes, so a test need only look at localScale.x.
Entry Grow(Transform* t, float from, float to, float duration, float delay = 0) {
    return {.Target = t,
            .TweenType = TweenType::Scale,
            .Duration = duration,
            .Delay = delay,
            .StartingScale = {from, from, from},
            .EndScale = {to, to, to}};
}
// The target needs a CanvasGroup, which Box adds on request; without one the entry warns and the
// play does not complete.
Entry Fade(Transform* t, float from, float to, float duration, float delay = 0) {
    return {.Target = t,
            .TweenType = TweenType::Alpha,
            .Duration = duration,
            .Delay = delay,
            .StartAlpha = from,
            .EndAlpha = to};
}

// Gives each test a simulated clock, a canvas and a counter raised by OnComplete. The usual path
// is Box for the targets, Make for the sequence, DoSequence, then frames run by hand before values
// are compared.
struct Sequences : ::testing::Test {
    Runtime rt;
    GameObject* canvas = CreateCanvas("Canvas");
    int completed = 0;

    // A UI rectangle under the canvas at that anchored position, with a canvas group when asked.
    RectTransform* Box(const std::string& name, Vector2 at = {}, bool group = false) {
        auto* go = UiBuilder::Rect(name, canvas, at, {100, 100});
        if (group) go->AddComponent<CanvasGroup>();
        return RectOf(go);
    }
    // The steps are assigned after the component is added, so a sequence made active is enabled
    // while still empty. Pass false when flags such as _playOnEnable must be in place before the
    // first enable.
    AnimationSequence* Make(std::vector<Step> steps, bool active = true) {
        auto* go = UiBuilder::Stretch("Sequence", canvas);
        go->SetActive(active);
        auto* s = go->AddComponent<AnimationSequence>();
        s->_steps = std::move(steps);
        // All sequences made by one test share this counter, so tests that loop over cases set it
        // back to 0 each time.
        s->OnComplete.Add([this] { ++completed; });
        return s;
    }
    static Vector2 At(const RectTransform* r) { return r->anchoredPosition(); }
};

}  // namespace

TEST_F(Sequences, CountsThePlaysTweensAndCompletesOnlyWhenThereAreAny) {
    auto *a = Box("a"), *b = Box("b"), *c = Box("c");
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int tweens;
    };
    // A repeater multiplies targets by entries, 3 x 2 = 6, and steps add up, 1 + 1 x 2 = 3. In the
    // last case the plain step has no entries and the repeater has no targets, so 0 x 1 leaves
    // nothing to play.
    const Case cases[] = {
        {"plain step, two entries", {{.TweenData = {Grow(a, 1, 2, 0.1f), Move(a, {}, {10, 0}, 0.1f)}}}, 2},
        {"repeater, three targets by two entries",
         {{.Repeater = true,
           .Targets = {a, b, c},
           .TweenData = {Grow(nullptr, 1, 2, 0.1f), Move(nullptr, {}, {0, 5}, 0.1f)}}},
         6},
        {"both",
         {{.TweenData = {Grow(a, 1, 2, 0.1f)}},
          {.Repeater = true, .Targets = {b, c}, .TweenData = {Grow(nullptr, 1, 2, 0.1f)}}},
         3},
        {"steps without tweens", {{}, {.Repeater = true, .TweenData = {Grow(nullptr, 1, 2, 0.1f)}}}, 0},
    };
    for (const auto& c : cases) {
        completed = 0;
        auto* s = Make(c.steps);
        // Only the difference counts, so tweens already running from elsewhere do not disturb the
        // check.
        const int before = Tweens::RunningCount();
        s->DoSequence();
        EXPECT_EQ(s->tweensToComplete, c.tweens) << c.what;
        EXPECT_EQ(Tweens::RunningCount() - before, c.tweens) << c.what;
        rt.RunFor(0.5);
        EXPECT_EQ(s->tweensCompleted, c.tweens) << c.what;
        // A play with no tweens never raises OnComplete, so a caller cannot wait for it on an
        // empty sequence.
        EXPECT_EQ(completed, c.tweens > 0 ? 1 : 0) << c.what;
    }
}

TEST_F(Sequences, DelaysAddUpAndARepeatersTargetsStartOneCycleApart) {
    auto *a = Box("a"), *b = Box("b"), *c = Box("c"), *d = Box("d");
    // Repeater target i starts at 0.1 + i * 0.2 + 0.05; the plain step's entry at 0.3 + 0.1.
    auto* s = Make({{.Repeater = true,
                     .Delay = 0.1f,
                     .DelayBetweenCycles = 0.2f,
                     .Targets = {a, b, c},
                     .TweenData = {Grow(nullptr, 1, 2, 0.3f, 0.05f)}},
                    {.Delay = 0.3f, .TweenData = {Grow(d, 1, 2, 0.3f, 0.1f)}}});
    // Steps run side by side: the second step counts its 0.3 s from this call, not from the first
    // step's delay or end.
    s->DoSequence();
    // Linear growth from 1 to 2 over 0.3 s, held at both ends. For b, which starts at 0.35, the
    // value at 0.4 is 1 + 0.05 / 0.3, about 1.167.
    auto expected = [](double now, double start) { return 1 + std::clamp((now - start) / 0.3, 0.0, 1.0); };
    for (int k = 1; k <= 5; ++k) {
        // Six frames are 0.2 s, so the samples fall at 0.2, 0.4, 0.6, 0.8 and 1.0; the last target
        // ends at 0.85, which makes the final sample 2 for all four.
        rt.RunFrames(6);
        const double now = k * 0.2;
        EXPECT_NEAR(a->localScale.x, expected(now, 0.15), 1e-4) << now;
        EXPECT_NEAR(b->localScale.x, expected(now, 0.35), 1e-4) << now;
        EXPECT_NEAR(c->localScale.x, expected(now, 0.55), 1e-4) << now;
        EXPECT_NEAR(d->localScale.x, expected(now, 0.4), 1e-4) << now;
    }
}

TEST_F(Sequences, TheExitSwapsOnlyThePositionsOfPlainSteps) {
    auto *a = Box("a"), *c = Box("c");
    auto* s = Make({{.TweenData = {Move(a, {0, 0}, {90, 0}, 0.3f), Grow(a, 1, 2, 0.3f)}},
                    {.Repeater = true, .Targets = {c}, .TweenData = {Move(nullptr, {0, 0}, {0, 90}, 0.3f)}}});
    s->DoSequence();
    rt.RunFor(0.5);
    // The exit plays the steps again rather than running them backwards: only positions in plain
    // steps change ends, so the scale and the repeater's move go forward once more.
    s->DisableWithAnimation();
    // Start values at once: the plain step's position from its end, everything else as authored.
    EXPECT_EQ(At(a), (Vector2{90, 0}));
    EXPECT_FLOAT_EQ(a->localScale.x, 1);
    EXPECT_EQ(At(c), (Vector2{0, 0}));
    rt.RunFrames(3);  // 0.1 s
    // A third of 0.3 s has passed: 90 - 30 = 60 for the swapped move, 1 + 1/3 for the scale, and 0
    // + 30 for the repeater's target.
    EXPECT_NEAR(At(a).x, 60, 1e-3);
    EXPECT_NEAR(a->localScale.x, 4.0 / 3, 1e-4);
    EXPECT_NEAR(At(c).y, 30, 1e-3);
}

TEST_F(Sequences, CaptureAndRestoreFollowTheTwoFlagsAndNeverTouchScale) {
    struct Case {
        bool onComplete, onDisable;
        size_t captured;
        bool restoredAtEnd;
        bool restoredOnDisable;
    };
    const Case cases[] = {{false, false, 0, false, false},
                          {true, false, 4, true, true},  // the capture stays, so a disable restores it too
                          {false, true, 4, false, true},
                          {true, true, 4, true, true}};
    for (const auto& c : cases) {
        // The starting position and the 0.7 alpha below differ from both ends of the tweens, so a
        // restored value cannot be mistaken for a played one.
        auto* a = Box("a", {10, 10}, true);
        a->GetComponent<CanvasGroup>()->alpha = 0.7f;
        auto* world = GameObject::Create("world")->transform();
        world->SetPosition({5, 5, 0});
        // a is named by three entries and captured three times; the world object once.
        auto* s = Make({{.TweenData = {Move(a, {0, 0}, {100, 0}, 0.2f), Fade(a, 0, 1, 0.2f), Grow(a, 1, 2, 0.2f)}},
                        {.TweenData = {{.Target = world,
                                        .TweenType = TweenType::Position,
                                        .Duration = 0.2f,
                                        .StartPos = {0, 0},
                                        .EndPos = {50, 50}}}}});
        // Both flags go in before DoSequence, because the capture is taken within that call; the
        // count is checked before any frame runs.
        s->_resetOnComplete = c.onComplete;
        s->_resetOnDisable = c.onDisable;
        s->DoSequence();
        EXPECT_EQ(s->startingStates.size(), c.captured);
        rt.RunFor(0.3);
        // Exact comparison is right here: a restore puts the captured values back without
        // calculating them anew.
        auto restored = [&] {
            return At(a) == Vector2{10, 10} && a->GetComponent<CanvasGroup>()->alpha == 0.7f &&
                   world->position() == Vector3{5, 5, 0};
        };
        auto played = [&] {
            return At(a) == Vector2{100, 0} && a->GetComponent<CanvasGroup>()->alpha == 1 &&
                   world->position() == Vector3{50, 50, 0};
        };
        EXPECT_TRUE(c.restoredAtEnd ? restored() : played()) << c.onComplete << c.onDisable;
        s->gameObject()->SetActive(false);
        // When a disable restores nothing, the state must simply be the one seen at the end of the
        // play.
        EXPECT_TRUE(c.restoredOnDisable ? restored() : (c.restoredAtEnd ? restored() : played()))
            << c.onComplete << c.onDisable;
        // The growth ends at 2 in all four cases, including those where position and alpha went
        // back.
        EXPECT_FLOAT_EQ(a->localScale.x, 2) << "scale is never captured";
        Destroy(a->gameObject());
        Destroy(world->gameObject());
        Destroy(s->gameObject());
        // The frame lets the destruction take effect before the next case creates objects with the
        // same names.
        rt.Frame();
    }
}

TEST_F(Sequences, DisablingMidPlayRestoresAndStopsTheSequencesOwnTweens) {
    auto* a = Box("a", {10, 10}, true);
    auto* other = Box("other");
    auto* s = Make({{.TweenData = {Move(a, {0, 0}, {100, 0}, 1), Fade(a, 0, 1, 1)}}});
    s->_resetOnDisable = true;
    s->DoSequence();
    // Runs on another object and was started outside the sequence, so it shows that a disable
    // stops the sequence's own tweens and not whatever is running.
    auto foreign = Tween::AnchorMove(other, {100, 0}, 1).Play();  // not the sequence's
    rt.RunFor(0.3);
    s->gameObject()->SetActive(false);
    // A tween that had survived the disable would move the box away from its restored place during
    // these frames.
    rt.RunFrames(3);
    EXPECT_EQ(At(a), (Vector2{10, 10}));
    EXPECT_FLOAT_EQ(a->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(foreign.IsRunning());
    // Brings the total to about 1.4 s, past the 1 s the tweens would have needed.
    rt.RunFor(1);
    EXPECT_EQ(completed, 0);  // the stopped play never completes
}

TEST_F(Sequences, CompletionDestroysThenRestoresThenRaisesOnComplete) {
    auto* a = Box("a", {10, 10});
    auto* s = Make({{.TweenData = {Move(a, {0, 0}, {100, 0}, 0.2f)}}});
    s->_destroyOnComplete = true;
    s->_resetOnComplete = true;
    bool destroyedFirst = false, restoredFirst = false;
    // Follows the object without keeping it alive: inside the callback it can still be reached
    // although marked as destroyed, and after the run it reads as empty.
    Ref<GameObject> object(s->gameObject());
    // The order can only be seen from within the callback, since after the run all three things
    // have happened either way.
    s->OnComplete.Add([&] {
        destroyedFirst = object->IsDestroyed();
        restoredFirst = At(a) == Vector2{10, 10};
    });
    s->DoSequence();
    rt.RunFor(0.3);
    EXPECT_TRUE(destroyedFirst);
    EXPECT_TRUE(restoredFirst);
    EXPECT_FALSE(object);
}

TEST_F(Sequences, AnExitCompletesASecondTimeAndDeactivatesAQuarterSecondAfterTheCall) {
    auto* a = Box("a");
    auto* s = Make({{.TweenData = {Move(a, {0, 0}, {100, 0}, 1)}}});
    s->DoSequence();
    rt.RunFor(1.1);
    EXPECT_EQ(completed, 1);
    s->DisableWithAnimation();
    // The exit does not reset the counters. The finished tween stays counted and the exit's tween
    // raises the goal from 1 to 2, so completion comes again at 2 of 2.
    EXPECT_EQ(s->tweensCompleted, 1);
    EXPECT_EQ(s->tweensToComplete, 2);
    // The quarter second falls between frame 7 (0.233 s) and frame 8 (0.267 s), so the object is
    // still active now and inactive one frame later.
    rt.RunFrames(7);  // 0.233 s
    EXPECT_TRUE(s->gameObject()->activeSelf());
    rt.RunFrames(1);  // 0.267 s
    EXPECT_FALSE(s->gameObject()->activeSelf());
    // After 0.267 s of the way back from 100 to 0, x is about 73. This sequence does not set
    // _resetOnDisable, and its tween outlives the deactivation and still completes.
    EXPECT_GT(At(a).x, 50);  // its tween runs on
    rt.RunFor(1);
    EXPECT_EQ(At(a), (Vector2{0, 0}));
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(s->tweensCompleted, 2);

    // ExitStateWithAnimation is the same exit.
    s->gameObject()->SetActive(true);
    s->ExitStateWithAnimation();
    rt.RunFor(0.3);
    EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(Sequences, ARelativeMoveOffsetsThePositionFoundAtEachPlay) {
    auto* a = Box("a", {10, 0});
    auto* s = Make({{.TweenData = {{.Target = a,
                                    .TweenType = TweenType::AnchoredPositionRelative,
                                    .Duration = 0.2f,
                                    .Delay = 0.1f,
                                    .StartPos = {0, 0},
                                    .EndPos = {50, 0}}}}});
    s->DoSequence();
    rt.RunFor(0.5);
    // The authored 0 to 50 is added to the position found at the call: 10 + 50 = 60. The second
    // play starts from 60 and ends at 110.
    EXPECT_EQ(At(a), (Vector2{60, 0}));
    s->DoSequence();
    a->SetAnchoredPosition({1000, 0});  // during the delay: the end was fixed at the play
    rt.RunFor(0.5);
    EXPECT_EQ(At(a), (Vector2{110, 0}));
    EXPECT_EQ(completed, 2);
}

TEST_F(Sequences, OverlappingMovesOfOneObjectNeverComplete) {
    auto* a = Box("a");
    // The second move waits 0.5 s, then takes over the object while the first is halfway, and ends
    // at 200 after 0.7 s.
    auto* s = Make({{.TweenData = {Move(a, {0, 0}, {100, 0}, 1), Move(a, {0, 0}, {200, 0}, 0.2f, 0.5f)}}});
    s->DoSequence();
    rt.RunFor(2);
    EXPECT_EQ(At(a), (Vector2{200, 0}));
    // A stopped tween is not counted as completed, so the play stays at 1 of 2 and OnComplete is
    // never raised, however long it runs.
    EXPECT_EQ(s->tweensCompleted, 1);  // the first was stopped by the second
    EXPECT_EQ(completed, 0);
}

TEST_F(Sequences, DelayedFadeHidesAtOnceAndAKeylessCurveIsLinear) {
    auto* a = Box("a", {}, true);
    auto* s = Make({{.TweenData = {Fade(a, 0, 1, 0.3f, 0.5f)}}}, false);
    // Set while the object is inactive; the enable on the next line then starts the play without a
    // call to DoSequence.
    s->_playOnEnable = true;
    s->gameObject()->SetActive(true);
    auto* group = a->GetComponent<CanvasGroup>();
    // The start alpha applies at the play, not after the delay; otherwise the box would stay
    // visible for 0.5 s and then vanish before fading in.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    rt.RunFrames(15);  // 0.5 s
    EXPECT_FLOAT_EQ(group->alpha, 0);
    rt.RunFrames(3);  // 0.1 s into the fade
    // No curve is given, so progress is linear: 0.1 of 0.3 s gives a third.
    EXPECT_NEAR(group->alpha, 1.0 / 3, 1e-4);
    rt.RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(Sequences, EntriesThatCannotTweenWarnAndKeepThePlayFromCompleting) {
    auto* ui = Box("ui");
    auto* plain = GameObject::Create("plain")->transform();
    auto* gone = Box("gone");
    // The entry is made while its target still exists; once the object is destroyed, the entry
    // counts as having no target and gives the same warning as a null one.
    const Entry goneEntry = Move(gone, {}, {1, 1}, 0.1f);
    Destroy(gone->gameObject());
    rt.Frame();
    struct Case {
        Entry entry;
        const char* warning;
        bool completes;
    };
    // The first five entries cannot tween, so they warn and OnComplete stays silent. The last only
    // warns: a world position on a UI object is unusual but possible, so it plays and completes.
    const Case cases[] = {
        {Move(plain, {}, {1, 1}, 0.1f), "no rect transform on plain", false},
        {{.Target = plain, .TweenType = TweenType::AnchoredPositionRelative, .Duration = 0.1f},
         "no rect transform on plain",
         false},
        {Fade(ui, 0, 1, 0.1f), "Trying to do alpha change without a canvas group", false},
        {Move(nullptr, {}, {1, 1}, 0.1f), "a tween entry has no target", false},
        {goneEntry, "a tween entry has no target", false},
        {{.Target = ui, .TweenType = TweenType::Position, .Duration = 0.1f, .EndPos = {300, 400}},
         "Doing a position tween on UI...",
         true},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a warning logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        completed = 0;
        Make({{.TweenData = {c.entry}}})->DoSequence();
        rt.RunFor(0.3);
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
        EXPECT_EQ(completed, c.completes ? 1 : 0) << c.warning;
    }
    EXPECT_EQ(ui->position(), (Vector3{300, 400, 0}));  // the position tween ran all the same
}
