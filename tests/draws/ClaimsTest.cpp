// The claim form: each claim's request field by field, the replies' effects and events, success and
// error, the random interstitial after a claim, the scratch card's cash-out, the e-mail check and
// the name's formatting.
#include "tests/draws/ClaimsTestSupport.h"

#include "backend/FacebookManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ClaimsTest;

namespace {

// Three of the form's sends (tokens, no win, multiply) go to the tokens function, so a test that
// runs several cases has to compare call counts with a count taken beforehand, not with fixed
// totals.
const char* const kCashout = "Trevolo-claimCashout";
const char* const kTokens = "Trevolo-claimTokens";

// The inherited SetUp selects a two-hour draw and stores 50 as winningsM and 1200 as winningsT.
// The amounts 50 and 1200 expected below come from there.
class Claims : public ClaimsFixture {
protected:
    void TypeEmail(const std::string& email) { form->_emailField->SetText(email); }
    // The player opens the claim-cash form from the cash popup, fills it and presses cash out.
    void CashOut(const std::string& email, const std::string& name) {
        // The popup has to be active before its claim button is pressed. That press swaps it for
        // the form, and only then are the fields filled, as a player would do it.
        popups->moneyWinPopup->SetActive(true);
        popups->moneyWinPopup->FindPath("MoneyWinPopupWindow/MoneyWinPopupClaimButton")
            ->GetComponent<Engine::Button>()
            ->Press();
        TypeEmail(email);
        form->_nameField->SetText(name);
        form->SendCashoutRequest();
    }
    // (description, location, number, second number, second text) of the claims' events.
    std::vector<std::string> ClaimEvents() const {
        // The test on "_Won" takes in the money, tokens and nothing events; the test on a leading
        // "Money_" adds the cash-out request. Money_Won meets both but is pushed once, because the
        // tests are joined by "or". Other events, such as those of the error popup, are left out,
        // so they can't upset a comparison. Numbers are grouped, so 1200 reads "1,200".
        std::vector<std::string> out;
        for (const auto& e : SentEvents())
            if (e.eventDescription.find("_Won") != std::string::npos || e.eventDescription.find("Money_") == 0 ||
                e.eventDescription == "Tokens_Multiplied")
                out.push_back(e.eventDescription + " " + e.location + " " + Engine::Format::Grouped(e.numberInfo) +
                              " " + Engine::Format::Grouped(e.numberInfo2) + " [" + e.eventDescription2 + "]");
        return out;
    }
};

TEST_F(Claims, EachClaimsRequestFieldByField) {
    const std::string id = FacebookManager::FBid();
    // The whole body is written out as text, so the comparison also pins the order of the fields
    // and catches an added or a dropped one. Claims without an e-mail are expected to send a
    // single space, not an empty string.
    auto expected = [&](int amount, const std::string& email, bool scratch, const std::string& name, bool multiply) {
        return R"({"FBid":")" + id + R"(","amount":)" + std::to_string(amount) + R"(,"IsDebug":false,"email":")" +
               email + R"(","vip":false,"scratchWinner":)" + (scratch ? "true" : "false") +
               R"(,"id":"twohours","name":")" + name + R"(","multiply":)" + (multiply ? "true" : "false") + "}";
    };
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* function;
        std::string payload;
        bool loading;
    };
    // Cash-outs send the stored 50, tokens and multiply the stored 1200, and a claim without
    // winnings 0. Multiply is the one send here that leaves the loading popup down. The name goes
    // out formatted: "ab  cd ef" is sent as "Ab C".
    const Case cases[] = {
        {"cash-out", [&] { CashOut("Ab.C@mail.example.com", "ab  cd ef"); }, kCashout,
         expected(50, "Ab.C@mail.example.com", false, "Ab C", false), true},
        {"cash-out without a name", [&] { CashOut("a@b.cd", ""); }, kCashout, expected(50, "a@b.cd", false, "", false),
         true},
        {"scratch card's cash-out",
         [&] {
             // The flag has to be set before the request is built, since scratchWinner is read
             // from it. The loop clears it after each case, so the token cases that follow send
             // false again.
             scratch->winner = true;
             CashOut("a@b.cd", "x");
         },
         kCashout, expected(50, "a@b.cd", true, "X", false), true},
        {"tokens", [&] { form->SendClaimTokensRequest(); }, kTokens, expected(1200, " ", false, "", false), true},
        {"no win", [&] { form->SendClaimNoWinningsRequest(); }, kTokens, expected(0, " ", false, "", false), true},
        {"multiply", [&] { form->SendMultiplyTokensRequest(); }, kTokens, expected(1200, " ", false, "", true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one client whose log keeps growing, so each one is measured from its own
        // starting count.
        const size_t before = client->Of(c.function).size();
        c.send();
        ASSERT_EQ(client->Of(c.function).size(), before + 1);
        // The request as written, without the backend client's own request id at its end.
        std::string payload = client->Of(c.function).back().payload;
        // Cutting at the request id also removes the closing brace, which is put back: a body
        // ending in "multiply":false,"requestId":... becomes one ending in "multiply":false}. If
        // the id were absent, find would give npos, the whole text would be kept and the extra
        // brace would make the comparison fail.
        payload = payload.substr(0, payload.find(R"(,"requestId")")) + "}";
        EXPECT_EQ(payload, c.payload);
        EXPECT_EQ(LoadingShown(), c.loading);
        // Pressed again while in flight: nothing more is sent.
        c.send();
        // For the cash-outs the second send goes through the popup and the typing again, so the
        // guard has to hold even when the form is reopened during a request.
        EXPECT_EQ(client->Of(c.function).size(), before + 1);
        // A refusal ends the request without touching the stored winnings, so the next case can
        // send and still finds 50 and 1200. A success would clear them.
        AnswerLast(c.function, R"({"errorMessage":"refused"})");
        rt->RunFrames(2);
        PressErrorOk();
        scratch->winner = false;
    }
}

// Every case goes through the same steps: send, check that nothing has changed yet, answer, then
// compare events, popup, stored amounts, state loads and interstitials with the values taken
// before the send.
TEST_F(Claims, ASuccessRecordsClearsClosesAndReloads) {
    UseProvider().interstitial.loaded = true;
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* function;
        std::string reply;
        Engine::GameObject* popup;  // shown before, hidden after
        std::vector<std::string> events;
        bool cleared;
        int reloads;  // state loads by the reply itself
        bool interstitial;
    };
    // The cash-out row has no reload and no interstitial because its success popup comes first and
    // the reload waits for that to close. In the tokens row the event carries the stored win,
    // 1,200, and then the tokens of the reply, 101,200. The row without winnings reports 0 and 0
    // whatever the reply holds, and leaves the stored amounts alone.
    const Case cases[] = {
        {"cash-out",
         [&] { CashOut("a@b.cd", "ab"); },
         kCashout,
         Reply(0, 1),
         form->_cashoutPopup,
         {"Money_Won VozovEdad 50 0 [£]", "Money_Cash_Out_Request Claim Cash Popup 50 0 [£]"},
         true,
         0,
         false},
        {"tokens",
         [&] {
             // Nothing in this case opens the popup, so it is shown by hand; otherwise finding it
             // hidden afterwards would prove nothing.
             form->_claimTokensPopup->SetActive(true);
             form->SendClaimTokensRequest();
         },
         kTokens,
         Reply(101200, 1),
         form->_claimTokensPopup,
         {"Tokens_Won VozovEdad 1,200 101,200 []"},
         true,
         1,
         true},
        {"no win",
         [&] {
             form->_noWinningsPopup->SetActive(true);
             form->SendClaimNoWinningsRequest();
         },
         kTokens,
         Reply(100000, 1),
         form->_noWinningsPopup,
         {"Nothing_Won VozovEdad 0 0 []"},
         false,
         1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A successful claim sets both amounts to 0, so they are stored again for each case.
        Engine::PlayerPrefs::SetInt("winningsM", 50);
        Engine::PlayerPrefs::SetInt("winningsT", 1200);
        rt->RunFor(100);  // past the random interstitial's spacing
        // An interstitial is ready in every case, so a count that stays put in the cash-out row
        // means that none was asked for, not that none was available.
        provider->interstitial.loaded = true;
        const int shows = provider->interstitial.shows;
        const size_t loads = Calls("Trevolo-getState");
        const size_t events = ClaimEvents().size();
        // Lowered first, so that finding it raised afterwards can be put down to this claim.
        lines()->loadLines = false;
        c.send();
        EXPECT_TRUE(Shown(c.popup));
        rt->RunFrames(2);
        EXPECT_TRUE(ClaimEvents().size() == events) << "nothing is recorded before the reply";
        Answer(c.function, c.reply);
        // ClaimEvents returns a new vector on each call. Keeping one copy makes both iterators
        // below belong to the same vector, and starting at the earlier count leaves just this
        // case's events.
        auto recorded = ClaimEvents();
        EXPECT_EQ(std::vector<std::string>(recorded.begin() + events, recorded.end()), c.events);
        EXPECT_FALSE(Shown(c.popup));
        EXPECT_EQ(Stored("winningsM"), c.cleared ? 0 : 50);
        EXPECT_EQ(Stored("winningsT"), c.cleared ? 0 : 1200);
        EXPECT_EQ(Calls("Trevolo-getState"), loads + c.reloads);
        // Raised by the cash-out too, although its reply loads no state itself.
        EXPECT_TRUE(lines()->loadLines);
        EXPECT_EQ(provider->interstitial.shows, shows + (c.interstitial ? 1 : 0));
        EXPECT_FALSE(ErrorShown());
    }
}

TEST_F(Claims, TheCashOutShowsItsSuccessPopupAndReloadsOnlyWhenItCloses) {
    CashOut("a@b.cd", "");
    // Counted once the request is out, so the loads made while the lobby opened don't matter.
    const size_t loads = Calls("Trevolo-getState");
    Answer(kCashout, Reply(0, 1));
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(Shown(form->_successCashoutPopup));
    // Two seconds go by with the popup open to show that the reload hangs on its closing and not
    // on a timer.
    rt->RunFor(2);
    EXPECT_EQ(Calls("Trevolo-getState"), loads);
    form->_successCashoutPopup->FindPath("CashOutSuccessPopupWindow/CashOutSuccessCloseButton")
        ->GetComponent<Engine::Button>()
        ->Press();
    rt->RunFrames(2);
    EXPECT_EQ(Calls("Trevolo-getState"), loads + 1);
    EXPECT_EQ(Calls("Trevolo-GetBonusScratch"), 0u) << "only a scratch card's cash-out fetches the cards";
}

TEST_F(Claims, AFailedClaimChangesNothingAndCanBeRepeatedWithTheSameAmounts) {
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* function;
        Engine::GameObject* popup;
    };
    // These cases call the form directly instead of going through CashOut, so the e-mail is typed
    // once before the loop; without a valid one the cash-out would send nothing. Multiply has no
    // popup to watch here, hence the null and the checks on it below.
    const Case cases[] = {
        {"cash-out", [&] { form->SendCashoutRequest(); }, kCashout, form->_cashoutPopup},
        {"tokens", [&] { form->SendClaimTokensRequest(); }, kTokens, form->_claimTokensPopup},
        {"no win", [&] { form->SendClaimNoWinningsRequest(); }, kTokens, form->_noWinningsPopup},
        {"multiply", [&] { form->SendMultiplyTokensRequest(); }, kTokens, nullptr},
    };
    TypeEmail("a@b.cd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.popup) c.popup->SetActive(true);
        const size_t loads = Calls("Trevolo-getState");
        const size_t events = ClaimEvents().size();
        c.send();
        Answer(c.function, LobbyTest::ErrorReply("the result has already been claimed"));
        EXPECT_TRUE(ErrorShown());
        EXPECT_FALSE(LoadingShown());
        // The stored amounts and the event count together show that a refused claim leaves no
        // trace, which is what lets the repeat below carry the same values.
        EXPECT_EQ(ClaimEvents().size(), events);
        EXPECT_EQ(Stored("winningsM"), 50);
        EXPECT_EQ(Stored("winningsT"), 1200);
        if (c.popup) {
            EXPECT_TRUE(Shown(c.popup));
        }
        EXPECT_FALSE(Shown(form->_successCashoutPopup));
        EXPECT_EQ(Calls("Trevolo-getState"), loads);
        PressErrorOk();
        c.send();
        // The last two requests are compared because the tokens function also holds those of
        // earlier cases. The size is asserted first, since size() - 2 on an unsigned number would
        // wrap around with fewer than two.
        auto sent = Requests(c.function);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(Engine::Json::ToJson(sent.back()), Engine::Json::ToJson(sent[sent.size() - 2]))
            << "the same claim again";
        // The repeat is answered as well, so that no request is left in flight to block the next
        // case.
        Answer(c.function, LobbyTest::ErrorReply());
        PressErrorOk();
    }
}

TEST_F(Claims, ClaimingWithoutAnInterstitialHoldsForOneClaim) {
    UseProvider();
    struct Step {
        bool noAd;
        int shows;
    };
    int shows = 0;
    // The first step claims without an interstitial: showAd goes false on sending and true again
    // on the successful reply. The two plain claims after it must each show one, which proves that
    // the choice was used up by a single claim.
    for (const Step& s : {Step{true, 0}, Step{false, 1}, Step{false, 1}}) {
        rt->RunFor(100);
        provider->interstitial.loaded = true;
        shows = provider->interstitial.shows;
        if (s.noAd) form->claimTokensNoAd();
        else form->SendClaimTokensRequest();
        EXPECT_EQ(form->showAd, !s.noAd);
        Answer(kTokens, Reply(1, 1));
        EXPECT_EQ(provider->interstitial.shows, shows + s.shows);
        EXPECT_TRUE(form->showAd);
        rt->RunFor(2);  // the interstitial ends
    }
    // A failed claim without one keeps the choice for the next attempt.
    form->claimTokensNoAd();
    // Only a success puts showAd back, so after this error it stays false.
    Answer(kTokens, LobbyTest::ErrorReply());
    EXPECT_FALSE(form->showAd);
}

TEST_F(Claims, AScratchCardsCashOutFetchesTheCardsAndOffersAnInterstitialOnceItsSuccessPopupCloses) {
    UseProvider().interstitial.loaded = true;
    scratch->winner = true;
    // One card is held from the start, so the moment it is dropped can be seen: it must outlast
    // the reply and go when the cards are fetched.
    scratch->cards = {{1, true, 5, 0}};
    CashOut("a@b.cd", "");
    EXPECT_TRUE(Requests(kCashout).back().scratchWinner);
    Answer(kCashout, Reply(0, 1));
    auto events = SentEvents();
    std::vector<std::string> locations;
    for (const auto& e : events)
        if (e.eventDescription.starts_with("Money_")) locations.push_back(e.eventDescription + " " + e.location);
    EXPECT_EQ(locations, (std::vector<std::string>{"Money_Won bonusScratch", "Money_Cash_Out_Request bonusScratch"}));
    // The reply already clears the winner flag, so the fetch made later, when the popup closes,
    // can't rely on it.
    EXPECT_FALSE(scratch->winner);
    rt->RunFor(3);
    EXPECT_EQ(Calls("Trevolo-GetBonusScratch"), 0u);
    EXPECT_EQ(provider->interstitial.shows, 0);
    EXPECT_EQ(scratch->cards.size(), 1u);

    // The cards are asked for first, then the interstitial.
    int showsAtFetch = -1;
    // The capture copies the old responder before the new one is assigned, so the wrapper passes
    // each call on to the original and doesn't call itself.
    client->responder = [&, answer = client->responder](const BackendTest::Invocation& c) {
        if (c.function == "Trevolo-GetBonusScratch") showsAtFetch = provider->interstitial.shows;
        return answer(c);
    };
    // Hidden directly instead of through its close button, so the follow-up is tied to the popup
    // going away, however that happens.
    form->_successCashoutPopup->SetActive(false);
    rt->RunFrames(1);
    ASSERT_EQ(Calls("Trevolo-GetBonusScratch"), 1u);
    EXPECT_EQ(showsAtFetch, 0);
    EXPECT_EQ(client->Of("Trevolo-GetBonusScratch").back().payload, R"({"FBid":")" + FacebookManager::FBid() + R"("})");
    EXPECT_TRUE(scratch->cards.empty()) << "the cards held are dropped";
    EXPECT_EQ(provider->interstitial.shows, 1);
    // The cards' reply: rebuilt on success; an error opens the common error popup.
    AnswerLast("Trevolo-GetBonusScratch",
               R"({"cards":[{"id":4,"win":false,"prize":0,"tokensWin":50}],"nextRefresh":0})");
    rt->RunFrames(2);
    ASSERT_EQ(scratch->cards.size(), 1u);
    // The new card has id 4 and the dropped one had id 1, so this can't pass on the old card.
    EXPECT_EQ(scratch->cards[0].id, 4);
    scratch->loadCards();
    AnswerLast("Trevolo-GetBonusScratch", LobbyTest::ErrorReply());
    rt->RunFrames(2);
    EXPECT_TRUE(ErrorShown());
}

TEST_F(Claims, TheEmailFieldTogglesItsMarkerAndTheButtonOnEveryChange) {
    popups->moneyWinPopup->SetActive(true);
    popups->moneyWinPopup->FindPath("MoneyWinPopupWindow/MoneyWinPopupClaimButton")
        ->GetComponent<Engine::Button>()
        ->Press();
    EXPECT_FALSE(Shown(popups->moneyWinPopup)) << "the form takes the cash popup's place";
    EXPECT_TRUE(Shown(form->_cashoutPopup));
    // The field is activated before typing, as Type stands for keystrokes into a focused field.
    form->_emailField->ActivateInputField();
    std::vector<std::pair<bool, bool>> seen;  // (marker, button) after each typed character
    form->_emailField->Type("a@b.c");
    for (const char* more : {"d", "."}) {
        seen.emplace_back(Shown(form->_emailError), Shown(form->_cashoutBtn));
        form->_emailField->Type(more);
    }
    seen.emplace_back(Shown(form->_emailError), Shown(form->_cashoutBtn));
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
    // An invalid e-mail is never sent.
    form->SendCashoutRequest();
    EXPECT_EQ(Calls(kCashout), 0u);
    EXPECT_FALSE(LoadingShown());
}

TEST(EmailCheck, ValidAndInvalidForms) {
    struct Case {
        const char* email;
        bool valid;
    };
    // The bracketed addresses need four groups of one to three digits. 333 passes, so the digits
    // are counted but their value is not limited to 255.
    const Case cases[] = {
        {"a@b.cd", true},
        {"A@B.CD", true},
        {"first.last@mail.example.co.uk", true},
        {"o'neil+tag{x}|~`#$%&*=?^/!z@domain.org", true},
        {"a!@domain.org", false},
        {"user_name-1@sub-domain_x.example.museum", true},
        {"\"quoted local\"@example.com", true},
        {"\"a@b\"@example.com", true},
        {"\"\"@example.com", false},            // nothing between the quotes
        {"\"ends in \\\"@example.com", false},  // the closing quote follows a backslash
        {"\"line\nfeed\"@example.com", false},
        {"a@[192.168.0.1]", true},
        {"a@[1.22.333.4]", true},
        {"a@[1.2.3]", false},
        {"a@[1.2.3.4444]", false},
        {"a@[1.2.3.4", false},
        {"a..b@example.com", false},
        {".a@example.com", false},
        {"a.@example.com", false},
        {"-a@example.com", false},
        {"a-@example.com", false},
        {"a@b.c", false},                          // a top-level label of one character
        {"a@b.abcdefghijklmnopqrstuvwx", true},    // 24
        {"a@b.abcdefghijklmnopqrstuvwxy", false},  // 25
        {"a@b.c-d", true},
        {"a@b.cd-", false},
        {"a@b_c.de", true},
        {"a@-b.cd", false},
        {"a@.cd", false},
        {"a@cd", false},
        {"a@b..cd", false},
        {"a@b.c_d", false},
        {"a b@c.de", false},
        {"a@b@c.de", false},
        {"a@b.cd ", false},
        {"a@b.cd\n", false},
        {"ab", false},
        {"", false},
        {"j\xC3\xBCrgen@m\xC3\xBCller.de", true},  // word characters of another alphabet
        {"j\xC3\xBC@b.de\xC3", false},             // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(CashOutForm::ValidateEmail(c.email), c.valid) << c.email;
    // At most 254 characters.
    const std::string domain = "@" + std::string(63, 'd') + "." + std::string(63, 'e') + ".com";
    // The domain is 1 + 63 + 1 + 63 + 4 = 132 characters long, so 122 letters before it make 254,
    // which passes, and 123 make 255, which doesn't.
    EXPECT_TRUE(CashOutForm::ValidateEmail(std::string(254 - domain.size(), 'a') + domain));
    EXPECT_FALSE(CashOutForm::ValidateEmail(std::string(255 - domain.size(), 'a') + domain));
}

TEST(EmailCheck, TakesTimeLinearInTheText) {
    // A text that a backtracking pattern would take ages over.
    std::string text(20000, 'a');
    // Every second character becomes a dot, giving "a.a.a." and so on. There is no timing
    // assertion: a slow matcher would show as a test that doesn't finish.
    for (size_t i = 1; i < text.size(); i += 2) text[i] = '.';
    EXPECT_FALSE(CashOutForm::ValidateEmail(text + "@"));
}

TEST(NameFormatting, FirstWordAndTheSecondsInitial) {
    struct Case {
        const char* name;
        const char* formatted;
    };
    // Only the first letter of the first word is raised and the rest stays as typed, so "aBC"
    // gives "ABC". Words after the second are dropped. The second word's initial is a whole UTF-8
    // character, two bytes for the accented one, and that one keeps its lower case.
    const Case cases[] = {
        {"x", "X"},        {"ab", "Ab"},
        {"aBC", "ABC"},    {"ab cd ef", "Ab C"},
        {"ab cd", "Ab C"}, {"  ab   cd ", "Ab C"},
        {"ab ", "Ab"},     {"   ", ""},
        {"x y", "X Y"},    {"ann \xC3\xA9mile", "Ann \xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(CashOutForm::getFormattedName(c.name), c.formatted) << c.name;
}

}  // namespace
