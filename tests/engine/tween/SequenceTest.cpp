/*
 * Plays sequences of tweens and checks on which frame their callbacks run. Each test builds a
 * sequence, starts it, advances the fixture's Runtime and compares the recorded events with an
 * expected list. A frame lasts 1/30 s, so 15 frames stand for 0.5 s at time scale 1. Events are
 * appended as the callbacks run, which makes the comparison a check of order as well as of time.
 */
#include "engine/Runtime.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct Sequences : ::testing::Test {
    Runtime rt;
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    std::vector<std::string> events;
    // Returns a callback that records its label with the frame it ran on, such as "a1@15". It
    // captures the fixture by pointer, so it may only be called while the test object lives.
    std::function<void()> note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};
}  // namespace

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    // a: 0 .. 0.5; b joins a: 0 .. 0.5; a again 0.5 .. 1.0 (start value set at play);
    // interval to 1.2; callback at 1.2; b inserted at 0.2 with its own delay 0.1: 0.3 .. 0.6.
    Sequence s;
    s.Append(Tween::MoveLocalX(a, 1, 0.5f).Ease(Ease::Linear()).OnComplete(note("a1")))
        .Join(Tween::MoveLocalY(b, 1, 0.5f).Ease(Ease::Linear()).OnComplete(note("b1")))
        .Append(Tween::Scale(a, 3.0f, 0.5f).From(2.0f).Ease(Ease::Linear()).OnComplete(note("a2")))
        .AppendInterval(0.2f)
        .AppendCallback(note("call"))
        .Insert(0.2f, Tween::MoveLocalX(b, 6, 0.3f).Delay(0.1f).Ease(Ease::Linear()).OnComplete(note("b2")))
        .OnComplete(note("done"));
    // 0.5 + 0.5 + 0.2: the joined tween adds nothing, and the inserted one ends at 0.6, inside
    // that span.
    EXPECT_FLOAT_EQ(s.Duration(), 1.2f);
    auto h = s.Play();
    EXPECT_FLOAT_EQ(a->localScale.x, 2);  // the later tween's start value, at once

    rt.RunFrames(9);  // 0.3 s
    EXPECT_NEAR(a->localPosition.x, 0.6f, 1e-4);
    EXPECT_NEAR(b->localPosition.y, 0.6f, 1e-4);
    EXPECT_FLOAT_EQ(b->localPosition.x, 0);  // b2 starts at 0.3
    EXPECT_FLOAT_EQ(a->localScale.x, 2);     // a2 waits for 0.5
    rt.RunFrames(12);                        // 0.7 s
    // 0.2 s into the 0.5 s scale from 2 to 3: 2 + 0.4.
    EXPECT_NEAR(a->localScale.x, 2.4f, 1e-4);
    EXPECT_FLOAT_EQ(b->localPosition.x, 6);
    EXPECT_TRUE(h.IsRunning());
    rt.RunFor(1);
    EXPECT_FALSE(h.IsRunning());
    // Seconds times 30 give the frames: 0.5 is 15, 0.6 is 18, 1.0 is 30 and 1.2 is 36. Within one
    // frame the order is that of adding, with the sequence's own completion last.
    EXPECT_EQ(events, (std::vector<std::string>{"a1@15", "b1@15", "b2@18", "a2@30", "call@36", "done@36"}));
}

TEST_F(Sequences, KillStopsTheSequenceAndItsTweensWithoutCallbacks) {
    auto h = Sequence()
                 .Append(Tween::MoveLocalX(a, 1, 0.5f).OnComplete(note("a")))
                 .Append(Tween::MoveLocalX(b, 1, 0.5f).OnComplete(note("b")))
                 .AppendCallback(note("call"))
                 .OnComplete(note("done"))
                 .Play();
    // Past the end of the first tween at frame 15 and 5 frames into the second.
    rt.RunFrames(20);
    h.Kill();
    rt.RunFor(2);
    EXPECT_EQ(events, (std::vector<std::string>{"a@15"}));
    EXPECT_LT(b->localPosition.x, 1);
    EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(Sequences, DelayScaledTimeAndALinkedOwner) {
    GameObject* owner = GameObject::Create("owner");
    // At half speed the 0.5 s delay takes 30 frames and the 0.5 s tween another 30, hence frame 60
    // below. The unscaled sequence is through its delay at frame 15.
    Time::SetTimeScale(0.5f);
    auto h = Sequence()
                 .Append(Tween::MoveLocalX(a, 1, 0.5f).OnComplete(note("a")))
                 .AppendCallback(note("call"))
                 .Delay(0.5f)
                 .Link(owner)
                 .OnComplete(note("done"))
                 .Play();
    auto u = Sequence().AppendCallback(note("unscaled")).Delay(0.5f).Unscaled().Play();
    rt.RunFrames(15);  // 0.25 s of game time
    EXPECT_EQ(events, (std::vector<std::string>{"unscaled@15"}));
    EXPECT_FALSE(u.IsRunning());
    rt.RunFrames(45);  // 1 s: the sequence's delay and its tween are over
    EXPECT_EQ(events, (std::vector<std::string>{"unscaled@15", "a@60", "call@60", "done@60"}));

    events.clear();
    h = Sequence()
            .AppendInterval(0.2f)
            .Append(Tween::MoveLocalX(a, 5, 1).OnComplete(note("a")))
            .Link(owner)
            .OnComplete(note("done"))
            .Play();
    // 1/3 s of game time: the interval is over and the tween is under way when the owner is
    // destroyed.
    rt.RunFrames(20);
    Destroy(owner);
    rt.RunFor(4);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(events.empty());
    EXPECT_LT(a->localPosition.x, 5);
}
