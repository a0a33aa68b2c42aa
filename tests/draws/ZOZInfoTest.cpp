/*
 * Drives the ZOZ info page against a scripted HTTP transport and checks what it lays out, how it
 * retries and when the menu entry and info button show. The fixture routes the content address to
 * `files`, so a test scripts the replies first, then calls CreatePage(), then advances the runtime
 * so the request and the layout can happen. Shown() reads the result back from the scroll content,
 * and Requests() counts what reached the transport. Routes and reachability are set through static
 * calls and outlast a test, so TearDown puts them back.
 */
#include "tests/draws/LobbyTestSupport.h"

#include "draws/screens/HistoryScreens.h"

#include "draws/GameRules.h"
#include "draws/InfoButtonZOZ.h"
#include "draws/LinesManager.h"
#include "draws/ZOZInfoController.h"

#include "engine/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using Engine::ScriptedTransport;
using Texts = std::vector<std::pair<std::string, std::string>>;  // (template, text) in order

namespace {

constexpr const char* Content = "https://content.zoz.test/";

class ZOZPage : public BackendTest::GameFixture {
protected:
    std::shared_ptr<ScriptedTransport> files = std::make_shared<ScriptedTransport>();
    Engine::GameObject* page = nullptr;
    ZOZInfoController* zoz = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Engine::Http::Route(Content, files);
    }
    // Runs after a failed assertion too, so the NotReachable set by the retry test does not reach
    // the next test.
    void TearDown() override {
        Engine::Http::ClearRoutes();
        Engine::Device::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        GameFixture::TearDown();
    }
    // The page object made (and woken) as the side menu first shows it.
    void CreatePage() {
        page = Engine::GameObject::Create("ZOZInfo", Engine::CreateCanvas("Canvas"));
        // Kept inactive while it is built, so the page wakes at SetActive(true) with all its parts
        // in place.
        page->SetActive(false);
        zoz = BuildZOZInfoPage(page, Content);
        page->SetActive(true);
    }
    // Lists the children as (object name, text) in child order, so a comparison checks the
    // sequence of titles and bodies as well as their wording. Each child is expected to carry a
    // Text.
    Texts Shown() const {
        Texts out;
        auto* content = zoz->_scrollRect->content->gameObject();
        for (int i = 0; i < content->childCount(); ++i) {
            auto* go = content->GetChild(i);
            out.emplace_back(go->name(), go->GetComponent<Engine::Text>()->text);
        }
        return out;
    }
    size_t Requests() const { return files->RequestsTo(std::string(Content) + "ZOZInfo.csv").size(); }
};

}  // namespace

TEST_F(ZOZPage, LaysOutTheSectionsOfTheFile) {
    const std::string T = "SectionTitle", B = "SectionBody";
    struct Case {
        const char* what;
        std::string file;
        Texts texts;
    };
    // Text before the first marker is dropped ("Intro" appears nowhere), but a file with no marker
    // becomes one body. A body ends at the next "HEADER]" even without its bracket: "one HEADER]
    // gone" leaves "one ". Where the closing marker is missing or cut short, the title is empty
    // and the body is still shown.
    const Case cases[] = {
        {"one section", "[HEADER]Hours[/HEADER]Open every day", {{T, "Hours"}, {B, "Open every day"}}},
        {"an introduction and two sections",
         "Intro\n[HEADER]A[/HEADER]one\n[HEADER]B[/HEADER]two",
         {{T, "A"}, {B, "one\n"}, {T, "B"}, {B, "two"}}},
        {"no marker", "Just text", {{B, "Just text"}}},
        {"a body cut at the marker", "[HEADER]A[/HEADER]one HEADER] gone", {{T, "A"}, {B, "one "}}},
        {"no closing marker", "[HEADER]Hours open", {{T, ""}, {B, "Hours open"}}},
        {"a title shorter than the marker's rest", "[HEADER]/HEADER]body", {{T, ""}, {B, "body"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files->Reset();
        files->On(std::string(Content) + "ZOZInfo.csv", ScriptedTransport::Reply::Ok(c.file));
        CreatePage();
        rt->RunFrames(2);
        EXPECT_EQ(Shown(), c.texts);
        // Removes the canvas with the page under it, since each case builds its own; the frame
        // that follows lets the destruction take effect.
        Engine::Destroy(page->parent());
        rt->Frame();
    }
}

// Each reply is a 500, so the page uses up its retries: the first request and three more. `tries`
// is 1 after the first failure and ends at 3, although four requests have failed.
TEST_F(ZOZPage, RetriesOnceOnlineAndStopsAfterTheFourthRequest) {
    files->On(std::string(Content) + "ZOZInfo.csv", ScriptedTransport::Reply::Status(500));
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    CreatePage();
    rt->RunFor(5);
    // The first request goes out even while offline; only the retry is held back.
    EXPECT_EQ(Requests(), 1u) << "offline: the retry waits for the network";
    EXPECT_EQ(zoz->tries, 1);
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    rt->RunFor(0.55);
    // A lower bound, because further retries may already have followed within this time.
    EXPECT_GE(Requests(), 2u) << "within 0.5 s of the network's return";
    rt->RunFor(10);
    // An exact count after ten more seconds shows that the requests have stopped.
    EXPECT_EQ(Requests(), 4u);
    EXPECT_EQ(zoz->tries, 3);
    EXPECT_TRUE(Shown().empty());
}

// The menu entry follows isZOZ alone, while the info button also depends on the selected draw:
// with isZOZ set it shows for "afternoon" but not for "twohours".
TEST_F(ZOZPage, TheMenuButtonAndTheInfoButtonFollowTheRules) {
    files->SetFallback(ScriptedTransport::Reply::Ok("x"));
    auto* managers = Engine::GameObject::Create("Managers");
    managers->SetActive(false);
    auto* rules = managers->AddComponent<GameRules>();
    auto* lines = managers->AddComponent<LinesManager>();
    managers->SetActive(true);
    CreatePage();
    zoz->ZOZButtonMenu = Engine::GameObject::Create("ZOZEntry");

    zoz->checkIfShowingButton();  // no rules yet: unchanged
    EXPECT_TRUE(zoz->ZOZButtonMenu->activeSelf());

    auto* info = Engine::GameObject::Create("InfoButtonZOZ");
    // Inactive until the image, button and caption exist, so InfoButtonZOZ first wakes with all of
    // them present.
    info->SetActive(false);
    auto* image = info->AddComponent<Engine::Image>();
    auto* button = info->AddComponent<Engine::Button>();
    auto* caption = Engine::GameObject::Create("Label", info)->AddComponent<Engine::Text>();
    caption->text = "i";
    info->AddComponent<InfoButtonZOZ>();
    struct Case {
        bool isZOZ;
        const char* draw;
        bool on;
    };
    for (const Case& c :
         {Case{true, "afternoon", true}, Case{true, "twohours", false}, Case{false, "afternoon", false}}) {
        SCOPED_TRACE(std::string(c.draw) + (c.isZOZ ? " isZOZ" : ""));
        rules->_rules = LobbyTest::Rules();
        rules->_rules->isZOZ = c.isZOZ;
        lines->selectedDraw = c.draw;
        zoz->checkIfShowingButton();
        EXPECT_EQ(zoz->ZOZButtonMenu->activeSelf(), c.isZOZ);
        // Activation is what makes the button apply the rules, so the rules and the draw must be
        // set before it. Switching the object off at the end of the case gives the next one a new
        // activation.
        info->SetActive(true);
        EXPECT_EQ(image->enabled(), c.on);
        EXPECT_EQ(button->enabled(), c.on);
        EXPECT_EQ(caption->enabled(), c.on) << "the caption goes with the button";
        info->SetActive(false);
    }
}
