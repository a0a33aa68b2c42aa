/*
 * Plays short clips with linear curves on a two-object hierarchy and checks the poses, play states
 * and events that result. The first tests sample clips directly and then run them through an
 * Animation component; the later ones run them through an Animator's states, parameters and
 * transitions. Control goes through the fixture's Runtime: a test changes something, runs frames
 * and reads the transforms back. A frame is 1/30 s, so 15 frames are half a second and the
 * expected values are simple fractions of the clip.
 */
#include "engine/anim/Animation.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A 1 s clip: the object's x from 0 to 30 and its child "Icon"'s scale y from 1 to 0.
AnimationClip slide(std::string name, WrapMode wrap = WrapMode::Once, float length = 1) {
    // Both curves span the whole length, so x is 30 times the fraction of the clip that was
    // played: a quarter of the way into a 2 s clip it is 7.5.
    AnimationClip c(std::move(name), length, wrap);
    c.SetCurve("", AnimProperty::PositionX, AnimationCurve::Linear(0, 0, length, 30))
        .SetCurve("Icon", AnimProperty::ScaleY, AnimationCurve::Linear(0, 1, length, 0));
    return c;
}

// Members are initialised in the order they are declared: the Runtime has to exist before the
// objects are created in it, and go before icon takes it as parent.
struct Clips : ::testing::Test {
    Runtime rt;
    GameObject* go = GameObject::Create("panel");
    GameObject* icon = GameObject::Create("Icon", go);
    float x() const { return go->transform()->localPosition.x; }
};
}  // namespace

TEST_F(Clips, SamplingWritesCurvesByPathAndWrapsOrHolds) {
    AnimationClip c("c", 2, WrapMode::Loop);
    // At 0.5 s of 2 s a quarter of each curve has passed: 90 / 4 = 22.5 and -40 / 4 = -10. The
    // third path matches no object and must not keep the other curves from being written.
    c.SetCurve("", AnimProperty::RotationZ, AnimationCurve::Linear(0, 0, 2, 90))
        .SetCurve("Icon", AnimProperty::PositionY, AnimationCurve::Linear(0, 0, 2, -40))
        .SetCurve("Missing/Child", AnimProperty::ScaleX, AnimationCurve::Linear(0, 0, 2, 1));
    c.Sample(go, 2.5f);  // loops: 0.5 s into the clip
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles.z, 22.5f);
    EXPECT_FLOAT_EQ(icon->transform()->localPosition.y, -10);

    struct Case {
        WrapMode wrap;
        float at, clipTime;
    };
    // A Once clip clamps to 0..2, while a Loop clip wraps into that range from either side: -0.5
    // becomes 1.5, and 4, a whole number of rounds, becomes 0 rather than 2.
    for (auto k : {Case{WrapMode::Once, 3, 2}, Case{WrapMode::Once, -1, 0}, Case{WrapMode::Loop, 5, 1},
                   Case{WrapMode::Loop, -0.5f, 1.5f}, Case{WrapMode::Loop, 4, 0}})
        EXPECT_FLOAT_EQ(AnimationClip("k", 2, k.wrap).ClipTime(k.at), k.clipTime) << k.at;
    EXPECT_FLOAT_EQ(AnimationClip("empty", 0).ClipTime(3), 0);
}

TEST_F(Clips, PlayShowsTheFirstPoseAndAOnceClipStopsAtItsEnd) {
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(slide("LineAppear"));
    anim->AddClip(slide("LineHide"));
    // A value outside the clip's 0 to 30, so that the 0 read right after Play can come only from
    // the pose Play wrote, with no frame run in between.
    go->transform()->localPosition.x = 99;
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(anim->Play("LineHide"));
    EXPECT_FLOAT_EQ(x(), 0);  // at once
    EXPECT_FLOAT_EQ(icon->transform()->localScale.y, 1);
    rt.RunFrames(15);
    EXPECT_NEAR(x(), 15, 1e-3);  // 0.5 s
    EXPECT_TRUE(anim->IsPlaying("LineHide"));
    EXPECT_FALSE(anim->IsPlaying("LineAppear"));
    rt.RunFor(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(x(), 30);
    EXPECT_FLOAT_EQ(icon->transform()->localScale.y, 0);

    anim->Play("LineAppear");
    rt.RunFrames(4);
    anim->Play("LineHide");  // playing another stops the first
    EXPECT_FALSE(anim->IsPlaying("LineAppear"));
    anim->Stop();
    // A clip still running would have moved x to 5 in these five frames (1/6 s of 30 per second).
    rt.RunFrames(5);
    EXPECT_FLOAT_EQ(x(), 0);  // stopped: the pose stays
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(Clips, DefaultClipLoopsAtItsStateSpeedAndStopsOnDisable) {
    auto* anim = go->AddComponent<Animation>();  // enabled before it has clips
    anim->AddClip(slide("glowing", WrapMode::Loop));
    anim->AddClip(slide("other"));
    // The first clip added becomes the default one; adding "other" does not replace it.
    EXPECT_EQ(anim->clip()->name(), "glowing");
    EXPECT_TRUE(anim->IsPlaying("glowing"));  // played once its clip arrived
    EXPECT_FLOAT_EQ(anim->clip()->length(), 1);

    (*anim)["glowing"]->speed = 0.5f;
    // 45 frames are 1.5 s, at half speed 0.75 s of the clip: x = 22.5. Thirty more frames bring it
    // to 1.25 s, so the pose wraps to 7.5, while normalizedTime keeps counting past 1.
    rt.RunFrames(45);  // 0.75 s of clip time
    EXPECT_NEAR(x(), 22.5f, 1e-3);
    rt.RunFrames(30);  // 1.25 s: wrapped
    EXPECT_NEAR(x(), 7.5f, 1e-3);
    EXPECT_NEAR((*anim)["glowing"]->normalizedTime(), 1.25f, 1e-4);
    (*anim)["glowing"]->speed = 0;
    rt.RunFrames(10);
    EXPECT_NEAR(x(), 7.5f, 1e-3);
    EXPECT_EQ((*anim)["none"], nullptr);

    go->SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
    go->SetActive(true);  // played again from its start
    EXPECT_TRUE(anim->IsPlaying("glowing"));
    EXPECT_FLOAT_EQ(x(), 0);
}

namespace {
struct Animators : Clips {
    Animator* a = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        // The listeners are added last inside Build and still record "enter Idle", so the first
        // state is entered after they are in place.
        rt.Build([&] {
            a = go->AddComponent<Animator>();
            // Parameters and states have separate names: "Open" is both a trigger and a state,
            // "Busy" both a bool and a state. Idle is added first and is where the machine starts.
            a->AddParameter("Open", AnimatorParameterType::Trigger)
                .AddParameter("Busy", AnimatorParameterType::Bool)
                .AddState("Idle", slide("idle", WrapMode::Loop, 2))
                .AddState("Opening", slide("opening", WrapMode::Once, 0.5f))
                .AddState("Open", slide("open", WrapMode::Loop, 1))
                .AddState("Busy", slide("busy", WrapMode::Loop, 1))
                .AddTransition({"Idle", "Opening", {{"Open"}}})
                .AddTransition({"Opening", "Open", {}})         // at its end
                .AddTransition({"", "Busy", {{"Busy", true}}})  // from any state
                .AddTransition({"Busy", "Idle", {{"Busy", false}}});
            a->OnStateEnter.Add([this](const std::string& s) { events.push_back("enter " + s); });
            a->OnStateExit.Add([this](const std::string& s) { events.push_back("exit " + s); });
        });
    }
    std::string state() const { return a->GetCurrentAnimatorStateInfo(0).name; }
};
}  // namespace

TEST_F(Animators, TriggersBoolsAndClipEndsMoveBetweenStates) {
    EXPECT_EQ(events, (std::vector<std::string>{"enter Idle"}));
    rt.RunFrames(3);
    EXPECT_EQ(state(), "Idle");
    a->SetTrigger("Open");
    rt.Frame();
    EXPECT_EQ(state(), "Opening");
    EXPECT_FLOAT_EQ(x(), 0);  // sampled at its start
    // The opening clip lasts 0.5 s, which is 15 frames. The frame that entered the state sampled
    // it at time 0, so 14 more frames give 14/15 and the next one ends it.
    rt.RunFrames(14);
    EXPECT_EQ(state(), "Opening");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 14 / 15.0f, 1e-4);
    rt.Frame();  // 0.5 s: the clip has ended
    EXPECT_EQ(state(), "Open");

    a->SetBool("Busy", true);
    EXPECT_TRUE(a->GetBool("Busy"));
    rt.Frame();
    EXPECT_EQ(state(), "Busy");
    rt.RunFrames(5);
    EXPECT_EQ(state(), "Busy");  // any-state never re-enters itself
    a->SetBool("Busy", false);
    rt.Frame();
    EXPECT_EQ(state(), "Idle");
    // Had the trigger stayed set, Idle would have moved on to Opening again within these frames.
    rt.RunFrames(3);
    EXPECT_EQ(state(), "Idle");  // the trigger was consumed
    EXPECT_EQ(events, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Opening", "exit Opening",
                                                "enter Open", "exit Open", "enter Busy", "exit Busy", "enter Idle"}));
}

TEST_F(Animators, NormalisedTimePassesOneAndParametersAreChecked) {
    // The new default state takes effect when the object is next enabled, hence the switch off and
    // on below.
    a->AddState("Transition", slide("t", WrapMode::Once, 0.5f)).SetDefaultState("Transition");
    go->SetActive(false);
    go->SetActive(true);  // enters its default state again
    EXPECT_EQ(state(), "Transition");
    rt.RunFrames(15);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1, 1e-4);
    rt.Frame();
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);  // played through once
    EXPECT_FLOAT_EQ(x(), 30);                                        // held at its end
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "");

    EXPECT_TRUE(a->HasParameter("Open", AnimatorParameterType::Trigger));
    EXPECT_FALSE(a->HasParameter("Open", AnimatorParameterType::Bool));
    LogCapture log;
    // "Open" exists but is a trigger, so setting it as a bool is reported just like a missing
    // name; together with SetTrigger that makes two messages.
    a->SetBool("Open", true);
    a->SetTrigger("Missing");
    EXPECT_EQ(log.Count("does not exist"), 2);
    EXPECT_FALSE(a->GetBool("Missing"));
}
