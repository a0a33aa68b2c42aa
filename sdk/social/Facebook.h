#pragma once
// The Facebook service: its client library (initialised by the framework's start-up and by the
// game's login), app activation and app events, the access token, read-permission logins and
// Graph GET queries about the player. Callbacks run on the main thread, after the call that asked for it has returned.
#include "engine/Json.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Social {

// The token of a Facebook session.
struct AccessToken {
    std::string TokenString;  // secret: never logged
    std::string UserId;
};

// The end of a login dialog: an error text, or none (a granted login or a cancel).
struct LoginResult {
    std::string Error;       // empty unless the login failed
    bool Cancelled = false;  // the player closed the dialog without logging in
};

// The answer of a Graph query: an error text, or the result dictionary.
struct GraphResult {
    std::string Error;                     // empty on success
    Engine::Json::Value ResultDictionary;  // an object on success
};

class IFacebook {
public:
    using InitCallback = std::function<void()>;
    // Called with false while the service's own screens hide the game, true when it shows again.
    using HideCallback = std::function<void(bool isGameShown)>;
    using LoginCallback = std::function<void(const LoginResult&)>;
    using GraphCallback = std::function<void(const GraphResult&)>;

    virtual ~IFacebook() = default;

    // Initialises the client library; onInit runs once when that has ended, well or not
    // (IsInitialized tells which). onHide hears of the service's own screens from then on.
    virtual void Init(InitCallback onInit, HideCallback onHide = {}) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;  // app events
    // An app event: its name, a value to sum (none: the service counts 1) and text parameters.
    virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                             const std::optional<std::map<std::string, std::string>>& parameters = std::nullopt) = 0;
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;  // none when no token is held
    virtual bool IsLoggedIn() const = 0;                                // a token is held and its session is valid
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) = 0;
    virtual void LogOut() = 0;  // drops the held token
    // A Graph GET of the current player ("me?fields=email", "me?fields=picture.type(large)", ...).
    virtual void API(const std::string& query, GraphCallback done) = 0;
};

// The service the game and the framework use: a LocalFacebook with default settings until one is
// set (Sdk::Facebook::Default is the same slot).
std::shared_ptr<IFacebook> Facebook();
void SetFacebook(std::shared_ptr<IFacebook> service);  // null: a fresh default on next use

}  // namespace Sdk::Social
