/*
 * Runs the local Facebook and Apple sign-in services through their scripted outcomes and checks
 * what the game would see. Calls such as Init, API and SignIn return before their callback has
 * run; the answer is delivered by the next rt.Frame(), so the tests make a call, pump one frame
 * and then look at what was captured. The device platform and the currently installed services are
 * shared by the whole process, which is why the fixture resets the first and the last test clears
 * the second.
 */
#include "sdk/facebook/FacebookSdk.h"
#include "sdk/social/LocalSocial.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Sdk::Social;

namespace {

struct Social : ::testing::Test {
    Engine::Runtime rt;
    // AppleSignIn switches the platform to iPhone; without the reset that would leak into later
    // tests that count on the default.
    void TearDown() override { Engine::Device::ResetForTests(); }
};

// Turns the callback into a return value. The lambda writes to a local, so the answer has to
// arrive within the single frame pumped here. If it does not, the test fails and an empty result
// spares the caller from reading an empty optional.
GraphResult query(Engine::Runtime& rt, LocalFacebook& fb, const std::string& q) {
    std::optional<GraphResult> got;
    fb.API(q, [&](const GraphResult& r) { got = r; });
    EXPECT_FALSE(got) << "answers after the call returned";
    rt.Frame();
    EXPECT_TRUE(got);
    return got.value_or(GraphResult{});
}

}  // namespace

TEST_F(Social, NewPlayerHasNoSessionAndInitialisesOnTheNextPass) {
    LocalFacebook fb;
    bool done = false;
    fb.Init([&] { done = true; }, {});
    EXPECT_FALSE(fb.IsInitialized());
    rt.Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(fb.IsInitialized());
    EXPECT_FALSE(fb.CurrentAccessToken());
    EXPECT_FALSE(fb.IsLoggedIn());
    // Without a session the query still answers, with an error in place of data.
    EXPECT_FALSE(query(rt, fb, "me?fields=email").Error.empty());

    FacebookSettings failing;
    failing.initFails = true;
    LocalFacebook broken(failing);
    done = false;
    broken.Init([&] { done = true; }, {});
    rt.Frame();
    EXPECT_TRUE(done) << "the completion runs also when the library fails";
    EXPECT_FALSE(broken.IsInitialized());
}

TEST_F(Social, LoginOutcomes) {
    struct Case {
        const char* login;
        bool token;
        bool cancelled;
        bool error;
    };
    // The columns are the scripted login, then whether a token, a cancellation or an error is
    // expected. A cancellation is not an error: its Error text stays empty.
    for (auto c : {Case{"grant", true, false, false}, {"error", false, false, true}, {"cancel", false, true, false}}) {
        FacebookSettings s;
        s.login = c.login;
        s.loginUserId = "4242";
        LocalFacebook fb(s);
        std::vector<bool> shown;
        fb.Init([] {}, [&](bool isShown) { shown.push_back(isShown); });
        rt.Frame();
        std::optional<LoginResult> got;
        fb.LogInWithReadPermissions({"public_profile", "email"}, [&](const LoginResult& r) { got = r; });
        rt.Frame();
        ASSERT_TRUE(got) << c.login;
        EXPECT_EQ(!got->Error.empty(), c.error) << c.login;
        EXPECT_EQ(got->Cancelled, c.cancelled) << c.login;
        EXPECT_EQ(fb.IsLoggedIn(), c.token) << c.login;
        if (c.token) {
            EXPECT_EQ(fb.CurrentAccessToken()->UserId, "4242");
        }
        EXPECT_EQ(shown, (std::vector<bool>{false, true})) << "the dialog hides the game while it is up";
        // The call log joins the permissions with commas, in the order they were passed.
        EXPECT_EQ(fb.Calls().back(), "LogIn public_profile,email");
    }
}

TEST_F(Social, SettingsScriptSessionAndProfile) {
    SocialSettings s;
    std::string error;
    // The extra member "last_nameError" makes the last_name query fail although a last name is
    // given, so one field can be scripted to fail while the others answer.
    ASSERT_TRUE(ParseSocialSettings(R"({"facebook": {"session": {"userId": "1001", "token": "secret-token"},
        "profile": {"first_name": "Anna", "last_name": "Smith", "picture": "http://127.0.0.1/p.png",
                    "last_nameError": "rate limited"}}})",
                                    s, &error))
        << error;
    LocalFacebook fb(s.facebook);
    Engine::LogCapture log;
    ASSERT_TRUE(fb.IsLoggedIn());
    EXPECT_EQ(fb.CurrentAccessToken()->TokenString, "secret-token");

    auto email = query(rt, fb, "me?fields=email");
    EXPECT_TRUE(email.Error.empty());
    EXPECT_FALSE(email.ResultDictionary.contains("email")) << "no e-mail and no error";
    EXPECT_EQ(query(rt, fb, "me?fields=first_name").ResultDictionary["first_name"], "Anna");
    EXPECT_EQ(query(rt, fb, "me?fields=last_name").Error, "rate limited");
    EXPECT_EQ(query(rt, fb, "me?fields=picture.type(large)").ResultDictionary["picture"]["data"]["url"],
              "http://127.0.0.1/p.png");
    fb.LogOut();
    EXPECT_FALSE(fb.CurrentAccessToken());
    // The capture started before the token was read, so it covers the queries and the logout.
    EXPECT_FALSE(log.Contains("secret-token"));

    // A held token whose session has expired.
    fb.SetSession(FacebookSession{"1001", "", false});
    EXPECT_TRUE(fb.CurrentAccessToken());
    EXPECT_FALSE(fb.IsLoggedIn());

    // An unknown login outcome, a session without a user id, a text where a boolean belongs, and
    // text that is not JSON.
    for (const char* bad : {R"({"facebook": {"login": "maybe"}})", R"({"facebook": {"session": {}}})",
                            R"({"apple": {"available": "yes"}})", "not json"}) {
        EXPECT_FALSE(ParseSocialSettings(bad, s, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Social, AppleSignIn) {
    LocalAppleSignIn fallback;
    EXPECT_FALSE(fallback.IsAvailable()) << "the default platform is Android";
    std::optional<AppleSignInResult> got;
    // Signing in where it is unavailable still completes with an error, so a caller waiting for
    // the callback is not left hanging.
    fallback.SignIn([&](const AppleSignInResult& r) { got = r; });
    rt.Frame();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->Succeeded());
    EXPECT_FALSE(got->Error.empty());

    Engine::Device::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    // The same object now answers differently: without a setting, availability follows the current
    // platform at the time of the call and is not fixed at construction.
    EXPECT_TRUE(fallback.IsAvailable());

    struct Case {
        const char* outcome;
        bool ok;
    };
    for (auto c : {Case{"grant", true}, {"error", false}, {"cancel", false}}) {
        AppleSettings s;
        s.outcome = c.outcome;
        s.userId = "apple-7";
        LocalAppleSignIn apple(s);
        got.reset();
        apple.SignIn([&](const AppleSignInResult& r) { got = r; });
        rt.Frame();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->Succeeded(), c.ok) << c.outcome;
        if (c.ok) {
            EXPECT_EQ(got->UserId, "apple-7");
        }
    }
}

TEST_F(Social, CurrentServicesDefaultToLocalOnes) {
    // Null means "back to the default service", not "no service", so Facebook() can be used right
    // after it.
    SetFacebook(nullptr);
    SetAppleSignIn(nullptr);
    EXPECT_FALSE(Facebook()->CurrentAccessToken());
    EXPECT_EQ(Facebook(), Sdk::Facebook::Default::Get()) << "the framework's start-up and the game share one library";
    SocialSettings s;
    s.facebook.session = FacebookSession{"77", "", true};
    // The explicit setting wins over the platform, which is the default Android here.
    s.apple.available = true;
    InstallLocalServices(s);
    EXPECT_EQ(Facebook()->CurrentAccessToken()->UserId, "77");
    EXPECT_TRUE(AppleSignIn()->IsAvailable());
    // Installed services outlive the test; clearing them gives later tests the defaults again.
    SetFacebook(nullptr);
    SetAppleSignIn(nullptr);
}
