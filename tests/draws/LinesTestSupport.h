#pragma once
// Test support for the line road: the lobby as the main scene builds it, with the popup host, the ad
// facade (optionally over a scriptable provider) and the VIP state; rules with ad rules; helpers to
// open a draw, pick and answer lines.
#include "tests/draws/LobbyTestSupport.h"

#include "ads/AdController.h"
#include "ads/ScriptedAdvert.h"
#include "bonus/TokensAnimation.h"
#include "bonus/VIPController.h"
#include "draws/GameRules.h"
#include "draws/Line.h"
#include "draws/LinesManager.h"
#include "draws/Number.h"
#include "draws/PickNumbers.h"
#include "shell/UiStateMachine.h"

#include "wire/backend/LoadingRecords.h"

#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace LinesTest {

using LobbyTest::Entry;
using LineResponse = LinesManagerRecords::LineResponse;
using SaveLineRequest = PickNumbersRecords::SaveLineRequest;
using SaveLineResponse = PickNumbersRecords::SaveLineResponse;

// n different lines.
inline std::vector<LineResponse> LinesOf(int n, int first = 0) {
    std::vector<LineResponse> out;
    for (int i = first; i < first + n; ++i)
        out.push_back({{1 + i % 40, 2 + i % 40, 3 + i % 40, 44, 45 + i / 40}, {"Paw", "Tree"}});
    return out;
}

inline Entry EntryWith(const std::string& id, int slots, std::vector<LineResponse> lines) {
    Entry e;
    e.id = id;
    e.maxLines = slots;
    e.lines = std::move(lines);
    return e;
}

inline std::string SaveReply(int maxLines, std::vector<LineResponse> lines) {
    SaveLineResponse r;
    r.maxLines = maxLines;
    r.lines = std::move(lines);
    return Engine::Json::ToJson(r);
}

// Rules with ad rules: 5 slots per unlock below the threshold (10), 10 past it; no interstitial
// between lines unless a test switches it on.
inline GameRulesResponse LinesRules(int maxLines = 50) {
    GameRulesResponse r = LobbyTest::Rules();
    r.maxLines = maxLines;
    r.linesThreshold = 10;
    r.adRules.linesToAdd = 5;
    r.adRules.addLinesRewarded = true;
    r.adRulesAfterThreshold.linesToAdd = 10;
    r.adRulesAfterThreshold.addLinesRewarded = true;
    return r;
}

class LinesFixture : public LobbyTest::LobbySceneFixture {
protected:
    AdController* ads = nullptr;
    VIPController* vip = nullptr;
    ScriptedAdvert* provider = nullptr;  // attached by UseProvider

    void SetUp() override {
        LobbySceneFixture::SetUp();
        rulesReply = Engine::Json::ToJson(LinesRules());
        GameRules::instance->_rules = LinesRules();
        ads = Engine::GameObject::Create("AdController")->AddComponent<AdController>();
        vip = Engine::GameObject::Create("VIP")->AddComponent<VIPController>();
        picker()->random.Seed(7);
        popups->random.Seed(7);
    }

    LinesManager* lines() const { return lobby.lines; }
    PickNumbers* picker() const { return lobby.picker; }
    GameRulesResponse& rules() const { return *GameRules::instance->_rules; }

    // The player's start-up checks answered ("Trevolo-doInitChecks"), as a guest; false without an answer.
    bool StartUpChecked() {
        LoadingRecords::InitChecksRequest init;
        init.FBid = FacebookManager::FBid();
        init.email = "guest";
        bool done = false;
        aws->CallLambdaFunctionWithTypedCallback<LoadingRecords::InitChecksResponse>(
            "Trevolo-doInitChecks", init,
            [&](const AWS::ErrorText&, const LoadingRecords::InitChecksResponse&) { done = true; });
        return rt->RunUntil([&] { return done; }, 5);
    }

    // A fresh scripted provider on the ad layer's object, in place of any earlier one.
    ScriptedAdvert& UseProvider() {
        DropProvider();
        provider = ads->gameObject()->AddComponent<ScriptedAdvert>();
        return *provider;
    }
    void DropProvider() {
        if (auto* p = ads->gameObject()->GetComponent<Halvo::Advert>()) Engine::DestroyImmediate(p);
        provider = nullptr;
    }

    // The lobby with these entries, then draw `id` opened on its lines page.
    void OpenDraw(const std::string& id, std::vector<Entry> entries, int tokens = 100000) {
        stateReply = StateJson(std::move(entries), tokens);
        lobby.lines->lobbyReady = false;
        AWS::OnTokenSaved.Raise();
        Loading::OnUserInitChecksComplete.Raise();
        EXPECT_TRUE(rt->RunUntil([this] { return lobby.lines->lobbyReady; }, 2));
        rt->Frame();
        lines()->DrawSelected(id);
        rt->RunFor(2);  // the rows' appear animation
    }
    // The picker opened on the selected draw.
    void OpenPicker() {
        picker()->goToState();
        rt->Frame();
    }
    void Pick(const std::vector<std::string>& numbers, const std::vector<BonusType>& bonus) {
        for (const auto& n : numbers) picker()->numberPressed(n);
        for (auto b : bonus) picker()->bonusPressed(b);
    }
    // The requests of the add-line function, in order.
    std::vector<SaveLineRequest> SaveRequests() const {
        std::vector<SaveLineRequest> out;
        for (const auto& c : client->Of("Trevolo-addLine")) {
            SaveLineRequest r;
            EXPECT_TRUE(Engine::Json::FromJson(c.payload, r)) << c.payload;
            out.push_back(r);
        }
        return out;
    }
    // The rows' labels: "LINE 1 03 17 22 40 48 Car Paw", "? ? ? ? ? ? ?" for an empty one.
    static std::string RowText(const Line* row) {
        std::string s;
        if (row->_active && row->_active->activeSelf()) s = row->line_number->text + " ";
        for (int i = 1; i <= 5; ++i) s += row->numberLabel(i)->text + " ";
        for (int i = 1; i <= 2; ++i) {
            Engine::Image* icon = row->bonusImage(i);
            s += icon->gameObject()->activeSelf() ? icon->spriteName().substr(icon->spriteName().rfind('/') + 1)
                                                  : row->bonusText(i)->text;
            if (i == 1) s += " ";
        }
        return s;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (auto* row : lines()->_lineObjects) out.push_back(RowText(row));
        return out;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    static bool Shown(const Engine::GameObject* go) { return go && go->activeSelf(); }
    bool OverlayShown() const { return picker()->fade->gameObject()->parent()->activeSelf(); }
};

}  // namespace LinesTest
