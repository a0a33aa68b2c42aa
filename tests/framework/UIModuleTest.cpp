/*
 * Exercises the UI module from its parts up to the running framework: event subscription,
 * navigation targets that show and hide, the builder that turns catalogue items into such targets,
 * and finally the started module. Data flows from the settings' item ids through the catalogue to
 * built panels, and a change of game state then picks which of them are visible. Tests of the
 * running module fill in the settings before Start(), because panels, popup and screen templates
 * are made from them during the start. A manual step can hold that start back, which makes it
 * possible to act on the module before it is ready.
 */
#include "tests/framework/UITestSupport.h"

#include "framework/core/modules/gamemod/GameModManager.h"
#include "framework/ui/UIPanelBuilder.h"
#include "framework/ui/consent/ConsentManagementUI.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using namespace UITest;
namespace Consent = Zelto::Modules::Consent;
namespace GameMod = Zelto::Modules::GameMod;
namespace UI = Zelto::Modules::UI;
using Consent::ConsentChangeReason;
using UI::UIEventData;
using UI::UIEventType;
using UI::UIManager;
using UI::UINavigationTarget;

namespace {
using Strings = std::vector<std::string>;

// A rectangle's two anchor corners as one value, so a position can be compared in a single
// expectation.
struct Anchors {
    Vector2 min, max;
    bool operator==(const Anchors&) const = default;
};
Anchors anchorsOf(const GameObject* go) { return {RectOf(go)->anchorMin(), RectOf(go)->anchorMax()}; }
// Lets a failed expectation print the corners as numbers; without an operator GoogleTest falls
// back to the raw bytes. It stands in the namespace of the type so that argument-dependent lookup
// finds it.
std::ostream& operator<<(std::ostream& o, const Anchors& a) {
    return o << "(" << a.min.x << ", " << a.min.y << ")-(" << a.max.x << ", " << a.max.y << ")";
}

// A standalone navigation target of one kind over a fresh rectangle.
UINavigationTarget* target(const char* kind, std::vector<GameState> states = {}) {
    auto* go = GameObject::Create<RectTransform>(kind);
    go->AddComponent<CanvasGroup>();
    auto* t = go->AddComponent<UINavigationTarget>();
    // The kind is also the object's name. One that is neither "fade" nor "zoom" leaves both flags
    // false, and such a target moves between its anchors.
    t->fadeInOut = std::string(kind) == "fade";
    t->zoomInOut = std::string(kind) == "zoom";
    t->anchoredMinVisible = {0, 0};
    t->anchoredMaxVisible = {1, 0.2f};
    // The hidden rectangle is the visible one moved down by its height of 0.2, which puts it just
    // below the parent's lower edge.
    t->anchoredMinHidden = {0, -0.2f};
    t->anchoredMaxHidden = {1, 0};
    t->visibleStates = std::move(states);
    return t;
}

// Whether the target is shown in its own way (at its visible anchors when it moves).
bool shown(const UINavigationTarget* t) {
    auto* go = t->gameObject();
    // For a fading target the input flags have to agree with the alpha as well: at an alpha of 0.5
    // it counts as not shown, and both flags must then be off.
    if (t->fadeInOut) {
        auto* g = go->GetComponent<CanvasGroup>();
        EXPECT_EQ(g->interactable, g->alpha == 1) << go->name();
        EXPECT_EQ(g->blocksRaycasts, g->alpha == 1) << go->name();
        return g->alpha == 1;
    }
    if (t->zoomInOut) return go->transform()->localScale.x == 1;
    // False only says that the target is not at its visible anchors. Callers that care where it is
    // hidden compare the hidden anchors themselves.
    return anchorsOf(go) == Anchors{t->anchoredMinVisible, t->anchoredMaxVisible};
}
}  // namespace

TEST(UIEvents, ListenersAddedFromAnotherThreadAreCalledAndTheReservedValuesHaveNoEvent) {
    LogCapture quiet;
    UIManager ui;
    // Used without the framework: default settings are enough for subscribing and dispatching.
    ui.Initialize(std::make_shared<UI::UISettings>());
    std::atomic<int> calls{0};
    std::thread adder([&] {
        for (int i = 0; i < 200; ++i)
            ui.SubscribeUIEvent(UIEventType::OnGameOver, [&](const UIEventData&) { ++calls; });
    });
    // Dispatches while the other thread is still adding listeners. How many calls this makes
    // depends on timing, so nothing is expected of it beyond getting through.
    for (int i = 0; i < 200; ++i) ui.DispatchUIEvent(UIEventType::OnGameOver, Strings{"over"});  // meanwhile
    // The join has to come before the reset: after it the 200 subscriptions are in place, and the
    // single dispatch that follows must make exactly 200 calls.
    adder.join();
    calls = 0;
    ui.DispatchUIEvent(UIEventType::OnGameOver, std::nullopt);
    EXPECT_EQ(calls, 200);
    // The cast is needed to pass these numbers as event types. A subscription id of 0 means that
    // nothing was subscribed.
    for (int reserved : {5, 6})
        EXPECT_EQ(ui.SubscribeUIEvent(static_cast<UIEventType>(reserved), [](const UIEventData&) {}), 0u) << reserved;
}

TEST(NavigationTargets, EachKindShowsAndHidesAtOnce) {
    Runtime rt;
    for (const char* kind : {"fade", "zoom", "anchors"}) {
        SCOPED_TRACE(kind);
        auto* t = target(kind);
        // No frame is run between a call and its expectation, so both ways of hiding and the
        // showing have to take effect within the call.
        t->HideImmidieate();
        EXPECT_FALSE(shown(t));
        if (t->fadeInOut) {
            // Fading leaves the position alone: the anchors are still the centred ones of a new
            // rectangle, although the target has visible and hidden anchors set.
            EXPECT_EQ(anchorsOf(t->gameObject()), (Anchors{{0.5f, 0.5f}, {0.5f, 0.5f}}));
        }
        // Not being shown would also hold halfway, so a moving target is checked to have arrived
        // at its hidden anchors.
        if (!t->fadeInOut && !t->zoomInOut) {
            EXPECT_EQ(anchorsOf(t->gameObject()), (Anchors{{0, -0.2f}, {1, 0}}));
        }
        t->ShowUI();
        EXPECT_TRUE(shown(t));
        t->HideUI();
        EXPECT_FALSE(shown(t));
    }
}

TEST(NavigationTargets, SwitchingShowsTheTargetsOfTheStateAndHidesTheOthersEmptyStatesAlways) {
    Runtime rt;
    std::vector<Ref<UINavigationTarget>> targets = {target("fade", {GameState::MainMenu}),
                                                    target("zoom", {GameState::MainMenu, GameState::CoreGame}),
                                                    target("anchors", {GameState::CoreGame}), target("anchors", {})};
    // An empty reference among the targets must not stop the switching. The collecting loop below
    // leaves it out too, which is why each case lists four results and not five.
    targets.insert(targets.begin() + 1, Ref<UINavigationTarget>());  // gone: skipped
    struct Case {
        GameState state;
        std::vector<bool> shown;  // the four targets
    };
    // The cases run in sequence on the same targets. AdBreak is in none of the lists and hides all
    // four; the return to MainMenu then shows that hidden targets come back. The fourth target has
    // no states and stays hidden throughout.
    for (auto c :
         {Case{GameState::MainMenu, {true, true, false, false}}, Case{GameState::CoreGame, {false, true, true, false}},
          Case{GameState::AdBreak, {false, false, false, false}},
          Case{GameState::MainMenu, {true, true, false, false}}}) {
        UI::SwitchTargetsToState(targets, c.state);
        std::vector<bool> now;
        for (auto& t : targets)
            if (t) now.push_back(shown(t.get()));
        EXPECT_EQ(now, c.shown) << Zelto::Modules::GameState::ToString(c.state);
    }
}

// ---- the panel builder ----

struct PanelBuilder : ::testing::Test, FrameworkTest::Services {
    // Members are initialised in the order of their declaration, so the runtime exists before the
    // initialiser of parent creates a scene object. Keep it ahead of parent.
    Runtime rt;
    UI::UISettings settings;
    std::shared_ptr<GameMod::GameModManager> gameMod = std::make_shared<GameMod::GameModManager>();
    std::shared_ptr<GameMod::GameModSettings> catalogue = std::make_shared<GameMod::GameModSettings>();
    GameObject* parent = GameObject::Create<RectTransform>("Parent");

    // Puts the panel templates into the configuration that the builder reads, so they are there
    // before a test calls Build.
    PanelBuilder() { UsePanelTemplates(*settings.globalConfig); }
    void Catalogue(std::vector<ContentItemPtr> items) {
        catalogue->contentItems = std::move(items);
        gameMod->Initialize(catalogue);
    }
    std::vector<UINavigationTarget*> Build(std::vector<ContentItemPtr> panels) {
        // The builder takes pointers to const items, hence the copy. The list acts as the filter:
        // these panels are built instead of the ids in the settings.
        std::vector<GameMod::ConstContentItemPtr> filtered(panels.begin(), panels.end());
        return UI::UIPanelBuilder::BuildUIPanels(settings, *gameMod, parent, filtered);
    }
};

TEST_F(PanelBuilder, EachPositionGetsItsAnchorsAndKeepsTheCoordinateItDoesNotName) {
    struct Case {
        UIPanelTypeEnum position;
        float start, end;
        Anchors visible, hidden;  // min, max
    };
    // A hidden moving panel is the visible one pushed out over its own edge by its thickness.
    // Bottom with 0.1 to 0.9 spans y 0.0 to 0.2 when visible and -0.2 to 0.0 when hidden, with x
    // unchanged; Right moves from x 0.8 to 1.0 out to 1.0 to 1.2.
    const Case cases[] = {
        // Horizontal: x from the percentages, y from the table.
        {UIPanelTypeEnum::Top, 0.2f, 0.6f, {{0.2f, 0.8f}, {0.6f, 1.0f}}, {{0.2f, 1.0f}, {0.6f, 1.2f}}},
        {UIPanelTypeEnum::Bottom, 0.1f, 0.9f, {{0.1f, 0.0f}, {0.9f, 0.2f}}, {{0.1f, -0.2f}, {0.9f, 0.0f}}},
        // Vertical: y from the percentages, x from the table.
        {UIPanelTypeEnum::Left, 0.2f, 0.6f, {{0.0f, 0.2f}, {0.2f, 0.6f}}, {{-0.2f, 0.2f}, {0.0f, 0.6f}}},
        {UIPanelTypeEnum::Right, 0.2f, 0.6f, {{0.8f, 0.2f}, {1.0f, 0.6f}}, {{1.0f, 0.2f}, {1.2f, 0.6f}}},
        // The panel's own anchors (x of the template), shown and hidden otherwise.
        {UIPanelTypeEnum::Fade, 0.2f, 0.6f, {{0.1f, 0.2f}, {0.9f, 0.6f}}, {{0.1f, 0.2f}, {0.9f, 0.6f}}},
        {UIPanelTypeEnum::Zoom, 0.2f, 0.6f, {{0.1f, 0.2f}, {0.9f, 0.6f}}, {{0.1f, 0.2f}, {0.9f, 0.6f}}},
    };
    // Empty, because the panels are handed over directly and list no content items, so nothing has
    // to be looked up.
    Catalogue({});
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto built = Build({PanelItem(1, "P", c.position, {GameState::MainMenu}, {}, c.start, c.end)});
        ASSERT_EQ(built.size(), 1u);
        auto* t = built[0];
        EXPECT_EQ((Anchors{t->anchoredMinVisible, t->anchoredMaxVisible}), c.visible);
        // For Fade and Zoom these equal the visible anchors, so what hides such a panel is its
        // alpha or its scale.
        EXPECT_EQ((Anchors{t->anchoredMinHidden, t->anchoredMaxHidden}), c.hidden);
        EXPECT_EQ(t->fadeInOut, c.position == UIPanelTypeEnum::Fade);
        EXPECT_EQ(t->zoomInOut, c.position == UIPanelTypeEnum::Zoom);
        EXPECT_EQ(t->visibleStates, std::vector<GameState>{GameState::MainMenu});
        // Hidden at once.
        if (t->fadeInOut) {
            // Hidden right after building, before any state has been applied.
            EXPECT_EQ(t->GetComponent<CanvasGroup>()->alpha, 0);
        }
        if (t->zoomInOut) {
            EXPECT_EQ(t->transform()->localScale.x, 0);
        }
        // Only a moving panel has two different positions, so only here do the anchors tell hidden
        // from shown.
        if (!t->fadeInOut && !t->zoomInOut) {
            EXPECT_EQ(anchorsOf(t->gameObject()), c.hidden);
            t->ShowUI();
            EXPECT_EQ(anchorsOf(t->gameObject()), c.visible);
        }
    }
}

TEST_F(PanelBuilder, PanelsAreLaidOutNamedFilledInListOrderAndKeepTheirItem) {
    Catalogue(
        {PrefabItem(11, "First", Named("A")), PrefabItem(12, "Second", Named("B")), PrefabItem(13, "Bare", nullptr)});
    // Listed as 12, 77, 11, 13, 12: item 77 is not in the catalogue and 13 has no template, so
    // both are logged and skipped. The repeated 12 is built twice, which gives the children B, A,
    // B.
    auto item = PanelItem(1, "Menu", UIPanelTypeEnum::Left, {GameState::MainMenu}, {12, 77, 11, 13, 12});
    auto detail = item->GetDetail<GameMod::UIPanelDetail>();
    detail->padding = {1, 2, 3, 4};
    detail->spacing = 12;
    detail->childAlignment = TextAnchor::LowerRight;
    LogCapture log;
    // The null entry is passed over without adding a panel, so one target comes back.
    auto built = Build({item, nullptr});
    ASSERT_EQ(built.size(), 1u);
    auto* panel = built[0]->gameObject();
    EXPECT_EQ(panel->name(), "Menu");
    EXPECT_EQ(panel->parent(), parent);
    std::vector<std::string> children;
    for (int i = 0; i < panel->childCount(); ++i) children.push_back(panel->GetChild(i)->name());
    EXPECT_EQ(children, (Strings{"B", "A", "B"}));
    EXPECT_TRUE(log.Contains("(1) Menu lists the content item 77, which does not exist"));
    EXPECT_TRUE(log.Contains("(1) Menu lists the content item 13, which has no scene template"));
    auto* layout = panel->GetComponent<VerticalLayoutGroup>();
    // Left and bottom are the first and last of the four padding values, 1 and 4, so a mixed-up
    // order at either end would show.
    EXPECT_EQ(layout->padding.left, 1);
    EXPECT_EQ(layout->padding.bottom, 4);
    EXPECT_EQ(layout->spacing, 12);
    EXPECT_EQ(layout->childAlignment, TextAnchor::LowerRight);
    EXPECT_EQ(panel->GetComponent<UI::UIPanelInfo>()->contentItem, item);
}

TEST_F(PanelBuilder, WithoutAFilterTheSettingsPanelIdsAreBuiltInTheirOrderAndMissingOnesLogged) {
    auto withoutDetail = PanelItem(3, "Plain", UIPanelTypeEnum::Top, {});
    // This item is a Top panel too, and that template is removed below. The message expected for
    // it is about the detail, so the detail is checked before the template.
    withoutDetail->itemDetails.clear();
    Catalogue({PanelItem(1, "One", UIPanelTypeEnum::Top, {}), PanelItem(2, "Two", UIPanelTypeEnum::Bottom, {}),
               withoutDetail});
    // Of 2, 9, 1, 3 only panel 2 is built: 9 is not in the catalogue, 1 has no template for its
    // position and 3 has no detail. A panel that cannot be built does not keep the later ids from
    // being tried.
    settings.uiPanelItemsIds = {2, 9, 1, 3};
    settings.globalConfig->prefabLinks.erase(settings.globalConfig->prefabLinks.begin());  // no Top template
    LogCapture log;
    auto built = UI::UIPanelBuilder::BuildUIPanels(settings, *gameMod, parent);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->gameObject()->name(), "Two");
    EXPECT_TRUE(log.Contains("The panel item 9 is not in the catalogue"));
    EXPECT_TRUE(log.Contains("The panel (1) One has no template for its position"));
    EXPECT_TRUE(log.Contains("The panel (3) Plain has no panel detail"));
}

// ---- the module in the running framework ----

struct UIModule : ::testing::Test, Run {};

TEST_F(UIModule, PanelsOfTheSettingsFollowTheStateFromTheModulesStartOnAndOutliveASceneLoad) {
    catalogue = {
        PrefabItem(11, "Button", Named("PlayButton")),
        PanelItem(1, "Menu", UIPanelTypeEnum::Fade, {GameState::MainMenu}, {11}),
        PanelItem(2, "Hud", UIPanelTypeEnum::Bottom, {GameState::CoreGame, GameState::AdBreak}, {}, 0.1f, 0.9f)};
    UsePanelTemplates(*ui->globalConfig);
    ui->uiPanelItemsIds = {1, 404, 2};
    // Holds the module's start open until Finish() is called, so the test can look at the panels
    // and set a state in between.
    uiStep = std::make_shared<ManualStep>("UIStep");
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("[UI] The panel item 404 is not in the catalogue; it is left out."));
    // The panels exist before the start is complete. The missing 404 leaves no gap, so Menu is at
    // index 0 and Hud at 1.
    const auto& targets = Module().NavigationTargets();
    ASSERT_TRUE(targets.has_value());
    ASSERT_EQ(targets->size(), 2u);
    auto* menu = (*targets)[0].get();
    auto* hud = (*targets)[1].get();
    EXPECT_EQ(menu->gameObject()->Path(), "ZeltoUICanvas/Menu");
    EXPECT_NE(GameObject::Find("ZeltoUICanvas/Menu/PlayButton"), nullptr);

    // A state set before the module has started is taken when it starts.
    SetState(GameState::MainMenu);
    // The state is already MainMenu, but the panel stays hidden until the module has finished
    // starting.
    EXPECT_FALSE(shown(menu));
    uiStep->Finish();
    ASSERT_TRUE(rt.RunUntil([&] { return Module().IsInitCompleted(); }, 1));
    EXPECT_TRUE(shown(menu));
    EXPECT_FALSE(shown(hud));
    // Hud was built for 0.1 to 0.9 along the bottom, so its hidden place is that strip moved down
    // by 0.2.
    EXPECT_EQ(anchorsOf(hud->gameObject()), (Anchors{{0.1f, -0.2f}, {0.9f, 0.0f}}));
    struct Case {
        GameState state;
        bool menu, hud;
    };
    // Hud lists two states and stays shown from CoreGame into AdBreak. GameOverDefeat is in
    // neither list and hides both panels.
    for (auto c : {Case{GameState::CoreGame, false, true}, Case{GameState::AdBreak, false, true},
                   Case{GameState::GameOverDefeat, false, false}, Case{GameState::MainMenu, true, false}}) {
        SetState(c.state);
        EXPECT_EQ(shown(menu), c.menu) << Zelto::Modules::GameState::ToString(c.state);
        EXPECT_EQ(shown(hud), c.hud) << Zelto::Modules::GameState::ToString(c.state);
    }
    // The new scene builds nothing of its own, so a canvas found after the load must be the one
    // that was kept.
    SceneManager::RegisterScene("Other", [] {});
    SceneManager::LoadScene("Other");
    rt.RunFrames(2);
    EXPECT_NE(GameObject::Find("ZeltoUICanvas/Menu/PlayButton"), nullptr);
    EXPECT_EQ(GameObject::Find("ZeltoUICanvas")->GetComponent<Canvas>()->sortingOrder,
              UIManager::ScreensCanvasSortingOrder);
}

TEST_F(UIModule, TheTemplatesAreMadeHiddenUnderTheModulesCanvasAndPopupItemsAreKeptByNameTheFirstOfARepeatedOne) {
    // Templates are functions that build their object under a given parent. This one also adds the
    // UIPopup component, since that is what the module hands out as its popup.
    ui->popupPrefab = [](GameObject* parent) {
        auto* go = GameObject::Create<RectTransform>("Popup", parent);
        go->AddComponent<UI::UIPopup>();
        return go;
    };
    ui->retryScreenPrefab = Named("Retry");
    ui->resultScreenPrefab = Named("Result");
    ui->shopPanelPrefab = Named("Shop");
    ui->rewardEntryPrefab = Named("Reward");
    auto popupItem = [](int32_t id, const char* name) {
        auto item = GameMod::ContentItemUtility::CreateUIPopupItem(id);
        item->itemName = name;
        return item;
    };
    // Popup items are looked up in the global configuration's own list, not in the game's
    // catalogue. Items 1 and 3 share a name on purpose.
    ui->globalConfig->contentItems = {popupItem(1, "Offer"), popupItem(2, "Rate"), popupItem(3, "Offer")};
    // Items 1 and 2 are kept, 3 repeats the name of 1 and is dropped, and 8 does not exist, which
    // leaves two entries.
    ui->uiPopupItemIds = {1, 2, 3, 8};
    LogCapture log;
    Start();
    ASSERT_TRUE(rt.RunUntil([&] { return Module().IsInitCompleted(); }, 1));  // the start goes on
    auto* popup = Module().Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject()->Path(), "ZeltoUICanvas/Popup");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    auto* canvas = GameObject::Find(UIManager::ScreensCanvasName);
    // The popup and the four templates make five children. An assertion on the count, because the
    // lookups below rely on this canvas.
    ASSERT_EQ(canvas->childCount(), 5);
    for (const char* name : {"Retry", "Result", "Shop", "Reward"}) {
        ASSERT_NE(canvas->FindChild(name), nullptr) << name;
        EXPECT_FALSE(canvas->FindChild(name)->activeSelf()) << name;
    }
    const auto& items = Module().PopupItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("Offer")->itemID, 1);
    EXPECT_EQ(items.at("Rate")->itemID, 2);
    EXPECT_EQ(log.Count("have the same name"), 1);
    EXPECT_TRUE(log.Contains("[UI] The popup items (1) Offer and (3) Offer have the same name; the first is kept."));
    EXPECT_TRUE(log.Contains("[UI] The popup item 8 is not in the UI catalogue; it is left out."));
    // No panel ids were set, so the optional is empty altogether; it does not hold an empty list.
    EXPECT_FALSE(Module().NavigationTargets().has_value());
}

TEST_F(UIModule, TheGameSettingsAttachNothingAndTheScreenOperationsDoNothing) {
    // Started with the fixture's settings untouched, so there are no templates, popup or panel
    // ids, and not even the canvas is made.
    Start();
    EXPECT_EQ(GameObject::Find(UIManager::ScreensCanvasName), nullptr);
    EXPECT_FALSE(Module().NavigationTargets().has_value());
    EXPECT_EQ(Module().Popup(), nullptr);
    // Taken before the calls and compared two frames later, so an object created with a delay
    // would be noticed as well.
    const auto roots = SceneManager::GetActiveScene().rootCount();
    LogCapture log;
    auto& ui = Module();
    SetState(GameState::MainMenu);  // no navigation targets
    ui.OpenPopupPageByName("DefaultPopup", nullptr);
    ui.ShowRetryScreen(12);
    ui.ShowNoScoreRetryScreen("Retry", "No");
    ui.ShowResultScreen(50, 25, 1, true, true, false, -1);
    ui.MultiplyReward(2);
    ui.CollectReward();
    rt.RunFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), roots);
    // The one line allowed is the one logged by the state change above. Any other message means
    // that an operation did something or complained.
    for (const auto& line : log.Messages())
        EXPECT_NE(line.find("STATE CHANGED TO: MainMenu"), std::string::npos) << line;  // and nothing else
}

TEST(UIModuleScreens, ARetryScreenWithOnlyAScoreHasTheDefaultButtonTexts) {
    // Records the call that finally arrives. The using declaration is needed because overriding
    // one overload hides the others of that name, and the call with only a score would then not
    // compile.
    struct Recording : UIManager {
        Strings calls;
        using UIManager::ShowRetryScreen;
        void ShowRetryScreen(int score, const std::string& retry, const std::string& reject) override {
            calls.push_back(std::to_string(score) + "|" + retry + "|" + reject);
        }
    } ui;
    ui.ShowRetryScreen(12);
    EXPECT_EQ(ui.calls, Strings{"12|CONTINUE|No, thanks"});
}

TEST_F(UIModule, TheConsentCentreOpenedThreeTimesBeforeTheStartSendsOneEventWithTheFirstReason) {
    uiStep = std::make_shared<ManualStep>("UIStep");
    LogCapture log;
    Start();
    Strings opened;
    // Reads the first text unchecked, so the opening event has to carry the reason as data.
    Module().SubscribeUIEvent(UIEventType::OnConsentPopupOpened,
                              [&](const UIEventData& d) { opened.push_back(d->at(0)); });
    // Three requests while the start is held back. They share one wait: the waiting message is
    // logged once, and one event goes out later.
    for (auto reason : {ConsentChangeReason::Forced, ConsentChangeReason::Auto, ConsentChangeReason::UserInitiated})
        root->UIManager()->OpenConsentManagementPopup(reason);
    rt.RunFrames(5);
    EXPECT_TRUE(opened.empty());
    // The stored reason follows the latest request, UserInitiated, while the event sent later
    // carries that of the first, Forced.
    EXPECT_EQ(Zelto::UI::ConsentManagementUI::PopupOpenReason, ConsentChangeReason::UserInitiated);
    EXPECT_EQ(log.Count("[CONSENT EVENT] Waiting UI Module init to dispatch Consent Popup Open event."), 1);
    uiStep->Finish();
    // The waiting goes on over frames, so a few have to pass after the start is released before
    // the event is sent.
    rt.RunFrames(3);
    EXPECT_EQ(opened, Strings{"Forced"});
    EXPECT_EQ(log.Count("[CONSENT EVENT] Consent Popup Open event dispatched."), 1);
    // Once sent, the next opening waits again, here not at all.
    root->UIManager()->OpenConsentManagementPopup(ConsentChangeReason::Skip);
    rt.RunFrames(2);
    EXPECT_EQ(opened, (Strings{"Forced", "Skip"}));
    EXPECT_EQ(log.Count("Waiting UI Module init"), 2);
}

TEST_F(UIModule, TheOpenCountIsCreatedAtZeroWhenReadAndStored) {
    Start();
    // Removes a stored value so that the read starts from a missing key.
    PlayerPrefs::DeleteKey(UIManager::OpenCountKey);
    auto& ui = Module();
    EXPECT_EQ(ui.GetPopUpOpenCount(), 0);
    // Has to come after the read, because it is the read that creates the key.
    EXPECT_TRUE(PlayerPrefs::HasKey(UIManager::OpenCountKey));
    ui.SetPopUpOpenCount(4);
    EXPECT_EQ(ui.GetPopUpOpenCount(), 4);
}

TEST_F(UIModule, TheBannerCanvasIsMadeOnceFromItsTemplateAndShownAndHidden) {
    int made = 0;
    // Counts how often the template is built. The counter is captured by reference, so it has to
    // outlive the settings' use of the function.
    ui->globalConfig->bannerCanvasPrefab = [&made](GameObject* parent) {
        ++made;
        return CreateCanvas("BannerCanvas", 10, parent);
    };
    UIManager beforeSettings;
    // A manager that was given no settings has no template to build from; the call returns without
    // making a canvas.
    beforeSettings.ShowBannerCanvas();
    EXPECT_EQ(made, 0);
    Start();
    auto& module = Module();
    module.ShowBannerCanvas();
    auto* canvas = GameObject::Find("BannerCanvas");
    ASSERT_NE(canvas, nullptr);
    // Toggling works on the canvas already made: the pointer found above stays valid and only its
    // active state changes.
    module.ToggleBannerCanvas(false);
    EXPECT_FALSE(canvas->activeSelf());
    module.ToggleBannerCanvas(true);
    EXPECT_TRUE(canvas->activeSelf());
    module.HideBannerCanvas();
    // Showing again after hiding reactivates the same canvas, so the template is still built just
    // once.
    module.ShowBannerCanvas();
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(made, 1);
}
