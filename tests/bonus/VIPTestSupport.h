#pragma once
// Test support for VIP and the no-ads period: the bonus controllers (VIP, purchases, promo cards)
// with the objects VIPController draws, the token counter, the popup host and a local store; the
// two VIP functions answered from scripted replies (none given: the errors of a player who is
// neither VIP nor in a no-ads period).
#include "tests/backend/BackendTestSupport.h"

#include "bonus/screens/VIPScreens.h"
#include "shell/screens/PopupsCanvas.h"

#include "bonus/BannersController.h"
#include "bonus/TokensAnimation.h"
#include "bonus/VIPController.h"
#include "bonus/VIPPurchases.h"
#include "shell/PopupsManager.h"
#include "shell/ShareScript.h"

#include "shell/kit/UiBuilder.h"

#include "sdk/share/Share.h"
#include "sdk/store/Store.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace VIPTest {

inline constexpr const char* NoBonus = R"({"errorMessage":"no VIP bonus due"})";
inline constexpr const char* NoPeriod = R"({"errorMessage":"no running no-ads period"})";
inline constexpr int64_t HourMs = 3'600'000;
inline constexpr int64_t DayMs = 24 * HourMs;

inline bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }

class VIPFixture : public BackendTest::GameFixture {
protected:
    AWS* aws = nullptr;
    PopupsManager* popups = nullptr;
    VIPController* vip = nullptr;
    VIPPurchases* purchases = nullptr;
    BannersController* banners = nullptr;
    TokensAnimation* tokens = nullptr;
    Engine::Ref<Engine::GameObject> promoCard;  // empty once destroyed
    std::shared_ptr<Sdk::Store::LocalStore> store = std::make_shared<Sdk::Store::LocalStore>();
    std::shared_ptr<Sdk::Share::LocalShare> sheet = std::make_shared<Sdk::Share::LocalShare>();
    std::deque<std::string> bonusReplies, noAdsReplies;  // the next answers, in order

    void SetUp() override {
        GameFixture::SetUp();
        Sdk::Store::SetService(store);
        Sdk::Share::SetService(sheet);
        client->responder = [this](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function == "Framework-RecordEventBatch") return BackendTest::Replied("{}");
            auto next = [](std::deque<std::string>& q, const char* otherwise) {
                std::string r = q.empty() ? otherwise : q.front();
                if (!q.empty()) q.pop_front();
                return BackendTest::Replied(r);
            };
            if (c.function == "Trevolo-VIPSignUpBonus") return next(bonusReplies, NoBonus);
            if (c.function == "Trevolo-NoAdsPurchased") return next(noAdsReplies, NoPeriod);
            return std::nullopt;
        };
        rt->Build([&] { Build(); });
        rt->Frame();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        Sdk::Store::SetService(nullptr);
        Sdk::Share::SetService(nullptr);
        GameFixture::TearDown();
    }

    // As the main scene builds them: the controllers first, then the screens and the popups.
    void Build() {
        aws = CreateAWS();
        auto* bonus = Engine::GameObject::Create("BonusControllers");
        vip = bonus->AddComponent<VIPController>();
        purchases = bonus->AddComponent<VIPPurchases>();
        banners = bonus->AddComponent<BannersController>();
        auto* canvas = Engine::CreateCanvas("MainCanvas");
        auto* counter = UiBuilder::Rect("Tokens", canvas, {400, 900}, {240, 90});
        tokens = counter->AddComponent<TokensAnimation>();
        tokens->_tokensText = UiBuilder::Label("Amount", counter, {.size = {240, 90}});
        VIPScreens::DrawsHeaderButtons(UiBuilder::Rect("DrawsHeader", canvas, {0, 600}, {1040, 220}));
        VIPScreens::LinesHeaderButtons(UiBuilder::Rect("LinesHeader", canvas, {0, 300}, {1040, 280}));
        auto* page = UiBuilder::Rect("My Lines", canvas, {0, -200}, {1080, 1560});
        VIPScreens::LinesBanner(page);
        VIPScreens::AutoLinesGroup(UiBuilder::Button("AutoLinesButton", page, {.size = {460, 120}})->gameObject());
        VIPScreens::LuckyLinesGroup(UiBuilder::Button("LuckyLinesButton", page, {.size = {460, 100}})->gameObject());
        VIPScreens::ProfileBadge(page, {460, 580});
        auto* list = UiBuilder::Rect("DrawsList", canvas, {0, -300}, {1040, 800});
        promoCard = UiBuilder::Rect(BannersController::PromoCardName, list, {0, 0}, {1000, 200});
        banners->drawsList = list;
        popups = BuildPopupsCanvas(100);
    }

    // The requests sent to a VIP function, in order.
    std::vector<VIPController::CheckVIPRequest> Requests(const std::string& function) const {
        std::vector<VIPController::CheckVIPRequest> out;
        for (const auto& c : client->Of(function)) {
            VIPController::CheckVIPRequest r;
            EXPECT_TRUE(Engine::Json::FromJson(BackendTest::WithoutRequestId(c.payload), r)) << c.payload;
            out.push_back(r);
        }
        return out;
    }
    // Runs on to `seconds` of fixed game time since the start.
    void RunToSecond(double seconds) { rt->RunFor(seconds - Engine::Time::fixedTime()); }
    // Game time runs on by `seconds` in steps of a minute, the last minute at the normal rate.
    void FastForward(double seconds) {
        const double until = Engine::Time::time() + seconds;
        Engine::Time::SetFixedDeltaTime(60);
        Engine::Time::SetTimeScale(1800);  // a minute a frame
        while (Engine::Time::time() + 120 < until) rt->Frame();
        Engine::Time::SetTimeScale(1);
        Engine::Time::SetFixedDeltaTime(0.02f);
        rt->RunFor(until - Engine::Time::time());
    }
    static std::string NoAdsSince(int64_t start) { return R"({"date":)" + std::to_string(start) + "}"; }
    float Alpha(const Engine::Ref<Engine::CanvasGroup>& g) const { return g ? g->alpha : -1; }
};

}  // namespace VIPTest
