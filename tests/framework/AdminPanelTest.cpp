// The admin panel made in a started framework: its tabs and floating button, and each page as it
// reads the platform's events, the log, the remote-config values, the ad impressions and the
// player models.
#include "tests/framework/RunningFramework.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/core/platform/RequestHandlers.h"
#include "framework/core/platform/ZeltoPlatform.h"
#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/measurement/AdminPanelController.h"
#include "framework/measurement/MLContainers.h"
#include "framework/measurement/MLFeatures.h"
#include "framework/measurement/MLModels.h"
#include "framework/measurement/adminpanel/AdNetworksPage.h"
#include "framework/measurement/adminpanel/EventsPage.h"
#include "framework/measurement/adminpanel/LogPage.h"
#include "framework/measurement/adminpanel/MLPage.h"
#include "framework/measurement/adminpanel/RemoteConfigPage.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include "engine/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace ZeltoAdminPanel::Scripts;
using Engine::GameObject;
using ZeltoExternals::RequestStatus;
using ZeltoExternals::TrackAnalyticsEventsRequestHandler;
using ZeltoExternals::ZeltoPlatform;
using ZeltoExternals::ZeltoPlatformClient;
namespace ml = Zelto::Common::Classes::ML;

namespace {

// Data is set only when there is some, so an event made without it leaves that field unset, as the
// "Extra" events below do.
ZeltoExternals::Oskel::AnalyticsEvent event(const std::string& name, const std::string& replay,
                                            std::map<std::string, std::string> data = {}) {
    ZeltoExternals::Oskel::AnalyticsEvent e;
    e.__set_name(name);
    e.__set_replay_id(replay);
    if (!data.empty()) e.__set_data(data);
    return e;
}

// Builds a tracking request whose outcome is set by hand, so that tests can raise the client's
// success and failure events themselves.
std::shared_ptr<TrackAnalyticsEventsRequestHandler> batch(std::vector<ZeltoExternals::Oskel::AnalyticsEvent> events,
                                                          RequestStatus status) {
    auto r = std::make_shared<TrackAnalyticsEventsRequestHandler>(std::move(events));
    r->SetRequestStatus(status);
    return r;
}

// A started framework (ads on) with the panel made, as a debug login makes it.
struct Panel : ::testing::Test {
    FrameworkTest::RunningFramework run{{}};
    AdminPanelController* panel = nullptr;

    void SetUp() override {
        // Has to be assigned before start(), which builds the framework from the setup changed
        // here.
        run.configure = [](Zelto::Common::ZeltoFrameworkSetup& setup) {
            setup.globalConfig->advertisementEnabled = true;
            for (auto& installer : setup.installers)
                if (auto ab =
                        std::dynamic_pointer_cast<Zelto::Modules::ABTesting::ABTestingSettingsInstaller>(installer)) {
                    // Declares the key to the A/B testing module. The remote-config test relies on
                    // this: useMLConfigs is listed there among the defaults but not among the keys
                    // that do not exist.
                    Zelto::Modules::ABTesting::ABVariantBool declared;
                    declared.variantKey = "useMLConfigs";
                    ab->settings->_defaultBoolVariants.push_back(declared);
                }
        };
        run.start();
        // Made only after the start, since the pages read from the managers of a running
        // framework.
        Engine::Instantiate(AdminPanelController::CanvasResource());
        panel = AdminPanelController::Instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use panel
        // without checking it.
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // The framework stops first, while the platform it uses is still in place. The platform is
        // reached through static functions, so without the reset its state would carry over into
        // the next test.
        run.stop();
        ZeltoPlatform::Reset();
    }
    // Gives null both for an unknown tab and for a page without a P component.
    template <class P>
    P* page(const std::string& tab) const {
        auto* go = panel->Tabs->Page(tab);
        return go ? go->GetComponent<P>() : nullptr;
    }
    // Two frames by default, so that work queued for the main thread reaches the pages before a
    // test looks at them.
    void frames(int n = 2) { run.rt->RunFrames(n); }
};

}  // namespace

TEST_F(Panel, TheButtonShowsThePanelWhoseTabsSwitchPages) {
    auto* tabs = panel->Tabs.get();
    EXPECT_TRUE(tabs->Initialized());
    const std::vector<std::string> names{"Events", "Log", "Remote Config", "Ad Networks", "ML"};
    for (const auto& name : names) {
        ASSERT_NE(tabs->TabButton(name), nullptr) << name;
        EXPECT_EQ(tabs->TabButton(name)->caption->text, name);
        // Exactly one page is active at the start, the one under "Events"; the other four must be
        // inactive.
        EXPECT_EQ(tabs->Page(name)->activeSelf(), name == "Events") << name;
    }
    auto* events = tabs->TabButton("Events")->gameObject()->GetComponent<Engine::Image>();
    // This is the colour of the selected tab; the same image is expected to turn #151515 once
    // another tab is chosen.
    EXPECT_EQ(events->color, Ui::Html("#292929"));

    // The button sits directly under the canvas and not under AdminPanelParent, so it can still be
    // clicked while the panel is hidden.
    auto* button = GameObject::Find("AdminPanelCanvas/AdminPanelButton");
    ASSERT_NE(button, nullptr);
    Engine::PointerEventData press;
    button->GetComponent<AdminPanelToggleBehaviour>()->OnPointerClick(press);
    EXPECT_TRUE(panel->AdminPanelParent->activeSelf());
    button->GetComponent<AdminPanelToggleBehaviour>()->OnPointerClick(press);
    EXPECT_FALSE(panel->AdminPanelParent->activeSelf());

    Engine::Screen::SetSize(540, 960);  // the canvas scale halves
    // The scale factor follows the new screen size only after a frame.
    frames(1);
    ASSERT_FLOAT_EQ(panel->AdminPanelCanvas->scaleFactor(), 0.5f);
    auto before = Engine::RectOf(button)->anchoredPosition();
    Engine::PointerEventData drag;
    drag.delta = {10, -4};
    button->GetComponent<AdminPanelToggleBehaviour>()->OnDrag(drag);
    // The drag arrives in screen pixels but the position is in canvas units, so the delta is
    // divided by the scale: at 0.5, {10, -4} moves the button by {20, -8}.
    EXPECT_EQ(Engine::RectOf(button)->anchoredPosition(), (before + Engine::Vector2{20, -8}));
    // The screen size is static state, so it is put back for whatever runs next.
    Engine::Screen::SetSize(1080, 1920);

    // The second click above left the panel hidden.
    panel->AdminPanelParent->SetActive(true);
    // Capturing starts just before the switch, so the messages found below come from it and not
    // from the first opening of the pages.
    Engine::LogCapture log;
    tabs->TabButton("Remote Config")->toggle->SetIsOn(true);
    EXPECT_TRUE(tabs->Page("Remote Config")->activeSelf());
    EXPECT_FALSE(tabs->Page("Events")->activeSelf());
    EXPECT_EQ(events->color, Ui::Html("#151515"));
    // The messages carry the names of the page classes, not the captions of the tabs.
    EXPECT_TRUE(log.Contains("AnalyticsEventsPage Closed"));
    EXPECT_TRUE(log.Contains("RemoteConfigPage Opened"));
}

TEST(AdminPanelWidgets, ExpandableSectionsFlipAndDropDownsStopOverridingTheSorting) {
    // These widgets need only the engine, so no framework is started.
    Engine::Runtime rt;
    auto* section = GameObject::Create("Section");
    auto* content = GameObject::Create("Content", section);
    auto* expandable = section->AddComponent<ExpandableUI>();
    expandable->content = content;
    int flips = 0;
    expandable->onFlipped = [&] { ++flips; };
    expandable->Flip();
    EXPECT_FALSE(content->activeSelf());
    expandable->Flip();
    EXPECT_TRUE(content->activeSelf());
    // The callback runs on closing as well as on opening.
    EXPECT_EQ(flips, 2);

    auto* list = Engine::CreateCanvas("DropdownList", 30000);
    // Turned on first so that the fixer has something to undo.
    list->GetComponent<Engine::Canvas>()->overrideSorting = true;
    DropDownFixer::FixDropDown(list);
    EXPECT_FALSE(list->GetComponent<Engine::Canvas>()->overrideSorting);
    // A null list has to be accepted; the check is that the call returns without a crash.
    DropDownFixer::FixDropDown(nullptr);
}

// Requests on the main thread, successes and failures on the client's threads: one entry per
// replay id, retitled; the counters count each change.
TEST_F(Panel, TheEventsPageKeepsOneEntryPerReplayIdThroughRequestSuccessAndFailure) {
    auto* events = page<AnalyticsEventsPage>("Events");
    ASSERT_NE(events, nullptr);
    // The start of the framework may already have left entries on the page, so later counts are
    // taken relative to this number.
    const size_t before = events->EntryCount();
    constexpr int Threads = 4;
    std::vector<ZeltoExternals::Oskel::AnalyticsEvent> sent;
    for (int i = 0; i < Threads; ++i)
        sent.push_back(event("Level_Start", "replay-" + std::to_string(i), {{"level", std::to_string(i)}}));
    for (const auto& e : sent) ZeltoPlatform::AnalyticsEventRequested().Raise(e);
    ZeltoPlatform::AnalyticsEventRequested().Raise(sent[0]);  // the same replay id again
    // Requests raised on the main thread are entered at once, without a frame; the repeated
    // replay-0 adds nothing.
    EXPECT_EQ(events->EntryCount(), before + Threads);

    // Each thread reports a different replay id, so the expected titles do not depend on the order
    // in which the threads run.
    std::vector<std::thread> client;
    for (int i = 0; i < Threads; ++i)
        client.emplace_back([&, i] {
            ZeltoPlatformClient::RequestSucceededEvent().Raise(batch({sent[i]}, RequestStatus::SuccessCompleted));
        });
    for (int i = 0; i < 50; ++i)  // entries added while the client's threads look them up
        ZeltoPlatform::AnalyticsEventRequested().Raise(event("Extra", "extra-" + std::to_string(i)));
    for (auto& t : client) t.join();
    // Neither "failing" nor "never-requested" has an entry at this point, so this failure must
    // neither create entries nor count towards the total.
    std::thread([&] {
        ZeltoPlatformClient::RequestFailedEvent().Raise(
            batch({event("Failed_One", "failing"), event("Unknown", "never-requested")}, RequestStatus::FailedTimeOut));
        // A download is not a tracking request; the page has to ignore it, which keeps the number
        // of successes at 4.
        ZeltoPlatformClient::RequestSucceededEvent().Raise(std::make_shared<ZeltoExternals::DataDownloadRequestHandler>(
            "s", ZeltoExternals::Oskel::DataAccessInput{}));
    }).join();
    // Now that the id has been requested, the failure that follows finds its entry and is the one
    // that counts.
    ZeltoPlatform::AnalyticsEventRequested().Raise(event("Failed_One", "failing"));
    ZeltoPlatformClient::RequestFailedEvent().Raise(
        batch({event("Failed_One", "failing")}, RequestStatus::FailedTimeOut));
    frames();

    // The 51 are the 50 "Extra" events plus "failing", on top of the four level starts.
    EXPECT_EQ(events->EntryCount(), before + Threads + 51);
    EXPECT_EQ(events->Title("replay-2")->text, "Analytics Event :Level_Start <color=#00ff00ff>Successful</color>");
    // Each data pair is written as a carriage return followed by [key, value].
    EXPECT_EQ(events->Content("replay-2")->text, "\r[level, 2]");
    EXPECT_EQ(events->Title("extra-7")->text, "Analytics Event :Extra <color=#00ffffff>Requested</color>");
    EXPECT_EQ(events->Content("extra-7")->text, "");
    EXPECT_EQ(events->Title("failing")->text, "Analytics Event :Failed_One <color=#ff0000ff>FailedTimeOut</color>");
    EXPECT_EQ(events->Title("never-requested"), nullptr);
    EXPECT_EQ(events->Successful(), Threads);
    EXPECT_EQ(events->Failed(), 1);
    // Outcomes do not lower this counter: it still includes the events that later succeeded or
    // failed, and it counts the repeated replay-0 once.
    EXPECT_EQ(events->Requested(), static_cast<int>(before) + Threads + 51);
    EXPECT_EQ(events->successfulText->text, "<color=#00ff00ff>Successful</color> : " + std::to_string(Threads));
    EXPECT_EQ(events->failsText->text, "<color=#ff0000ff>Fails</color> : 1");
    // The pairs come in key order because the data is a std::map.
    EXPECT_EQ(AnalyticsEventsPage::ContentText(event("E", "r", {{"a", "1"}, {"b", "x y"}})), "\r[a, 1]\r[b, x y]");
}

TEST(AdminPanelEvents, EventsPendingWhenThePageStartsAreTreatedAsRequested) {
    // The fixture would make the panel too early: the event has to be tracked while no page is
    // listening yet.
    FrameworkTest::RunningFramework run{{}};
    run.start();
    ZeltoPlatform::TrackAnalyticsEvent("Early_Event", std::map<std::string, std::string>{{"k", "v"}});
    auto pending = ZeltoPlatform::PendingAnalyticsEvents();
    // Stops the test unless exactly one event is pending, which also makes reading begin() below
    // valid.
    ASSERT_EQ(pending.size(), 1u);
    Engine::Instantiate(AdminPanelController::CanvasResource());
    auto* events = AdminPanelController::Instance->Tabs->Page("Events")->GetComponent<AnalyticsEventsPage>();
    run.rt->RunFrames(2);
    // The test does not choose the replay id when it tracks an event this way, so it is taken from
    // the pending event.
    auto* title = events->Title(pending.begin()->replay_id);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Analytics Event :Early_Event <color=#00ffffff>Requested</color>");
    run.stop();
    // Repeats the fixture's clean-up order by hand, since this test does not use the fixture.
    ZeltoPlatform::Reset();
}

TEST_F(Panel, TheLogPageColoursEachKindSearchesAndFadesWhatIsOutOfView) {
    struct Case {
        ZeltoLogType type;
        const char* colour;
    };
    for (const Case& c :
         {Case{ZeltoLogType::Error, "red"}, Case{ZeltoLogType::Assert, "cyan"}, Case{ZeltoLogType::Warning, "yellow"},
          Case{ZeltoLogType::Log, "green"}, Case{ZeltoLogType::Exception, "red"}})
        EXPECT_EQ(LogPage::FormatEntry({"m", "", c.type}),
                  std::string("<color=") + c.colour + ">" + Name(c.type) + ": </color>\nm\n");

    auto* log = page<LogPage>("Log");
    ASSERT_NE(log, nullptr);
    // Gives the index of the first entry containing the message, or -1. Other log lines may be on
    // the page, so the tests look entries up instead of assuming positions.
    auto find = [&](const std::string& message) -> int {
        for (size_t i = 0; i < log->EntryCount(); ++i)
            if (log->EntryText(i)->text.find(message) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    std::thread([] {
        Engine::Debug::LogWarning("first Needle line");
        // Write takes the stack trace as an argument, which gives the page a known text to show
        // for this entry.
        Engine::Debug::Write(Engine::LogType::Error, "second haystack line", "at Haystack()");
    }).join();
    // The thread has been joined, so both lines are already logged, yet the page must not show
    // them before a frame has run.
    EXPECT_EQ(find("first Needle line"), -1);  // on the main thread, from the next queue pass
    frames();
    int first = find("first Needle line"), second = find("second haystack line");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(log->EntryText(first)->text, "<color=yellow>Warning: </color>\nfirst Needle line\n");
    // The entry leaves out the stack trace, which appears in its own text only when ShowStackTrace
    // is called.
    EXPECT_EQ(log->EntryText(second)->text, "<color=red>Error: </color>\nsecond haystack line\n");
    log->ShowStackTrace(second);
    EXPECT_EQ(log->stackTraceText->text, "at Haystack()");

    // The search ignores case: "needle" finds "Needle".
    log->Search("needle");
    EXPECT_TRUE(log->EntryShown(first));
    EXPECT_FALSE(log->EntryShown(second));
    // This line matches the filter but arrives while it is active, and such an entry is expected
    // to stay hidden.
    Engine::Debug::Log("third needle line, during the search");
    frames();
    EXPECT_FALSE(log->EntryShown(find("third needle line")));
    log->Search("line");  // what an earlier filter hid stays hidden
    EXPECT_FALSE(log->EntryShown(second));
    // Only an empty search brings back everything, including what earlier filters hid and what
    // arrived during them.
    log->Search("");
    for (size_t i = 0; i < log->EntryCount(); ++i) EXPECT_TRUE(log->EntryShown(i));

    // Enough lines to push the newest far out of view.
    for (int i = 0; i < 200; ++i) Engine::Debug::Log("filler " + std::to_string(i));
    frames();
    log->UpdateTransparency();
    // With the list still at its top, the oldest entry is fully opaque and the newest, at the far
    // end, fully transparent.
    EXPECT_EQ(log->EntryText(0)->color.a, 1.0f);
    EXPECT_EQ(log->EntryText(log->EntryCount() - 1)->color.a, 0.0f);
}

TEST_F(Panel, TheRemoteConfigPageListsValuesBySourceAndKeysTheModuleDoesNotDeclare) {
    // One default is declared by the fixture and the other is not, so both outcomes of the
    // declaration check appear below.
    run.remoteConfig->SetDefaultsAsync({{"useMLConfigs", false}, {"undeclaredDefault", std::string("d")}});
    run.remoteConfig->SetRemoteValues({{"fetchedKey", int64_t{7}}});
    bool fetched = false;
    run.remoteConfig->FetchAsync(0, [&](bool) {
        run.remoteConfig->ActivateAsync();
        fetched = true;
    });
    ASSERT_TRUE(run.rt->RunUntil([&] { return fetched; }, 2));
    // The panel made in SetUp predates these values, so a new one is needed to list them. The
    // frame matters: until the old panel is really gone it remains Instance, and the new one would
    // destroy itself as a duplicate.
    Engine::Destroy(panel->gameObject());
    frames(1);
    Engine::Instantiate(AdminPanelController::CanvasResource());
    panel = AdminPanelController::Instance;
    auto* remote = page<RemoteConfigPage>("Remote Config");
    ASSERT_NE(remote, nullptr);
    using K = RemoteConfigPage::Kind;
    EXPECT_EQ(remote->Entries(K::Fetched),
              std::vector<std::string>{"fetchedKey <color=green>FETCHED</color> with : 7"});
    EXPECT_EQ(remote->Entries(K::Default),
              (std::vector<std::string>{"undeclaredDefault <color=yellow>DEFAULT</color> with : d",
                                        "useMLConfigs <color=yellow>DEFAULT</color> with : false"}));
    // A key can be in two lists: both of these already appear above under their source, and again
    // here because the module does not declare them.
    EXPECT_EQ(remote->Entries(K::NotExisting),
              (std::vector<std::string>{"fetchedKey <color=red>NOT EXIST</color> value : 7",
                                        "undeclaredDefault <color=red>NOT EXIST</color> value : d"}));
    // At first only the fetched values are shown; the other kinds wait for their toggles.
    EXPECT_TRUE(remote->KindShown(K::Fetched));
    EXPECT_FALSE(remote->KindShown(K::Default));
    EXPECT_FALSE(remote->KindShown(K::NotExisting));
    // The toggles are indexed by the number of the kind, so their order has to follow the enum.
    remote->toggles[static_cast<int>(K::Default)]->SetIsOn(true);
    EXPECT_TRUE(remote->KindShown(K::Default));
}

TEST_F(Panel, TheAdNetworksPageListsEachNetworkOnceWithTheKindOfItsFirstImpression) {
    auto* networks = page<AdNetworksPage>("Ad Networks");
    ASSERT_NE(networks, nullptr);
    auto ads = run.root->AdManager();
    ads->CallbackInterstitialAdImpression("Default", "unity", "p", 0.01, "unit", 1);
    // The second impressions of unity and admob have another kind than their first. Neither may
    // add a row or change the kind already listed.
    ads->CallbackBannerAdImpression("unity", "p", 0.01, "unit", 1);
    ads->CallbackRewardedAdImpression("coins", "applovin", "p", 0.02, "unit", 1);
    ads->CallbackBannerAdImpression("admob", "p", 0.01, "unit", 1);
    ads->CallbackRewardedAdImpression("coins", "admob", "p", 0.02, "unit", 1);
    frames();
    // Rows follow the order in which the networks were first seen, not the alphabet.
    EXPECT_EQ(networks->Entries(),
              (std::vector<std::string>{"    unity Interstitial", "    applovin Rewarded", "    admob Banner"}));
}

TEST_F(Panel, TheMLDataViewShowsEachTimelineNewestFirst) {
    auto* mlPage = page<MLPage>("ML");
    auto* data = mlPage->Tab<MLDataView>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Selected());  // the data view with the session timeline at start
    EXPECT_EQ(data->Timeline(), 0);
    auto manager = run.root->MLManager();
    // The order has to match the indices taken by ShowTimeline and the names in TimelineNames,
    // since one loop index is used for all three.
    std::vector<std::shared_ptr<ml::BaseCollectionContainer>> timelines{
        manager->SessionCollectionContainer(), manager->LevelCollectionContainer(),
        manager->BannerAdCollectionContainer(), manager->InterstitialAdCollectionContainer(),
        manager->RewardedAdCollectionContainer()};
    for (int i = 0; i < 5; ++i) {
        data->ShowTimeline(i);
        const auto& entries = timelines[i]->Collection().Entries();
        auto blocks = data->Blocks();
        ASSERT_EQ(blocks.size(), entries.size()) << MLDataView::TimelineNames[i];
        // Together with the size check this guarantees that entries.back() exists.
        ASSERT_FALSE(blocks.empty());
        std::string newest;
        // Lines are joined by a line break with none at the end, the form in which Blocks()
        // returns a whole block.
        for (const auto& line : MLDataView::BlockLines(*entries.back())) newest += (newest.empty() ? "" : "\n") + line;
        // Entries are stored oldest first and displayed the other way round, so the last entry is
        // compared with the first block.
        EXPECT_EQ(blocks.front(), newest) << MLDataView::TimelineNames[i];
    }
    // A fresh level entry: its instants unset.
    auto level = MLDataView::BlockLines(*timelines[1]->Collection().Entries().front());
    EXPECT_NE(std::find(level.begin(), level.end(), "Started At: ---"), level.end());
    EXPECT_NE(std::find(level.begin(), level.end(), "Finished At: ---"), level.end());
}

TEST(AdminPanelBlocks, ABlockShowsTheLinesOfTheDetailsItsEntryHas) {
    ml::CollectionEntry level;
    level.AddDetail(std::make_unique<ml::IdentifierDetail>())->SetEntryID(12);
    auto* state = level.AddDetail(std::make_unique<ml::LevelDetail>());
    state->SetLevelState(ml::LevelState::Failed);
    state->SetRetried(true);
    auto* time = level.AddDetail(std::make_unique<ml::TimeDetail>());
    // Instants are milliseconds since the Unix epoch, printed in UTC. The two are 60000 apart,
    // hence the 60 sec in total; no inactive or offline time is set, so all of it counts as
    // online.
    time->_startedAt = 1799141400000;
    time->_finishedAt = 1799141460000;
    EXPECT_EQ(
        MLDataView::BlockLines(level),
        (std::vector<std::string>{"ID: 12", "LevelState: <color=#ff0000ff>Failed</color>", "Retried: True",
                                  "Skipped: False", "Started At: 01/05/2027 09:30:00",
                                  "Finished At: 01/05/2027 09:31:00", "Running: False", "Total Duration: 60 sec",
                                  "Inactive Duration: 0 sec", "Online Duration: 60 sec", "Offline Duration: 0 sec"}));
    ml::CollectionEntry ad;
    // With no identifier detail added, the block starts directly with the ad type and has no ID
    // line.
    auto* a = ad.AddDetail(std::make_unique<ml::AdvertisementDetail>());
    a->_adType = ml::AdType::Rewarded;
    a->_adState = ml::AdState::Impression;
    a->_networkName = "unity";
    // A quarter has an exact float value, so it prints as 0.25 without rounding digits.
    a->_price = 0.25f;
    a->_requestedAt = 1799141400000;
    auto lines = MLDataView::BlockLines(ad);
    // Fatal, because lines up to index 17 are read below.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Ad Type: Rewarded");
    EXPECT_EQ(lines[1], "Ad State: Impression");
    EXPECT_EQ(lines[7], "NetworkName: unity");
    EXPECT_EQ(lines[9], "Price: 0.25");
    EXPECT_EQ(lines[11], "Requested At: <color=#ffff00ff>01/05/2027 09:30:00</color>");
    // An instant that was never set prints as dashes in a darker colour than the requested one,
    // which has a value.
    EXPECT_EQ(lines[17], "Dismissed At: <color=#808000ff>---</color>");
}

TEST_F(Panel, TheFeaturesViewWritesEveryFeatureAfreshEachTimeItRuns) {
    auto* mlPage = page<MLPage>("ML");
    auto* features = mlPage->Tab<MLFeaturesView>();
    // Selecting one view deselects the other: its button darkens and its content is hidden, as the
    // next checks show.
    mlPage->Select(*features);
    EXPECT_FALSE(mlPage->Tab<MLDataView>()->Selected());
    EXPECT_EQ(features->MlPageElement()->GetComponent<Engine::Image>()->color, Ui::Html("#292929"));
    EXPECT_EQ(mlPage->Tab<MLDataView>()->MlPageElement()->GetComponent<Engine::Image>()->color, Ui::Html("#151515"));
    EXPECT_FALSE(mlPage->Tab<MLDataView>()->ContentContainer()->gameObject()->activeSelf());
    auto lines = features->Lines();
    // Fatal, because the loop below reads the lines by index.
    ASSERT_EQ(lines.size(), 31u);
    for (int32_t k = 0; k < ml::FeatureCount; ++k) {
        auto key = static_cast<ml::HardcodedFeatureKeys>(k);
        // Line k must belong to key number k. The value is asked for again instead of being
        // written out, so this checks order, name, colour and number format, not the value itself.
        EXPECT_EQ(lines[k], std::string("    ") + ml::Name(key) + " = <color=#00ff00ff>" +
                                Zelto::Common::ZeltoExtensions::ToInvariantGeneralString(
                                    ml::MLFeaturesMVP::GetFeatureValue(key)) +
                                "</color>");
    }
    // One value is spelled out, so that not every expectation comes from the same function as the
    // view's text.
    EXPECT_EQ(lines[6], "    LevelsReachedUpto = <color=#00ff00ff>1</color>");
}

namespace {
class FailingHardcoreModel : public ml::HardcoreUserModel {
protected:
    const ZeltoExternals::Oskel::ModelConfig& Config(const ZeltoExternals::Oskel::MLConfig&) const override {
        // Thrown from the point where a model gets its coefficients, so the failure surfaces while
        // the view asks for a probability.
        throw std::runtime_error("no coefficients");
    }
};
}  // namespace

TEST_F(Panel, TheModelsViewDrawsTwoWedgesAndAFailingModelTurnsItsSwitchOff) {
    auto* mlPage = page<MLPage>("ML");
    auto* models = mlPage->Tab<MLModelsView>();
    mlPage->Select(*models);
    using M = MLModelsView::Model;
    struct Case {
        M model;
        const char* title;
    };
    for (const Case& c : {Case{M::Hardcore, "Hardcore Probability"}, Case{M::HighValue, "High Value Probability"},
                          Case{M::SerialChurner, "Is Serial Churner ?"}, Case{M::AdTolerator, "Is Ad Tolerator ?"}}) {
        // Taken before the switch is turned on, as the value that the chart has to show.
        float p = MLModelsView::Probability(c.model);
        models->SetSwitch(c.model, true);
        // The wedges are the probability and its remainder. At p = 0.25 they would be 0.25 and
        // 0.75, and the second wedge would be turned by -90 degrees.
        EXPECT_EQ(models->Wedges(c.model), (std::vector<float>{p, 1 - p})) << c.title;
        EXPECT_FLOAT_EQ(models->WedgeTurn(c.model), -360 * p);
        EXPECT_EQ(models->ValueText(c.model), Zelto::Common::ZeltoExtensions::ToInvariantFixedPointString(p));
        EXPECT_EQ(models->TitleText(c.model), c.title);
        models->SetSwitch(c.model, false);
        // The wedges and the title are gone only after a frame has passed.
        frames(1);
        EXPECT_TRUE(models->Wedges(c.model).empty());
        EXPECT_EQ(models->TitleText(c.model), "");
    }

    auto manager = run.root->MLManager();
    // Kept so that the working model can be put back after the failing one.
    auto kept = manager->HardcoreUserModel();
    manager->SetHardcoreUserModel(std::make_shared<FailingHardcoreModel>());
    Engine::LogCapture log;
    models->SetSwitch(M::Hardcore, true);
    EXPECT_TRUE(log.Contains("[Admin Panel] Error trying to get probability for Hardcore Model: no coefficients"));
    // The view catches the exception, logs its message and turns its own switch off again, leaving
    // no half-drawn chart.
    EXPECT_FALSE(models->SwitchOn(M::Hardcore));
    EXPECT_TRUE(models->Wedges(M::Hardcore).empty());
    frames();
    manager->SetHardcoreUserModel(kept);
    // A failure is not permanent: with a working model back in place, the same switch draws both
    // wedges again.
    models->SetSwitch(M::Hardcore, true);
    EXPECT_EQ(models->Wedges(M::Hardcore).size(), 2u);
}
