#pragma once
// Local stand-ins of the Facebook service and of Sign in with Apple: no session by default,
// scripted from tests or from a settings text, recording what they were asked. Called on the main
// thread (app activations and app events also from any other); answers come through the
// main-thread queue (a held initialisation is released on the releasing thread, as the service's
// own thread would).
//
//   {"facebook": {"session": {"userId": "1001"}, "login": "cancel",
//                 "profile": {"email": "anna@example.com", "first_name": "Anna", "last_name": "Smith"}},
//    "apple": {"available": true, "userId": "apple-7"}}
#include "sdk/common/CallLog.h"
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"
#include "sdk/social/AppleSignIn.h"
#include "sdk/social/Facebook.h"
#include "sdk/social/SocialTokens.h"

#include "engine/Json.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Social {

// A token held by the library (at start, or after a granted login).
struct FacebookSession {
    std::string userId;
    std::string token;  // empty: one signed with the service's token key is made
    bool valid = true;  // false: the token is held but its session has expired
};
JSON_RECORD(FacebookSession, userId, token, valid)

// What the Graph queries answer. An error text makes that query fail.
struct FacebookProfile {
    std::optional<std::string> email;  // none: the reply carries no e-mail
    std::string first_name;
    std::string last_name;
    std::string picture;  // picture address; empty: a placeholder address
    std::string emailError, first_nameError, last_nameError, pictureError;
};
JSON_RECORD(FacebookProfile, email, first_name, last_name, picture, emailError, first_nameError, last_nameError,
            pictureError)

struct FacebookSettings {
    bool initFails = false;                  // the client library does not initialise
    std::optional<FacebookSession> session;  // a token held at start
    std::string login = "grant";             // what a login dialog ends with: "grant", "error", "cancel"
    std::string loginError = "The user denied the login";
    std::string loginUserId = "100000000000001";  // the user id a granted login gives
    FacebookProfile profile;
    std::string tokenKey = DefaultFacebookTokenKey;  // signs the tokens this service makes (a secret)
};
JSON_RECORD(FacebookSettings, initFails, session, login, loginError, loginUserId, profile, tokenKey)

struct AppleSettings {
    std::optional<bool> available;  // none: available on iOS only (Engine::Device::platform)
    std::string outcome = "grant";  // "grant", "error", "cancel"
    std::string userId = "000001.apple.local";
    std::string error = "The sign-in failed";
};
JSON_RECORD(AppleSettings, available, outcome, userId, error)

struct SocialSettings {
    FacebookSettings facebook;
    AppleSettings apple;
};
JSON_RECORD(SocialSettings, facebook, apple)

class LocalFacebook : public IFacebook {
public:
    explicit LocalFacebook(FacebookSettings settings = {});

    void Init(InitCallback onInit, HideCallback onHide = {}) override;
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                     const std::optional<std::map<std::string, std::string>>& parameters = std::nullopt) override;
    std::optional<AccessToken> CurrentAccessToken() const override { return token; }
    bool IsLoggedIn() const override { return token.has_value() && sessionValid; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) override;
    void LogOut() override;
    void API(const std::string& query, GraphCallback done) override;

    // Scripting: change what later calls answer. SetSession replaces the held token at once.
    FacebookSettings& settings() { return cfg; }
    void SetSession(std::optional<FacebookSession> session);

    // How initialisations complete (fail, delay, hold); `initFails` of the settings sets `fail`.
    CompletionScript initScript;
    ScriptedCompletion completions;
    int InitCount() const { return inits; }
    int ActivateAppCount() const { return activations; }

    // Every call, in order, each logged "[FB] ..." ("Init", "ActivateApp", "LogIn public_profile,email",
    // "LogOut", "API me?fields=email", "LogAppEvent fb_mobile_level_achieved 7 {fb_level: 7}");
    // tokens never appear.
    std::vector<std::string> Calls() const { return calls.Calls(); }
    // The app events, in order.
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        std::optional<std::map<std::string, std::string>> parameters;
        bool operator==(const AppEvent&) const = default;
    };
    std::vector<AppEvent> AppEvents() const;

private:
    void record(std::string call) { calls.Record(std::move(call)); }
    FacebookSettings cfg;
    std::atomic<bool> initialized{false};
    std::atomic<int> inits{0};
    std::atomic<int> activations{0};
    std::optional<AccessToken> token;
    bool sessionValid = false;
    HideCallback onHide;
    CallLog calls{"[FB]"};
    mutable std::mutex eventsMu;
    std::vector<AppEvent> appEvents;                             // guarded by eventsMu
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // answers queued after destruction are dropped
};

class LocalAppleSignIn : public IAppleSignIn {
public:
    explicit LocalAppleSignIn(AppleSettings settings = {});
    bool IsAvailable() const override;
    void SignIn(Callback done) override;

    AppleSettings& settings() { return cfg; }
    int SignInCount() const { return signIns; }

private:
    AppleSettings cfg;
    int signIns = 0;
};

// The process-wide services (Sdk::Facebook::Default is FacebookService).
using FacebookService = DefaultService<IFacebook, LocalFacebook>;
using AppleSignInService = DefaultService<IAppleSignIn, LocalAppleSignIn>;

// Reads a settings text (see above); false with a reason when it is not one.
bool ParseSocialSettings(const std::string& json, SocialSettings& out, std::string* error = nullptr);
// Installs local services made from the settings as the current Facebook and Apple services.
void InstallLocalServices(const SocialSettings& settings);

}  // namespace Sdk::Social
