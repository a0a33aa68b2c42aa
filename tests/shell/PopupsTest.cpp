#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/PopupFadeIn.h"
#include "shell/UiBuilder.h"

using namespace Engine;

TEST(PopupFadeIn, EveryActivationFadesInFromTransparentOverHalfASecond) {
    Runtime rt;
    auto* panel = UiBuilder::Panel("Panel", CreateCanvas("Canvas"), Color::White())->gameObject();
    auto* group = panel->AddComponent<CanvasGroup>();
    panel->AddComponent<PopupFadeIn>();
    for (int round = 0; round < 2; ++round) {
        rt.Frame();
        EXPECT_GT(group->alpha, 0);
        rt.RunFor(PopupFadeIn::FadeSeconds - 0.1);
        EXPECT_LT(group->alpha, 1) << round;
        rt.RunFor(0.15);
        EXPECT_FLOAT_EQ(group->alpha, 1) << round;
        panel->SetActive(false);
        rt.Frame();
        panel->SetActive(true);          // from 0 at once
        EXPECT_FLOAT_EQ(group->alpha, 0) << round;
    }
}
