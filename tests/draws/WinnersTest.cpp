/*
 * Drives the winners gallery from the backend reply to the pictures on its cards. A test builds a
 * reply with GalleryOf, triggers a load, and hands the reply over with Answer, after which the
 * controller fills its container with Winner cards. Cards then fetch their own pictures through a
 * second transport, kept apart so that picture requests can be counted alone. The tests cover when
 * a reload is allowed, which winners are kept, how a card words its amount and age, and which
 * pictures it accepts. A load must have been sent before Answer is called, as it replies to the
 * latest request.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "server/Config.h"

#include "draws/screens/HistoryScreens.h"

#include "backend/Loading.h"
#include "draws/GameRules.h"
#include "draws/Winner.h"
#include "draws/WinnersGalleryController.h"

#include "engine/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::DateTime;
using Engine::ScriptedTransport;
using Gallery = WinnersGalleryController::GetWinnersResponse;

namespace {

constexpr const char* Pictures = "https://pictures.winners.test";

// Names and amounts follow the index, so a card tells which entry it came from: winner 19 has
// amount 29. The total is a fixed 1234, unrelated to the list's length, so a test can tell the two
// apart.
Gallery GalleryOf(int winners, std::vector<int> scratchAt = {}) {
    Gallery g;
    g.totalWinners = 1234;
    for (int i = 0; i < winners; ++i) {
        WinnersGalleryController::WinnerData w;
        w.name = "Winner " + std::to_string(i);
        w.amount = 10 + i;
        w.currency = "USD";
        w.draw = std::find(scratchAt.begin(), scratchAt.end(), i) != scratchAt.end() ? "scratch" : "twohours";
        g.winners.push_back(w);
    }
    return g;
}

class WinnersGallery : public LobbyTest::LobbySceneFixture {
protected:
    std::shared_ptr<ScriptedTransport> pictures = std::make_shared<ScriptedTransport>();

    void SetUp() override {
        LobbySceneFixture::SetUp();
        winnersReply.reset();  // answered by each test
        Engine::Http::Route(Pictures, pictures);
    }
    WinnersGalleryController* gallery() const { return lobby.winners; }
    std::vector<Winner*> Cards() const {
        std::vector<Winner*> out;
        // Cards already marked as destroyed are skipped, because they may still sit in the
        // container.
        for (int i = 0; i < gallery()->container->childCount(); ++i)
            if (auto* w = gallery()->container->GetChild(i)->GetComponent<Winner>(); w && !w->IsDestroyed())
                out.push_back(w);
        return out;
    }
    void Answer(const Gallery& g) {
        AnswerLast("Trevolo-GetWinners", Engine::Json::ToJson(g));
        // The frames let the reply be handled and the cards be built before a test looks at them.
        rt->RunFrames(2);
    }
    // A card of its own under an active object, for the picture rules.
    Winner* Card() {
        auto* parent = Engine::GameObject::Create("Cards", canvas);
        return BuildWinnerCard(parent)->GetComponent<Winner>();
    }
};

}  // namespace

TEST_F(WinnersGallery, LoadsOnTheChecksAtMostOncePerIntervalAfterAnAnswer) {
    gallery()->reloadSeconds = 10;
    EXPECT_EQ(Calls("Trevolo-GetWinners"), 0u);
    EXPECT_FALSE(gallery()->totalWinnersText->gameObject()->activeSelf());

    Loading::OnUserInitChecksComplete.Raise();  // first: loads
    EXPECT_EQ(Calls("Trevolo-GetWinners"), 1u);
    EXPECT_TRUE(gallery()->loading->activeSelf());
    Answer(GalleryOf(2));
    EXPECT_FALSE(gallery()->loading->activeSelf());
    EXPECT_EQ(gallery()->totalWinnersText->text, "1234");
    EXPECT_EQ(Cards().size(), 2u);

    rt->RunFor(5);
    Loading::OnUserInitChecksComplete.Raise();  // within the interval: nothing
    gallery()->loadWinners();
    EXPECT_EQ(Calls("Trevolo-GetWinners"), 1u);

    // Together with the 5 seconds above this makes 10.1, just past the 10-second interval.
    rt->RunFor(5.1);
    gallery()->loadWinners();  // after it: the cards are cleared and the gallery loads again
    EXPECT_EQ(Calls("Trevolo-GetWinners"), 2u);
    // Clearing takes effect over a frame, so the container is inspected only after one has run.
    rt->Frame();
    EXPECT_TRUE(Cards().empty());
    AnswerLast("Trevolo-GetWinners", LobbyTest::ErrorReply());
    rt->RunFrames(2);
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(gallery()->loading->activeSelf());

    // Called straight after the error with no time passed, so only a successful answer may start
    // the interval.
    gallery()->loadWinners();  // a failed load holds nothing back
    EXPECT_EQ(Calls("Trevolo-GetWinners"), 3u);
}

TEST_F(WinnersGallery, KeepsTwentyBeforeTheScratchFilter) {
    GameRules::instance->_rules = LobbyTest::Rules();
    for (bool scratchShown : {true, false}) {
        SCOPED_TRACE(scratchShown);
        GameRules::instance->_rules->bonusScratch.showBonusAndroid = scratchShown;
        // Forgets the previous load, or the second pass would fall within the reload interval and
        // send nothing.
        gallery()->lastLoad = 0;
        gallery()->loadWinners();
        Answer(GalleryOf(25, {0, 5, 22}));
        auto cards = Cards();
        // The list is cut to winners 0 to 19 first, and then the scratch entries 0 and 5 are
        // dropped, leaving 18. Filtering first would leave 20 cards ending with winner 21. Scratch
        // entry 22 lies beyond the cut in both passes.
        ASSERT_EQ(cards.size(), scratchShown ? 20u : 18u);
        EXPECT_EQ(cards[0]->fullname->text, scratchShown ? "Winner 0" : "Winner 1");
        EXPECT_EQ(cards.back()->fullname->text, "Winner 19");
        EXPECT_EQ(cards.back()->amount->text, "$29");
    }
}

TEST(WinnerCard, AmountSignAndTimeAgo) {
    EXPECT_EQ(Winner::AmountText("USD", 50), "$50");
    EXPECT_EQ(Winner::AmountText("GBP", 50), "£50");
    EXPECT_EQ(Winner::AmountText("EUR", 7), "£7");

    const DateTime now = DateTime::FromParts(2027, 1, 5, 12, 0, 0);
    struct Case {
        double minutesAgo;
        const char* text;
    };
    // Ages are whole units rounded down: 26 hours is 1d, one minute short of a day is 23h, 59.99
    // minutes is 59m. The -90 case is a win dated 90 minutes ahead of now, which shows as 0m and
    // not as a negative age.
    for (const Case& c : {Case{26 * 60, "1d ago"}, Case{72 * 60, "3d ago"}, Case{24 * 60 - 1, "23h ago"},
                          Case{60, "1h ago"}, Case{59.99, "59m ago"}, Case{0, "0m ago"}, Case{-90, "0m ago"}})
        EXPECT_EQ(Winner::TimeAgo(now.AddMinutes(-c.minutesAgo), now), c.text) << c.minutesAgo;
}

TEST_F(WinnersGallery, PictureRules) {
    const std::string png = Server::PlaceholderPictureBytes();
    const Engine::SpritePtr templatePicture = Engine::Sprites::Get("Winners/profileTemplate");
    pictures->On(std::string(Pictures) + "/ok.png", ScriptedTransport::Reply::Ok(png));
    // Begins with the real picture's bytes and is padded by 4096, so it is the size limit that has
    // to reject it.
    pictures->On(std::string(Pictures) + "/big.png", ScriptedTransport::Reply::Ok(png + std::string(4096, 'x')));
    pictures->On(std::string(Pictures) + "/broken.png", ScriptedTransport::Reply::Ok("not a picture"));
    // Left unanswered until ReleaseHeld, so that its card can be destroyed while the download is
    // pending.
    pictures->On(std::string(Pictures) + "/late.png", ScriptedTransport::Reply::None());

    struct Case {
        std::optional<std::string> url;
        int downloads;
        bool loaded;
    };
    const Case cases[] = {
        {std::nullopt, 0, false},
        {"http://pictures.winners.test/ok.png", 1, false},  // plain http to another machine: refused unsent
        {std::string(Pictures) + "/big.png", 1, false},     // over the limit
        {std::string(Pictures) + "/broken.png", 1, false},
        {std::string(Pictures) + "/ok.png", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.value_or("none"));
        Winner* card = Card();
        // The limit is set before setAllInfo, which starts the download on a visible card. The 100
        // spare bytes let the plain picture through.
        card->maxPictureBytes = png.size() + 100;
        // The transport is shared by all the cases, so requests are compared as a difference.
        const size_t before = pictures->RequestCount();
        card->setAllInfo(c.url, "Ann", "GBP", 5, 0, "twohours");
        rt->RunFrames(2);
        EXPECT_EQ(card->downloads, c.downloads);
        // The card's own counter goes up for the plain http address too, but nothing reaches the
        // transport. Only https addresses make a request.
        EXPECT_EQ(pictures->RequestCount() - before, c.url && c.url->starts_with("https") ? 1u : 0u);
        EXPECT_EQ(card->loaded, c.loaded);
        if (c.loaded) {
            ASSERT_TRUE(card->profilePic->sprite && card->profilePic->sprite->texture);
            EXPECT_EQ(card->profilePic->sprite->pivot, (Engine::Vector2{0.5f, 0.5f}));
        } else {
            // Whatever the reason for the failure, the card keeps the template picture.
            EXPECT_EQ(card->profilePic->sprite, templatePicture);
        }
    }

    // A hidden card fetches when it is shown; a picture that arrives after its card is gone is dropped.
    auto* hidden = Engine::GameObject::Create("Hidden", canvas);
    hidden->SetActive(false);
    Winner* card = BuildWinnerCard(hidden)->GetComponent<Winner>();
    // A card under an inactive parent only remembers the address, and the counter stays at 0 until
    // the parent is shown.
    card->setAllInfo(std::string(Pictures) + "/late.png", "Bo", "USD", 5, 0, "twohours");
    EXPECT_EQ(card->downloads, 0);
    hidden->SetActive(true);
    EXPECT_EQ(card->downloads, 1);
    Engine::Destroy(hidden);
    // The frame completes the destruction before the reply is released. From here on the card
    // pointer must not be read.
    rt->Frame();
    pictures->ReleaseHeld(ScriptedTransport::Reply::Ok(png));
    rt->RunFrames(2);  // nothing to set it on, nothing fails
}
