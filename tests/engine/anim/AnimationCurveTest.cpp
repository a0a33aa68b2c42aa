#include "engine/anim/AnimationCurve.h"

#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Engine;

TEST(AnimationCurve, HermiteSegmentsAgainstHandComputedValues) {
    // (0, 0) leaving with slope 2, (2, 1) arriving with slope -1: over dt = 2,
    // at s = 0.5: h10 = 0.125, h01 = 0.5, h11 = -0.125 -> 0.125*2*2 + 0.5 + 0.125*2 = 1.25
    // at s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.5625 + 0.15625 + 0.09375 = 0.8125
    AnimationCurve tangents{{0, 0, 0, 2}, {2, 1, -1, 0}};
    // Zero tangents: value = v0 + (v1 - v0) * (3s^2 - 2s^3).
    AnimationCurve bounce{
        {0, 0}, {0.278777f, 1.68126f}, {0.618924f, 0.666737f}, {0.784361f, 1.16271f}, {0.891726f, 0.999298f}, {1, 1}};
    struct Case {
        const AnimationCurve& curve;
        float time, expected;
    };
    for (auto c :
         {Case{tangents, 1, 1.25f}, Case{tangents, 0.5f, 0.8125f}, Case{tangents, 2, 1}, Case{tangents, -1, 0},
          Case{tangents, 3, 1},  // held outside the keys
          Case{bounce, 0.278777f, 1.68126f}, Case{bounce, 0.5f, 0.95206010f}, Case{bounce, 0.8f, 1.15331853f},
          Case{bounce, 0.139389f, 0.840635f}, Case{bounce, 1, 1}, Case{AnimationCurve::Linear(0, 0, 1, 1), 0.3f, 0.3f},
          Case{AnimationCurve::Linear(1, 10, 3, 0), 2.5f, 2.5f},
          Case{AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f}}) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 2e-5) << "at " << c.time;
    }
}

TEST(AnimationCurve, KeysStayInTimeOrderAndEdgeCasesHold) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(0.5f), 0);  // no keys
    c.AddKey(1, 10);
    EXPECT_EQ(c.Evaluate(-5), 10);  // one key: constant
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(0.5f, 2), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[2].time, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);

    float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step{{0, 1, 0, inf}, {1, 5, inf, 0}};  // an infinite tangent holds the value
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(std::nanf("")), 0);
}

TEST(AnimationCurve, EaseCurveIsEvaluatedAtTTimesTheLastKeysTime) {
    Ease e = Ease::Curve(AnimationCurve::EaseInOut(0, 0, 2, 1));
    EXPECT_NEAR(e.Evaluate(0.25f), 0.15625f, 1e-6);  // the curve at 0.5 of its 2 s
    EXPECT_NEAR(e.Evaluate(0.5f), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(Ease::Curve(AnimationCurve{}).Evaluate(0.3f), 0.3f);  // no keys: t itself
}
