// The status file and the loading gate: the file's table, the fetch retries gated by reachability,
// the loading bar's timing and the four conditions that close the loading screen; the connection
// screens.
#include "tests/backend/LoginTestSupport.h"
#include "tests/framework/FrameworkTestSupport.h"

#include "backend/ConnectionChecker.h"
#include "backend/ConnectionIndicator.h"
#include "bonus/CurrencyController.h"

#include "engine/Debug.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

using namespace LoginTest;
using Reply = Engine::ScriptedTransport::Reply;

namespace {

// Runs the start-up gate and its screens against a scripted network and a clock that the tests
// step themselves. A test arranges replies, reachability and stored state first, because Build
// begins the scene and the first status fetch goes out with it. It then advances frames or seconds
// and reads the gate's flags, the screens and the recorded requests. The two screen helpers look
// at each screen's own active flag.
class GameStatus : public LoginFixture {
protected:
    // Matches the gate's own address only while the application version is 1.0.0, since the
    // version is part of the file name. A test that sets another version has to spell the address
    // out.
    std::string statusUrl() const { return std::string(StatusBase) + "config1.0.0.json"; }
    bool serversDown() const { return login.gate->_serversDown->activeSelf(); }
    bool mustUpdate() const { return login.gate->_updateVersion->activeSelf(); }
};

}  // namespace

TEST_F(GameStatus, StatusFileTable) {
    // Set before Build, because the address is formed from the version and requested as soon as
    // the scene begins.
    Engine::Device::SetApplicationVersion("2.4.1");
    Build();
    EXPECT_EQ(login.gate->StatusFileUrl(), "http://status.test/config2.4.1.json");
    ASSERT_EQ(http->RequestCount(), 1u) << "fetched when the scene begins";
    EXPECT_EQ(http->LastRequest().url, "http://status.test/config2.4.1.json");
    EXPECT_EQ(http->LastRequest().method, "GET");

    struct Case {
        const char* file;
        bool down, update, loaded;
        const char* qualifier;  // the backend qualifier afterwards
    };
    // Each row follows the ones above it (loaded never goes back).
    for (auto c :
         {Case{R"({"isLive":"0","mustUpdate":"1"})", true, false, false, "multidraw"},   // the live test comes first
          Case{R"({"isLive":true,"mustUpdate":"0"})", true, false, false, "multidraw"},  // a JSON boolean: not live
          Case{R"({"isLive":"true"})", true, false, false, "multidraw"},
          Case{R"({"mustUpdate":"0"})", true, false, false, "multidraw"},  // missing: not live
          Case{R"({"isLive":"1","mustUpdate":"1","awsQualifier":"q9"})", true, true, false, "multidraw"},
          Case{R"({"isLive":"1","mustUpdate":"0","awsQualifier":""})", false, false, true, "multidraw"},
          Case{R"({"isLive":"1","mustUpdate":"no","awsQualifier":"v2"})", false, false, true, "v2"},
          Case{"not a status file", false, false, true, "v2"},  // unreadable: nothing changes
          Case{R"(["isLive"])", false, false, true, "v2"}, Case{R"({"isLive":"0"})", true, false, true, "v2"}}) {
        // All rows go through one gate, so its state carries over. The fifth file is live but asks
        // for an update: the servers-down screen left by the rows above stays up beside the update
        // screen, and the qualifier q9 is not taken. The seventh is live with mustUpdate "no",
        // which does not count as "1", so v2 is taken. The last row brings the servers-down screen
        // back while loaded stays true.
        login.gate->ProcessConfig(c.file);
        EXPECT_EQ(serversDown(), c.down) << c.file;
        EXPECT_EQ(mustUpdate(), c.update) << c.file;
        EXPECT_EQ(login.gate->loaded, c.loaded) << c.file;
        EXPECT_EQ(aws->awsQualifier, c.qualifier) << c.file;
    }
}

TEST_F(GameStatus, RetriesWaitForReachabilityAndAGoodFetchResetsTheCount) {
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // This is the standing answer for the address: every fetch fails unless a queued reply is
    // there to be used first.
    http->On(statusUrl(), Reply::Failure("could not resolve host"));
    Engine::LogCapture log;
    Build();
    rt->RunFor(3);
    EXPECT_EQ(http->RequestsTo(statusUrl()).size(), 1u) << "no retry while offline";
    EXPECT_EQ(login.gate->tries, 1);
    EXPECT_TRUE(log.Contains("Config fetch error: could not resolve host"));

    Engine::Device::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    rt->RunFor(0.5);
    EXPECT_EQ(http->RequestsTo(statusUrl()).size(), 4u) << "three retries in all";
    EXPECT_TRUE(serversDown()) << "the fourth failure";
    // One request made offline and three retries make four. This longer wait shows that no further
    // retry follows once they are used up.
    rt->RunFor(5);
    EXPECT_EQ(http->RequestsTo(statusUrl()).size(), 4u);

    // A good file hides the screen and gives later failures their retries again.
    http->Queue(statusUrl(), Reply::Ok(LiveStatus));
    // The queued success serves request 5 and sets tries back to 0. Request 6 meets the standing
    // failure again and is followed by retries 7 to 9, which it gets only because of that reset.
    login.gate->CheckGameStatus();
    rt->RunFrames(2);
    EXPECT_FALSE(serversDown());
    EXPECT_TRUE(login.gate->loaded);
    EXPECT_EQ(login.gate->tries, 0);
    login.gate->CheckGameStatus();
    rt->RunFor(0.5);
    EXPECT_EQ(http->RequestsTo(statusUrl()).size(), 9u) << "a failure and its three retries";
    EXPECT_TRUE(serversDown());

    // The timed poll goes on regardless.
    rt->RunFor(60);
    // One more than 9, not four more: the polled fetch fails as well, but the retries are spent
    // and no good file has come since to give them back.
    EXPECT_EQ(http->RequestsTo(statusUrl()).size(), 10u);
}

TEST_F(GameStatus, LoadingBarReachesTheLoginDecisionOnFrame96) {
    Halvo::Zelto::ConsentApplied = false;
    Build();
    // Ninety-five steps of 0.01 would make exactly 0.95 on paper, but the float sum stays just
    // below it, so the threshold is passed one frame later.
    rt->RunFrames(95);
    EXPECT_EQ(facebook->InitCount(), 0);
    EXPECT_LT(bar->fillAmount, 0.95f) << "the last value shown: 0.01 added 95 times as a float";
    EXPECT_GT(bar->fillAmount, 0.949f);
    rt->Frame();
    EXPECT_EQ(facebook->InitCount(), 1) << "the login decision starts on frame 96";
    EXPECT_LT(bar->fillAmount, 0.95f);

    // Held while any condition is missing; consent is the last one here.
    rt->RunFor(5);
    // The other three conditions are checked here so that consent is known to be the one thing
    // holding the screen.
    ASSERT_TRUE(login.gate->loaded && login.gate->deviceCheckerDone && login.gate->appleLogin);
    EXPECT_TRUE(startupScreen->activeSelf());
    EXPECT_LT(bar->fillAmount, 0.95f);
    Halvo::Zelto::ConsentApplied = true;
    rt->Frame();
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(startupScreen->activeSelf());
    // The delay spans three frames: the screen is still up after two and gone after the third.
    rt->RunFrames(2);
    EXPECT_TRUE(startupScreen->activeSelf());
    rt->Frame();
    EXPECT_FALSE(startupScreen->activeSelf()) << "hidden 0.1 s after the bar is full";
}

TEST_F(GameStatus, ConditionsMetAtTheDecisionJumpTheBarInTheSameFrame) {
    Build();
    rt->RunFrames(95);
    // Unlike the case where consent is held back, nothing is left to wait for at the decision, so
    // frame 96 both starts the login and fills the bar.
    ASSERT_TRUE(login.gate->loaded && login.gate->deviceCheckerDone);
    rt->Frame();
    EXPECT_EQ(facebook->InitCount(), 1);
    EXPECT_EQ(bar->fillAmount, 1.0f);
    rt->RunFrames(3);
    EXPECT_FALSE(startupScreen->activeSelf());

    // A status file that switches the game off keeps the screen up under the servers-down notice.
    NewRun();
    http->Queue(statusUrl(), Reply::Ok(R"({"isLive":"0"})"));
    Build();
    // Six seconds go well past the decision and the hiding delay, so a screen still up is being
    // held, not merely late. The login does not wait for the status file.
    rt->RunFor(6);
    EXPECT_TRUE(serversDown());
    EXPECT_TRUE(startupScreen->activeSelf());
    EXPECT_EQ(tokenSaved, 1) << "the login still happens";
}

TEST_F(GameStatus, OfflineScreenFollowsReachabilityAtItsInterval) {
    Build();
    auto* offline = login.connection->_offlineScreen.get();
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // The waits of 1.9 and then 0.2 seconds bracket a check at about two seconds. The 2.1 seconds
    // after the connection returns leave room for one more check.
    rt->RunFor(1.9);
    EXPECT_FALSE(offline->activeSelf()) << "the first check comes at the interval";
    rt->RunFor(0.2);
    EXPECT_TRUE(offline->activeSelf());
    EXPECT_FALSE(login.connection->isOnline);
    Engine::Device::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    rt->RunFor(2.1);
    EXPECT_FALSE(offline->activeSelf());
}

TEST_F(GameStatus, ConnectionIndicatorFollowsThePlatformLogin) {
    auto platform = std::make_shared<FrameworkTest::FakePlatform>();
    ZeltoExternals::SetPlatformFacade(platform);
    Build();
    rt->Frame();
    auto* icon = login.indicator->_indicator.get();
    EXPECT_EQ(icon->spriteName(), "PlatformDisconnected");
    EXPECT_EQ(platform->ZeltoPlatformInitialized().Count(), 1);
    // No frame runs between this call and the next check: the sprite has to change within the
    // event itself.
    platform->ZeltoPlatformInitialized().Raise();
    EXPECT_EQ(icon->spriteName(), "PlatformConnected");

    // Created once the facade is up: connected at once, nothing to listen to.
    NewRun();
    platform->Initialize({}, {});
    Build();
    rt->Frame();
    EXPECT_EQ(login.indicator->_indicator->spriteName(), "PlatformConnected");
    // Zero also shows that the second indicator did not subscribe, having found the platform
    // initialized already.
    EXPECT_EQ(platform->ZeltoPlatformInitialized().Count(), 0) << "the first scene's listener went with it";
    // The facade is shared state outside the scene, so the fake is taken out before another test
    // can meet it.
    ZeltoExternals::SetPlatformFacade(nullptr);
}

TEST_F(GameStatus, TheServersDownAndMustUpdateScreensCoverEveryPopup) {
    struct Case {
        const char* file;
        bool down;  // else must update
    };
    for (const Case& c : {Case{R"({"isLive":"0"})", true}, Case{R"({"isLive":"1","mustUpdate":"1"})", false}}) {
        const char* file = c.file;
        SCOPED_TRACE(file);
        NewRun();
        http->SetFallback(Reply::Ok(file));
        Build();
        RunToLoginDecision();
        rt->RunFor(1.5);  // a new guest: the start-up checks open the currency choice
        // One currency gives one entry, named GBP, in the popup's list. That entry and the error
        // window's close button are the two tap targets, one from each popup.
        login.currency->setCurrencies({{"GBP", "£"}});
        rt->Frame();
        popups->showError();
        ASSERT_TRUE(login.currency->currenciesPopup->activeSelf());
        auto* screen = c.down ? login.gate->_serversDown.get() : login.gate->_updateVersion.get();
        ASSERT_TRUE(screen->activeSelf());
        std::string why;
        for (Engine::GameObject* target : {login.currency->scrollViewContent->FindChild("GBP"),
                                           errorPopup->FindPath("ErrorWindow/ErrorCloseButton")}) {
            EXPECT_FALSE(Engine::EventSystem::Tap(target, &why)) << target->name();
            // The reason has to name the covering screen, since a tap refused for some other cause
            // would prove nothing about what covers the popup.
            EXPECT_NE(why.find(screen->name()), std::string::npos) << why;
        }
    }
}
