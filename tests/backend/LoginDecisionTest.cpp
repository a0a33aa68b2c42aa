// The player id, the login decision at the loading bar's 0.95, the Facebook login and logout.
#include "tests/backend/LoginTestSupport.h"

#include "server/Config.h"

#include "backend/PictureDownload.h"
#include "bonus/BannersController.h"
#include "shell/SettingsController.h"

#include "framework/core/ZeltoFramework.h"

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LoginTest;
using Engine::PlayerPrefs;

namespace {

// Plays the login from stored preferences and a held Facebook session up to the identity-ready
// event. Each run sets its stored state first and then calls Build, because the decision on frame
// 96 reads what is there at that moment. The login itself finishes later, so the tests wait about
// 1.5 seconds before they read the player id, the recorded events and tokenSaved. NewRun separates
// the runs that share one test.
class Login : public LoginFixture {
protected:
    // Stands for a session the player already has when the game starts, so it is called before
    // Build. With valid false the session is there but has expired, and the login decision treats
    // it as none.
    void holdSession(const std::string& userId, bool valid = true) {
        facebook->SetSession(Sdk::Social::FacebookSession{userId, "", valid});
    }
};

}  // namespace

// The id is worked out on demand from the preferences and the session, so no scene is built here.
TEST_F(Login, PlayerIdPriority) {
    struct Case {
        int appleLogin;
        const char* appleId;
        int guest;  // "GuestLogin"; -1 absent
        bool token;
        const char* expected;
    };
    for (const Case& c :
         {Case{1, "apple-1", 0, true, "apple-1"},                                  // Apple wins over a held token
          Case{1, "apple-1", 1, false, "apple-1"}, Case{1, "", -1, true, "fb-1"},  // no Apple id: the next rule
          Case{0, "apple-1", -1, true, "fb-1"},  // an id without the flag counts for nothing
          Case{0, "", 1, true, "device-1"},      // a guest holding a token stays a guest
          Case{0, "", 2, true, "fb-1"},          // only 1 is the guest flag
          Case{0, "", -1, false, "device-1"}}) {
        // Without this a row would inherit the flags of the row before. The third row writes no
        // GuestLogin, so the 1 stored by the second would remain and turn the expected fb-1 into
        // the device's id.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("AppleLogin", c.appleLogin);
        PlayerPrefs::SetString("AppleID", c.appleId);
        if (c.guest >= 0) PlayerPrefs::SetInt("GuestLogin", c.guest);
        facebook->SetSession(c.token ? std::optional(Sdk::Social::FacebookSession{"fb-1", "", true}) : std::nullopt);
        EXPECT_EQ(FacebookManager::FBid(), c.expected) << c.appleLogin << c.appleId << c.guest << c.token;
        // This looks at the two flags and not at the token: the last row has neither flag nor
        // token, so its id is device-1 and the answer is still true.
        EXPECT_EQ(FacebookManager::usedFBLogin(), c.appleLogin != 1 && c.guest != 1);
    }
}

TEST_F(Login, DecisionTable) {
    struct Case {
        const char* what;
        // Run after NewRun and before Build. The first row leaves GuestLogin at 1 and the second
        // expects it absent, so the rows depend on NewRun clearing the preferences.
        std::function<void()> arrange;
        const char* loginEvent;  // the login recorded
        const char* playerId;    // FBid afterwards
        // Absent and 0 are kept apart throughout the table, because a Facebook or Apple login must
        // leave no guest flag at all, not a cleared one.
        int guestFlag;           // "GuestLogin" afterwards (-1: absent)
        // A 0 means the flag was there and the sign-in did not go through; -1 means no Apple login
        // was ever stored.
        int appleFlag;           // "AppleLogin" afterwards (-1: absent)
    };
    const std::vector<Case> cases = {
        {"new player", [] {}, "Login_Guest", "device-1", 1, -1},
        {"valid Facebook session", [this] { holdSession("fb-1"); }, "Login_Facebook", "fb-1", -1, -1},
        {"guest holding a token",
         [this] {
             holdSession("fb-1");
             PlayerPrefs::SetInt("GuestLogin", 1);
         },
         "Login_Guest", "device-1", 1, -1},
        {"expired Facebook session", [this] { holdSession("fb-1", false); }, "Login_Guest", "device-1", 1, -1},
        {"Facebook library fails",
         [this] {
             holdSession("fb-1");
             // The session is valid, but without the library it cannot be used, so the player goes
             // on as a guest instead of being stuck at the loading bar.
             facebook->initScript.fail = true;
         },
         "Login_Guest", "device-1", 1, -1},
        {"library up already, no token", [this] { facebook->Init({}); }, "Login_Guest", "device-1", 1, -1},
        {"library up already, session",
         [this] {
             holdSession("fb-1");
             // Starts the library before the scene exists, so the decision has to go on from a
             // finished start instead of waiting for one of its own.
             facebook->Init({});
         },
         "Login_Facebook", "fb-1", -1, -1},
        {"stored Apple login",
         [this] {
             // The held session makes this row prove an order: the Apple login is chosen although
             // fb-1 would be valid too.
             holdSession("fb-1");
             PlayerPrefs::SetInt("AppleLogin", 1);
             PlayerPrefs::SetString("AppleID", "apple-1");
         },
         "Login_Apple", "apple-1", -1, 1},
        {"Apple login without id, no sign-in here", [] { PlayerPrefs::SetInt("AppleLogin", 1); }, "Login_Guest",
         "device-1", 1, 0},
        {"Apple login without id, sign-in granted",
         [this] {
             PlayerPrefs::SetInt("AppleLogin", 1);
             // With the flag stored but no id, the sign-in has to run again to get one. Here it
             // grants apple-9, which becomes the player id, and the flag stays at 1.
             apple->settings().available = true;
             apple->settings().userId = "apple-9";
         },
         "Login_Apple", "apple-9", -1, 1},
        {"Apple login without id, sign-in cancelled",
         [this] {
             PlayerPrefs::SetInt("AppleLogin", 1);
             apple->settings().available = true;
             // A cancelled sign-in falls back to the guest login and sets AppleLogin to 0, so the
             // next start does not ask again on the strength of the old flag.
             apple->settings().outcome = "cancel";
         },
         "Login_Guest", "device-1", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        c.arrange();
        Build();
        rt->RunFrames(95);
        EXPECT_EQ(tokenSaved, 0);
        // The whole list is compared in order, so a login recorded too early fails here even if
        // its outcome is right.
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"App_Initialised", "Transition"})) << "nothing before 0.95";
        // This single frame is the decision; the time after it lets the library, the sign-in and
        // the identity request answer.
        rt->RunFrames(1);
        rt->RunFor(1.5);
        EXPECT_EQ(tokenSaved, 1) << "the identity-ready event comes once";
        EXPECT_TRUE(Logged(c.loginEvent));
        EXPECT_EQ(FacebookManager::FBid(), c.playerId);
        EXPECT_EQ(PlayerPrefs::HasKey("GuestLogin") ? PlayerPrefs::GetInt("GuestLogin") : -1, c.guestFlag);
        EXPECT_EQ(PlayerPrefs::HasKey("AppleLogin") ? PlayerPrefs::GetInt("AppleLogin") : -1, c.appleFlag);
        // The loading screen waits for this flag, so every outcome has to set it, a cancelled or
        // unavailable sign-in included.
        EXPECT_TRUE(login.gate->appleLogin) << "no Apple sign-in left pending";
        // A different scene from the active one means the manager is kept when the active scene is
        // replaced.
        EXPECT_TRUE(login.facebook->gameObject()->scene() != &Engine::SceneManager::GetActiveScene())
            << "the login manager outlives the scene";
    }
}

TEST_F(Login, FacebookSessionFillsTheProfileAndShowsTheIntro) {
    holdSession("fb-1");
    facebook->settings().profile.email = "anna@example.com";
    facebook->settings().profile.first_name = "Anna";
    facebook->settings().profile.last_name = "Smith";
    facebook->settings().profile.last_nameError = "";
    // The picture is made to fail so that the checks below show the rest of the profile, and the
    // picture's address, being filled in without it.
    http->On("http://127.0.0.1/facebook/fb-1/picture.png", Engine::ScriptedTransport::Reply::Status(404));
    Build();
    RunToLoginDecision();
    // Two frames are enough for the profile and the intro; the identity is only checked after the
    // longer wait below.
    rt->RunFrames(2);
    EXPECT_TRUE(introPopup->activeSelf());
    auto& profile = ProfileVariables::Shared();
    EXPECT_EQ(profile.gameId->Value(), "fb-1");
    EXPECT_EQ(profile.email->Value(), "anna@example.com");
    EXPECT_EQ(profile.firstname->Value(), "Anna");
    EXPECT_EQ(profile.surname->Value(), "Smith");
    EXPECT_EQ(profile.profilePicUrl->Value(), "http://127.0.0.1/facebook/fb-1/picture.png");
    EXPECT_EQ(PlayerPrefs::GetString("ProfileEmail"), "anna@example.com") << "persisted";
    rt->RunFor(1.5);
    EXPECT_EQ(tokenSaved, 1);
    EXPECT_EQ(client->IdentityId().empty(), false);
    // The Facebook login has to reach the backend client as well, so that the identity belongs to
    // the player and not just to the device.
    EXPECT_TRUE(client->HasLogin("graph.facebook.com"));
}

// The menu's greeting names the player by first name; a profile without one shows no greeting (and
// not the greeting of the player before).
TEST_F(Login, TheGreetingNamesThePlayerAndIsNotShownWithoutAFirstName) {
    struct Case {
        const char* first;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{"Anna", true, "HEY, Anna!"}, Case{"", false, ""}}) {
        NewRun();
        holdSession("fb-1");
        facebook->settings().profile.first_name = c.first;
        http->On("http://127.0.0.1/facebook/fb-1/picture.png", Engine::ScriptedTransport::Reply::Status(404));
        Build();
        auto* greeting = Engine::GameObject::Create<Engine::RectTransform>("Greeting")->AddComponent<Engine::Text>();
        // Stands for the greeting of an earlier player. It is put in place before the decision,
        // because the profile arrives soon after and sets or hides it.
        greeting->text = "HEY, Bob!";
        login.facebook->_greeting = greeting;
        RunToLoginDecision();
        rt->RunFrames(2);
        EXPECT_EQ(greeting->gameObject()->activeSelf(), c.shown) << c.first;
        if (c.shown) {
            EXPECT_EQ(greeting->text, c.text);
        }
    }
}

TEST_F(Login, TheProfilePictureIsShownOnlyFromAnAllowedAddressAndWithinTheLimit) {
    const std::string png = Server::PlaceholderPictureBytes();
    auto pictures = std::make_shared<Engine::ScriptedTransport>();
    pictures->On("https://pictures.test/ok.png", Engine::ScriptedTransport::Reply::Ok(png));
    // A valid picture with the whole limit added behind it: too large by the picture's own length,
    // and refused for its size alone, since its beginning is a good picture.
    pictures->On("https://pictures.test/big.png",
                 Engine::ScriptedTransport::Reply::Ok(png + std::string(PictureDownload::DefaultMaxBytes, 'x')));
    pictures->On("https://pictures.test/broken.png", Engine::ScriptedTransport::Reply::Ok("not a picture"));
    struct Case {
        std::string url;
        size_t requests;
        bool shown;
    };
    for (const Case& c :
         {Case{"http://pictures.test/ok.png", 0, false},  // plain http to another machine
          Case{"https://pictures.test/big.png", 1, false}, Case{"https://pictures.test/broken.png", 1, false},
          Case{"https://pictures.test/ok.png", 1, true}}) {
        NewRun();
        // Plain http is routed to the same scripted transport, so a request that did go out would
        // be counted. The expected 0 therefore means it was refused before sending.
        Engine::Http::Route("http://pictures.test", pictures);
        Engine::Http::Route("https://pictures.test", pictures);
        // The transport is shared by all rows, so its record is emptied to make each count belong
        // to one row.
        pictures->ClearRequests();
        holdSession("fb-1");
        facebook->settings().profile.first_name = "Anna";
        facebook->settings().profile.picture = c.url;
        Build();
        Engine::Image* image = nullptr;
        rt->Build([&] { image = Engine::GameObject::Create("ProfilePicture")->AddComponent<Engine::Image>(); });
        // Starting from the guest picture lets the check below tell a shown picture from a refused
        // one by whether the sprite has changed.
        image->sprite = login.facebook->_profilePicGuest;
        login.facebook->_profilePic = image;
        Engine::LogCapture logs;
        RunToLoginDecision();
        rt->RunFrames(3);
        EXPECT_EQ(pictures->Requests().size(), c.requests) << c.url;
        EXPECT_EQ(image->sprite != login.facebook->_profilePicGuest, c.shown) << c.url;
        // Each refusal is logged, including the address that is never requested; the one good
        // picture must log nothing.
        EXPECT_EQ(logs.Contains("[LOGIN] profile picture download failed"), !c.shown) << c.url;
        EXPECT_EQ(ProfileVariables::Shared().profilePicUrl->Value(), c.url) << "the address is kept either way";
    }
}

TEST_F(Login, LoginPromptOutcomesAndLogout) {
    holdSession("fb-1");
    facebook->settings().profile.email = "anna@example.com";
    facebook->settings().profile.first_name = "Anna";
    facebook->settings().profile.last_name = "Smith";
    Build();
    RunToLoginDecision();
    rt->RunFor(1.5);
    ASSERT_EQ(FacebookManager::FBid(), "fb-1");

    // Logout clears the Facebook login at the backend, the Apple flag and the profile together.
    // One of them left behind would carry the old player into the next login.
    login.facebook->logout();
    rt->Frame();
    auto* prompt = login.facebook->_LoginPrompt.get();
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(FacebookManager::FBid(), "device-1") << "the device's id until a new login";
    EXPECT_FALSE(client->HasLogin("graph.facebook.com"));
    EXPECT_EQ(PlayerPrefs::GetInt("AppleLogin", -1), 0);
    auto& profile = ProfileVariables::Shared();
    for (auto* v : {profile.email.get(), profile.firstname.get(), profile.surname.get(), profile.gameId.get()})
        EXPECT_EQ(v->Value(), "") << v->name() << ": the next player is not sent the previous player's profile";
    // With the profile's email cleared, the start-up request falls back to the word "guest".
    EXPECT_EQ(login.loading->BuildRequest().email, "guest");

    // A failed login shows the prompt's error and changes nothing.
    facebook->settings().login = "error";
    login.facebook->ShowFBLogin();
    rt->Frame();
    EXPECT_TRUE(login.facebook->_errorText->gameObject()->activeSelf());
    EXPECT_EQ(login.facebook->_errorText->text, FacebookManager::LoginFailedText);
    // A cancel by a player who is not a guest: nothing more happens.
    facebook->settings().login = "cancel";
    // Taken after the failed login, so the cancel is compared with the count just before it and
    // the granted login with the same number.
    int before = tokenSaved;
    login.facebook->ShowFBLogin();
    rt->RunFor(1.5);
    EXPECT_EQ(tokenSaved, before);
    EXPECT_FALSE(login.facebook->_errorText->gameObject()->activeSelf());
    // A granted login: the session goes on as that player.
    facebook->settings().login = "grant";
    facebook->settings().loginUserId = "fb-2";
    login.facebook->ShowFBLogin();
    rt->RunFor(1.5);
    EXPECT_EQ(tokenSaved, before + 1);
    EXPECT_EQ(FacebookManager::FBid(), "fb-2");
    // The scripted profile was not changed between the logins, so the same email shows that the
    // fields emptied by the logout are filled again.
    EXPECT_EQ(profile.email->Value(), "anna@example.com");
    login.facebook->ClosePrompt();
    EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(Login, GuestCancellingTheFacebookLoginLogsInAsGuestAgain) {
    Build();
    RunToLoginDecision();
    rt->RunFor(1.5);
    ASSERT_EQ(tokenSaved, 1);
    facebook->settings().login = "cancel";
    login.facebook->ShowFBLogin();
    // Read straight after the call: the flag has to be set before the dialog answers, because a
    // cancel uses it to decide between logging in as guest again and doing nothing.
    EXPECT_TRUE(login.facebook->fromGuest);
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the login dialog hides the game";
    rt->RunFor(1.5);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_EQ(tokenSaved, 2);
    auto names = EventNames();
    // One guest login at the decision and one after the cancel, matching the two identity-ready
    // events.
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Login_Guest")), 2);
}

TEST_F(Login, AStoredApplePlayerLogsInAsThatPlayerWhenTheFrameworkStartsAsInTheProgram) {
    for (bool token : {false, true}) {
        SCOPED_TRACE(token ? "a Facebook token held too" : "no Facebook token");
        NewRun();
        PlayerPrefs::SetInt("AppleLogin", 1);
        PlayerPrefs::SetString("AppleID", "apple-1");
        // The second pass adds a session that could win, to show that the stored Apple player
        // still comes first when the library is already running.
        if (token) holdSession("fb-1");
        // As the splash scene does: the framework's Facebook step brings the shared service up
        // before the loading bar reaches the login decision.
        Zelto::Common::CreateZeltoGameManager(Zelto::Common::DefaultFrameworkSetup());
        // Build has to wait for this, or the decision might find the library still starting and
        // take the other path.
        ASSERT_TRUE(rt->RunUntil([this] { return facebook->IsInitialized(); }, 5));
        Build();
        RunToLoginDecision();
        rt->RunFor(1.5);
        EXPECT_EQ(tokenSaved, 1);
        EXPECT_TRUE(Logged("Login_Apple"));
        EXPECT_FALSE(Logged("Login_Guest"));
        // A guest flag written here would outlast this run, even with the id correct now.
        EXPECT_FALSE(PlayerPrefs::HasKey("GuestLogin"));
        EXPECT_EQ(FacebookManager::FBid(), "apple-1");
        EXPECT_TRUE(login.gate->appleLogin);
    }
}
