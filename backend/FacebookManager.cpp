#include "backend/FacebookManager.h"

#include "backend/AWS.h"
#include "backend/AccountUpgrade.h"
#include "backend/AppleLoginController.h"
#include "backend/GameStatusChecker.h"
#include "backend/PictureDownload.h"
#include "bonus/BannersController.h"
#include "shell/PopupsManager.h"
#include "shell/SettingsController.h"

#include "sdk/social/AppleSignIn.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

using Engine::PlayerPrefs;
using Engine::Ref;

namespace {

void guestLogin() {
    if (AWS::Instance) AWS::Instance->GuestLogin();
    else Engine::Debug::LogError("[LOGIN] no backend client for the guest login");
}

void refreshSettingsLabel() {
    if (SettingsController::instance) SettingsController::instance->refreshFBToggle();
}

// A text member of a Graph result, or none.
std::optional<std::string> textAt(const Engine::Json::Value& v, const char* key) {
    if (!v.is_object()) return std::nullopt;
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// ---- Identity ----

std::string FacebookManager::FBid() {
    if (AppleLoginController::usedAppleLogin()) {
        std::string apple = AppleLoginController::AppleID();
        if (!apple.empty()) return apple;
    }
    if (!usedGuestLogin()) {
        if (auto id = userId()) return *id;
    }
    return Engine::Device::deviceUniqueIdentifier();
}

std::optional<std::string> FacebookManager::userId() {
    auto token = Sdk::Social::Facebook()->CurrentAccessToken();
    if (!token) return std::nullopt;
    return token->UserId;
}

std::string FacebookManager::Token() {
    auto token = Sdk::Social::Facebook()->CurrentAccessToken();
    return token ? token->TokenString : std::string();
}

bool FacebookManager::usedGuestLogin() { return PlayerPrefs::GetInt("GuestLogin", 0) == 1; }

void FacebookManager::setUsedGuestLogin(bool used) { PlayerPrefs::SetInt("GuestLogin", used ? 1 : 0); }

bool FacebookManager::usedFBLogin() { return !AppleLoginController::usedAppleLogin() && !usedGuestLogin(); }

// ---- Lifecycle ----

void FacebookManager::Awake() {
    instance = this;
    if (auto* black = _black.get()) black->SetActive(true);
    hideBlackSoon();
}

void FacebookManager::OnDestroy() {
    OnInitComplete.Clear();
    if (instance == this) instance = nullptr;
}

void FacebookManager::hideBlackSoon() {
    Ref<Engine::GameObject> black = _black;
    Invoke("HideBlack", 0.1, [black] {
        if (auto* b = black.get()) b->SetActive(false);
    });
}

// ---- The login decision ----

void FacebookManager::Init() {
    if (!gameObject()->parent()) Engine::DontDestroyOnLoad(gameObject());
    else Engine::Debug::LogWarning("[LOGIN] the login manager is not a root object; it will not outlive its scene");

    // A stored Apple login still waiting for its Apple id holds the loading gate until a sign-in
    // completes: the Apple controller resolves it (or falls back to a guest login).
    if (AppleLoginController::usedAppleLogin() && AppleLoginController::AppleID().empty()) {
        if (AppleLoginController::instance) AppleLoginController::instance->logIn();
        else guestLogin();
        return;
    }

    auto fb = Sdk::Social::Facebook();
    // The framework's Facebook step may have brought the shared library up already.
    if (fb->IsInitialized()) {
        fb->ActivateApp();
        decide();
        return;
    }
    Ref<FacebookManager> self(this);
    fb->Init(
        [self] {
            if (auto* me = self.get()) me->onLibraryInitialised();
        },
        // The service's own screens hide the game: it stands still meanwhile.
        [](bool isGameShown) { Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

void FacebookManager::onLibraryInitialised() {
    auto fb = Sdk::Social::Facebook();
    if (!fb->IsInitialized()) {
        // Without the library no Facebook session can be confirmed: the player goes on without it.
        Engine::Debug::LogWarning("[LOGIN] the Facebook library did not initialise; going on without Facebook");
    } else {
        fb->ActivateApp();
    }
    decide();
}

// The decision once the library's state is known: a stored Apple login, else a held Facebook session
// of a player who is not a guest, else a guest login.
void FacebookManager::decide() {
    if (AppleLoginController::usedAppleLogin()) {
        if (AppleLoginController::AppleID().empty()) {
            if (AppleLoginController::instance) AppleLoginController::instance->logIn();
            else guestLogin();
            return;
        }
        if (AWS::Instance) AWS::Instance->AppleLogin();
        if (auto* gate = gameStatus.get()) gate->appleLogin = true;
        return;
    }
    auto fb = Sdk::Social::Facebook();
    if (!usedGuestLogin() && fb->IsInitialized() && fb->CurrentAccessToken()) DoInitCompleteChecks(true);
    else guestLogin();
}

void FacebookManager::DoInitCompleteChecks(bool guestFallback) {
    auto fb = Sdk::Social::Facebook();
    auto token = fb->CurrentAccessToken();
    if (token && fb->IsInitialized() && fb->IsLoggedIn()) {
        loggedOut = false;  // a login made from the logout's prompt: the game goes on as that player
        if (!fromGuest && PopupsManager::instance) PopupsManager::instance->showIntroAndLoading();
        hideBlackSoon();
        if (_gameId) _gameId->SetValue(token->UserId);
        OnInitComplete.Raise();
        queryEmail();
        if (!fromGuest) queryProfile();
        return;
    }
    if (AppleLoginController::usedAppleLogin()) {
        if (guestFallback && !AppleLoginController::AppleID().empty() && !Sdk::Social::AppleSignIn()->IsAvailable()) {
            // The decision on a platform without the sign-in: the stored Apple id is the login.
            if (AWS::Instance) AWS::Instance->AppleLogin();
            if (auto* gate = gameStatus.get()) gate->appleLogin = true;
        } else if (AppleLoginController::instance) {
            AppleLoginController::instance->logIn();
        } else if (guestFallback) {
            guestLogin();
        }
        return;
    }
    if (usedGuestLogin()) {
        guestLogin();
        return;
    }
    if (guestFallback) {
        // A held token whose session is no longer valid: go on as a guest.
        Engine::Debug::LogWarning("[LOGIN] the Facebook session is not valid; logging in as guest");
        guestLogin();
    }
}

// ---- Facebook login ----

void FacebookManager::loginFromGuest() {
    fromGuest = true;
    ShowFBLogin();
}

void FacebookManager::ShowFBLogin() {
    if (usedGuestLogin()) fromGuest = true;
    if (auto* error = _errorText.get()) error->gameObject()->SetActive(false);
    Ref<FacebookManager> self(this);
    Sdk::Social::Facebook()->LogInWithReadPermissions(permissionsRequired, [self](const Sdk::Social::LoginResult& r) {
        auto* me = self.get();
        if (!me) return;
        if (!r.Error.empty()) {
            Engine::Debug::Log("[LOGIN] Facebook login failed: " + r.Error);
            if (auto* error = me->_errorText.get()) {
                error->SetText(LoginFailedText);
                error->gameObject()->SetActive(true);
            }
            return;
        }
        if (!me->fromGuest) setUsedGuestLogin(false);
        me->DoInitCompleteChecks();
    });
}

void FacebookManager::ClosePrompt() {
    if (auto* prompt = _LoginPrompt.get()) prompt->SetActive(false);
    goOnAfterLogout();
}

// ---- Profile ----

void FacebookManager::queryEmail() {
    Ref<FacebookManager> self(this);
    Sdk::Social::Facebook()->API("me?fields=email", [self](const Sdk::Social::GraphResult& r) {
        auto* me = self.get();
        if (!me) return;
        auto email = r.Error.empty() ? textAt(r.ResultDictionary, "email") : std::nullopt;
        if (email) {
            if (me->_email) me->_email->SetValue(*email);
            if (me->fromGuest) me->CheckIfAlreadyExsistingAccount();
            return;
        }
        // No e-mail: the upgrade goes on through the settings page's check with " ".
        if (me->_email) me->_email->SetValue(" ");
        if (!me->fromGuest) return;
        const std::string id = userId().value_or("");
        if (SettingsController::instance) SettingsController::instance->CheckIfAlreadyExsistingAccount(id, " ");
        else me->CheckIfAlreadyExsistingAccount();
    });
}

void FacebookManager::queryProfile() {
    Ref<FacebookManager> self(this);
    auto fb = Sdk::Social::Facebook();
    fb->API("me?fields=picture.type(large)", [self](const Sdk::Social::GraphResult& r) {
        auto* me = self.get();
        if (!me || !r.Error.empty()) return;
        const auto& d = r.ResultDictionary;
        if (!d.is_object() || !d.contains("picture") || !d["picture"].is_object()) return;
        auto url = textAt(d["picture"].value("data", Engine::Json::Value()), "url");
        if (!url) return;
        if (me->_profilePicUrl) me->_profilePicUrl->SetValue(*url);
        me->showPicture(*url);
    });
    fb->API("me?fields=first_name", [self](const Sdk::Social::GraphResult& r) {
        auto* me = self.get();
        if (!me) return;
        if (!r.Error.empty()) {
            Engine::Debug::Log("firstname fetch error: " + r.Error);
            return;
        }
        const std::string first = textAt(r.ResultDictionary, "first_name").value_or("");
        if (me->_firstname) me->_firstname->SetValue(first);
        // Without a first name there is nobody to greet: the greeting is not shown.
        if (auto* greeting = me->_greeting.get()) {
            if (!first.empty()) greeting->SetText("HEY, " + first + "!");
            greeting->gameObject()->SetActive(!first.empty());
        }
    });
    fb->API("me?fields=last_name", [self](const Sdk::Social::GraphResult& r) {
        auto* me = self.get();
        if (!me) return;
        if (!r.Error.empty()) {
            Engine::Debug::Log("last_name fetch error: " + r.Error);
            return;
        }
        if (me->_surname) me->_surname->SetValue(textAt(r.ResultDictionary, "last_name").value_or(""));
    });
}

void FacebookManager::showPicture(const std::string& url) {
    Ref<Engine::Image> target = _profilePic;
    PictureDownload::Fetch(url, PictureDownload::DefaultMaxBytes,
                           [target](Engine::SpritePtr picture, const std::string& error) {
                               if (!picture) {
                                   Engine::Debug::LogWarning("[LOGIN] profile picture download failed: " + error);
                                   return;
                               }
                               if (auto* image = target.get()) image->sprite = std::move(picture);
                           });
}

// ---- Upgrade and logout ----

void FacebookManager::CheckIfAlreadyExsistingAccount() {
    Ref<FacebookManager> self(this);
    AccountUpgrade upgrade;
    upgrade.checkFunction = checkAccountFunction;
    upgrade.mergeFunction = mergeAccountFunction;
    upgrade.socialId = userId().value_or("");
    upgrade.email = _email ? _email->Value() : std::string(" ");
    upgrade.accountFoundPopup = accountFoundPopup;
    upgrade.mayMerge = [] { return Sdk::Social::Facebook()->CurrentAccessToken().has_value(); };
    upgrade.onSocialAccount = [self] {
        if (auto* me = self.get()) me->loginFromGuestSuccess();
    };
    upgrade.Run();
}

void FacebookManager::loginFromGuestSuccess() {
    fromGuest = false;
    setUsedGuestLogin(false);
    OnInitComplete.Raise();
    if (PopupsManager::instance) PopupsManager::instance->showLoading(true, PopupsManager::DefaultLoadingText);
    refreshSettingsLabel();
    if (auto* menu = _menu.get()) menu->SetActive(false);
    queryProfile();
    if (BannersController::instance) BannersController::instance->hideBanners();
}

void FacebookManager::logout() {
    Sdk::Social::Facebook()->LogOut();
    if (AWS::Instance) AWS::Instance->logout();
    AppleLoginController::logout();
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
    if (auto* prompt = _LoginPrompt.get()) prompt->SetActive(true);
    hideBlackSoon();
    if (auto* pic = _profilePic.get()) pic->sprite = _profilePicGuest;
    // The next player on this device must not be sent the previous player's profile.
    for (auto* v : {&_firstname, &_surname, &_email, &_gameId, &_profilePicUrl})
        if (*v) (*v)->ResetValue();
    refreshSettingsLabel();
    loggedOut = true;
    if (!_LoginPrompt) goOnAfterLogout();
}

void FacebookManager::goOnAfterLogout() {
    if (!std::exchange(loggedOut, false)) return;
    // The game goes on for the device's player id, under the device's guest identity: the start-up
    // checks (which make sure that player exists), the rules and the state follow the identity.
    AWS::OnTokenSaved.Raise();
}
