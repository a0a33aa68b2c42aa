/*
 * Runs the whole framework against stored preferences and a local mediation SDK, and follows a
 * consent choice from the popup or the consent centre to everyone who must hear of it. A choice
 * goes into the stored record, is raised as a ConsentApplied event, and reaches attribution,
 * analytics and the ad partner only once their own waits are over. GameRun starts one run and
 * collects the events. The fixture clears the record first, so a test that wants a start without
 * the popup has to store an accepted record before it makes its GameRun. What passes from one run
 * to the next is what the preferences hold, along with static fields such as the centre's page.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/consent/ConsentManager.h"
#include "framework/measurement/AnalyticsSettings.h"
#include "framework/measurement/AttributionSettings.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/consent/ConsentComponents.h"
#include "framework/ui/consent/ConsentManagementUI.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;
using namespace Zelto::Modules::Consent;
using Zelto::UI::ConsentManagementUI;

namespace {

using Applied = std::tuple<ConsentChangeReason, ConsentApplicability, bool, bool>;
// Deleting this preference is how a test gets back to a fresh install, so it has to be the very
// key the consent module stores its record under.
const std::string kRecordKey = ZeltoExternals::StorableData<ZeltoExternals::UserConsentData>::StorageKey();

// Index of the first log line containing text; -1 when none.
int lineOf(const LogCapture& log, const std::string& text) {
    auto lines = log.Messages();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// One run of the game's framework on the test's data folder: its own runtime, the default setup
// with ads switched on, and what the consent module and the bus tell.
struct GameRun {
    // Declared before the constructor body creates the root, so the framework finds a live runtime
    // when it starts.
    Runtime rt;
    ZeltoGameManager* root = nullptr;
    // One entry for each ConsentApplied event, as reason, applicability, analytics flag, ad flag.
    // Tests that use std::get<3> rely on the ad flag being last.
    std::vector<Applied> applied;
    std::vector<std::string> results;  // bus event 40

    // With an attribution adaptor, attribution is switched on with that one adaptor; with an
    // analytics adaptor, analytics with that one.
    explicit GameRun(bool ads = true,
                     std::shared_ptr<Zelto::Modules::Attribution::AttributionAdaptor> adaptor = nullptr,
                     std::shared_ptr<Zelto::Modules::Analytics::AnalyticsAdaptor> analyticsAdaptor = nullptr) {
        auto config = std::make_shared<ZeltoGlobalConfig>();
        config->advertisementEnabled = ads;
        config->attributionEnabled = adaptor != nullptr;
        config->analyticsEnabled = analyticsAdaptor != nullptr;
        auto setup = DefaultFrameworkSetup(config);
        // The setup holds its installers by a base pointer, so the two wanted ones are found by a
        // cast. This must happen before CreateZeltoGameManager, which takes the finished setup.
        for (auto& i : setup.installers) {
            if (auto a = std::dynamic_pointer_cast<Zelto::Modules::Attribution::AttributionSettingsInstaller>(i);
                a && adaptor)
                a->settings->attributionAdaptors = {adaptor};
            if (auto a = std::dynamic_pointer_cast<Zelto::Modules::Analytics::AnalyticsSettingsInstaller>(i);
                a && analyticsAdaptor) {
                // The analytics adaptor is given the step object of this very setup, so it can
                // only be set after DefaultFrameworkSetup. at() throws when no step has that name.
                analyticsAdaptor->initStep = setup.steps.at("CoreModulesInitializationStep");
                a->settings->analyticsAdaptors = {analyticsAdaptor};
            }
        }
        root = CreateZeltoGameManager(setup);
        // Listening starts before the first frame, so the application made during the start
        // (reason Skip when an accepted record is stored) is recorded too.
        root->ConsentManager()->ConsentApplied().Add([this](auto reason, auto applicability, bool analytics, bool ad) {
            applied.emplace_back(reason, applicability, analytics, ad);
        });
        // One frame is enough to bring up the popup when an answer is needed, so tests look for it
        // right after construction. A result comes only from a later answer, so subscribing after
        // this frame loses none.
        rt.Frame();
        root->GameEventManager()->SubscribeGameEvent(
            Zelto::Modules::GameEvent::GameEventType::OnZeltoConsentPopupResult,
            [this](const auto& data) { results.push_back(data->at(0)); });
    }
    static GameObject* Popup() {
        // A closed popup stays in the scene as a hidden object, so finding it isn't enough. Null
        // here means either absent or not visible.
        auto* popup = GameObject::Find("ConsentPopup_Halvo");
        return popup && popup->activeInHierarchy() ? popup : nullptr;
    }
    void Tap(const std::string& button) {
        std::string why;
        // A failed ASSERT leaves only Tap, not the calling test, which then carries on to its own
        // checks. The button is tapped through the event system, and why tells what kept the tap
        // from reaching it.
        ASSERT_TRUE(EventSystem::Tap(GameObject::Find("ConsentPopup_Halvo/ConsentBox/" + button), &why)) << why;
        rt.Frame();
    }
    // Gives false when the start isn't reached within the limit, for example while the popup still
    // waits for an answer, so callers wrap it in ASSERT_TRUE.
    bool RunUntilStarted() {
        return rt.RunUntil([this] { return root->Started(); }, 5);
    }
};

// An attribution adaptor that logs the consent it is given.
struct ConsentLoggingAdaptor : Zelto::Modules::Attribution::AttributionAdaptor {
    // The base method runs first, so the adaptor still behaves as usual. The log line is what the
    // ordering test searches for, so its wording and the "True"/"False" spelling must match there.
    void SetConsent(bool on) override {
        AttributionAdaptor::SetConsent(on);
        Debug::Log(std::string("[ATTRIBUTION] Consent set: ") + (on ? "True" : "False"));
    }
};

// The same for analytics.
struct ConsentLoggingAnalyticsAdaptor : Zelto::Modules::Analytics::AnalyticsAdaptor {
    void SetConsent(bool on) override {
        AnalyticsAdaptor::SetConsent(on);
        Debug::Log(std::string("[ANALYTICS] Consent set: ") + (on ? "True" : "False"));
    }
};

// The bases are built before the constructor body, so the services are in place when the record is
// deleted. The mediation object used in the tests comes from Services.
struct Consent : ::testing::Test, FrameworkTest::Services {
    Consent() { PlayerPrefs::DeleteKey(kRecordKey); }  // a fresh install
    // The default of -1 tells a counter that was never written from one that holds 0.
    static int OpenCount() { return PlayerPrefs::GetInt(Zelto::Modules::UI::UIManager::OpenCountKey, -1); }
    static ZeltoExternals::UserConsentData Record() { return ConsentManager::LoadRecord(); }
};

}  // namespace

// An accepted popup counts as a Forced application, while the next run finds the accepted record
// and applies it again with the reason Skip.
TEST_F(Consent, FirstRunAcceptedIsAppliedWithBothOnAndTheNextRunSkipsThePopup) {
    {
        // The inner scope ends the first run before the second is made, so the second can know the
        // answer only from what was stored.
        GameRun run;
        ASSERT_NE(GameRun::Popup(), nullptr);
        EXPECT_EQ(OpenCount(), 1);
        // Without an answer no number of frames may finish the consent module. Ten are run to show
        // that it really waits and doesn't fall back to a default.
        run.rt.RunFrames(10);
        EXPECT_FALSE(run.root->ConsentManager()->IsInitCompleted());  // waits for the answer
        EXPECT_TRUE(run.applied.empty());
        run.Tap("AcceptButton");
        ASSERT_TRUE(run.RunUntilStarted());
        EXPECT_EQ(GameRun::Popup(), nullptr);
        EXPECT_EQ(run.results, std::vector<std::string>{"True"});
        EXPECT_EQ(run.applied,
                  (std::vector<Applied>{{ConsentChangeReason::Forced, ConsentApplicability::Unknown, true, true}}));
        // The partner is told by a routine that waits for the ad module, so a few more frames are
        // needed before its calls are compared.
        run.rt.RunFrames(3);
        EXPECT_EQ(mediation->ConsentCalls(), std::vector<std::string>{"grant"});
        EXPECT_TRUE(Record().ATTPermittedForZelto());
        EXPECT_TRUE(Record().AdConsent() && Record().AnalyticsConsent());
    }
    GameRun next;
    ASSERT_TRUE(next.RunUntilStarted());
    EXPECT_EQ(GameRun::Popup(), nullptr);
    // Still 1, the count left by the first run: the skipped popup was not opened at all, rather
    // than opened and closed.
    EXPECT_EQ(OpenCount(), 1);
    EXPECT_EQ(next.applied,
              (std::vector<Applied>{{ConsentChangeReason::Skip, ConsentApplicability::Unknown, true, true}}));
}

TEST_F(Consent, DeclinedAppliesBothOffTouchesThePartnerOnlyWhenAskedAndTheNextRunAsksAgain) {
    // Each pass starts as a fresh install. The open count is cleared with the record, or the
    // second pass would not end on 2 again.
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        PlayerPrefs::DeleteKey(kRecordKey);
        PlayerPrefs::DeleteKey(Zelto::Modules::UI::UIManager::OpenCountKey);
        // A new SDK object for each pass gives an empty list of consent calls, so the "revoke" of
        // one pass can't show up in the other.
        auto mediationHere = std::make_shared<Sdk::Mediation::LocalMediationSdk>();
        Sdk::Mediation::Default::Set(mediationHere);
        mediationHere->SetShouldShowConsentDialog(asked);
        // This is what turns the applicability in the event into True. The tests that leave it
        // alone expect Unknown.
        mediationHere->SetGDPRApplicable(true);
        {
            GameRun run;
            run.Tap("DeclineButton");
            ASSERT_TRUE(run.RunUntilStarted());
            run.rt.RunFrames(3);
            EXPECT_EQ(run.applied,
                      (std::vector<Applied>{{ConsentChangeReason::Forced, ConsentApplicability::True, false, false}}));
            EXPECT_EQ(run.results, std::vector<std::string>{"False"});
            EXPECT_EQ(GameRun::Popup(), nullptr);
            // Declining sends "revoke" only when the SDK wants a consent dialog shown. Otherwise
            // the partner hears nothing, though the event and the record still carry the refusal.
            EXPECT_EQ(mediationHere->ConsentCalls(),
                      asked ? std::vector<std::string>{"revoke"} : std::vector<std::string>{});
            EXPECT_FALSE(Record().ATTPermittedForZelto());
        }
        GameRun next;
        // A stored refusal doesn't count as an answer for the next start. The popup returns, and
        // the count goes from 1 in the first run to 2.
        ASSERT_NE(GameRun::Popup(), nullptr);
        EXPECT_EQ(OpenCount(), 2);
    }
}

TEST_F(Consent, DeclinedThenTheGameAdConsentPopupAcceptedAppliesBothOnAsASecondEvent) {
    GameRun run;
    run.Tap("DeclineButton");
    ASSERT_TRUE(run.RunUntilStarted());

    // The game's own popup is built by hand with nothing but its toggle, which is all that Set and
    // Accept need here.
    auto* object = GameObject::Create("AdConsentPopup");
    auto* popup = object->AddComponent<zelto::AdConsentPopup>();
    popup->_adsToggle = object->AddComponent<Toggle>();
    std::vector<bool> answered;
    popup->Set([&](bool on) { answered.push_back(on); }, true);
    popup->Accept();
    EXPECT_EQ(answered, std::vector<bool>{true});
    EXPECT_FALSE(object->activeSelf());
    // Both answers are on the bus already, with no frame run since Accept: the popup's "False"
    // first, then "True" from this one.
    EXPECT_EQ(run.results, (std::vector<std::string>{"False", "True"}));
    run.rt.RunFrames(3);  // the waiting request routine applies the acceptance
    EXPECT_EQ(run.applied,
              (std::vector<Applied>{{ConsentChangeReason::Forced, ConsentApplicability::Unknown, false, false},
                                    {ConsentChangeReason::Forced, ConsentApplicability::Unknown, true, true}}));
    // Only one call, since the earlier refusal sent no "revoke": the SDK was not set to ask for a
    // dialog.
    EXPECT_EQ(mediation->ConsentCalls(), std::vector<std::string>{"grant"});

    // With the ads toggle off: applied off at once.
    popup->Set(nullptr, false);
    // Accept also works with an empty callback. What is applied follows the toggle, so accepting
    // with ads off is a refusal of ads, and it is checked before any further frame.
    popup->Accept();
    EXPECT_EQ(std::get<3>(run.applied.back()), false);
    EXPECT_EQ(run.results.back(), "False");
}

TEST_F(Consent, OpeningThePopupCountsEachOpeningOnTheBusAndReusesTheObject) {
    // With an accepted record the start opens no popup, so the two openings counted below are the
    // test's own.
    FrameworkTest::StoreAcceptedConsent();
    GameRun run;
    ASSERT_TRUE(run.RunUntilStarted());
    std::vector<std::string> opened;
    run.root->GameEventManager()->SubscribeGameEvent(
        Zelto::Modules::GameEvent::GameEventType::OnZeltoConsentPopupOpened,
        [&](const auto& data) { opened.push_back(data->at(0)); });
    EXPECT_FALSE(PlayerPrefs::HasKey(Zelto::Modules::UI::UIManager::OpenCountKey));
    run.root->UIManager()->OpenNewConsentPopUp(false);
    auto* first = GameRun::Popup();
    ASSERT_NE(first, nullptr);
    // Hidden, not destroyed, so the second opening must bring back the same object. The count
    // still rises, because it counts openings and not objects.
    first->SetActive(false);
    run.root->UIManager()->OpenNewConsentPopUp(true);
    EXPECT_EQ(GameRun::Popup(), first);
    EXPECT_EQ(opened, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(OpenCount(), 2);
    // With the native prompt the buttons read "Next" and "Later".
    EXPECT_EQ(GameObject::Find("ConsentPopup_Halvo/ConsentBox/AcceptButton/Label")->GetComponent<Text>()->text, "Next");
    EXPECT_EQ(GameObject::Find("ConsentPopup_Halvo/ConsentBox/DeclineButton/Label")->GetComponent<Text>()->text,
              "Later");
}

TEST_F(Consent, ApplyTellsListenersFirstThenAttributionAndAnalyticsAfterTheStartAndThePartnerAfterTheAdModule) {
    FrameworkTest::StoreAcceptedConsent();
    // Holding the SDK's initialisation keeps the framework in between: the consent module is done,
    // the ad module is not. Only there can the waiting of the later receivers be seen.
    mediation->initScript.hold = true;  // the ad step, and with it the framework's start, waits
    LogCapture log;
    GameRun run(true, std::make_shared<ConsentLoggingAdaptor>(), std::make_shared<ConsentLoggingAnalyticsAdaptor>());
    ASSERT_TRUE(run.rt.RunUntil([&] { return run.root->ConsentManager()->IsInitCompleted(); }, 5));
    ASSERT_EQ(run.applied.size(), 1u);  // Skip, both on
    // Analytics on and ads off are chosen to differ, so the checks below can tell which of the two
    // flags each receiver was given.
    run.root->ConsentManager()->ApplyConsent(ConsentChangeReason::UserInitiated, true, false, true);
    EXPECT_EQ(run.applied.size(), 2u);  // raised at once
    run.rt.RunFrames(5);
    EXPECT_EQ(lineOf(log, "Consent set"), -1);       // the framework has not started
    EXPECT_TRUE(mediation->ConsentCalls().empty());  // the ad module has not completed
    EXPECT_FALSE(run.root->Started());

    mediation->completions.ReleaseHeld();
    ASSERT_TRUE(run.RunUntilStarted());
    run.rt.RunFrames(2);
    // Finds the first such line, which belongs to the Skip application at the start. Both adaptors
    // must come after it.
    int event = lineOf(log, "[CONSENT EVENT] Consent Status Changed event dispatched.");
    int attribution = lineOf(log, "[ATTRIBUTION] Consent set: True");
    int analytics = lineOf(log, "[ANALYTICS] Consent set: True");  // the analytics flag, though ads are off
    ASSERT_GE(event, 0);
    EXPECT_GT(attribution, event);
    EXPECT_GT(analytics, attribution);
    // Two applications times two adaptors makes four lines. All say True because analytics was on
    // in both applications, so a wait that was dropped or replaced would show as a lower count.
    EXPECT_EQ(log.Count("Consent set: True"), 4);  // each application's wait told both
    // Both applications' waits were running: the Skip one grants, the later one revokes.
    EXPECT_EQ(mediation->ConsentCalls(), (std::vector<std::string>{"grant", "revoke"}));
    EXPECT_TRUE(log.Contains("[Mopub] Ad Consent Revoked"));
}

TEST_F(Consent, WithAdsSwitchedOffThePartnerIsNeverTouched) {
    FrameworkTest::StoreAcceptedConsent();
    GameRun run(false);
    ASSERT_TRUE(run.RunUntilStarted());
    // Two flags off would normally reach the partner as a "revoke". With the ad module disabled
    // the event is still raised, which with the Skip from the start makes two, and the record
    // still changes.
    run.root->ConsentManager()->ApplyConsent(ConsentChangeReason::Forced, false, false, true);
    run.rt.RunFrames(5);
    EXPECT_TRUE(mediation->ConsentCalls().empty());
    EXPECT_EQ(run.applied.size(), 2u);
    EXPECT_FALSE(Record().AdConsent());  // the record is
}

TEST_F(Consent, ThePlatformRecordIsUpdatedOnlyBeforeALoginAnswerOrWhenAFlagDiffers) {
    // The scope must stand before the run, because the application made during the start is
    // already counted in consents.
    FrameworkTest::PlatformScope scope;
    GameRun run;
    ASSERT_TRUE(run.RunUntilStarted());
    auto module = run.root->ConsentManager();
    ASSERT_EQ(scope.platform->consents.size(), 1u);  // the Skip application, before any login answer
    scope.platform->loggedIn = true;
    struct Case {
        bool analytics, ads;
        size_t updates;
    };
    // Traced from the one update of the start, where both flags were on: (true, true) changes
    // nothing and stays at 1, (true, false) differs and gives 2, its repeat stays at 2, and
    // (false, false) gives 3. The rows depend on each other's order.
    for (auto c : {Case{true, true, 1}, {true, false, 2}, {true, false, 2}, {false, false, 3}}) {
        module->ApplyConsent(ConsentChangeReason::UserInitiated, c.analytics, c.ads, false);
        EXPECT_EQ(scope.platform->consents.size(), c.updates) << c.analytics << c.ads;
    }
    EXPECT_EQ(scope.platform->consents.back(), (std::pair<bool, bool>{false, false}));  // (ad, analytics)
    EXPECT_EQ(module->LastAppliedConsent()->reason, ConsentChangeReason::UserInitiated);
}

TEST_F(Consent, NoListenerStillAppliesAndLogs) {
    // A bare module, with no framework around it and nobody listening. Applying must still log and
    // write the record, since neither depends on a listener.
    ConsentManager module;
    LogCapture log;
    module.ApplyConsent(ConsentChangeReason::Auto, false, true, false);
    // The flags differ, so a mix-up of the two would fail here. The text is matched as logged,
    // including the space before the second colon.
    EXPECT_TRUE(log.Contains("[ZeltoATT] isAnalyticsConsentOn: False, isAdvertisementConsentOn : True, "));
    EXPECT_TRUE(log.Contains("[CONSENT EVENT] Consent Status Changed event dispatched."));
    EXPECT_TRUE(Record().AdConsent());
    EXPECT_FALSE(Record().AnalyticsConsent());
}

TEST_F(Consent, TheConsentCentreOpensPagesAndReportsTheChoiceWithItsOpenReason) {
    FrameworkTest::StoreAcceptedConsent();
    GameRun run;
    ASSERT_TRUE(run.RunUntilStarted());
    using C = ConsentManagementUI;
    // The operation is a pointer to a member function, so one loop can drive every button handler
    // of the centre.
    struct Case {
        bool analytics, ads;  // in the record when the centre opens
        void (C::*operation)();
        const char* page;  // the page shown after it; "" when the centre is hidden
        bool raised;
        bool analyticsOut, adsOut;  // reported when raised
    };
    // Accepting the details page with a flag off only leads to ReconsiderPage and raises nothing.
    // OnIamSureButtonClicked then applies the toggles as they stand, here true and false.
    // AutoGiveAllConsent ignores them and reports both on, and closing reports nothing.
    const std::vector<Case> cases = {
        {true, false, &C::OnDetailsPageAcceptButtonClicked, "ReconsiderPage", false, false, false},
        {true, true, &C::OnDetailsPageAcceptButtonClicked, "", true, true, true},
        {true, false, &C::OnIamSureButtonClicked, "", true, true, false},
        {false, false, &C::AutoGiveAllConsent, "", true, true, true},
        {true, true, &C::CloseConsentPopup, "", false, false, false},
        {false, false, &C::OpenSettingsPage, "SettingsPage", false, false, false},
        {false, false, &C::OpenRequestDataPage, "RequestDataPage", false, false, false},
        {false, false, &C::OpenDeleteDataPage, "DeleteDataPage", false, false, false},
        {false, false, &C::OpenDetailsPage, "DetailsPage", false, false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        auto record = Record();
        record.SetAnalyticsConsent(c.analytics);
        record.SetAdConsent(c.ads);
        // The centre fills its toggles from the stored record when it opens, so the record must be
        // saved before OpenConsentManagementPopup.
        ConsentManager::SaveRecord(record);
        // The page is static and decides where the centre opens. It is set again in each pass so
        // that no case depends on the page an earlier one left behind.
        C::page = C::PageType::Details;
        // Drops the event of the start and those of earlier cases, so that raised can be checked
        // as exactly one entry or none.
        run.applied.clear();
        run.root->UIManager()->OpenConsentManagementPopup(ConsentChangeReason::UserInitiated);
        auto* centreObject = GameObject::Find("ConsentCanvas/ConsentManagementPopup");
        ASSERT_NE(centreObject, nullptr);
        ASSERT_TRUE(centreObject->activeInHierarchy());
        auto* centre = centreObject->GetComponent<C>();
        EXPECT_TRUE(GameObject::Find("ConsentCanvas/ConsentManagementPopup/CentreBox/DetailsPage")
                        ->activeInHierarchy());  // the static page
        EXPECT_EQ(centre->analyticsToggles[0]->isOn(), c.analytics);
        EXPECT_EQ(centre->advertisementToggles[0]->isOn(), c.ads);
        EXPECT_EQ(centre->acceptButtonText->text, c.analytics && c.ads ? "Start Playing" : "Continue");
        (centre->*c.operation)();
        EXPECT_EQ(centreObject->activeSelf(), *c.page != '\0');
        const std::pair<const char*, GameObject*> pages[] = {
            {"WelcomePage", centre->welcomePanel},       {"DetailsPage", centre->welcomeDetailsPanel},
            {"ReconsiderPage", centre->reconsiderPanel}, {"RequestDataPage", centre->requestDataPanel},
            {"DeleteDataPage", centre->deleteDataPanel}, {"SettingsPage", centre->settingsPanel}};
        for (auto [name, panel] : pages) {
            // With the centre hidden no page is expected, so the panels' own states are not
            // compared. Otherwise exactly the named one of the six may be active.
            if (!*c.page) break;
            EXPECT_EQ(panel->activeSelf(), std::string(name) == c.page) << name;
        }
        if (c.raised) {
            ASSERT_EQ(run.applied.size(), 1u);
            EXPECT_EQ(run.applied[0], (Applied{ConsentChangeReason::UserInitiated, ConsentApplicability::Unknown,
                                               c.analyticsOut, c.adsOut}));
            // A choice made in the centre also marks the applicability as collected in the record,
            // even though the event itself reports Unknown.
            EXPECT_TRUE(Record().ConsentApplicabilityCollected());
        } else {
            EXPECT_TRUE(run.applied.empty());
        }
        centreObject->SetActive(false);
    }
    // A toggle changed on the details page turns the accept text.
    run.root->UIManager()->OpenConsentManagementPopup(ConsentChangeReason::Auto);
    auto* centre = GameObject::Find("ConsentCanvas/ConsentManagementPopup")->GetComponent<C>();
    // SetIsOn tells its listeners, and that is how the accept text follows. It reads "Start
    // Playing" only while both toggles are on.
    centre->analyticsToggles[0]->SetIsOn(true);
    centre->advertisementToggles[0]->SetIsOn(true);
    EXPECT_EQ(centre->acceptButtonText->text, "Start Playing");
    centre->advertisementToggles[0]->SetIsOn(false);
    EXPECT_EQ(centre->acceptButtonText->text, "Continue");
}

TEST_F(Consent, TheConsentCanvasOutlivesASceneLoadAndDataRequestsGoToThePlatform) {
    FrameworkTest::PlatformScope scope;
    GameRun run;
    ASSERT_TRUE(run.RunUntilStarted());
    // Set before opening, because the centre shows whichever page this static field names.
    ConsentManagementUI::page = ConsentManagementUI::PageType::RequestDataPage;
    run.root->UIManager()->OpenConsentManagementPopup(ConsentChangeReason::UserInitiated);
    auto* canvas = GameObject::Find("ConsentCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 30000);
    EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->referenceResolution.x, 1242);
    EXPECT_EQ(ConsentManagementUI::PopupOpenReason, ConsentChangeReason::UserInitiated);
    auto* centre = GameObject::Find("ConsentCanvas/ConsentManagementPopup")->GetComponent<ConsentManagementUI>();
    // With no contact nothing is sent, the centre stays and the e-mail field says why.
    centre->requestEmail->SetText("  ");
    // A field of blanks counts as empty. It is cleared to "", which also lets the placeholder with
    // the reason show.
    centre->RequestModifyData();
    EXPECT_TRUE(centre->gameObject()->activeSelf());
    EXPECT_EQ(centre->requestEmail->text(), "");
    EXPECT_EQ(centre->requestEmail->placeholder->text, ConsentManagementUI::RequestNeedsContact);
    EXPECT_TRUE(centre->requestEmail->placeholder->gameObject()->activeInHierarchy());
    centre->DeleteData();
    EXPECT_EQ(centre->deleteEmail->placeholder->text, ConsentManagementUI::DeleteNeedsEmail);
    EXPECT_TRUE(scope.platform->downloads.empty() && scope.platform->removals.empty());

    centre->requestPhoneNumber->SetText("123");  // a phone alone is a contact
    centre->RequestModifyData();
    // A request that was sent hides the centre, so it is shown again before the next one.
    centre->gameObject()->SetActive(true);
    centre->requestEmail->SetText("a@b.c");
    centre->RequestModifyData();
    // Each entry is e-mail, a bar, then phone. The first has no e-mail, and the second keeps the
    // phone typed earlier, because sending doesn't clear the fields.
    EXPECT_EQ(scope.platform->downloads, (std::vector<std::string>{"|123", "a@b.c|123"}));
    EXPECT_FALSE(centre->gameObject()->activeSelf());
    centre->gameObject()->SetActive(true);
    centre->deleteEmail->SetText("a@b.c");
    centre->DeleteData();
    // Nothing follows the bar: the phone typed for the data request is not carried over to the
    // deletion.
    EXPECT_EQ(scope.platform->removals, std::vector<std::string>{"a@b.c|"});
}

TEST_F(Consent, TheDataCollectionToggleStoresAndReReadsThePublicAccountRecord) {
    FrameworkTest::StoreAcceptedConsent();
    GameRun run;
    ASSERT_TRUE(run.RunUntilStarted());
    auto* object = GameObject::Create("GDPR");
    auto* gdpr = object->AddComponent<Zelto::UI::GDPRPopupUI>();
    gdpr->dataCollectionToggle = object->AddComponent<Toggle>();
    // Sets the opposite of the expected value without telling listeners, so nothing is stored yet
    // and the true seen after the frame must come from the record.
    gdpr->dataCollectionToggle->SetIsOnWithoutNotify(false);
    run.rt.Frame();  // Start shows the record's value
    EXPECT_TRUE(gdpr->dataCollectionToggle->isOn());
    gdpr->OnToggle(false);
    EXPECT_FALSE(gdpr->dataCollectionToggle->isOn());
    // Looks into the raw stored text rather than through the class, so the field's name and its
    // unquoted boolean are part of what is checked.
    auto stored = PlayerPrefs::GetString("public_account_data");
    EXPECT_NE(stored.find("\"collectData\":false"), std::string::npos) << stored;
}
