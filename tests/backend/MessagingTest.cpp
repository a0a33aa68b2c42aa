/*
 * Drives the in-game messages from request to popup with a scripted function client and a scripted
 * picture host. Entering the draws state makes the messaging component ask "Framework-Messages";
 * the reply is narrowed to one message, its picture is loaded, and the popup appears under the
 * layer once the draws state is current. Showing it sends a seen report to the same function, so
 * fetches and reports are told apart by "lastSeenMessageID" in the payload. A fetch without a
 * scripted reply stays open, and a test can answer it later by its index or call the component's
 * callback itself.
 */
#include "backend/Messaging.h"

#include "tests/backend/BackendTestSupport.h"

#include "server/Config.h"

#include "backend/screens/MessagePopupScreen.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::ScriptedTransport;
using Halvo::Message;
using Halvo::MessageButton;
using Halvo::UserMessage;
using Halvo::UI::MessagePopup;
using Halvo::UI::Messaging;

namespace {

constexpr const char* Pictures = "https://pictures.messages.test";

// Builds a message that the selection accepts by default: the exact lower-case type, no body and
// one "image" button. Passing a body makes it one that MessageToShow turns down.
Message FullScreen(int32_t id, std::string body = "", std::string image = "") {
    Message m;
    m.id = id;
    m.type = "fullscreen";
    m.body = std::move(body);
    m.imageURL = std::move(image);
    m.buttons = {{"image", "", "https://trevolo.test/offer"}};
    return m;
}

// The draws page and another screen on a machine, the messages' layer and the messaging component;
// the message service answered from `reply` (none: unanswered).
class MessagingFixture : public BackendTest::GameFixture {
protected:
    std::shared_ptr<ScriptedTransport> pictures = std::make_shared<ScriptedTransport>();
    AWS* aws = nullptr;
    Engine::StateMachine* machine = nullptr;
    Engine::State* draws = nullptr;
    Engine::State* other = nullptr;
    Engine::GameObject* layer = nullptr;
    Messaging* messaging = nullptr;
    std::optional<UserMessage> reply;

    void SetUp() override {
        GameFixture::SetUp();
        Engine::Http::Route(Pictures, pictures);
        pictures->On(std::string(Pictures) + "/ok.png",
                     ScriptedTransport::Reply::Ok(Server::PlaceholderPictureBytes()));
        pictures->On(std::string(Pictures) + "/missing.png", ScriptedTransport::Reply::Status(404));
        // The order of the checks matters: a seen report goes to the same function as a fetch, so
        // it must be answered before the `reply` line, or it would receive the message list.
        // Returning nullopt leaves the call pending.
        client->responder = [this](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function == "Framework-RecordEventBatch") return BackendTest::Replied("{}");
            if (c.function == "Framework-Messages" && c.payload.find("lastSeenMessageID") != std::string::npos)
                return BackendTest::Replied("{}");
            if (c.function == "Framework-Messages" && reply) return BackendTest::Replied(Engine::Json::ToJson(*reply));
            return std::nullopt;
        };
        aws = CreateAWS();
        rt->Build([&] {
            auto* canvas = Engine::CreateCanvas("Canvas");
            auto* screens = Engine::GameObject::Create("Screens", canvas);
            machine = screens->AddComponent<Engine::StateMachine>();
            draws = Engine::GameObject::Create("Draws", screens)->AddComponent<Engine::State>();
            other = Engine::GameObject::Create("Other", screens)->AddComponent<Engine::State>();
            // Starting on the other state keeps SetUp's own frames from fetching, so each test
            // counts its fetches from zero.
            machine->defaultState = other;
            layer = Engine::GameObject::Create("Messages", canvas);
            // Starts inactive so that a test can see that showing a message switches the layer on.
            layer->SetActive(false);
            messaging = Engine::GameObject::Create("Messaging")->AddComponent<Messaging>();
            messaging->_menuStateMachine = machine;
            messaging->_stateToCheckOn = draws;
            messaging->_parent = layer;
            messaging->_fullScreenImage = MessagePopupScreen::Build;
        });
        rt->RunFrames(2);
    }
    void TearDown() override {
        // Routes are static state of Http, so they are removed here and do not reach the next
        // test.
        Engine::Http::ClearRoutes();
        GameFixture::TearDown();
    }
    // Counts only the calls that ask for messages; seen reports share the function name and are
    // left out.
    size_t Fetches() const {
        size_t n = 0;
        for (const auto& c : client->Of("Framework-Messages"))
            n += c.payload.find("lastSeenMessageID") == std::string::npos;
        return n;
    }
    std::vector<std::string> SeenReports() const {
        std::vector<std::string> out;
        for (const auto& c : client->Of("Framework-Messages"))
            if (c.payload.find("lastSeenMessageID") != std::string::npos) out.push_back(c.payload);
        return out;
    }
    // Skips a popup that is already destroyed but can still be found under the layer.
    std::vector<MessagePopup*> Popups() const {
        std::vector<MessagePopup*> out;
        for (int i = 0; i < layer->childCount(); ++i)
            if (auto* p = layer->GetChild(i)->GetComponent<MessagePopup>(); p && !p->IsDestroyed()) out.push_back(p);
        return out;
    }
    // Moves the clock on by six seconds as a side effect, so checks that depend on the current
    // moment belong before it. Returns what was sent under that name since the client was made,
    // not just in those seconds.
    std::vector<AWS::EventInfo> Events(const std::string& name) {
        rt->RunFor(6);  // the event log's batch goes out
        return BackendTest::SentEvents(*client, name);
    }
    // The frames after the change give the component time to react, because the tests read fetches
    // and popups straight after this call.
    void Enter(Engine::State* s) {
        machine->ChangeState(s);
        rt->RunFrames(3);
    }
};

}  // namespace

TEST(MessageSelection, OnlyTheNewestUnseenFullScreenMessageWithoutABody) {
    auto ids = [](const std::vector<Message>& list) {
        std::vector<int32_t> out;
        for (const auto& m : list) out.push_back(m.id);
        return out;
    };
    Message toast = FullScreen(12);
    toast.type = "toast";
    Message upper = FullScreen(13);
    upper.type = "Fullscreen";
    std::vector<Message> list = {FullScreen(9), FullScreen(5), toast, FullScreen(8), upper, FullScreen(7)};
    // Ids must be strictly greater than the last seen 7, so 5 and 7 drop out; 12 is a toast and 13
    // fails on the capital F. What is left comes back in ascending order, 8 then 9, although 9
    // stood first in the list.
    EXPECT_EQ(ids(Messaging::NextMessages(list, "fullscreen", 7)), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(ids(Messaging::NextMessages(list, "toast", 7)), (std::vector<int32_t>{12}));

    struct Case {
        const char* what;
        UserMessage reply;
        std::optional<int32_t> shown;
    };
    // Each reply holds the last seen id, the personal messages and then the general ones. Only the
    // general list is considered. The newest unseen message is picked first and its body checked
    // afterwards: with 9 carrying text, the result is nothing, not a fall back to 8.
    const Case cases[] = {
        {"ids 5, 8, 9 after 7", {7, {}, {FullScreen(5), FullScreen(9), FullScreen(8)}}, 9},
        {"the newest has a body", {7, {}, {FullScreen(9, "text"), FullScreen(8)}}, std::nullopt},
        {"only personal messages", {0, {FullScreen(3)}, {}}, std::nullopt},
        {"every one seen", {9, {}, {FullScreen(9)}}, std::nullopt},
        {"toasts only", {0, {}, {toast}}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto m = Messaging::MessageToShow(c.reply);
        EXPECT_EQ(m ? std::optional<int32_t>(m->id) : std::nullopt, c.shown) << c.what;
    }
}

TEST_F(MessagingFixture, FetchesOnTheDrawsPageAtMostOncePerInterval) {
    EXPECT_EQ(Fetches(), 0u) << "the other screen asks for nothing";
    Enter(draws);
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_NE(client->Of("Framework-Messages")[0].payload.find(R"("UID":")" + FacebookManager::FBid()),
              std::string::npos);
    Enter(other);
    rt->RunFor(200);
    // About 200 s after the first fetch this visit is still inside the interval. The next one, 100
    // s later, is just past 300 s and fetches again, even though the first request was never
    // answered.
    Enter(draws);
    EXPECT_EQ(Fetches(), 1u);
    Enter(other);
    rt->RunFor(100);
    Enter(draws);
    EXPECT_EQ(Fetches(), 2u);
}

TEST_F(MessagingFixture, ShowsOnTheDrawsPageLogsAndReportsItSeen) {
    Message m = FullScreen(9, "", std::string(Pictures) + "/ok.png");
    // Two "image" buttons with different links show which one is used where: "Popup_Served"
    // carries the first, while the press opens and logs the second.
    m.buttons = {{"image", "", "https://trevolo.test/first"}, {"image", "", "https://trevolo.test/offer"}};
    Enter(draws);
    Enter(other);  // the reply lands while the player is elsewhere: it waits
    // Looks for the newest call to the function, since Answer takes an index into `calls`. No
    // popup has been shown yet, so this can only be the fetch and not a seen report. The test `i--
    // > 0` compares before it decrements, so the unsigned index ends after 0 without wrapping into
    // the body.
    for (size_t i = client->calls.size(); i-- > 0;)
        if (client->calls[i].function == "Framework-Messages") {
            client->Answer(
                i, BackendTest::Replied(Engine::Json::ToJson(UserMessage{7, {}, {FullScreen(5), m, FullScreen(8)}})));
            break;
        }
    rt->RunFrames(5);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(SeenReports().empty());

    Enter(draws);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(layer->activeSelf());
    EXPECT_EQ(popups[0]->_messageID, 9);
    ASSERT_TRUE(popups[0]->_image->sprite && popups[0]->_image->sprite->texture);
    // The report goes out when the message is shown, not when the reply lands: it was still absent
    // after the frames on the other screen.
    ASSERT_EQ(SeenReports().size(), 1u);
    EXPECT_EQ(SeenReports()[0],
              R"({"gameName":"trevolo","UID":")" + FacebookManager::FBid() + R"(","lastSeenMessageID":9})");
    auto served = Events("Popup_Served");
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0].location, "");
    EXPECT_EQ(served[0].numberInfo, 9);
    EXPECT_EQ(served[0].eventDescription2, "https://trevolo.test/first");

    // The picture's button (the last "image" button) logs, opens its link, then closes.
    const auto opened = Engine::Device::OpenedURLs().size();
    popups[0]->_image->GetComponent<Engine::Button>()->Press();
    ASSERT_EQ(Engine::Device::OpenedURLs().size(), opened + 1);
    EXPECT_EQ(Engine::Device::OpenedURLs().back(), "https://trevolo.test/offer");
    rt->Frame();
    EXPECT_TRUE(Popups().empty());
    auto clicked = Events("Popup_Clicked");
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].eventDescription2, "https://trevolo.test/offer");
}

TEST_F(MessagingFixture, AFailedPictureShowsNothingAndIsLogged) {
    Engine::LogCapture log;
    // The first address is answered with 404. The second has the path that works over https, but
    // its http scheme is not covered by the scripted route.
    for (const char* url : {"/missing.png", "http://pictures.messages.test/ok.png"}) {
        std::string address = url[0] == '/' ? std::string(Pictures) + url : url;
        // Hands the component a reply directly, with no error, so no fetch is needed. Last seen is
        // 0, which makes id 3 new.
        messaging->Callback(std::nullopt, UserMessage{0, {}, {FullScreen(3, "", address)}});
        rt->RunFrames(3);
        EXPECT_TRUE(log.Contains("[MESSAGES] picture " + address)) << address;
    }
    // Entering the draws page would show a message that was waiting. The fetch it triggers stays
    // unanswered, so a popup could only come from the two callbacks above.
    Enter(draws);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(SeenReports().empty());
    // With an error set, the message that comes along must be ignored. The draws page is current
    // by now, so an accepted one would have its chance to show.
    messaging->Callback(std::string("boom"), UserMessage{0, {}, {FullScreen(3)}});
    rt->RunFrames(3);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(MessagingFixture, ATextMessageCopiesItsButtonsInOrder) {
    layer->SetActive(true);
    // The popup is built and filled by hand because a message with a body never gets through
    // MessageToShow.
    auto* popup = Engine::Instantiate(MessagePopupScreen::Build, layer)->GetComponent<MessagePopup>();
    Message m;
    // A 32-bit float has steps of 2 in this range and would turn the id into 20,000,000, so the
    // check below fails if the id passes through one.
    m.id = 20'000'001;  // above 2^24
    m.title = "Hello";
    m.body = "A body";
    // The type "primary" gives a PrimaryButton and "other" a SecondaryButton. Placing a primary on
    // both sides shows that the buttons keep the message's order and are not grouped by kind.
    m.buttons = {{"primary", "YES", "https://trevolo.test/yes"}, {"other", "LATER", ""}, {"primary", "MORE", ""}};
    popup->Set(m, nullptr);
    EXPECT_EQ(popup->_title->text, "Hello");
    EXPECT_EQ(popup->_body->text, "A body");
    std::vector<std::string> buttons;
    for (int i = 0; i < popup->_buttonPanel->childCount(); ++i) {
        auto* b = popup->_buttonPanel->GetChild(i);
        buttons.push_back(b->name() + " " + b->FindChild("Label")->GetComponent<Engine::Text>()->text);
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"PrimaryButton YES", "SecondaryButton LATER", "PrimaryButton MORE"}));
    EXPECT_EQ(popup->_messageID, 20'000'001);
    const auto opened = Engine::Device::OpenedURLs().size();
    popup->_buttonPanel->GetChild(1)->GetComponent<Engine::Button>()->Press();  // no link: only closes
    EXPECT_EQ(Engine::Device::OpenedURLs().size(), opened);
    rt->Frame();
    EXPECT_TRUE(Popups().empty());
}
