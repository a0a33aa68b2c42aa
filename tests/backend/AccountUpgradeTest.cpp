// A guest's upgrade to a Facebook or Apple account against the local backend: the login manager's,
// the settings page's (no e-mail from Facebook) and the Apple variant, each with the account found,
// not found (merged) and a merge the backend refuses.
#include "tests/backend/LoginTestSupport.h"

#include "shell/SettingsController.h"

#include <gtest/gtest.h>

using namespace LoginTest;
using Engine::PlayerPrefs;

namespace {

enum class Variant { Facebook, Settings, Apple };
enum class Outcome { Merged, Found, MergeRefused };

const char* name(Variant v) {
    return v == Variant::Facebook ? "facebook" : v == Variant::Settings ? "settings" : "apple";
}
const char* name(Outcome o) { return o == Outcome::Merged ? "merged" : o == Outcome::Found ? "found" : "refused"; }

class Upgrade : public LoginFixture {
protected:
    bool loadingAtCheck = false;  // the loading popup was up when the account check was sent

    // A guest player in the lobby (the loading popup down). Unregistered: the start-up checks never
    // reach the backend, which then does not know the guest.
    void playAsGuest(bool registered) {
        auto forward = client->responder;
        client->responder = [this, forward, registered](
                                const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (!registered && c.function == "Trevolo-doInitChecks") return std::nullopt;
            if (c.function == "Trevolo-CheckForFBAccount") loadingAtCheck = loadingPopup->activeSelf();
            return forward(c);
        };
        Build();
        RunToLoginDecision();
        rt->RunFor(1.5);
        ASSERT_EQ(FacebookManager::FBid(), "device-1");
        ASSERT_EQ(HasAccount("device-1"), registered);
        popups->hideLoading();
        client->calls.clear();
    }

    void start(Variant v) {
        switch (v) {
            case Variant::Facebook:
            case Variant::Settings:
                facebook->settings().loginUserId = "social-1";
                if (v == Variant::Facebook) facebook->settings().profile.email = "anna@example.com";
                login.facebook->loginFromGuest();
                break;
            case Variant::Apple:
                apple->settings().available = true;
                apple->settings().userId = "social-1";
                login.apple->logInFromGuest();
                login.apple->logIn();
                break;
        }
        rt->RunFor(2);
    }

    Engine::GameObject* foundPopup(Variant v) const {
        switch (v) {
            case Variant::Facebook: return login.facebook->accountFoundPopup.get();
            case Variant::Settings: return login.settings->accountFoundPopup.get();
            default: return login.apple->accountFoundPopupApple.get();
        }
    }
};

}  // namespace

TEST_F(Upgrade, EveryVariantAgainstTheBackend) {
    for (Variant v : {Variant::Facebook, Variant::Settings, Variant::Apple}) {
        for (Outcome o : {Outcome::Merged, Outcome::Found, Outcome::MergeRefused}) {
            SCOPED_TRACE(std::string(name(v)) + " " + name(o));
            NewRun();
            loadingAtCheck = false;
            if (o == Outcome::Found) Register("social-1");
            playAsGuest(o != Outcome::MergeRefused);  // the backend refuses to merge a guest it does not know
            const int guestTokens = tokenSaved;
            start(v);

            ASSERT_EQ(client->Of("Trevolo-CheckForFBAccount").size(), 1u);
            EXPECT_EQ(client->Of("Trevolo-CheckForFBAccount")[0].payload, R"({"FBid":"social-1"})");
            EXPECT_EQ(loadingAtCheck, v != Variant::Settings) << "the settings variant opens no loading popup";
            auto merges = client->Of("Trevolo-GuestToFBLogin");
            ASSERT_EQ(merges.size(), o == Outcome::Found ? 0u : 1u);
            if (!merges.empty()) {
                const char* email = v == Variant::Facebook ? "anna@example.com" : " ";
                EXPECT_EQ(BackendTest::WithoutRequestId(merges[0].payload),
                          std::string(R"({"FBid":"social-1","guestID":"device-1","email":")") + email + R"("})");
            }
            EXPECT_EQ(foundPopup(v)->activeSelf(), o == Outcome::Found);
            EXPECT_EQ(errorPopup->activeSelf(), o == Outcome::MergeRefused);
            EXPECT_EQ(Logged("Error_Popup_Shown"), o == Outcome::MergeRefused);

            if (o != Outcome::MergeRefused) {
                // Merged, or found: the game goes on as the social account (the social login
                // belongs to it now, so the guest's id would be refused under it).
                EXPECT_TRUE(HasAccount("social-1"));
                EXPECT_EQ(HasAccount("device-1"), o == Outcome::Found)
                    << "merged, the guest's account became the social one; found, it stays as it was";
                EXPECT_EQ(FacebookManager::FBid(), "social-1");
                EXPECT_TRUE(loadingPopup->activeSelf() && loadingBG->activeSelf())
                    << "loading with text and background";
                if (v == Variant::Apple) {
                    EXPECT_EQ(PlayerPrefs::GetInt("AppleLogin"), 1);
                    EXPECT_TRUE(Logged("Login_Apple"));
                    EXPECT_EQ(tokenSaved, guestTokens + 1);
                    EXPECT_FALSE(login.apple->fromGuest);
                } else {
                    EXPECT_EQ(PlayerPrefs::GetInt("GuestLogin"), 0);
                    EXPECT_EQ(tokenSaved, guestTokens + 2) << "once at the session, once after the merge";
                    EXPECT_FALSE(login.facebook->fromGuest);
                    // The start-up checks ran again, now for the Facebook player.
                    auto checks = client->Of("Trevolo-doInitChecks");
                    ASSERT_FALSE(checks.empty());
                    EXPECT_NE(checks.back().payload.find(R"("FBid":"social-1")"), std::string::npos);
                }
            } else {
                EXPECT_FALSE(loadingPopup->activeSelf());
                EXPECT_EQ(FacebookManager::FBid(), "device-1") << "the guest account stays as it was";
                EXPECT_FALSE(HasAccount("device-1"));
                EXPECT_TRUE(v == Variant::Apple ? login.apple->fromGuest : login.facebook->fromGuest);
            }
        }
    }
}

TEST_F(Upgrade, NoTokenBeforeTheMergeIsAnError) {
    playAsGuest(true);
    auto forward = client->responder;
    client->responder = [this, forward](const BackendTest::Invocation& c) {
        if (c.function == "Trevolo-CheckForFBAccount") facebook->LogOut();  // the token goes during the check
        return forward(c);
    };
    facebook->settings().loginUserId = "social-1";
    facebook->settings().profile.email = "anna@example.com";
    login.facebook->loginFromGuest();
    rt->RunFor(2);
    ASSERT_EQ(client->Of("Trevolo-CheckForFBAccount").size(), 1u);
    EXPECT_TRUE(errorPopup->activeSelf());
    EXPECT_TRUE(client->Of("Trevolo-GuestToFBLogin").empty());
    EXPECT_TRUE(HasAccount("device-1"));
}
