/*
 * Checks single tweens against a Runtime that the tests advance by hand. A test makes a tween,
 * calls Play and then steps frames: Play sets an explicit start value at once, and without one the
 * target stays as it is until the delay is over. The tests settle when one tween stops another,
 * which ways of stopping keep the completion callback from running, and which clock a tween
 * follows. Several of them count completions through the fixture's counter, which starts at 0 for
 * each test because googletest builds a new fixture every time.
 */
#include "engine/tween/Tween.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Length of one frame in seconds at time scale 1. The frame counts below come from it: 15 frames
// are 0.5 s, 3 frames are 0.1 s.
constexpr float kFrame = 1.0f / 30;

struct Tweening : ::testing::Test {
    Runtime rt;
    GameObject* go = GameObject::Create("box");
    Transform* t = go->transform();
    int completions = 0;
    // Can be handed to several tweens of a test, which then add to the same counter. It captures
    // the fixture, so it must not be called after the test ends.
    std::function<void()> count = [this] { ++completions; };
};
}  // namespace

TEST_F(Tweening, StartValueIsSetWhenPlayedAndHeldThroughTheDelay) {
    t->localScale = {5, 5, 5};
    Tween::Scale(t, 2.0f, 1).From(0.5f).Delay(0.5f).Ease(Ease::Linear()).Play();
    EXPECT_EQ(t->localScale, (Vector3{0.5f, 0.5f, 0.5f}));  // at once, before any frame

    // Where several tweens of one object set the same start value, the last one made wins.
    Tween::Rotate(t, 90, 1).From(10.0f).Delay(1).Play();
    Tween::Rotate(t, 90, 1).From(20.0f).Delay(2).Play();
    EXPECT_FLOAT_EQ(t->localEulerAngles.z, 20);

    // One frame short of the 15 that the delay takes, so the start value must still be there.
    rt.RunFrames(14);
    EXPECT_FLOAT_EQ(t->localScale.x, 0.5f);
    // 30 frames in all, 1 s, of which 0.5 s was delay: halfway from 0.5 to 2 is 1.25.
    rt.RunFrames(16);  // 0.5 s into the run
    EXPECT_NEAR(t->localScale.x, 1.25f, 1e-4);
}

TEST_F(Tweening, DelayLeavesTheValueAloneAndTheRunStartsFromTheValueFound) {
    Tween::MoveLocalX(t, 10, 1).Delay(0.5f).Ease(Ease::Linear()).Play();
    rt.RunFrames(5);
    EXPECT_FLOAT_EQ(t->localPosition.x, 0);
    t->localPosition.x = 4;  // moved by someone else during the delay
    rt.RunFrames(10);        // the delay is over: the run starts at 4
    EXPECT_NEAR(t->localPosition.x, 4, 1e-4);
    // Half of the 1 s run: 4 + (10 - 4) / 2 = 7. Had the start been read at Play, this would be 5.
    rt.RunFrames(15);
    EXPECT_NEAR(t->localPosition.x, 7, 1e-4);
    rt.RunFrames(15);
    EXPECT_FLOAT_EQ(t->localPosition.x, 10);
}

TEST_F(Tweening, StartingTweenStopsRunningTweensOfItsKindOnly) {
    Transform* other = GameObject::Create("other")->transform();
    auto a = Tween::Move(t, {100, 0, 0}, 1).Ease(Ease::Linear()).OnComplete(count).Play();
    auto y = Tween::MoveLocalY(t, 50, 1).OnComplete(count).Play();         // other kind
    auto s = Tween::Scale(t, 3.0f, 1).OnComplete(count).Play();            // other kind
    auto o = Tween::Move(other, {100, 0, 0}, 1).OnComplete(count).Play();  // other object
    // Starts at 0.8 s, frame 24, while the next tween starts at 0.5 s, frame 15, and would run to
    // 1.0 s. The two starts therefore cut off a different running tween each.
    auto waiting = Tween::Move(t, {-100, 0, 0}, 0.2f).Delay(0.8f).Ease(Ease::Linear()).Play();
    auto b = Tween::Move(t, {0, 0, 0}, 0.5f).Delay(0.5f).Ease(Ease::Linear()).Play();

    // Frame 14 is the last one on which the first move is still alone: playing a delayed tween of
    // the same kind does not stop it, only the end of the delay does.
    rt.RunFrames(14);
    EXPECT_TRUE(a.IsRunning());
    rt.RunFrames(1);  // b's delay ends
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(waiting.IsRunning());  // still in its delay
    EXPECT_TRUE(y.IsRunning());
    EXPECT_TRUE(s.IsRunning());
    EXPECT_TRUE(o.IsRunning());
    float found = t->position().x;
    EXPECT_NEAR(found, 50, 0.01);  // where a left it
    rt.RunFrames(3);
    // 3 frames are 0.1 s, a fifth of the 0.5 s run, so about 50 has come down to about 40.
    EXPECT_NEAR(t->position().x, found * (1 - 3 * kFrame / 0.5f), 0.01);

    rt.RunFrames(6);  // 0.8 s: the waiting one starts
    EXPECT_FALSE(b.IsRunning());
    rt.RunUntil([&] { return !waiting.IsRunning(); }, 1);
    EXPECT_FLOAT_EQ(t->position().x, -100);
    rt.RunFor(1);
    EXPECT_EQ(completions, 3);  // y, s and o; never a
}

// The single-axis moves write different components and can share an object. The whole move writes
// both of them, so it has to end both.
TEST_F(Tweening, LocalXAndLocalYRunTogetherButBothStopAWholeMove) {
    auto x = Tween::MoveLocalX(t, 10, 1).Play();
    auto y = Tween::MoveLocalY(t, 10, 1).Play();
    rt.Frame();
    EXPECT_TRUE(x.IsRunning());
    EXPECT_TRUE(y.IsRunning());
    Tween::MoveLocal(t, {0, 0, 0}, 1).Play();
    rt.Frame();
    EXPECT_FALSE(x.IsRunning());
    EXPECT_FALSE(y.IsRunning());
}

TEST_F(Tweening, EasesAndOvershoot) {
    struct Case {
        Ease ease;
        float at, expected;
    };
    // Ease() gives the out-quad value: 1 - (1 - 0.5)^2 = 0.75, as 1 - (1 - 0.25)^2 = 0.4375 below.
    // Out-back is above 1 halfway through yet ends at exactly 1.
    for (const auto& c :
         {Case{Ease::Linear(), 0.5f, 0.5f}, Case{Ease(), 0.5f, 0.75f}, Case{Ease::OutQuad(), 0.25f, 0.4375f},
          Case{Ease::OutBack(), 0.5f, 1.0876975f}, Case{Ease::OutBack(), 1, 1}}) {
        EXPECT_NEAR(c.ease.Evaluate(c.at), c.expected, 1e-5) << static_cast<int>(c.ease.kind()) << " at " << c.at;
    }

    // The value follows the ease past its end while running: out-back passes 10 % beyond, then settles.
    float peak = 0;
    Tween::Scale(t, 1.0f, 1).From(0.0f).Ease(Ease::OutBack()).OnComplete(count).Play();
    // 30 frames are the whole second, so the last pass ends the tween. The highest value has to be
    // collected on the way, since the end value no longer shows the overshoot.
    for (int i = 0; i < 30; ++i) {
        rt.Frame();
        peak = std::max(peak, t->localScale.x);
    }
    // Slightly under the curve's top of about 1.1, because frames sample the curve 1/30 s apart
    // and can miss the top itself.
    EXPECT_GT(peak, 1.09f);
    EXPECT_FLOAT_EQ(t->localScale.x, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, BounceCurveOvershootsAfterARelease) {
    // The press-and-bounce button's curve: 0.9 to 1 over 0.2 s peaks near 1.07 about 0.056 s in.
    AnimationCurve bounce{
        {0, 0}, {0.278777f, 1.68126f}, {0.618924f, 0.666737f}, {0.784361f, 1.16271f}, {0.891726f, 0.999298f}, {1, 1}};
    t->localScale = {0.9f, 0.9f, 0.9f};
    // The scale comes to about 1.67, so one frame covers about 0.0558 s of game time, which is
    // 0.278777 of the 0.2 s run.
    Time::SetTimeScale(0.278777f * 0.2f / kFrame);  // one frame reaches the first key exactly
    Tween::Scale(t, 1.0f, 0.2f).Ease(Ease::Curve(bounce)).Play();
    rt.Frame();
    // At a key the curve returns the key's value, so this is about 1.0681, with no influence from
    // how it interpolates between keys.
    EXPECT_NEAR(t->localScale.x, 0.9f + 0.1f * 1.68126f, 1e-5);
    EXPECT_NEAR(t->localScale.x, 1.07f, 0.005);
}

TEST_F(Tweening, CompletionRunsOnceAndNeverForAStoppedTween) {
    auto h = Tween::MoveLocal(t, {1, 2, 3}, 0.5f).OnComplete(count).Play();
    rt.RunFor(2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(t->localPosition, (Vector3{1, 2, 3}));
    h.Kill();  // a finished tween: no effect
    EXPECT_EQ(completions, 1);

    // One way of stopping a tween. The handle is passed in for the case that needs it; the others
    // stop by object, by component or altogether.
    struct Case {
        const char* how;
        std::function<void(TweenHandle&)> stop;
    };
    for (const auto& c :
         {Case{"handle", [](TweenHandle& th) { th.Kill(); }}, Case{"all", [](TweenHandle&) { Tweens::KillAll(); }},
          Case{"object", [this](TweenHandle&) { Tweens::Kill(go); }},
          Case{"component", [this](TweenHandle&) { Tweens::Kill(t); }}}) {
        completions = 0;
        // After 3 frames, 0.1 s, the first tween is a third through its 0.3 s and the second is
        // still waiting. Both must count as stoppable.
        for (float delay : {0.0f, 0.5f}) {  // running, and still in its delay
            auto th = Tween::Scale(t, 2.0f, 0.3f).Delay(delay).OnComplete(count).Play();
            rt.RunFrames(3);
            c.stop(th);
            EXPECT_FALSE(th.IsRunning()) << c.how;
        }
        // Longer than the longest delay plus run, 0.8 s, so a completion that survived the stop
        // would show up in the counter.
        rt.RunFor(2);
        EXPECT_EQ(completions, 0) << c.how;
        EXPECT_EQ(Tweens::RunningCount(), 0) << c.how;
    }
}

TEST_F(Tweening, ZeroDurationCompletesOnItsFirstStep) {
    Tween::MoveLocalX(t, 5, 0).OnComplete(count).Play();
    // Playing alone changes nothing here: without a start value the target is first written by a
    // frame, even when the duration is 0.
    EXPECT_FLOAT_EQ(t->localPosition.x, 0);
    rt.Frame();
    EXPECT_FLOAT_EQ(t->localPosition.x, 5);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, FollowsScaledTimeUnlessUnscaled) {
    Transform* u = GameObject::Create("unscaled")->transform();
    Time::SetTimeScale(0.5f);
    Tween::MoveLocalX(t, 1, 1).Ease(Ease::Linear()).OnComplete(count).Play();
    Tween::MoveLocalX(u, 1, 1).Ease(Ease::Linear()).Unscaled().Play();
    // 30 frames are 1 s of unscaled time but 0.5 s of game time, so one tween is finished and the
    // other halfway.
    rt.RunFrames(30);
    EXPECT_NEAR(t->localPosition.x, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(u->localPosition.x, 1);
    Time::SetTimeScale(0);
    rt.RunFrames(30);
    EXPECT_NEAR(t->localPosition.x, 0.5f, 1e-4);  // paused game time
    Time::SetTimeScale(1);
    // Back at full speed, 15 frames supply the missing 0.5 s. The paused second added nothing.
    rt.RunFrames(15);
    EXPECT_FLOAT_EQ(t->localPosition.x, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, FinishesBeforeARoutineWaitingItsDurationResumes) {
    // A routine that starts a tween and waits its duration finds it done (and may then move the object).
    struct Host : Component {
        float seen = -1;
        Routine run() {
            co_await NextFrame();  // play in the routine phase of a frame
            Tween::MoveLocalX(transform(), 950, 0.7f).Play();
            co_await WaitForSeconds(0.7);
            seen = transform()->localPosition.x;
            // Writing after the wait shows that the finished tween does not write again: the final
            // check expects this 0 to have stayed.
            transform()->localPosition.x = 0;
        }
    };
    auto* host = go->AddComponent<Host>();
    rt.Frame();
    host->StartRoutine(host->run());
    rt.RunFor(1.5);
    EXPECT_FLOAT_EQ(host->seen, 950);
    EXPECT_FLOAT_EQ(t->localPosition.x, 0);
}

TEST_F(Tweening, DestroyedTargetOrLinkStopsQuietly) {
    LogCapture log;
    auto h = Tween::MoveLocalX(t, 10, 1).OnComplete(count).Play();
    GameObject* owner = GameObject::Create("owner");
    Transform* other = GameObject::Create("other")->transform();
    // The target of this tween survives; only the linked owner is destroyed. It must stop short of
    // 10 all the same.
    auto linked = Tween::MoveLocalX(other, 10, 1).Link(owner).OnComplete(count).Play();
    rt.RunFrames(3);
    Destroy(go);
    Destroy(owner);
    rt.RunFor(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(linked.IsRunning());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(other->localPosition.x, 10);
    EXPECT_TRUE(log.Entries().empty());
}

// Tweens are played and killed from inside a completion callback, so the code that steps them has
// to cope with tweens added and removed while it runs.
TEST_F(Tweening, CompletionCallbackMayChainAndKill) {
    std::vector<std::string> order;
    Tween::MoveLocalX(t, 1, 0.1f)
        .OnComplete([&] {
            order.push_back("first");
            Tween::MoveLocalX(t, 2, 0.1f)
                .OnComplete([&] {
                    order.push_back("second");
                    Tweens::KillAll();
                })
                .Play();
            // Lasts 1 s, whereas the second move is over after 0.1 s and kills everything, so this
            // completion is not reached.
            Tween::Scale(t, 5.0f, 1).OnComplete([&] { order.push_back("never"); }).Play();
        })
        .Play();
    rt.RunFor(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(t->localPosition.x, 2);
}

// Uses no fixture because it needs two runtimes, one after the other. The handle is declared
// outside the block so that it outlives the runtime its 10 s tween was played in.
TEST(TweenRuntime, ANewRuntimeStartsWithoutTheOldTweens) {
    TweenHandle h;
    {
        Runtime rt;
        h = Tween::MoveLocalX(GameObject::Create("a")->transform(), 1, 10).Play();
        rt.Frame();
        EXPECT_TRUE(h.IsRunning());
    }
    Runtime rt;
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Tweens::RunningCount(), 0);
    Transform* b = GameObject::Create("b")->transform();
    Tween::MoveLocalX(b, 1, 0.1f).Play();
    rt.RunFor(0.5);
    EXPECT_FLOAT_EQ(b->localPosition.x, 1);  // stepped by the new runtime
}
