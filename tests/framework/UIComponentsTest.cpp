/*
 * Builds small UI components by hand on scene objects and drives them through the two event
 * channels, the UI manager and the game event manager, or by direct calls. Bodies mostly follow
 * one order: create the objects, fill in the component's fields, run a frame so that it starts,
 * send events, then read the visible result. Several tests end by destroying the object and
 * sending again, which shows what is left of its subscriptions. The fixture starts the framework
 * before the body runs, so its managers are ready from the first line.
 */
#include "framework/ui/UIComponents.h"

#include "tests/framework/UITestSupport.h"

#include "framework/core/modules/data/DataRecords.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace UITest;
namespace GameEvent = Zelto::Modules::GameEvent;
namespace GameMod = Zelto::Modules::GameMod;
namespace UI = Zelto::Modules::UI;
using GameEvent::GameEventType;
using UI::UIEventData;
using UI::UIEventType;

namespace {
using Strings = std::vector<std::string>;

struct UIComponents : ::testing::Test, Run {
    void SetUp() override { Start(); }
    // Without data the handler receives nullopt, so a handler that dereferences its argument needs
    // an event sent with data.
    void Ui(UIEventType type, UIEventData data = std::nullopt) { root->UIManager()->DispatchUIEvent(type, data); }
    void Bus(GameEventType type, UIEventData data = std::nullopt) {
        root->GameEventManager()->DispatchGameEvent(type, data);
    }
    // A rectangle of that height in parent, optionally dispatching an event.
    GameObject* Button(const std::string& name, GameObject* parent, float height,
                       UIEventType type = UIEventType::None) {
        // Created with a RectTransform because the size is set through it straight afterwards.
        // With the default type None no dispatcher is added, which makes the result a plain
        // rectangle.
        auto* go = GameObject::Create<RectTransform>(name, parent);
        RectOf(go)->SetSizeDelta({300, height});
        if (type != UIEventType::None) go->AddComponent<UI::UIEventDispatcher>()->eventType = type;
        return go;
    }
};
}  // namespace

TEST_F(UIComponents, ADispatcherSendsItsEventWithItsTextsAndTheFirstAwakeActiveOneOfATypeIsFound) {
    Strings heard;
    // The handler dereferences the data unchecked. That holds here because the one dispatch of
    // this event carries two texts.
    root->UIManager()->SubscribeUIEvent(UIEventType::OnRankingButtonClicked,
                                        [&](const UIEventData& d) { heard.insert(heard.end(), d->begin(), d->end()); });
    // Two dispatchers of the same type, with Hidden created first. The first lookup therefore
    // returns Hidden, although Shown is the one that has just sent its event.
    auto* hidden = Button("Hidden", nullptr, 10, UIEventType::OnRankingButtonClicked);
    auto* shown = Button("Shown", nullptr, 10, UIEventType::OnRankingButtonClicked);
    auto* dispatcher = shown->GetComponent<UI::UIEventDispatcher>();
    dispatcher->eventData = {"weekly", "3"};
    dispatcher->DispatchUIEvent();
    EXPECT_EQ(heard, (Strings{"weekly", "3"}));
    EXPECT_EQ(UI::UIEventDispatcher::FindDispatching(UIEventType::OnRankingButtonClicked),
              hidden->GetComponent<UI::UIEventDispatcher>());
    // An inactive object is passed over, so the same lookup now moves on to Shown.
    hidden->SetActive(false);
    EXPECT_EQ(UI::UIEventDispatcher::FindDispatching(UIEventType::OnRankingButtonClicked), dispatcher);
    Destroy(shown);
    // The frame lets the destruction take effect. With Shown gone and Hidden inactive, no
    // candidate remains and the lookup gives null.
    rt.Frame();
    EXPECT_EQ(UI::UIEventDispatcher::FindDispatching(UIEventType::OnRankingButtonClicked), nullptr);
}

TEST_F(UIComponents, ABadgeIsHiddenAtStartAndFollowsOnlyTheEventsItNames) {
    // The badge is a child of the object that carries the component, and the container is assigned
    // before the first frame, when the component starts and hides it.
    auto make = [](const char* name) {
        auto* go = GameObject::Create(name);
        auto* badge = GameObject::Create("Badge", go);
        auto* n = go->AddComponent<UI::UIButtonNotification>();
        n->notificationIconContainer = badge;
        return n;
    };
    auto* all = make("All");
    all->showOnGameEvent = GameEventType::OnNewGift;
    all->hideOnGameEvent = GameEventType::OnShopUpdated;
    all->showOnUIEvent = UIEventType::OnGiftButtonClicked;
    all->hideOnUIEvent = UIEventType::OnShopButtonClicked;
    // Keeps its four event fields at their defaults and serves as the control: no step below may
    // change its badge.
    auto* none = make("None");
    rt.Frame();
    auto* allBadge = all->notificationIconContainer.get();
    auto* noneBadge = none->notificationIconContainer.get();
    EXPECT_FALSE(allBadge->activeSelf());
    EXPECT_FALSE(noneBadge->activeSelf());
    // Shown by hand after the start has hidden it, so that a mistaken hide would be noticed. The
    // last two steps send None on both channels, which must not count as a match for fields left
    // unset.
    noneBadge->SetActive(true);
    struct Step {
        std::function<void()> send;
        bool shown;
    };
    // The steps build on one another and cross the channels: a game event shows the badge, a UI
    // event hides it, then the reverse. The badge is hidden before the None steps, so a wrong show
    // would be seen on it.
    const Step steps[] = {
        {[&] { Bus(GameEventType::OnNewGift); }, true},
        {[&] { Ui(UIEventType::OnShopButtonClicked); }, false},
        {[&] { Ui(UIEventType::OnGiftButtonClicked); }, true},
        {[&] { Bus(GameEventType::OnShopUpdated); }, false},
        {[&] { Bus(GameEventType::None); }, false},  // 0 names no event
        {[&] { Ui(UIEventType::None); }, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].send();
        EXPECT_EQ(allBadge->activeSelf(), steps[i].shown) << i;
        EXPECT_TRUE(noneBadge->activeSelf()) << i;
    }
    // Destroying the object takes its child badge along. The dispatch after it has no expectation;
    // it passes by returning normally.
    Destroy(all->gameObject());
    rt.Frame();
    Bus(GameEventType::OnNewGift);  // the kept handler finds no badge
}

TEST_F(UIComponents, TheLevelProgressShowsTheLevelAndTheNextAndFillsFromTheProgressRatio) {
    auto record = root->DataManager()->GetPlayerData();
    auto player = std::make_shared<Zelto::Modules::Data::PlayerData>();
    player->currentLevel = 7;
    // The record is filled before the component starts, so the first frame can already show level
    // 7 and its successor 8.
    record->SetData(player);
    record->SetDirty(false);
    auto* go = GameObject::Create<RectTransform>("Progress");
    auto* progress = go->AddComponent<UI::UILevelProgress>();
    progress->currentLevelText = GameObject::Create<RectTransform>("Current", go)->AddComponent<Text>();
    progress->nextLevelText = GameObject::Create<RectTransform>("Next", go)->AddComponent<Text>();
    progress->levelProgressFG = GameObject::Create<RectTransform>("Fill", go)->AddComponent<Image>();
    progress->levelProgressFG->type = Image::Type::Filled;
    // Starts from 0 so that the 0.25 expected below can only come from an event.
    progress->levelProgressFG->fillAmount = 0;
    rt.Frame();
    EXPECT_EQ(progress->currentLevelText->text, "7");
    EXPECT_EQ(progress->nextLevelText->text, "8");
    struct Case {
        Strings data;
        float fill;
    };
    // The order matters, because the middle cases expect the value left by the first. "half" is no
    // number and {"7"} has no second text, so both keep 0.25. In the last case the second text,
    // 0.5, is used and the extra one is ignored.
    for (const auto& c : {Case{{"7", "0.25"}, 0.25f}, Case{{"7", "half"}, 0.25f}, Case{{"7"}, 0.25f},
                          Case{{"7", "0.5", "extra"}, 0.5f}}) {
        Bus(GameEventType::OnLevelProgress, c.data);
        EXPECT_FLOAT_EQ(progress->levelProgressFG->fillAmount, c.fill) << c.data.size();
    }
    // Changes the same object the record holds; the request then makes the component refresh, and
    // the next level becomes 8 + 1 = 9.
    player->currentLevel = 8;
    record->RequestData();
    EXPECT_EQ(progress->nextLevelText->text, "9");
    Destroy(go);
    rt.Frame();
    // The component reacted to two sources, the event and the record, so both are triggered once
    // more after its destruction.
    Bus(GameEventType::OnLevelProgress, Strings{"8", "1"});  // no longer heard
    record->RequestData();
}

TEST_F(UIComponents, AToggleButtonShowsTheSpriteOfItsFlagAndSwapsItOnAToggle) {
    // Runs from both starting flags, so the swap is seen in each direction: true goes from On to
    // Off, false from Off to On.
    for (bool on : {true, false}) {
        auto* go = GameObject::Create<RectTransform>("Toggle");
        auto* toggle = go->AddComponent<UI::UIToggleButton>();
        toggle->isOn = on;
        toggle->onSprite = Sprites::Get("Test/On");
        toggle->offSprite = Sprites::Get("Test/Off");
        toggle->icon = go->AddComponent<Image>();
        // The flag, sprites and icon have to be in place before this frame, since the start is
        // what puts the first sprite on the icon.
        rt.Frame();
        EXPECT_EQ(toggle->icon->spriteName(), on ? "Test/On" : "Test/Off");
        toggle->OnToggle();
        EXPECT_EQ(toggle->IsOn(), !on);
        EXPECT_EQ(toggle->icon->spriteName(), on ? "Test/Off" : "Test/On");
    }
}

TEST_F(UIComponents, SubSettingsEntriesLieUnderTheSettingsButtonUntilEventOneOpensThemThirtyApart) {
    auto* menu = GameObject::Create<RectTransform>("Menu");
    auto* column = menu->AddComponent<VerticalLayoutGroup>();
    column->spacing = 5;
    // The settings button is recognised by its dispatcher's event type. It is child 0, so Sound is
    // child 1 and Vibration child 2.
    Button("Settings", menu, 150, UIEventType::OnSettingsButtonClicked);
    std::vector<CanvasGroup*> groups;
    for (const char* name : {"Sound", "Vibration"}) {
        auto* entry = Button(name, menu, 150);
        // Sound gets its CanvasGroup in advance and Vibration gets none, which covers both reusing
        // a group and adding one.
        if (groups.empty()) groups.push_back(entry->AddComponent<CanvasGroup>());  // taken as it is
        entry->AddComponent<UI::UISubSettingsButton>();
    }
    rt.Frame();
    // Read after the frame because the component adds the missing group when it starts. The
    // assertion below guards the loops that dereference it.
    groups.push_back(menu->GetChild(2)->GetComponent<CanvasGroup>());  // added
    ASSERT_NE(groups[1], nullptr);
    auto closed = [&] {
        for (auto* g : groups) EXPECT_TRUE(g->alpha == 0 && !g->interactable && !g->blocksRaycasts);
        // A spacing of -150 cancels the 150 height of a button: the next one begins 150 - 150 = 0
        // below the top of the previous, so they lie on one another.
        EXPECT_EQ(column->spacing, -150);
    };
    closed();
    Ui(UIEventType::OnSettingsButtonClicked);
    for (auto* g : groups) EXPECT_TRUE(g->alpha == 1 && g->interactable && g->blocksRaycasts);
    // Checked against the constant and the literal, so that a changed constant does not go
    // unnoticed.
    EXPECT_EQ(column->spacing, UI::UISubSettingsButton::OpenSpacing);
    EXPECT_EQ(column->spacing, 30);
    // The same event closes the entries again and brings back the overlapping spacing.
    Ui(UIEventType::OnSettingsButtonClicked);
    closed();
}

TEST_F(UIComponents, WithoutASettingsButtonASubSettingsEntryStaysAsItIs) {
    auto* menu = GameObject::Create<RectTransform>("Menu");
    auto* column = menu->AddComponent<VerticalLayoutGroup>();
    column->spacing = 5;
    auto* entry = Button("Sound", menu, 150);
    entry->AddComponent<UI::UISubSettingsButton>();
    rt.Frame();
    // With no dispatcher for this event in the menu the entry has not set itself up: no group was
    // added, and the spacing keeps its 5 both through the start and through the event.
    Ui(UIEventType::OnSettingsButtonClicked);
    EXPECT_EQ(entry->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(column->spacing, 5);
}

TEST_F(UIComponents, TheRateUsHookHearsEventTwelveFromItsStartToItsDestruction) {
    // Overrides the click hook to count calls. The counter lives in the test body, so it can still
    // be read after the component is destroyed.
    struct Counting : UI::UIRateUsButton {
        int* heard = nullptr;
        void OnRateUsButtonClicked(const UIEventData&) override { ++*heard; }
    };
    int heard = 0;
    auto* go = GameObject::Create("RateUs");
    go->AddComponent<Counting>()->heard = &heard;
    Ui(UIEventType::OnRateUsButtonClicked);  // before its start
    rt.Frame();
    Ui(UIEventType::OnRateUsButtonClicked);
    Ui(UIEventType::OnGiftButtonClicked);
    Destroy(go);
    rt.Frame();
    Ui(UIEventType::OnRateUsButtonClicked);
    // Of the four events sent, one is too early, one is of another type and one comes after the
    // destruction, which leaves 1.
    EXPECT_EQ(heard, 1);
}

TEST_F(UIComponents, APopupShowsTheItemsIconAndPopupTextsInTheFieldsItHas) {
    auto item = GameMod::ContentItemUtility::CreateUIPopupItem(5);
    item->GetDetail<GameMod::IconDetail>()->itemIcon = Sprites::Get("Test/Gift");
    auto texts = item->GetDetail<GameMod::UIPopupDetail>();
    texts->title = "A gift";
    // The message gets a text, but no field is attached for it below, so Show runs with a part of
    // the popup missing.
    texts->message = "For you";
    texts->confirmationButtonText = "Take it";
    auto* go = GameObject::Create<RectTransform>("Popup");
    auto* popup = go->AddComponent<UI::UIPopup>();
    popup->popupImage = go->AddComponent<Image>();
    popup->titleText = GameObject::Create<RectTransform>("Title", go)->AddComponent<Text>();
    popup->confirmationButtonText = GameObject::Create<RectTransform>("Ok", go)->AddComponent<Text>();
    // Deactivated first, so the active state afterwards shows that Show itself activates the
    // object.
    go->SetActive(false);
    popup->Show(*item);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(popup->popupImage->spriteName(), "Test/Gift");
    EXPECT_EQ(popup->titleText->text, "A gift");
    EXPECT_EQ(popup->confirmationButtonText->text, "Take it");
}

TEST_F(UIComponents, DeviceCanvasesTakeTheDevicesResolutionAndTheFrameItsPicture) {
    auto* editable = CreateCanvas("Editable");
    auto* frameCanvas = CreateCanvas("Frame");
    auto* frame = frameCanvas->AddComponent<UI::UIMobileDeviceFrameCanvas>();
    frame->frameImage = GameObject::Create<RectTransform>("Picture", frameCanvas)->AddComponent<Image>();
    // The picture's size differs from the device's resolution on purpose: 414 wide against 828.
    // The width expected at the end can therefore only be the sprite's own.
    Sprites::Register("Test/Frame", PlaceholderArt{}, {414, 896});
    UI::MobileDeviceSpecs device{UI::MobileDeviceType::iPhone_XR, {828, 1792}, Sprites::Get("Test/Frame")};
    // The change is requested on the editable canvas alone, yet the frame canvas is expected to
    // take the resolution too, and without a frame in between.
    editable->AddComponent<UI::UIZeltoEditableCanvas>()->ChangeDeviceType(device);
    for (auto* canvas : {editable, frameCanvas}) {
        auto resolution = canvas->GetComponent<CanvasScaler>()->referenceResolution;
        EXPECT_EQ(resolution.x, 828) << canvas->name();
        EXPECT_EQ(resolution.y, 1792) << canvas->name();
    }
    EXPECT_EQ(frame->frameImage->spriteName(), "Test/Frame");
    EXPECT_EQ(RectOf(frame->frameImage->gameObject())->sizeDelta().x, 414);
}
