// The number picker: picking limits and the row's cells, the random fill, the interstitial gate,
// the add-line reply and its failures, the submit animation's endings, and auto lines.
#include "tests/draws/LinesTestSupport.h"

#include "draws/Bonus.h"
#include "shell/HeaderController.h"
#include "shell/PopupsManager.h"

#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>
#include <set>

using namespace LinesTest;
using Engine::GameObject;

namespace {

// Fixture for the picker. A typical test opens a draw with OpenOn, picks, calls saveLine, runs a
// frame so that the request goes out, and answers it with AnswerSaved; the submit animation then
// runs on the simulated clock. The helpers read the buttons and the row themselves, so a test
// notices when what is shown drifts from the picker's lists.
class Picker : public LinesFixture {
protected:
    Line* row() const { return picker()->_line; }
    // Matches the two-digit text, so 5 must be asked for as "05". An unknown text gives null,
    // which the tests would then dereference.
    Number* NumberButton(const std::string& text) const {
        for (auto* n : picker()->PickNumbersScreen->gameObject()->GetComponentsInChildren<Number>(true))
            if (n->_number == text) return n;
        return nullptr;
    }
    Bonus* BonusButton(BonusType t) const {
        for (auto* b : picker()->PickNumbersScreen->gameObject()->GetComponentsInChildren<Bonus>(true))
            if (b->_type == t) return b;
        return nullptr;
    }
    // Collected from the buttons and not from _currentNumbers; comparing the two shows that they
    // agree. Being a set, it says nothing of the picking order.
    std::set<std::string> LitNumbers() const {
        std::set<std::string> out;
        for (auto* n : picker()->PickNumbersScreen->gameObject()->GetComponentsInChildren<Number>(true))
            if (n->active()) out.insert(n->_number);
        return out;
    }
    // Positions count from 1 to 5, like the row's number1 to number5.
    bool OutlineShown(int position) const {
        return row()->numberBg(position)->gameObject()->FindChild("Outline")->activeSelf();
    }
    bool SubmitShown() const { return picker()->_submitButton->activeSelf(); }
    void PickFullLine() { Pick({"03", "17", "22", "40", "48"}, {BonusType::Car, BonusType::Paw}); }
    // The picker on draw twohours with `entered` of `slots` lines in.
    void OpenOn(int slots, int entered) {
        // The draw has `slots` places in all, so `slots - entered` are still empty.
        OpenDraw("twohours", {EntryWith("twohours", slots, LinesOf(entered))});
        OpenPicker();
    }
    // Answers the last add-line request with the draw's lines and one more.
    void AnswerSaved(int slots, int entered) { AnswerLast("Trevolo-addLine", SaveReply(slots, LinesOf(entered + 1))); }
};

TEST_F(Picker, PickingLimitsAndTheRowsCells) {
    OpenOn(5, 2);
    // The label names the line being picked: two are in, so this is the third.
    EXPECT_EQ(row()->line_number->text, "LINE 3");
    EXPECT_FALSE(SubmitShown());
    for (const char* n : {"05", "10", "15"}) NumberButton(n)->Pressed();
    EXPECT_EQ(LitNumbers(), (std::set<std::string>{"05", "10", "15"}));
    // Removing the second moves the third into cell 2; the outlined "?" is cell 3.
    NumberButton("10")->Pressed();
    EXPECT_FALSE(NumberButton("10")->active());
    EXPECT_EQ(row()->number2->text, "15");
    EXPECT_EQ(row()->number3->text, "?");
    EXPECT_TRUE(OutlineShown(3));
    EXPECT_FALSE(OutlineShown(4));
    // A filled cell has the draw's colour and an empty one is white; cell 3 must have lost its
    // tint when 15 moved to cell 2.
    EXPECT_EQ(row()->_bg2->color, LinesManager::selectedDrawColor());
    EXPECT_EQ(row()->_bg3->color, Engine::Color::White());

    // 05 and 15 are still picked, so these three make the five that are allowed.
    for (const char* n : {"20", "25", "30"}) NumberButton(n)->Pressed();
    NumberButton("35")->Pressed();  // a sixth: refused
    EXPECT_FALSE(NumberButton("35")->active());
    EXPECT_EQ(picker()->_currentNumbers, (std::vector<std::string>{"05", "15", "20", "25", "30"}));
    // With no empty number cell left, no cell is outlined as the next one.
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(OutlineShown(i));

    // Submitting needs five numbers and two symbols; the numbers are complete here, so the second
    // symbol brings the button up.
    BonusButton(BonusType::Star)->Pressed();
    EXPECT_FALSE(SubmitShown());
    BonusButton(BonusType::Plane)->Pressed();
    EXPECT_TRUE(SubmitShown());
    BonusButton(BonusType::Bear)->Pressed();  // a third symbol: refused
    EXPECT_FALSE(BonusButton(BonusType::Bear)->active());
    EXPECT_EQ(row()->bonus1_image->spriteName(), "Bonus/StarShadow");
    // Pressing a picked symbol takes it out, and as with the numbers the later one moves forward:
    // Plane goes to cell 1 and cell 2 shows its text again.
    BonusButton(BonusType::Star)->Pressed();
    EXPECT_FALSE(SubmitShown());
    EXPECT_EQ(row()->bonus1_image->spriteName(), "Bonus/PlaneShadow");
    EXPECT_TRUE(row()->bonus2_text->gameObject()->activeSelf());

    // Leaving and entering again starts a new line with every button unpicked.
    lines()->Lines->ChangeState();
    OpenPicker();
    EXPECT_TRUE(picker()->_currentNumbers.empty());
    EXPECT_TRUE(LitNumbers().empty());
    EXPECT_FALSE(BonusButton(BonusType::Plane)->active());
}

// Each button shows its pick: picked by a press, the active background tinted (the draw's colour for
// a number, the symbol colour for a symbol) under a bold white number or a white shadowed icon;
// unpicked by the reset's event, all back to the inactive look.
TEST_F(Picker, TheButtonsShowTheirPick) {
    OpenOn(5, 0);
    Number* number = NumberButton("07");
    Bonus* symbol = BonusButton(BonusType::Car);
    const Engine::Color black{0, 0, 0, 1};
    // A white draw colour would make the tinted and the reset background look alike, and the
    // checks below would prove nothing.
    ASSERT_NE(LinesManager::selectedDrawColor(), Engine::Color::White());
    number->Pressed();
    symbol->Pressed();
    EXPECT_EQ(number->_bg->spriteName(), "Picker/numberActive");
    EXPECT_EQ(number->_bg->color, LinesManager::selectedDrawColor());
    EXPECT_EQ(number->_numberText->fontStyle, Engine::FontStyle::Bold);
    EXPECT_EQ(number->_numberText->color, Engine::Color::White());
    EXPECT_EQ(symbol->_bg->spriteName(), "Picker/bonusActive");
    EXPECT_EQ(symbol->_bg->color, Line::BonusColor);
    EXPECT_EQ(symbol->_icon->spriteName(), "Bonus/CarShadow");
    EXPECT_EQ(symbol->_icon->color, Engine::Color::White());

    picker()->resetAll();
    EXPECT_FALSE(number->active());
    EXPECT_FALSE(symbol->active());
    EXPECT_EQ(number->_bg->spriteName(), "Picker/numberInactive");
    EXPECT_EQ(number->_bg->color, Engine::Color::White());
    EXPECT_EQ(number->_numberText->fontStyle, Engine::FontStyle::Normal);
    EXPECT_EQ(number->_numberText->color, black);
    EXPECT_EQ(symbol->_bg->spriteName(), "Picker/bonusInactive");
    EXPECT_EQ(symbol->_bg->color, Engine::Color::White());
    EXPECT_EQ(symbol->_icon->spriteName(), "Bonus/Car");
    EXPECT_EQ(symbol->_icon->color, black);
}

TEST_F(Picker, RandomFillOfPartialAndFullLines) {
    OpenOn(5, 0);
    // Three numbers and one symbol are picked, so the fill has to add two numbers and one symbol
    // behind them and leave the picks in front alone.
    Pick({"40", "41", "42"}, {BonusType::Dolphin});
    picker()->randomize();
    ASSERT_EQ(picker()->_currentNumbers.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(picker()->_currentNumbers.begin(), picker()->_currentNumbers.begin() + 3),
              (std::vector<std::string>{"40", "41", "42"}));
    ASSERT_EQ(picker()->_currentBonus.size(), 2u);
    EXPECT_EQ(picker()->_currentBonus[0], BonusType::Dolphin);
    EXPECT_TRUE(picker()->randomized);
    EXPECT_TRUE(SubmitShown());
    std::set<std::string> picked(picker()->_currentNumbers.begin(), picker()->_currentNumbers.end());
    // The fill must light the buttons of the numbers it added as well as those pressed before.
    EXPECT_EQ(LitNumbers(), picked);
    EXPECT_TRUE(BonusButton(picker()->_currentBonus[1])->active());

    // A full line is replaced whole; every number has two digits and lights its button.
    bool belowTen = false;
    // Twenty fills draw a hundred numbers, enough to meet some below ten, where a missing leading
    // zero would show.
    for (int i = 0; i < 20; ++i) {
        auto before = picker()->_currentNumbers;
        picker()->randomize();
        EXPECT_NE(picker()->_currentNumbers, before);
        for (const auto& n : picker()->_currentNumbers) {
            EXPECT_EQ(n.size(), 2u) << n;
            // Once one number starts with 0 this stays true for the rest of the rounds.
            belowTen |= n[0] == '0';
        }
        EXPECT_EQ(LitNumbers(),
                  std::set<std::string>(picker()->_currentNumbers.begin(), picker()->_currentNumbers.end()));
        // A repeated symbol would shrink the set to one, so a size of two proves that the symbols
        // differ.
        std::set<BonusType> symbols(picker()->_currentBonus.begin(), picker()->_currentBonus.end());
        EXPECT_EQ(symbols.size(), 2u);
    }
    EXPECT_TRUE(belowTen);
}

// When the add-line request goes out, by the ad rules and the ad's state. The threshold is 4: line 3
// is below it, line 5 past it.
TEST_F(Picker, TheInterstitialGate) {
    // LeastForm runs with no provider at all. Ready has an ad loaded, Becoming gets one a second
    // later, Never gets none, and Failing has one loaded that fails when shown.
    enum class Ad { LeastForm, Ready, Becoming, Never, Failing };
    struct Case {
        const char* name;
        bool showAds;
        bool between, afterSwitch;                 // interstitialBetween of adRules, of adRulesAfterThreshold
        std::vector<int> listedBelow, listedPast;  // linesWithAds of the two sets
        int line;                                  // the submitted line's number
        Ad ad;
        double sentAfter;  // seconds after the submit; 0 at once
    };
    const Case cases[] = {
        {"ads not shown", false, true, true, {3}, {}, 3, Ad::Ready, 0},
        {"switch off", true, false, true, {3}, {}, 3, Ad::Ready, 0},
        {"not listed", true, true, true, {3}, {}, 2, Ad::Ready, 0},
        {"listed below the threshold", true, true, true, {3}, {}, 3, Ad::Ready, 1},
        {"past the threshold the set below does not count", true, true, true, {5}, {}, 5, Ad::Ready, 0},
        {"listed past it, the later set's switch off", true, true, false, {}, {5}, 5, Ad::Ready, 1},
        {"listed past it, adRules' switch off", true, false, true, {}, {5}, 5, Ad::Ready, 0},
        {"least form", true, true, true, {3}, {}, 3, Ad::LeastForm, 0},
        {"becoming ready", true, true, true, {3}, {}, 3, Ad::Becoming, 2.2},
        {"never ready: the time-out", true, true, true, {3}, {}, 3, Ad::Never, 15},
        {"failing", true, true, true, {3}, {}, 3, Ad::Failing, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The usual rules with only the ad settings changed, handed over as the reply before
        // OpenOn so that the draw is opened under them.
        GameRulesResponse r = LinesRules();
        r.linesThreshold = 4;
        r.adRules.interstitialBetween = c.between;
        r.adRules.linesWithAds = c.listedBelow;
        r.adRulesAfterThreshold.interstitialBetween = c.afterSwitch;
        r.adRulesAfterThreshold.linesWithAds = c.listedPast;
        rulesReply = Engine::Json::ToJson(r);
        // A provider left from the case before would give the LeastForm case an ad; the other
        // cases set up a new one.
        DropProvider();
        if (c.ad != Ad::LeastForm) {
            ScriptedAdvert& p = UseProvider();
            p.interstitial.loaded = c.ad == Ad::Ready || c.ad == Ad::Failing;
            // The seconds until an ad becomes ready: 1 for Becoming, -1 for not at all, and 0
            // where it plays no part.
            p.interstitial.readyAfter = c.ad == Ad::Becoming ? 1 : c.ad == Ad::Never ? -1 : 0;
            p.interstitial.outcome =
                c.ad == Ad::Failing ? ScriptedAdvert::Outcome::Fail : ScriptedAdvert::Outcome::Dismiss;
        }
        OpenOn(10, c.line - 1);
        vip->showAds = c.showAds;
        // Requests and events add up over the cases, so each case compares with the counts at its
        // own start.
        const size_t before = Calls("Trevolo-addLine");
        const size_t failures = SentEvents("Inter_Request_Failed").size();
        PickFullLine();
        picker()->saveLine();
        // The overlay is up before any frame has run, so it also covers the wait for an ad.
        EXPECT_TRUE(OverlayShown());
        double waited = 0;
        // Frames are a thirtieth of a second. The limit of 20 s lies beyond the 15 s time-out, so
        // a request that never comes fails the check below and does not hang the loop.
        while (Calls("Trevolo-addLine") == before && waited < 20) {
            rt->Frame();
            waited += 1.0 / 30;
        }
        EXPECT_EQ(Calls("Trevolo-addLine"), before + 1);
        EXPECT_NEAR(waited, c.sentAfter, 0.4);
        // Only an ad that fails while showing logs this event; neither the time-out nor the
        // missing provider does.
        EXPECT_EQ(SentEvents("Inter_Request_Failed").size(), failures + (c.ad == Ad::Failing ? 1 : 0));
        // Ends the case properly: the line is saved, the animation gets its 4 s, and the picker
        // and the popup are closed before the next case opens a draw.
        AnswerSaved(10, c.line - 1);
        rt->RunFor(4);
        picker()->dontWantLines();
        popups->newLinePopup->SetActive(false);
    }
}

TEST_F(Picker, TheReplyLogsWithTheNumberBeforeItAppliesTheStateThenAnimates) {
    OpenOn(5, 2);
    // Both start at values the checks below reject, 0 against 2 and true against false, so the
    // test also fails if the event is never seen.
    size_t linesWhenLogged = 0;
    bool animatingWhenLogged = true;
    // Wraps the fixture's responder: it notes the state of the lines and the row at the moment the
    // event batch is sent and then passes the call on. The old responder is copied into the lambda
    // because the assignment replaces it.
    client->responder = [&, base = client->responder](const BackendTest::Invocation& c) {
        if (c.function == "Framework-RecordEventBatch" && c.payload.find("Line_Submitted") != std::string::npos) {
            linesWhenLogged = lines()->_lines.size();
            animatingWhenLogged = row()->check->gameObject()->activeSelf();
        }
        return base(c);
    };
    PickFullLine();
    picker()->saveLine();
    // These hold straight after saveLine, before the request has gone out: leaving is blocked, the
    // loading sign is up and the button cannot be pressed twice.
    EXPECT_TRUE(picker()->backbuttonBlocker->activeSelf());
    EXPECT_TRUE(picker()->lineLoading->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(SubmitShown());
    rt->Frame();
    auto sent = SaveRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].numbers, (std::vector<int>{3, 17, 22, 40, 48}));
    // The request keeps the order of picking, Car before Paw, unlike a lucky line, which stores
    // the second symbol first.
    EXPECT_EQ(sent[0].bonus, (std::vector<std::string>{"Car", "Paw"}));
    EXPECT_EQ(sent[0].id, "twohours");
    AnswerSaved(5, 2);
    rt->Frame();
    auto events = SentEvents("Line_Submitted");
    ASSERT_EQ(events.size(), 1u);
    // The number of the line just saved, two entered before it plus one. Only two lines were in
    // the list when it was logged, so it cannot be read from the list's size after the reply.
    EXPECT_EQ(events[0].numberInfo, 3);
    EXPECT_EQ(events[0].location, "VozovEdad");
    EXPECT_EQ(linesWhenLogged, 2u);
    EXPECT_FALSE(animatingWhenLogged);
    EXPECT_TRUE(SentEvents("Random_Line_Entered").empty());
    EXPECT_EQ(lines()->_lines.size(), 3u);
    EXPECT_EQ(lines()->FindDraw("twohours")->lines.size(), 3u);
    // The header counts against 50, not against the five slots of the draw.
    EXPECT_EQ(lines()->LinesHeader->linesEnteredText->text, "You've entered 3/50 lines");

    // A random line logs both events with its number.
    rt->RunFor(4);
    // The 4 s before this let the third line's animation end, so the fill works on the empty
    // fourth line.
    picker()->randomize();
    picker()->saveLine();
    rt->Frame();
    AnswerSaved(5, 3);
    rt->Frame();
    ASSERT_EQ(SentEvents("Random_Line_Entered").size(), 1u);
    EXPECT_EQ(SentEvents("Random_Line_Entered")[0].numberInfo, 4);
}

TEST_F(Picker, AlreadyInAndOtherErrors) {
    OpenOn(5, 1);
    PickFullLine();
    picker()->saveLine();
    rt->Frame();
    // This refusal undoes the submit without the player closing anything first: the overlay, the
    // loading sign and the blocker go and the row stands in place. The picks stay, but the same
    // line cannot be sent again.
    AnswerLast("Trevolo-addLine", LobbyTest::ErrorReply(PickNumbers::AlreadyInError));
    rt->Frame();
    EXPECT_TRUE(Shown(popups->alreadyInPopup));
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(picker()->lineLoading->gameObject()->parent()->activeSelf());
    EXPECT_FLOAT_EQ(picker()->submittedLineText->alpha, 0);
    EXPECT_FLOAT_EQ(row()->transform()->localPosition.x, 0);
    EXPECT_FALSE(picker()->backbuttonBlocker->activeSelf());  // the player may leave
    EXPECT_TRUE(SentEvents("Line_Submitted").empty());
    EXPECT_EQ(lines()->_lines.size(), 1u);
    EXPECT_EQ(picker()->_currentNumbers.size(), 5u);
    EXPECT_FALSE(SubmitShown());  // until the picks change
    popups->alreadyInPopup->SetActive(false);

    // Any other error: the error popup; the overlay and the blocker stay until it is closed.
    picker()->bonusPressed(BonusType::Paw);
    // The picks were Car and Paw. The press before took Paw out and this one adds Star, which
    // makes a changed line that may be submitted.
    picker()->bonusPressed(BonusType::Star);
    picker()->saveLine();
    rt->Frame();
    AnswerLast("Trevolo-addLine", LobbyTest::ErrorReply("boom"));
    // Gives the popup time to come up, so that its button can be tapped below.
    rt->RunFrames(20);
    EXPECT_TRUE(ErrorShown());
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(picker()->backbuttonBlocker->activeSelf());
    EXPECT_FALSE(picker()->lineLoading->gameObject()->parent()->activeSelf());
    std::string why;
    // A tap goes through the event system, unlike a direct call, and `why` carries the reason into
    // the failure message.
    ASSERT_TRUE(Engine::EventSystem::Tap(popups->errorPopup->FindPath("ErrorWindow/ErrorCloseButton"), &why)) << why;
    rt->RunFrames(20);
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(picker()->backbuttonBlocker->activeSelf());
}

TEST_F(Picker, TheSubmitAnimationsThreeEndings) {
    struct Case {
        const char* name;
        int slots;
        int entered;
        int maxLines;
    };
    // The saved line is the third of five slots in the first case and the fifth of five in the
    // others. With a maximum of 5 the fifth is the last one allowed; with 50 only the slots have
    // run out.
    for (const auto& c :
         {Case{"a free slot", 5, 2, 50}, Case{"the rules' maximum", 5, 4, 5}, Case{"out of slots", 5, 4, 50}}) {
        SCOPED_TRACE(c.name);
        GameRulesResponse r = LinesRules(c.maxLines);
        rulesReply = Engine::Json::ToJson(r);
        OpenOn(c.slots, c.entered);
        PickFullLine();
        picker()->saveLine();
        rt->Frame();
        AnswerSaved(c.slots, c.entered);
        // Time counts from the reply: the check mark is up by 0.4 s, the row is out on the left by
        // 1.6 s, and the ending has come by 3.6 s.
        rt->RunFor(0.4);
        EXPECT_TRUE(row()->check->gameObject()->activeSelf());  // the check mark after 0.2 s
        rt->RunFor(1.2);
        EXPECT_LT(row()->transform()->localPosition.x, -700);  // slid out
        EXPECT_GT(picker()->submittedLineText->alpha, 0.9f);
        rt->RunFor(2);
        // The saved line counts, hence the plus one. In the second case the slots and the maximum
        // are both used up, and the maximum wins: the player sees that all lines are in and is not
        // asked to get more slots.
        const bool free = c.entered + 1 < c.slots;
        const bool atMax = c.entered + 1 >= c.maxLines;
        EXPECT_EQ(Shown(popups->allLinesPopup), atMax);
        EXPECT_EQ(Shown(popups->outOfLinesPopup), !free && !atMax);
        EXPECT_EQ(Shown(popups->newLinePopup), free);
        if (free) {
            EXPECT_EQ(row()->line_number->text, "LINE " + std::to_string(c.entered + 2));
            EXPECT_TRUE(picker()->_currentNumbers.empty());
        }
        // At the maximum the row slides back as well and the player may leave, though there is no
        // further line to pick.
        if (free || atMax) {
            EXPECT_FLOAT_EQ(row()->transform()->localPosition.x, 0);
            EXPECT_FALSE(OverlayShown());
            EXPECT_FALSE(picker()->backbuttonBlocker->activeSelf());
        } else {
            // Waiting behind the out-of-lines popup: slots bought with tokens, the next line slides in.
            EXPECT_TRUE(OverlayShown());
            std::string why;
            ASSERT_TRUE(Engine::EventSystem::Tap(
                popups->outOfLinesPopup->FindPath("OutOfLinesPopupWindow/OutOfLinesTokensButton"), &why))
                << why;
            rt->RunFrames(10);
            EXPECT_FALSE(Shown(popups->outOfLinesPopup));
            // The ten-slot state has to be ready before the purchase is answered, since that
            // answer lets the picker go on with the new slots.
            stateReply = StateJson({EntryWith("twohours", 10, LinesOf(c.entered + 1))});
            AnswerLast("Trevolo-addMoreLines", "{}");
            rt->RunFor(2);
            EXPECT_EQ(lobby.home->currentState, picker()->PickNumbersScreen);
            EXPECT_EQ(row()->line_number->text, "LINE " + std::to_string(c.entered + 2));
            EXPECT_FLOAT_EQ(row()->transform()->localPosition.x, 0);
            EXPECT_FALSE(OverlayShown());
            // Ten slots now, with five lines in.
            EXPECT_EQ(lines()->GetAmountEmptyLines(), 5);
        }
        // The cases share the popups; one left open would count as shown in the next case.
        for (auto* p : {popups->newLinePopup.get(), popups->allLinesPopup.get(), popups->outOfLinesPopup.get()})
            p->SetActive(false);
    }
}

TEST_F(Picker, ClosingTheOutOfLinesPopupEndsTheWaitingAnimation) {
    OpenOn(5, 4);
    PickFullLine();
    picker()->saveLine();
    rt->Frame();
    AnswerSaved(5, 4);
    rt->RunFor(3);
    ASSERT_TRUE(Shown(popups->outOfLinesPopup));
    std::string why;
    ASSERT_TRUE(Engine::EventSystem::Tap(
        popups->outOfLinesPopup->FindPath("OutOfLinesPopupWindow/OutOfLinesCloseButton"), &why))
        << why;
    rt->RunFrames(10);
    EXPECT_FALSE(Shown(popups->outOfLinesPopup));
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(picker()->backbuttonBlocker->activeSelf());
    // This is the call that would let a waiting animation go on. Made after the popup was closed,
    // it must find nothing waiting: the row stays put and the five picks are kept.
    picker()->linesAdded();
    rt->RunFor(2);
    EXPECT_FLOAT_EQ(row()->transform()->localPosition.x, 0);  // nothing slides in
    EXPECT_EQ(picker()->_currentNumbers.size(), 5u);
}

TEST_F(Picker, AutoLines) {
    // The picker is not opened here; the run starts from the draw's own screen. Two of five slots
    // are taken, so it has three lines to make.
    OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(2))});
    // Not VIP: the VIP popup, nothing sent.
    picker()->AutoLines();
    rt->RunFor(1);
    EXPECT_TRUE(Shown(popups->vipPopup));
    EXPECT_EQ(Calls("Trevolo-addLine"), 0u);

    vip->isVIP = true;
    std::vector<std::string> texts;
    // Read afresh at each call, because the text changes with every line of the run.
    auto loadingText = [&] { return popups->loadingText->GetComponent<Engine::Text>()->text; };
    picker()->AutoLines();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(rt->RunUntil([&] { return Calls("Trevolo-addLine") == static_cast<size_t>(i); }, 2)) << i;
        texts.push_back(loadingText());
        EXPECT_TRUE(LoadingShown());
        // A whole second without an answer: the count must stay at i, or the run would be sending
        // lines without waiting for replies.
        rt->RunFor(1);
        EXPECT_EQ(Calls("Trevolo-addLine"), static_cast<size_t>(i));  // one request after the previous reply
        // The reply holds 2 + i lines, from three after the first request to five after the last.
        AnswerSaved(5, 1 + i);
    }
    rt->RunFor(1);
    EXPECT_EQ(texts, (std::vector<std::string>{"GENERATING LINE 1/3", "GENERATING LINE 2/3", "GENERATING LINE 3/3"}));
    EXPECT_FALSE(LoadingShown());
    // The flag must drop when the run ends; otherwise a later submit could be taken for part of a
    // run.
    EXPECT_FALSE(picker()->autolines);
    // Only the last reply was applied; the events all carry the run's first number.
    EXPECT_EQ(lines()->_lines.size(), 5u);
    EXPECT_EQ(lines()->_lineObjects[4]->line_number->text, "LINE 5");
    for (const char* name : {"Line_Submitted", "Random_Line_Entered"}) {
        auto events = SentEvents(name);
        ASSERT_EQ(events.size(), 3u) << name;
        for (const auto& e : events) EXPECT_EQ(e.numberInfo, 3) << name;
    }
    EXPECT_FALSE(row()->check->gameObject()->activeSelf());  // no submit animation
    EXPECT_FALSE(Shown(popups->newLinePopup));

    // No empty slot: nothing happens.
    picker()->AutoLines();
    rt->RunFor(1);
    // The draw is full now, so the total stays at the three requests of the run.
    EXPECT_EQ(Calls("Trevolo-addLine"), 3u);
}

TEST_F(Picker, AnAutoLineRunEndsOnAFailedReplyShowingWhatItSaved) {
    vip->isVIP = true;
    struct Case {
        const char* error;
        bool alreadyIn;
    };
    for (const auto& c : {Case{"boom", false}, Case{PickNumbers::AlreadyInError, true}}) {
        SCOPED_TRACE(c.error);
        OpenDraw("twohours", {EntryWith("twohours", 5, LinesOf(1))});
        // Both cases use the same client, so requests are counted from here.
        const size_t before = Calls("Trevolo-addLine");
        picker()->AutoLines();
        ASSERT_TRUE(rt->RunUntil([&] { return Calls("Trevolo-addLine") == before + 1; }, 2));
        // The first line of four is saved, which makes two in the draw. The next reply is the
        // error, and the run must neither retry nor go on to the remaining slots.
        AnswerSaved(5, 1);
        ASSERT_TRUE(rt->RunUntil([&] { return Calls("Trevolo-addLine") == before + 2; }, 2));
        AnswerLast("Trevolo-addLine", LobbyTest::ErrorReply(c.error));
        rt->RunFor(2);
        EXPECT_EQ(Calls("Trevolo-addLine"), before + 2);
        EXPECT_FALSE(picker()->autolines);
        EXPECT_FALSE(LoadingShown());
        EXPECT_EQ(lines()->_lines.size(), 2u);  // the line the run saved shows
        // The already-in answer has its own popup and must not bring up the general error as well;
        // any other error does the reverse.
        EXPECT_EQ(Shown(popups->alreadyInPopup), c.alreadyIn);
        EXPECT_EQ(ErrorShown(), !c.alreadyIn);
        popups->alreadyInPopup->SetActive(false);
        popups->errorPopup->SetActive(false);
    }
}

TEST_F(Picker, AnAutoLineEqualToOneInTheDrawIsDrawnAgain) {
    vip->isVIP = true;
    // The line the seeded fill draws first.
    picker()->random.Seed(11);
    picker()->randomize();
    LineResponse first;
    for (const auto& n : picker()->_currentNumbers) first.numbers.push_back(std::stoi(n));
    std::reverse(first.numbers.begin(), first.numbers.end());  // the same line as sets
    // Inserting at the front turns the symbols round, as the reverse above does with the numbers;
    // only a comparison without order can find the line equal.
    for (auto b : picker()->_currentBonus) first.bonus.insert(first.bonus.begin(), BonusTypes::Name(b));
    // Two slots with this line in one of them: the run has one line to make, and its first draw is
    // already taken.
    OpenDraw("twohours", {EntryWith("twohours", 2, {first})});
    picker()->random.Seed(11);
    picker()->AutoLines();
    ASSERT_TRUE(rt->RunUntil([&] { return Calls("Trevolo-addLine") == 1; }, 2));
    auto sent = SaveRequests()[0];
    // Both sides are sorted, since the reversed copy would differ from the drawn line by its order
    // alone and the check would pass even for the same line.
    std::sort(sent.numbers.begin(), sent.numbers.end());
    std::sort(first.numbers.begin(), first.numbers.end());
    EXPECT_NE(sent.numbers, first.numbers);
}

}  // namespace
