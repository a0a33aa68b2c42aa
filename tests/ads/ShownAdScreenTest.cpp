// The screen of a full-screen ad of the local mediation service.
#include "ads/ShownAdScreen.h"

#include "sdk/mediation/MediationSdk.h"

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {
// A missing object and a missing Text both give an empty string, so a match with a non-empty text
// also proves that the label exists.
std::string textOf(const char* path) {
    auto* o = Engine::GameObject::Find(path);
    auto* t = o ? o->GetComponent<Engine::Text>() : nullptr;
    return t ? t->text : "";
}
}  // namespace

TEST(ShownAdScreen, ShowsTheAdAboveEverythingWithItsTimeLeftAndClosesIt) {
    Engine::Runtime rt;
    auto sdk = std::make_shared<Sdk::Mediation::LocalMediationSdk>();
    Sdk::Mediation::Default::Set(sdk);
    Sdk::Mediation::AdUnitScript s;
    s.showSeconds = 10;
    s.impression.NetworkName = "NetQ";
    sdk->Script("rw", s);
    int closed = 0, rewards = 0;
    sdk->OnRewardedVideoClosedEvent.Add([&](auto&) { ++closed; });
    sdk->OnRewardedVideoReceivedRewardEvent.Add([&](auto&, auto&, float) { ++rewards; });
    ShownAdScreen::Attach();
    ShownAdScreen::Attach();  // one screen only

    sdk->RequestRewardedVideo("rw", {}, "", "", Sdk::Mediation::LatLongSentinel, Sdk::Mediation::LatLongSentinel, "");
    rt.RunFor(1);
    // A request alone opens no screen; the canvas appears with the show.
    EXPECT_EQ(Engine::GameObject::Find("ShownAdCanvas"), nullptr);
    sdk->ShowRewardedVideo("rw", "");
    rt.RunFor(3.5);
    EXPECT_EQ(textOf("ShownAdCanvas/ShownAd/AdNetwork"), "NetQ");
    EXPECT_EQ(textOf("ShownAdCanvas/ShownAd/AdKind"), "REWARDED AD");
    // About 6.5 of the 10 scripted seconds remain after 3.5 s, and the label gives them as a whole
    // 7.
    EXPECT_EQ(textOf("ShownAdCanvas/ShownAd/AdTimeLeft"), "7 S LEFT");
    auto* canvas = Engine::GameObject::Find("ShownAdCanvas")->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, ShownAdScreen::Sorting);

    // Invoking the click event closes the ad through its own button, without pointer input and
    // well before the 10 s are over.
    Engine::GameObject::Find("ShownAdCanvas/ShownAd/AdClose")->GetComponent<Engine::Button>()->onClick.Invoke();
    rt.RunFrames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 0);  // closed before its end
    EXPECT_EQ(Engine::GameObject::Find("ShownAdCanvas"), nullptr);
    // The handlers above refer to local counters, so the workers are joined before those go out of
    // scope, and the default service is cleared so that it does not reach the next test.
    sdk->JoinWorkers();
    Sdk::Mediation::Default::Set(nullptr);
}
