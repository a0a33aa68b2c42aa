// The history page, the winners gallery, the message service and the push registration against the
// local backend in-process: a line played to a cash win is listed with its draw, the gallery holds
// the win, and the seen message id and the push token are stored.
#include "tests/draws/LinesTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "server/InProcessFunctionClient.h"

#include "backend/screens/MessagePopupScreen.h"

#include "backend/FirebaseController.h"
#include "backend/Messaging.h"
#include "draws/DrawResults.h"
#include "draws/Line.h"
#include "draws/Winner.h"
#include "draws/WinnersGalleryController.h"
#include "shell/MenuAndSettings.h"

#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"

#include "wire/draws/PickNumbersRecords.h"

#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// The two-hour draw's next result is 7 12 23 34 45 with Star and Car; one full-screen message.
const char* const kConfig = R"({"scriptedDraws": {
    "twohours": [{"numbers": [7, 12, 23, 34, 45], "bonus": ["Star", "Car"]}]},
    "messages": {"global": [{"id": 41, "imageURL": "", "title": "", "body": "", "type": "fullscreen",
                             "buttons": [{"type": "image", "text": "", "link": ""}]}]}})";

// Joins two fixtures: the lobby scene of LinesFixture and a backend that lives in the test
// process. Calls the game makes through its function client end in this object's backend, so a
// test can act through the pages and then look at what was stored.
class HistoryOnTheBackend : public LinesTest::LinesFixture {
protected:
    ServerTest::TestBackend backend{7, kConfig};
    // Each client made here wraps the same backend member, so data saved through one is seen
    // through another.
    std::shared_ptr<Sdk::Functions::IFunctionClient> functionClient() override {
        return std::make_shared<Server::InProcessFunctionClient>(backend.backend);
    }
    void SetUp() override {
        LinesFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can take a
        // finished start-up for granted.
        ASSERT_TRUE(StartUpChecked());
    }
    std::string Uid() const { return FacebookManager::FBid(); }
};

}  // namespace

// The saved line has the five numbers of the scripted draw, but Paw and Tree match neither Star
// nor Car. That scores 5 + 0, which pays 50 in cash: type 2, amount 50.
TEST_F(HistoryOnTheBackend, ThePlayersCashWinIsInTheHistoryAndTheGallery) {
    // Stays empty until the callback runs, which tells "no reply yet" apart from a reply without
    // an error.
    std::optional<AWS::ErrorText> saved;
    aws->CallLambdaFunctionWithTypedCallback<PickNumbersRecords::SaveLineResponse>(
        "Trevolo-addLine", PickNumbersRecords::SaveLineRequest{Uid(), {7, 12, 23, 34, 45}, {"Paw", "Tree"}, "twohours"},
        [&](const AWS::ErrorText& e, const PickNumbersRecords::SaveLineResponse&) { saved = e; });
    ASSERT_TRUE(rt->RunUntil([&] { return saved.has_value(); }, 5));
    // The streamed text is evaluated only when the assertion fails, so the error is dereferenced
    // only when there is one.
    ASSERT_FALSE(AWS::IsError(*saved)) << **saved;
    backend.Advance(2 * ServerTest::kHourMs);  // drawn and scored: 5 numbers, no symbol

    DrawResults* history = lobby.history;
    // An object is active in the hierarchy only if all its ancestors are, so the walk switches on
    // the page and everything above it.
    for (auto* go = history->gameObject(); go; go = go->parent()) go->SetActive(true);
    history->getHistoryResults();
    // currentResult is -1 until a reply with at least one draw arrives, then the index of the draw
    // on show.
    ASSERT_TRUE(rt->RunUntil([&] { return history->currentResult >= 0; }, 5));
    ASSERT_EQ(history->DrawCount(), 1);
    const auto& draw = history->_response.draws[0];
    EXPECT_EQ(draw.id, "twohours");
    EXPECT_EQ(history->results_number1->text, "07");
    ASSERT_EQ(history->_response.states[0].lines.size(), 1u);
    // Draws and states are matched by index: states[0] holds the lines played in draws[0].
    const auto wins = DrawResults::WinningLines(draw, history->_response.states[0]);
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]._type, 2);
    EXPECT_EQ(wins[0]._amount, 50);
    rt->Frame();
    ASSERT_EQ(history->_scrollviewContent->childCount(), 1);

    WinnersGalleryController* gallery = lobby.winners;
    gallery->loadWinners();
    // A lastLoad above zero marks the gallery as loaded; its texts and cards are read only after
    // that.
    ASSERT_TRUE(rt->RunUntil([&] { return gallery->lastLoad > 0; }, 5));
    EXPECT_EQ(gallery->totalWinnersText->text, "1");
    ASSERT_EQ(gallery->container->childCount(), 1);
    auto* card = gallery->container->GetChild(0)->GetComponent<Winner>();
    EXPECT_EQ(card->amount->text, "£50");
    EXPECT_EQ(card->_pic.value_or(""), "") << "a guest has no picture";
    EXPECT_EQ(card->downloads, 0);
}

// Before any draw has run: the history shows its no-lines marker without an empty header, and the
// gallery, once loaded, says there are no winners yet.
TEST_F(HistoryOnTheBackend, EmptyPagesSayThereIsNothingYet) {
    DrawResults* history = lobby.history;
    lobby.menu->GetComponent<Engine::State>()->ChangeState();  // the side menu, then its history page
    rt->Frame();
    history->GetComponent<Engine::State>()->ChangeState();
    // Nothing here calls getHistoryResults: entering the page's state has to be enough to get the
    // answer.
    rt->RunFor(1);
    ASSERT_TRUE(history->gameObject()->activeInHierarchy());
    EXPECT_EQ(history->DrawCount(), 0);
    // Two markers are told apart: "empty" goes once a reply has come, while "noLines" says that
    // the reply held nothing to list.
    EXPECT_FALSE(history->empty->activeSelf()) << "answered";
    EXPECT_TRUE(history->noLines->activeSelf());
    EXPECT_FALSE(history->drawDate->gameObject()->parent()->activeSelf()) << "no header without a draw";
    EXPECT_FALSE(history->previousButton->activeSelf());

    WinnersGalleryController* gallery = lobby.winners;
    Engine::GameObject* tab = gallery->loading->parent();
    tab->SetActive(true);
    Engine::GameObject* none = tab->FindChild("NoWinners");
    ASSERT_NE(none, nullptr);
    gallery->loadWinners();
    rt->Frame();
    // After one frame the load is still under way, so the marker must be hidden; it may show only
    // once the answer is known to hold no winners.
    EXPECT_FALSE(none->activeSelf()) << "not while loading";
    rt->RunFor(1);
    EXPECT_EQ(gallery->container->childCount(), 0);
    EXPECT_TRUE(none->activeSelf());
}

TEST_F(HistoryOnTheBackend, TheSeenMessageAndThePushTokenAreStored) {
    auto app = std::make_shared<Sdk::Firebase::LocalFirebaseApp>();
    auto messaging = std::make_shared<Sdk::Firebase::LocalFirebaseMessaging>();
    // These defaults are static and outlive the test, so they are installed before the components
    // are built and set back to null at the end.
    Sdk::Firebase::Default::Set(app);
    Sdk::Firebase::DefaultMessaging::Set(messaging);
    Halvo::UI::Messaging* messages = nullptr;
    rt->Build([&] {
        auto* go = Engine::GameObject::Create("Messages", canvas);
        go->AddComponent<FirebaseController>();
        messages = go->AddComponent<Halvo::UI::Messaging>();
        messages->_menuStateMachine = lobby.home;
        messages->_stateToCheckOn = lobby.lines->drawsPage;
        messages->_parent = Engine::GameObject::Create("Layer", canvas);
        messages->_fullScreenImage = MessagePopupScreen::Build;
    });
    Loading::OnUserInitChecksComplete.Raise();
    // Leaves for another state and comes back, so that drawsPage, the state the messages are
    // checked on, is entered after the start-up event was raised.
    lobby.home->ChangeState(lobby.lines->Lines);
    lobby.home->ChangeState(lobby.lines->drawsPage);
    ASSERT_TRUE(rt->RunUntil([&] { return messages->_parent->childCount() == 1; }, 5));
    // 41 is the id of the one message in kConfig, so this waits until showing the popup has
    // reached the message_seen table.
    EXPECT_TRUE(rt->RunUntil(
        [&] { return backend.Scalar("SELECT last_seen FROM message_seen WHERE uid = '" + Uid() + "'") == 41; }, 5));
    rt->RunFor(5);
    // Counts 1 only if the row of this very player holds the very token of the local messaging
    // object.
    EXPECT_EQ(backend.Scalar("SELECT COUNT(*) FROM players WHERE uid = '" + Uid() + "' AND push_token = '" +
                             messaging->Token() + "'"),
              1);
    Sdk::Firebase::Default::Set(nullptr);
    Sdk::Firebase::DefaultMessaging::Set(nullptr);
}
