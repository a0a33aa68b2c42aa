/*
 * Plays the Facebook and Apple sign-in services locally from settings. Calls are recorded or
 * logged, and outcomes come from the configured values. Login, Graph and Apple answers are posted
 * to the main thread queue, while Init completes through its script. SetSession is the one place
 * that changes the Facebook token and its validity together, used at construction, login and
 * logout.
 */
#include "sdk/social/LocalSocial.h"

#include "sdk/social/SocialTokens.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/MainThreadQueue.h"

#include <memory>
#include <utility>

namespace Sdk::Social {

namespace {

// Queued even when the caller is on the main thread, so that a callback does not run inside the
// call that asked for it.
void post(std::function<void()> fn) { Engine::MainThreadQueue::Main().Post(std::move(fn)); }

// Gives "a,b" for two items and an empty text for none.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
    return out;
}

}  // namespace

std::shared_ptr<IFacebook> Facebook() { return FacebookService::Get(); }
void SetFacebook(std::shared_ptr<IFacebook> service) { FacebookService::Set(std::move(service)); }
std::shared_ptr<IAppleSignIn> AppleSignIn() { return AppleSignInService::Get(); }
void SetAppleSignIn(std::shared_ptr<IAppleSignIn> service) { AppleSignInService::Set(std::move(service)); }

// --- Facebook ---

LocalFacebook::LocalFacebook(FacebookSettings settings) : cfg(std::move(settings)) {
    initScript.fail = cfg.initFails;
    SetSession(cfg.session);
}

std::vector<LocalFacebook::AppEvent> LocalFacebook::AppEvents() const {
    // Returns a copy, so the caller can walk it while further events are logged.
    std::lock_guard lock(eventsMu);
    return appEvents;
}

// Taken by value because the constructor passes cfg.session itself, which the first line assigns
// to.
void LocalFacebook::SetSession(std::optional<FacebookSession> session) {
    cfg.session = session;
    if (!session) {
        token.reset();
        sessionValid = false;
        return;
    }
    // A token made here is signed with the token key, so that the backend can verify it.
    token = AccessToken{session->token.empty()
                            ? MakeFacebookToken(session->userId, cfg.tokenKey, Engine::DeviceClock::UtcNowMs())
                            : session->token,
                        session->userId};
    // A session marked invalid still has its token; only the flag tells the two states apart.
    sessionValid = session->valid;
}

void LocalFacebook::Init(InitCallback onInit, HideCallback hide) {
    ++inits;
    record("Init");
    // An Init without a hide callback keeps the one given earlier.
    if (hide) onHide = std::move(hide);
    const bool fail = initScript.fail;
    // The failure flag is copied now, so a later change of initScript does not alter this pending
    // call.
    completions.Complete(initScript, [this, alive = std::weak_ptr<bool>(alive), fail, onInit = std::move(onInit)] {
        // The function holds a bare this, so the weak pointer is tested before any member is
        // touched. Once it has expired, onInit is not called either.
        if (alive.expired()) return;
        if (fail) Engine::Debug::LogWarning("[LOGIN] Facebook initialization failed");
        else initialized = true;
        if (onInit) onInit();
    });
}

void LocalFacebook::ActivateApp() {
    ++activations;
    record("ActivateApp");
}

// Keeps the event in appEvents and records it as one line with the parameters in key order, such
// as "LogAppEvent x {a: b, c: d}". Parameters that are given but empty show as "{}", unlike absent
// ones.
void LocalFacebook::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                const std::optional<std::map<std::string, std::string>>& parameters) {
    std::string call = "LogAppEvent " + logEvent;
    if (valueToSum) call += " " + NumberText(*valueToSum);
    if (parameters) {
        std::string pairs;
        for (const auto& [key, value] : *parameters) pairs += (pairs.empty() ? "" : ", ") + key + ": " + value;
        call += " {" + pairs + "}";
    }
    {
        std::lock_guard lock(eventsMu);
        appEvents.push_back({logEvent, valueToSum, parameters});
    }
    record(std::move(call));
}

void LocalFacebook::LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback done) {
    record("LogIn " + joined(permissions));
    // The login dialog covers the game until it answers.
    if (onHide) onHide(false);
    post([this, alive = std::weak_ptr<bool>(alive), done = std::move(done)] {
        if (alive.expired()) return;
        LoginResult result;
        // The outcome is read when the queued function runs. An error or a cancel leaves an
        // existing session as it was.
        if (cfg.login == "error") {
            result.Error = cfg.loginError.empty() ? "login failed" : cfg.loginError;
        } else if (cfg.login == "cancel") {
            result.Cancelled = true;
        } else {
            // The session is set before the two callbacks below, so both already see the new
            // token.
            SetSession(FacebookSession{cfg.loginUserId, "", true});
        }
        if (onHide) onHide(true);
        if (done) done(result);
    });
}

void LocalFacebook::LogOut() {
    record("LogOut");
    SetSession(std::nullopt);
}

// Builds the whole answer at once and queues only its delivery, so a LogOut in between does not
// change it. Queries are matched by their exact text.
void LocalFacebook::API(const std::string& query, GraphCallback done) {
    record("API " + query);
    GraphResult r;
    const auto& p = cfg.profile;
    auto fail = [&](const std::string& e) { r.Error = e; };
    // Tested first because the branches below read token->UserId, which needs a held token.
    if (!IsLoggedIn()) {
        fail("An active access token must be used to query information about the current user.");
    } else if (query == "me?fields=email") {
        // A profile with neither an error nor an email still succeeds, with an answer that holds
        // only the id.
        if (!p.emailError.empty()) fail(p.emailError);
        else if (p.email) r.ResultDictionary["email"] = *p.email;
    } else if (query == "me?fields=first_name") {
        if (!p.first_nameError.empty()) fail(p.first_nameError);
        else r.ResultDictionary["first_name"] = p.first_name;
    } else if (query == "me?fields=last_name") {
        if (!p.last_nameError.empty()) fail(p.last_nameError);
        else r.ResultDictionary["last_name"] = p.last_name;
    } else if (query == "me?fields=picture.type(large)") {
        if (!p.pictureError.empty()) {
            fail(p.pictureError);
        } else {
            const std::string url =
                p.picture.empty() ? "http://127.0.0.1/facebook/" + token->UserId + "/picture.png" : p.picture;
            r.ResultDictionary["picture"]["data"] = {{"url", url}, {"is_silhouette", false}};
        }
    } else {
        fail("unsupported query: " + query);
    }
    // Successful answers also carry the user id: a first_name query for user "42" gives first_name
    // and id "42".
    if (r.Error.empty()) r.ResultDictionary["id"] = token->UserId;
    // The function owns its result and uses no member, so it needs no check of alive.
    post([r = std::move(r), done = std::move(done)] {
        if (done) done(r);
    });
}

// --- Apple ---

LocalAppleSignIn::LocalAppleSignIn(AppleSettings settings) : cfg(std::move(settings)) {}

bool LocalAppleSignIn::IsAvailable() const {
    // A configured value wins over the platform, so the sign-in can be switched on or off
    // anywhere.
    return cfg.available.value_or(Engine::Device::platform() == Engine::RuntimePlatform::IPhonePlayer);
}

void LocalAppleSignIn::SignIn(Callback done) {
    ++signIns;
    Engine::Debug::Log("[APPLE] SignIn");
    // Decided before posting, in this order: an unavailable platform gives its error whatever
    // outcome is configured.
    AppleSignInResult r;
    if (!IsAvailable()) r.Error = "Sign in with Apple is not available on this platform";
    else if (cfg.outcome == "error") r.Error = cfg.error.empty() ? "sign-in failed" : cfg.error;
    else if (cfg.outcome == "cancel") r.Cancelled = true;
    else r.UserId = cfg.userId;
    post([r = std::move(r), done = std::move(done)] {
        if (done) done(r);
    });
}

// --- settings ---

bool ParseSocialSettings(const std::string& json, SocialSettings& out, std::string* error) {
    // Checked aside and moved to out at the end, so a refused text leaves out untouched.
    SocialSettings parsed;
    std::string why;
    if (!Engine::Json::FromJson(json, parsed, &why)) {
        if (error) *error = "social settings: " + why;
        return false;
    }
    // The services treat an unknown outcome as a grant, so a misspelt word has to be stopped here.
    for (const auto* o : {&parsed.facebook.login, &parsed.apple.outcome}) {
        if (*o != "grant" && *o != "error" && *o != "cancel") {
            if (error) *error = "social settings: unknown outcome '" + *o + "' (grant, error or cancel)";
            return false;
        }
    }
    // No session at all is accepted; one that is present must name its user.
    if (parsed.facebook.session && parsed.facebook.session->userId.empty()) {
        if (error) *error = "social settings: a session needs a userId";
        return false;
    }
    out = std::move(parsed);
    return true;
}

void InstallLocalServices(const SocialSettings& settings) {
    // Each service gets its own copy of its settings, so later changes to the argument do not
    // reach it.
    SetFacebook(std::make_shared<LocalFacebook>(settings.facebook));
    SetAppleSignIn(std::make_shared<LocalAppleSignIn>(settings.apple));
}

}  // namespace Sdk::Social
