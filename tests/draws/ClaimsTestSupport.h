#pragma once
// Test support for the claims: the lobby with its popup host (which carries the claim form and the
// reel), the scratch cards' controller, a drawn two-hour draw selected, and the claims' replies.
#include "tests/draws/LinesTestSupport.h"

#include "bonus/BonusScratchController.h"
#include "draws/CashOutForm.h"
#include "draws/ReelAnimation.h"
#include "draws/TickingPrize.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/InputField.h"

#include <string>
#include <vector>

namespace ClaimsTest {

using CashoutRequest = CashOutFormRecords::CashoutRequest;
using CashoutResponse = CashOutFormRecords::CashoutResponse;

inline std::string Reply(int tokens, int multiplier) {
    return Engine::Json::ToJson(CashoutResponse{tokens, multiplier});
}

class ClaimsFixture : public LinesTest::LinesFixture {
protected:
    CashOutForm* form = nullptr;
    ReelAnimation* reel = nullptr;
    BonusScratchController* scratch = nullptr;
    bool scriptedLobby = true;  // the lobby opened on a scripted state with a line in the two-hour draw

    void SetUp() override {
        LinesFixture::SetUp();
        form = popups->gameObject()->GetComponent<CashOutForm>();
        reel = popups->tokensWinMultiplyPopup->GetComponent<ReelAnimation>();
        scratch = Engine::GameObject::Create("Bonus")->AddComponent<BonusScratchController>();
        if (scriptedLobby) OpenDraw("twohours", {LinesTest::EntryWith("twohours", 5, LinesTest::LinesOf(1))});
        Engine::PlayerPrefs::SetInt("winningsM", 50);
        Engine::PlayerPrefs::SetInt("winningsT", 1200);
    }

    // The requests sent to a function, in order.
    std::vector<CashoutRequest> Requests(const std::string& function) const {
        std::vector<CashoutRequest> out;
        for (const auto& c : client->Of(function)) {
            CashoutRequest r;
            EXPECT_TRUE(Engine::Json::FromJson(c.payload, r)) << c.payload;
            out.push_back(r);
        }
        return out;
    }
    static int Stored(const char* key) { return Engine::PlayerPrefs::GetInt(key, -1); }
    // Answers the latest claim and lets the reply land.
    void Answer(const std::string& function, const std::string& payload) {
        AnswerLast(function, payload);
        rt->RunFrames(2);
    }
};

}  // namespace ClaimsTest
