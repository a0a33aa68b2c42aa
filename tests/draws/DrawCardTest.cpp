/*
 * Draw cards are built from their prefab at a chosen server time, and the tests check what they
 * show, when they ask for the state again and what their buttons open. The time is set before a
 * card is filled, because its target and its overlay follow from it; after that the simulated run
 * moves the clock on. The scripted state reply decides how a reload ends: with an error the card
 * retries at growing intervals, with a state the series is over. Later tests look up colours and
 * logos by draw and currency, and the last one holds a card and a line row under their shared
 * press lock.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "draws/screens/DrawCardPrefab.h"
#include "draws/screens/LinePrefab.h"

#include "bonus/CurrencyController.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"

#include "shell/kit/BouncyBtn.h"

#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LobbyTest;
using Engine::GameObject;

namespace {

class DrawCardTest : public LobbyFixture {
protected:
    GameObject* canvas = nullptr;
    LinesManager* lines = nullptr;

    void SetUp() override {
        LobbyFixture::SetUp();
        CreateClock();
        // The managers exist before any card does, so a card filled later finds the assets, the
        // rules and the lines manager in place.
        auto* managers = GameObject::Create("Managers");
        managers->AddComponent<DrawsAssets>();
        managers->AddComponent<GameRules>()->_rules = Rules();
        lines = managers->AddComponent<LinesManager>();
        canvas = Engine::CreateCanvas("Canvas");
    }
    // A card filled at server time `now`.
    Draw* Card(DateTime now, const std::string& id = "twohours", int drawTime = 14, int lines = 0,
               bool results = false) {
        // The clock is shared, so making a second card also moves the time for cards already on
        // the canvas. Inside this method the parameter named lines hides the LinesManager member.
        SetServerTime(now);
        auto* draw = Engine::Instantiate(DrawCardPrefab::Build, canvas)->GetComponent<Draw>();
        draw->setDrawId(id, results, lines, drawTime);
        return draw;
    }
    // Looks at the whole chain of parents, so an active object under a hidden one counts as not
    // shown.
    static bool Shown(GameObject* go) { return go->activeInHierarchy(); }
};

TEST_F(DrawCardTest, EntryButtonsByLinesEntered) {
    struct Case {
        int n;
        bool free, add, entered;
        const char* amount;
    };
    // The counts sit at the edges: none, one short of full, and full. Exactly one of the three
    // buttons is up in each case. The draw is three hours away, so the last-minutes overlay stays
    // out of it.
    for (auto c : {Case{0, true, false, false, ""}, Case{9, false, true, false, "9/10 LINES"},
                   Case{10, false, false, true, "10/10 LINES"}}) {
        Draw* d = Card(DateTime::FromParts(2026, 3, 10, 12, 0, 0), "sixhours", 15, c.n);
        EXPECT_EQ(Shown(d->FreeEntryButton), c.free) << c.n;
        EXPECT_EQ(Shown(d->AddLinesButton), c.add) << c.n;
        EXPECT_EQ(Shown(d->EnteredButton), c.entered) << c.n;
        if (c.add) {
            EXPECT_EQ(d->AddLinesAmount->text, c.amount);
        }
        if (c.entered) {
            EXPECT_EQ(d->EnteredAmount->text, c.amount);
        }
    }
}

TEST_F(DrawCardTest, TimeAndCountdownTexts) {
    // The device runs an hour ahead of the server, so the 14:00 draw is labelled 3PM. The
    // countdown is a difference and doesn't shift: from 12:57:57 to 14:00:00 is 01:02:03.
    Engine::DeviceClock::SetLocalOffsetMinutes(60);
    Draw* d = Card(DateTime::FromParts(2026, 3, 10, 12, 57, 57), "twohours", 14);
    EXPECT_EQ(d->countdown_mainText->text, "DRAW IN <b>01:02:03</b>");
    EXPECT_EQ(d->time->text, "2 HOUR DRAW - 3PM");
    EXPECT_EQ(d->time->color, DrawsAssets::getDrawColor("twohours"));
    EXPECT_EQ(Draw::DrawName("sixhours"), "6 HOUR DRAW");
    EXPECT_EQ(Draw::DrawName("twelvehours"), "12 HOUR DRAW");
    // An id without a name of its own gets the bare word.
    EXPECT_EQ(Draw::DrawName("morning"), "DRAW");
}

TEST_F(DrawCardTest, TargetIsTodayBeforeTheDrawHourElseTomorrow) {
    EXPECT_EQ(Card(DateTime::FromParts(2026, 3, 10, 13, 59, 0))->nextDrawTime, DateTime::FromParts(2026, 3, 10, 14, 0));
    // At exactly 14:00:00 the draw counts as past and the target moves to the next day. The case
    // below covers draw hour 0, whose target at 23:00 is the coming midnight.
    EXPECT_EQ(Card(DateTime::FromParts(2026, 3, 10, 14, 0, 0))->nextDrawTime, DateTime::FromParts(2026, 3, 11, 14, 0));
    EXPECT_EQ(Card(DateTime::FromParts(2026, 3, 10, 23, 0, 0), "twohours", 0)->nextDrawTime,
              DateTime::FromParts(2026, 3, 11, 0, 0));
}

TEST_F(DrawCardTest, TheOverlayShowsInTheLastTenMinutesWithItsTimerAndBar) {
    // Exactly ten minutes before the draw is still outside; one second later, with 09:59 left, the
    // overlay is up.
    Draw* outside = Card(DateTime::FromParts(2026, 3, 10, 13, 50, 0));
    EXPECT_FALSE(Shown(outside->_countdown));
    EXPECT_FALSE(outside->isCountDownTime);
    // Removed at once, so that this card doesn't enter its own countdown when the next one moves
    // the clock.
    Engine::DestroyImmediate(outside->gameObject());

    popups->showLoading(false, "LOADING TREVOLO...");
    Draw* d = Card(DateTime::FromParts(2026, 3, 10, 13, 50, 1), "twohours", 14, 3);
    EXPECT_TRUE(d->isCountDownTime);
    EXPECT_TRUE(Shown(d->_countdown));
    EXPECT_FALSE(LoadingShown());  // the countdown takes the loading popup down
    EXPECT_EQ(d->_timer->text, "09:59");
    // The inset starts at 10 and grows by 0.2 a second: 1 second into the ten minutes it is 10.2,
    // and 61 seconds in it is 22.2. The right edge has the same value negated, so the bar shrinks
    // from both sides.
    EXPECT_NEAR(d->loadingBarMask->offsetMin().x, 10.2f, 1e-4);
    EXPECT_NEAR(d->loadingBarMask->offsetMax().x, -10.2f, 1e-4);
    EXPECT_FALSE(d->button->interactable);
    EXPECT_EQ(d->_amountlines->text, "you've entered 3/10 Lines! Good luck!");
    rt->RunFor(60);
    EXPECT_EQ(d->_timer->text, "08:59");
    EXPECT_NEAR(d->loadingBarMask->offsetMin().x, 22.2f, 0.3f);
}

TEST_F(DrawCardTest, TimerAndInsetTexts) {
    EXPECT_EQ(Draw::TimerText(9, 5), "09:05");
    EXPECT_EQ(Draw::TimerText(0, 0), "00:00");
    EXPECT_EQ(Draw::TimerText(3, 10), "03:10");
    // With no time left the inset reaches its end value: 10 + 600 * 0.2 = 130.
    EXPECT_FLOAT_EQ(Draw::BarInset(0, 0), 130);
    EXPECT_EQ(Draw::AmountLinesText(0, 10), "you haven't entered any line for this draw");
}

TEST_F(DrawCardTest, TheGlowPlaysUnderTwoMinutes) {
    // With exactly 120 seconds left the glow is still off; with 119 it plays. The first card is
    // checked before the second is made, because that moves the clock for both.
    Draw* at2 = Card(DateTime::FromParts(2026, 3, 10, 13, 58, 0));
    EXPECT_FALSE(at2->glow->IsPlaying("glowing"));
    Draw* under2 = Card(DateTime::FromParts(2026, 3, 10, 13, 58, 1));
    EXPECT_TRUE(under2->glow->IsPlaying("glowing"));
}

TEST_F(DrawCardTest, WhenTheDrawTimeComesTheCardReloadsOnceAndCountsToTheNextDay) {
    // With no scripted reply the load stays open, so the card can be watched while it waits.
    stateReply.reset();
    // The draw is 1.5 seconds away, so a run of two seconds passes it by about half a second. The
    // next target is then a little under 24 hours off, which is why the text is compared only up
    // to "23:59:5".
    Draw* d = Card(DateTime::FromParts(2026, 3, 10, 13, 59, 58, 500));
    rt->RunFor(2);
    EXPECT_EQ(Calls("Trevolo-getState"), 1u);
    EXPECT_TRUE(d->gettingstate);
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(d->nextDrawTime, DateTime::FromParts(2026, 3, 11, 14, 0));
    EXPECT_EQ(d->countdown_mainText->text.rfind("DRAW IN <b>23:59:5", 0), 0u) << d->countdown_mainText->text;
    rt->RunFor(5);
    // While gettingstate is set the card doesn't ask again, however many frames go by.
    EXPECT_EQ(Calls("Trevolo-getState"), 1u);
}

TEST_F(DrawCardTest, ACardWhoseReloadFailedAsksAgain) {
    stateReply = ErrorReply();
    Draw* d = Card(DateTime::FromParts(2026, 3, 10, 13, 59, 59, 500));
    rt->RunFor(1);
    EXPECT_EQ(Calls("Trevolo-getState"), 1u);
    EXPECT_TRUE(ErrorShown());
    // The calls fall at about 0.5, 10.5 and 30.5 seconds after the card is made. The runs of 1,
    // 10, 18 and 2 seconds stop at 1, 11, 29 and 31, on either side of the second retry.
    rt->RunFor(10);
    EXPECT_EQ(Calls("Trevolo-getState"), 2u);  // 10 s later
    rt->RunFor(18);
    EXPECT_EQ(Calls("Trevolo-getState"), 2u);
    rt->RunFor(2);
    EXPECT_EQ(Calls("Trevolo-getState"), 3u);  // then 20 s later, doubling up to a minute
    EXPECT_FALSE(d->IsDestroyed());
}

TEST_F(DrawCardTest, AFailingSeriesOfReloadsShowsOneErrorPopup) {
    stateReply = ErrorReply();
    Card(DateTime::FromParts(2026, 3, 10, 13, 59, 59, 500));
    rt->RunFor(1);
    EXPECT_TRUE(ErrorShown());
    // The popup is closed by hand, so one opened by a later retry would be seen.
    PressErrorOk();
    rt->RunFor(300);
    // Waits of 10, 20, 40 and then 60 seconds put about seven calls into this time; asking for six
    // leaves some slack.
    EXPECT_GE(Calls("Trevolo-getState"), 6u);
    EXPECT_FALSE(ErrorShown()) << "the retries stay silent";
    EXPECT_FALSE(LoadingShown());
    // Counting the events also catches a popup that opened and closed again between two checks.
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 1);
    // Once one succeeds, a later failure is a new series with its popup.
    stateReply = StateJson({});
    // One second more than the longest wait, so a retry is bound to fall into it and meet the good
    // reply.
    rt->RunFor(61);
    ASSERT_TRUE(lines->currentState);
    stateReply = ErrorReply();
    // Asked for through the manager and not by a card, so the new failure doesn't depend on a
    // countdown.
    lines->getState();
    rt->Frame();
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(CountEvents("Error_Popup_Shown"), 2);
}

TEST_F(DrawCardTest, ACardHiddenInItsLastMinutesRestartsItsOverlayWhenShownAgain) {
    stateReply.reset();
    Draw* d = Card(DateTime::FromParts(2026, 3, 10, 13, 55, 0));
    EXPECT_TRUE(Shown(d->_countdown));
    // Hiding the card during its countdown sets the flag that makes it take the overlay up again
    // when shown.
    d->gameObject()->SetActive(false);
    EXPECT_TRUE(d->wasDisabledWhenCountdown);
    rt->RunFor(60);
    d->gameObject()->SetActive(true);
    EXPECT_FALSE(d->wasDisabledWhenCountdown);
    rt->Frame();
    // The timer follows the server clock and doesn't resume at its old value: a minute passed
    // while hidden, so just under four minutes are left.
    EXPECT_EQ(d->_timer->text, "03:59");
    // Hidden when its time comes: the finishing step asks nothing.
    d->gameObject()->SetActive(false);
    rt->RunFor(300);
    EXPECT_EQ(Calls("Trevolo-getState"), 0u);
}

TEST_F(DrawCardTest, EntryButtonsOpenTheDrawAndResultCardsOpenTheShow) {
    // Two lines of ten are entered, which is the state in which the add-lines button is the
    // visible one.
    Draw* d = Card(DateTime::FromParts(2026, 3, 10, 12, 0, 0), "sixhours", 15, 2);
    d->AddLinesButton->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(lines->getCurrentDraw(), "sixhours");
    // The second card has another draw id, so the current draw changing from "sixhours" shows that
    // this press was the cause.
    Draw* r = Card(DateTime::FromParts(2026, 3, 10, 12, 0, 0), "twohours", 14, 1, true);
    EXPECT_TRUE(Shown(r->results));
    r->results->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(lines->getCurrentDraw(), "twohours");
}

// Draw assets.
class DrawsAssetsTest : public DrawCardTest {
protected:
    DrawsAssets* assets() const { return DrawsAssets::instance; }
    // Each field gets the sprite that bears its own name, so the name of a returned logo tells
    // which field was chosen.
    void Sprites() {
        auto* a = assets();
        a->logoTwohours = Engine::Sprites::Get("Draws/logoTwohours");
        a->logoSixhours = Engine::Sprites::Get("Draws/logoSixhours");
        a->logoTwelvehours = Engine::Sprites::Get("Draws/logoTwelvehours");
        a->logoTwohours_dollars = Engine::Sprites::Get("Draws/logoTwohours_dollars");
        a->logoSixhours_dollars = Engine::Sprites::Get("Draws/logoSixhours_dollars");
        a->logoTwelvehours_dollars = Engine::Sprites::Get("Draws/logoTwelvehours_dollars");
        a->logo_scratch = Engine::Sprites::Get("Draws/logo_scratch");
        a->bgTwohours = Engine::Sprites::Get("Draws/bgTwohours");
        a->bgSixhours = Engine::Sprites::Get("Draws/bgSixhours");
        a->bgTwelvehours = Engine::Sprites::Get("Draws/bgTwelvehours");
    }
    // The sprite's name without its folder.
    static std::string Name(const Engine::SpritePtr& s) { return s ? s->name.substr(s->name.find('/') + 1) : ""; }
    // Each call creates another controller. A test may call this twice, and the logos then follow
    // the later currency, as the dollar step below shows.
    void Currency(const std::string& code, const std::string& symbol) {
        auto* currencies = GameObject::Create("Currency")->AddComponent<CurrencyController>();
        rt->Frame();
        currencies->setCurrencies({{code, symbol}});
        currencies->currentCurrency = code;
    }
};

TEST_F(DrawsAssetsTest, ColoursByDraw) {
    struct Case {
        const char* id;
        int r, g, b;
    };
    // "morning" shares the two-hour colour and "afternoon" the twelve-hour one. Any other id here,
    // "1" and "other" included, falls through to the six-hour red.
    for (auto c : {Case{"twohours", 35, 193, 255}, Case{"morning", 35, 193, 255}, Case{"twelvehours", 115, 87, 210},
                   Case{"afternoon", 115, 87, 210}, Case{"scratch", 255, 187, 0}, Case{"sixhours", 215, 39, 39},
                   Case{"1", 215, 39, 39}, Case{"other", 215, 39, 39}}) {
        // Channels run from 0 to 1, so they are scaled by 255 and compared with a small tolerance.
        Engine::Color col = DrawsAssets::getDrawColor(c.id);
        EXPECT_NEAR(col.r * 255, c.r, 1e-3) << c.id;
        EXPECT_NEAR(col.g * 255, c.g, 1e-3) << c.id;
        EXPECT_NEAR(col.b * 255, c.b, 1e-3) << c.id;
        EXPECT_EQ(col.a, 1);
    }
}

TEST_F(DrawsAssetsTest, LogosByCurrency) {
    Sprites();
    Currency("GBP", "\u00a3");
    EXPECT_EQ(Name(assets()->getDrawLogo("sixhours")), "logoSixhours");
    // An unknown id falls back to the two-hour logo, while its colour falls back to the six-hour
    // one; the two lookups have different defaults.
    EXPECT_EQ(Name(assets()->getDrawLogo("other")), "logoTwohours");
    EXPECT_EQ(Name(assets()->getDrawLogo("afternoon", 0)), "logoTwelvehours");
    EXPECT_EQ(Name(assets()->getDrawLogo("scratch", 0)), "logo_scratch");
    // The currency passed in decides here, not the current one: pounds are set, yet "USD" gives
    // the dollar logo.
    EXPECT_EQ(Name(assets()->getDrawLogoWithCurrency("1", "USD", 0)), "logoSixhours_dollars");
    EXPECT_EQ(Name(assets()->getDrawLogoWithCurrency("morning", "GBP", 0)), "logoTwohours");
    EXPECT_EQ(Name(assets()->getDrawLogoWithCurrency("twelvehours", "EUR", 0)), "logoTwohours_dollars");
    EXPECT_EQ(Name(assets()->getDrawBG("twelvehours")), "bgTwelvehours");
    EXPECT_EQ(Name(assets()->getDrawBG("morning")), "bgTwohours");
}

TEST_F(DrawsAssetsTest, AnotherSymbolGivesTheTwelveHourDollarLogoUndatedAndTheTwoHourOneDated) {
    Sprites();
    Currency("EUR", "\u20ac");
    // With a symbol that is neither the pound nor the dollar the draw id no longer matters, so
    // known and unknown ids give the same result.
    for (const char* id : {"twohours", "sixhours", "twelvehours", "x"}) {
        EXPECT_EQ(Name(assets()->getDrawLogo(id)), "logoTwelvehours_dollars") << id;
        EXPECT_EQ(Name(assets()->getDrawLogo(id, 0)), "logoTwohours_dollars") << id;
    }
    Currency("USD", "$");
    EXPECT_EQ(Name(assets()->getDrawLogo("sixhours")), "logoSixhours_dollars");
}

}  // namespace

// The draw card and a line row bounce as every game button does, under the one press lock: while
// a line row is held, a press on a draw card is ignored; once the row is let go the card takes one.
TEST_F(DrawCardTest, TheCardAndALineRowShareThePressLock) {
    Draw* draw = Card(DateTime::FromParts(2026, 3, 10, 12, 0, 0));
    auto* cardRect = RectOf(draw->gameObject());
    // The card and the row are moved 800 units apart, so that the tap point of one doesn't land on
    // the other.
    cardRect->SetAnchoredPosition({0, 400});
    GameObject* row = Engine::Instantiate(LinePrefab::Build, canvas);
    RectOf(row)->SetAnchoredPosition({0, -400});
    ASSERT_NE(draw->GetComponent<BouncyBtn>(), nullptr);
    ASSERT_NE(row->GetComponent<BouncyBtn>(), nullptr);
    // The frame after the pointer goes down lets the press be handled before anything is checked.
    // Separate finger numbers keep two presses going at once.
    auto press = [&](GameObject* g, int finger) {
        Engine::Input::PointerDown(*Engine::EventSystem::TapPoint(g), finger);
        rt->Frame();
    };
    press(row, 0);
    EXPECT_LT(row->transform()->localScale.x, 1) << "the held row shrinks";
    press(draw->gameObject(), 1);
    rt->RunFor(0.2);
    EXPECT_FLOAT_EQ(draw->transform()->localScale.x, 1) << "the card's press waits for the lock";
    Engine::Input::PointerUp(*Engine::EventSystem::TapPoint(row), 0);
    // Both fingers are lifted, and half a second lets the bounce finish and the lock open again.
    Engine::Input::PointerUp(*Engine::EventSystem::TapPoint(draw->gameObject()), 1);
    rt->RunFor(0.5);
    // Asserted, because with the lock still closed the press below would fail for a reason that
    // has nothing to do with the card.
    ASSERT_TRUE(BouncyBtn::_canPressAbtn);
    press(draw->gameObject(), 0);
    EXPECT_LT(draw->transform()->localScale.x, 1) << "free again, the card takes its press";
    // The lock is static and outlives this test, so the last press is let go and given time to
    // finish before the next test starts.
    Engine::Input::PointerUp(*Engine::EventSystem::TapPoint(draw->gameObject()), 0);
    rt->RunFor(0.5);
}
