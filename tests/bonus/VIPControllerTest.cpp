// The VIP state and its display, the VIP bonus, the no-ads period on the simulated clock and the
// purchases through the local store.
#include "tests/bonus/VIPTestSupport.h"

#include "backend/Loading.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

using namespace VIPTest;
using Engine::PlayerPrefs;

namespace {

using VIP = VIPFixture;

// An empty reference gives -1, which is neither of the expected paddings 0 and 80, so a missing
// layout fails the comparison instead of crashing.
int LeftPadding(const Engine::Ref<Engine::HorizontalLayoutGroup>& l) { return l ? l->padding.left : -1; }

}  // namespace

TEST_F(VIP, AFreshStartAndTheDisplayForEachState) {
    EXPECT_EQ(VIPController::instance, vip);
    EXPECT_FALSE(vip->isVIP);
    EXPECT_TRUE(vip->showAds);
    // Shown is false for an empty reference too, so a missing object would pass as hidden. Each
    // object is expected visible in one of the two states, and that is where a missing one fails.
    auto expectShows = [&](bool isVIP) {
        EXPECT_FLOAT_EQ(Alpha(vip->LuckyLinesButton), isVIP ? 1.0f : 0.4f);
        EXPECT_FLOAT_EQ(Alpha(vip->AutoLines), isVIP ? 1.0f : 0.4f);
        EXPECT_EQ(Shown(vip->VIPButton_draws), !isVIP);
        EXPECT_EQ(Shown(vip->VIPButton_lines), !isVIP);
        EXPECT_EQ(Shown(vip->vipBanner), !isVIP);
        EXPECT_EQ(Shown(vip->profileVIP), isVIP);
        EXPECT_EQ(LeftPadding(vip->headerButtonsLayout_draws), isVIP ? 0 : 80);
        EXPECT_EQ(LeftPadding(vip->headerButtonsLayout_lines), isVIP ? 0 : 80);
    };
    expectShows(false);

    // VIP folds into showAds; a false showAds stays false.
    struct Case {
        bool isVIP, showAdsBefore, showAdsAfter;
    };
    // The result is showAdsBefore && !isVIP: the third case starts with ads and ends without them.
    // The display follows isVIP alone, so the second case has no ads and still shows the VIP
    // buttons and the banner.
    for (auto c : {Case{false, true, true}, {false, false, false}, {true, true, false}, {true, false, false}}) {
        SCOPED_TRACE(std::string(c.isVIP ? "VIP" : "not VIP") + (c.showAdsBefore ? ", ads" : ", no ads"));
        vip->isVIP = c.isVIP;
        vip->showAds = c.showAdsBefore;
        vip->refreshVIPUI();
        EXPECT_EQ(vip->showAds, c.showAdsAfter);
        expectShows(c.isVIP);
    }
}

TEST_F(VIP, TurningVIPOnPaysTheBonusAndConfirmsOnlyAfterTheFirstThirtySeconds) {
    struct Case {
        double second;
        bool bonus;  // the bonus request with start 1 and the confirmation popup
    };
    for (auto c : {Case{10, false}, {40, true}}) {
        SCOPED_TRACE(c.second);
        // Each case needs a fresh run, because the limit counts from the start of the run, and
        // cleared preferences, because the confirmation is remembered there. Clearing the calls
        // makes the request count below belong to this case only.
        rt.reset();
        PlayerPrefs::DeleteAll();
        client->calls.clear();
        rt.emplace();
        // Build assigns vip, promoCard and the other fixture members again; the raw pointers from
        // the previous runtime point at destroyed objects until then.
        rt->Build([&] { Build(); });
        RunToSecond(c.second);
        vip->subscriptionPurchased("receipt-1");
        rt->RunFrames(2);
        EXPECT_TRUE(vip->isVIP);
        EXPECT_FALSE(vip->showAds);
        EXPECT_FALSE(Shown(vip->VIPButton_draws));
        EXPECT_FLOAT_EQ(Alpha(vip->AutoLines), 1.0f);
        // promoCard is a Ref that turns empty when its object is destroyed, so this checks
        // destruction and not just hiding. It holds in both cases, before and after the limit.
        EXPECT_FALSE(promoCard) << "the promo cards go";
        // The start-up event is not raised in this test, so a request found here can only come
        // from the VIP start.
        auto sent = Requests("Trevolo-VIPSignUpBonus");
        ASSERT_EQ(sent.size(), c.bonus ? 1u : 0u);
        if (c.bonus) {
            EXPECT_EQ(sent[0].start, 1);
            EXPECT_EQ(sent[0].receipt, "receipt-1");
            EXPECT_EQ(sent[0].FBid, "device-1");
        }
        EXPECT_EQ(Shown(vip->VIPConfirmationPopup), c.bonus);
        // The key is written together with the popup. A VIP start at second 10 leaves it unset, so
        // the one confirmation is still to come.
        EXPECT_EQ(PlayerPrefs::HasKey(VIPController::ConfirmedKey), c.bonus);
    }
    // Once per install: the next VIP start confirms nothing.
    vip->VIPConfirmationPopup->SetActive(false);
    // This is still the runtime of the 40 s case, so the time limit does not hold the popup back;
    // the stored key does. The bonus is requested again all the same, which makes two requests.
    vip->subscriptionPurchased("receipt-2");
    EXPECT_FALSE(Shown(vip->VIPConfirmationPopup));
    EXPECT_EQ(Requests("Trevolo-VIPSignUpBonus").size(), 2u);
}

TEST_F(VIP, BonusReplies) {
    struct Case {
        const char* what;
        const char* reply;
        bool vipStart;  // a VIP start earlier in the run
        int counter;
        bool popup;
    };
    const Case cases[] = {
        {"the day's bonus", R"({"tokens":110000})", false, 110000, true},
        {"after a VIP start", R"({"tokens":200000})", true, 200000, false},
        {"an error", NoBonus, false, 0, false},
        {"an error after a VIP start", NoBonus, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting buying stands in for the earlier VIP start, without sending that start's own
        // request.
        vip->buying = c.vipStart;
        tokens->tokensAmount = 0;
        // Starting from the opposite state means a reply that leaves the popup alone fails, in the
        // error cases too, where the popup has to be hidden.
        vip->vipBonus->SetActive(!c.popup);  // as it was: the reply shows or hides it
        bonusReplies.push_back(c.reply);
        vip->checkVIPBonus();
        // tokensAmount changes only when the count-up ends, so reading it sooner would still give
        // 0. After an error it stays 0 because nothing is counted.
        rt->RunFor(1.5);  // the reply and the count-up
        EXPECT_EQ(tokens->tokensAmount, c.counter);
        EXPECT_EQ(Shown(vip->vipBonus), c.popup);
        EXPECT_EQ(Shown(vip->vipBonusBG), c.popup);
    }
    // The start-up checks answered: the day's bonus is asked for with start 0, the period too.
    client->calls.clear();
    // No frame runs between the event and the checks: both requests have to go out while the event
    // is being raised.
    Loading::OnUserInitChecksComplete.Raise();
    ASSERT_EQ(Requests("Trevolo-VIPSignUpBonus").size(), 1u);
    EXPECT_EQ(Requests("Trevolo-VIPSignUpBonus")[0].start, 0);
    ASSERT_EQ(Requests("Trevolo-NoAdsPurchased").size(), 1u);
    EXPECT_EQ(Requests("Trevolo-NoAdsPurchased")[0].start, 0);
    EXPECT_EQ(Requests("Trevolo-NoAdsPurchased")[0].receipt, "");
}

TEST_F(VIP, ARunningPeriodKeepsAdsOffAndIsCheckedAgainAfterItsEnd) {
    const int64_t now = Engine::DeviceClock::UtcNowMs();
    // A period lasts 7 days, so a start 2 days and 1 hour ago leaves 4 days and 23 hours, shown as
    // 4 DAYS because the hours are dropped.
    noAdsReplies.push_back(NoAdsSince(now - 2 * DayMs - HourMs));
    vip->checkIfNoAds();
    rt->RunFrames(2);
    EXPECT_FALSE(vip->showAds);
    EXPECT_EQ(vip->timeNoAdsPurchased, now - 2 * DayMs - HourMs);
    EXPECT_TRUE(Shown(vip->noAdsBought));
    EXPECT_FALSE(Shown(vip->noAdsOffer));
    EXPECT_EQ(vip->noAdsHeaderButton->spriteName(), "VIP/noAdsPurchased");
    vip->showNoAdsPanel();
    EXPECT_EQ(vip->noAdsRemainingDays->text, "FOR ANOTHER <color=#56B101FF>4 DAYS!</color>");
    EXPECT_TRUE(Shown(vip->noAdsPanel));

    // The check again comes 30 s after the period's end: 4 days, 23 hours and 30 s later.
    const double end = 4 * 86400 + 23 * 3600;
    // The two steps stop on either side of the 30 s delay: at 28 s past the end there is still one
    // request, at about 31 s there are two.
    FastForward(end + 28);
    EXPECT_EQ(Requests("Trevolo-NoAdsPurchased").size(), 1u);
    FastForward(3);
    auto sent = Requests("Trevolo-NoAdsPurchased");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].start, 0);
    // The scripted queue is empty by now, so the fixture answers with the NoPeriod error.
    rt->RunFrames(2);  // its answer: no running period
    EXPECT_TRUE(vip->showAds);
    EXPECT_FALSE(Shown(vip->noAdsBought));
    EXPECT_EQ(vip->noAdsHeaderButton->spriteName(), "VIP/noAds");
    // Eight days is longer than a whole period, so a check left pending would have been sent by
    // then.
    FastForward(8 * 86400);
    EXPECT_EQ(Requests("Trevolo-NoAdsPurchased").size(), 2u) << "no check after no period";
}

TEST_F(VIP, ALaterReplyReplacesThePendingCheck) {
    const int64_t now = Engine::DeviceClock::UtcNowMs();
    // The first reply leaves 5 days, the second 1 day. A third request gets the NoPeriod error,
    // which schedules nothing further.
    noAdsReplies = {NoAdsSince(now - 2 * DayMs), NoAdsSince(now - 6 * DayMs)};
    vip->checkIfNoAds();
    rt->RunFrames(2);
    vip->checkIfNoAds();  // a later check: a day left
    rt->RunFrames(2);
    // Two requests come from the calls above and the third from the check due 30 s after the
    // second reply's period ends.
    FastForward(86400 + 31);
    EXPECT_EQ(Requests("Trevolo-NoAdsPurchased").size(), 3u);
    // In total 6 days and 31 s have now passed, beyond the 5 days and 30 s at which the first
    // reply's check would have been due.
    FastForward(5 * 86400);
    EXPECT_EQ(Requests("Trevolo-NoAdsPurchased").size(), 3u) << "the first reply's check is gone";
}

TEST_F(VIP, RepliesThatHoldNoRunningPeriod) {
    const int64_t now = Engine::DeviceClock::UtcNowMs();
    struct Case {
        const char* what;
        std::string reply;
        bool isVIP;
    };
    const Case cases[] = {
        {"an error", NoPeriod, false},
        {"an error to a VIP", NoPeriod, true},
        {"a period that has ended", NoAdsSince(now - 8 * DayMs), false},
        {"a period that ended to a VIP", NoAdsSince(now - 7 * DayMs - 1000), true},
        {"no start", NoAdsSince(0), false},
        {"a start before 1970", NoAdsSince(-5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vip->isVIP = c.isVIP;
        // The state is set as if a period were running, so the reply itself has to bring ads back
        // and hide the bought panel. For a VIP ads stay off, since VIP alone is enough for that.
        vip->showAds = false;
        vip->noAdsBought->SetActive(true);
        noAdsReplies.push_back(c.reply);
        vip->checkIfNoAds();
        rt->RunFrames(2);
        EXPECT_EQ(vip->showAds, !c.isVIP) << "ads as VIP says";
        EXPECT_FALSE(Shown(vip->noAdsBought));
        EXPECT_TRUE(Shown(vip->noAdsOffer));
        EXPECT_EQ(vip->noAdsHeaderButton->spriteName(), "VIP/noAds");
        // With no period there is no end to wait for, so no check may be left pending.
        EXPECT_FALSE(vip->IsInvoking(VIPController::RecheckName));
    }
}

TEST_F(VIP, ABoughtPeriodClosesTheLoadingPopupOfEveryLaterReply) {
    // The first reply answers checkIfNoAds, the second answers noAds.
    noAdsReplies = {NoPeriod, NoAdsSince(Engine::DeviceClock::UtcNowMs())};
    popups->showLoading(true, "LOADING");
    vip->checkIfNoAds();
    rt->RunFrames(2);
    EXPECT_TRUE(Shown(popups->loadingPopup)) << "not before noAds";
    vip->noAds("receipt-9");
    EXPECT_TRUE(Shown(popups->loadingPopup));
    // noAds puts the default text in place of the "LOADING" set above, before its reply has
    // arrived.
    EXPECT_EQ(popups->loadingText->GetComponent<Engine::Text>()->text, PopupsManager::DefaultLoadingText);
    auto sent = Requests("Trevolo-NoAdsPurchased");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].start, 1);
    EXPECT_EQ(sent[1].receipt, "receipt-9");
    rt->RunFrames(2);
    EXPECT_FALSE(Shown(popups->loadingPopup));
    EXPECT_FALSE(vip->showAds);
    // The start was taken a few frames ago, so slightly less than 7 days remain and the whole days
    // come to 6.
    EXPECT_EQ(vip->noAdsRemainingDays->text, "FOR ANOTHER <color=#56B101FF>6 DAYS!</color>");
    popups->showLoading(false, PopupsManager::DefaultLoadingText);
    // The queue is empty, so this reply is an error, unlike the one that started the period.
    vip->checkIfNoAds();
    rt->RunFrames(2);
    EXPECT_FALSE(Shown(popups->loadingPopup)) << "a later reply closes it too";
}

TEST_F(VIP, RemainingTimeEitherSideOfEachBoundary) {
    struct Case {
        int64_t remaining;
        const char* shown;
    };
    // From 2 days up the text counts whole days, from 1 day to just under 2 it reads DAY!, and
    // below that it counts whole hours. Fractions are dropped: one millisecond less than 20 hours
    // reads 19 HOURS!, and the last hour reads 0 HOURS!.
    const Case cases[] = {
        {2 * DayMs + HourMs, "2 DAYS!"},
        {2 * DayMs, "2 DAYS!"},
        {2 * DayMs - 1, "DAY!"},
        {DayMs + 3 * HourMs, "DAY!"},
        {DayMs, "DAY!"},
        {DayMs - 1, "23 HOURS!"},
        {20 * HourMs, "20 HOURS!"},
        {20 * HourMs - 1, "19 HOURS!"},
        {HourMs - 1, "0 HOURS!"},
        {6 * DayMs + 23 * HourMs, "6 DAYS!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VIPController::RemainingText(c.remaining),
                  std::string("FOR ANOTHER <color=#56B101FF>") + c.shown + "</color>")
            << c.remaining;

    // In the panel: the remaining time while the period runs; at its end or with none, the offer.
    const int64_t now = Engine::DeviceClock::UtcNowMs();
    struct Panel {
        int64_t start;
        bool running;
    };
    // The first start leaves exactly 20 hours. No frame may run between reading the clock and
    // updating the panel, as one millisecond less would read 19 HOURS!. The second start leaves
    // exactly 0, which already counts as ended.
    for (auto p : {Panel{now - 6 * DayMs - 4 * HourMs, true}, {now - 7 * DayMs, false}, {0, false}}) {
        vip->timeNoAdsPurchased = p.start;
        // The placeholder shows whether the text was written: without a running period it has to
        // stay untouched.
        vip->noAdsRemainingDays->text = "before";
        vip->noAdsBought->SetActive(true);
        vip->noAdsOffer->SetActive(false);
        vip->updateDaysRemaining();
        EXPECT_EQ(vip->noAdsRemainingDays->text,
                  p.running ? "FOR ANOTHER <color=#56B101FF>20 HOURS!</color>" : "before")
            << p.start;
        EXPECT_EQ(Shown(vip->noAdsBought), p.running);
        EXPECT_EQ(Shown(vip->noAdsOffer), !p.running);
    }
}

TEST_F(VIP, TheConfirmationSharesAScreenshot) {
    // The confirmation popup, which holds the share button, appears only for a VIP start after the
    // first 30 s.
    RunToSecond(31);
    vip->subscriptionPurchased("receipt-1");
    auto* share = vip->VIPConfirmationPopup->FindPath("VIPConfirmationPopupWindow/VIPShareButton");
    ASSERT_TRUE(share);
    share->GetComponent<Engine::Button>()->Press();
    rt->RunFrames(4);
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].body, std::string("Check this out! I am a VIP in Trevolo! ") + ShareScript::url);
    EXPECT_EQ(sheet->shares[0].mimeType, "image/png");
}

// ---- purchases through the local store ----

TEST_F(VIP, PurchaseOutcomes) {
    // Each purchase takes the next outcome, in the order of the cases below. The empty entry is a
    // purchase that succeeds, and the no-ads purchase further down finds none left and succeeds as
    // well.
    store->settings().outcomes = {
        {Sdk::Store::PurchaseOutcome::Cancelled, ""}, {Sdk::Store::PurchaseOutcome::Failed, "Card declined"}, {}};
    std::vector<std::string> warnings;
    // The handler collects every log message whatever its type, so the check below searches for
    // the text instead of counting. It refers to the local vector and must be removed before the
    // test returns; for that reason the checks up to Remove are EXPECT, since a failing ASSERT
    // would return early.
    auto h = Engine::Debug::logMessageReceived().Add(
        [&](const std::string& m, const std::string&, Engine::LogType) { warnings.push_back(m); });
    RunToSecond(31);
    struct Case {
        const char* what;
        bool vipOn, errorShown, popupStays;
    };
    const Case cases[] = {
        {"cancelled", false, false, true}, {"failed", false, true, true}, {"purchased", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        popups->showVIP();
        purchases->subscribe();
        EXPECT_TRUE(Shown(popups->loadingPopup)) << "behind the loading popup";
        rt->RunFor(0.6);
        EXPECT_EQ(vip->isVIP, c.vipOn);
        EXPECT_FALSE(Shown(popups->loadingPopup));
        EXPECT_EQ(Shown(popups->errorPopup), c.errorShown);
        EXPECT_EQ(Shown(popups->vipPopup), c.popupStays);
        // An error popup left open would make the next case, which expects none, fail.
        if (c.errorShown) popups->closeError();
    }
    Engine::Debug::logMessageReceived().Remove(h);
    EXPECT_NE(
        std::find(warnings.begin(), warnings.end(), "[VIP] the purchase of trevolo.vip.monthly failed: Card declined"),
        warnings.end());
    // The bought subscription's receipt goes with the VIP start.
    auto sent = Requests("Trevolo-VIPSignUpBonus");
    // One request for three attempts: the cancelled and the failed purchase start no VIP.
    ASSERT_EQ(sent.size(), 1u);
    auto receipt = Sdk::Store::ReadReceipt(sent[0].receipt, Sdk::Store::DefaultReceiptKey);
    // The lines below dereference the receipt, so the test has to stop here if it cannot be read.
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->productId, VIPControllerRecords::VIPProductId);
    EXPECT_EQ(receipt->accountId, "device-1");

    // A no-ads period bought: the backend is asked to start it with the purchase's receipt.
    purchases->buyNoAds();
    rt->RunFor(0.6);
    auto noAds = Requests("Trevolo-NoAdsPurchased");
    ASSERT_EQ(noAds.size(), 1u);
    EXPECT_EQ(noAds[0].start, 1);
    EXPECT_EQ(Sdk::Store::ReadReceipt(noAds[0].receipt, Sdk::Store::DefaultReceiptKey)->productId,
              VIPControllerRecords::NoAdsProductId);
}

TEST_F(VIP, AnOwnedSubscriptionTurnsVIPOnOnceTheStartUpChecksHaveAnswered) {
    store->settings().owned = {VIPControllerRecords::VIPProductId};
    rt->RunFor(1);
    EXPECT_FALSE(vip->isVIP) << "asked for after the start-up checks";
    Loading::OnUserInitChecksComplete.Raise();
    rt->RunFrames(2);
    EXPECT_TRUE(vip->isVIP);
    EXPECT_FALSE(vip->showAds);
    EXPECT_FALSE(Shown(vip->VIPConfirmationPopup)) << "inside the first 30 s";
    // The start-up checks send a bonus request of their own with start 0, so the test looks at the
    // start values and not for an empty list.
    for (const auto& r : Requests("Trevolo-VIPSignUpBonus")) EXPECT_EQ(r.start, 0) << "no VIP start";
    // VIP is switched off by hand so that a second answer from the store, which still lists the
    // subscription as owned, would show by turning it on again.
    vip->isVIP = false;
    Loading::OnUserInitChecksComplete.Raise();  // answered again: the store is asked once per run
    rt->RunFrames(2);
    EXPECT_FALSE(vip->isVIP);
}
