#pragma once
// The login manager. It takes the login decision when the start-up loading bar reaches 0.95 (a
// stored Apple login, else a Facebook session that is not a guest's, else a silent guest login),
// fixes the player id every request and logged event carries, fills the profile variables from the
// Facebook profile, upgrades a guest account to a Facebook account on the backend, and logs out.
#include "backend/StringVar.h"

#include "sdk/social/Facebook.h"

#include "wire/backend/AccountRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class GameStatusChecker;

class FacebookManager : public Engine::Component {
public:
    using CheckAccountRequest = FacebookManagerRecords::CheckAccountRequest;
    using CheckAccountResponse = FacebookManagerRecords::CheckAccountResponse;
    using MergeAccountRequest = FacebookManagerRecords::MergeAccountRequest;

    static inline FacebookManager* instance = nullptr;
    // A Facebook session is ready, or a guest upgrade finished. Emptied when the manager goes.
    static inline Engine::Event<> OnInitComplete;

    // The player id: the stored Apple id under the Apple login, else the Facebook user id when a
    // token is held and the guest flag is not set, else the device's unique identifier.
    static std::string FBid();
    // The held token's text; empty when none is held.
    static std::string Token();
    // "GuestLogin" is 1 while the player uses the guest login.
    static bool usedGuestLogin();
    static void setUsedGuestLogin(bool used);
    // Neither the Apple login nor the guest login is in use.
    static bool usedFBLogin();

    // Scene.
    Engine::Ref<GameStatusChecker> gameStatus;
    Engine::Ref<Engine::GameObject> _LoginPrompt;  // shown after a logout
    Engine::Ref<Engine::Image> _profilePic;        // the menu's profile image
    Engine::SpritePtr _profilePicGuest;            // what it shows for guests
    std::shared_ptr<StringVar> _firstname, _surname, _email, _gameId, _profilePicUrl;
    Engine::Ref<Engine::Text> _greeting;                // "HEY, " + first name + "!"; hidden without one
    Engine::Ref<Engine::Text> _errorText;               // the login prompt's error line
    Engine::Ref<Engine::GameObject> _black;             // a full-screen black cover
    Engine::Ref<Engine::GameObject> _menu;              // the side menu
    Engine::Ref<Engine::GameObject> accountFoundPopup;  // the Facebook account already has a backend account
    std::vector<std::string> permissionsRequired{"public_profile", "email"};
    std::string checkAccountFunction = "Trevolo-CheckForFBAccount";
    std::string mergeAccountFunction = "Trevolo-GuestToFBLogin";

    static constexpr const char* LoginFailedText = "Login failed. Please try again.";

    bool fromGuest = false;  // the running Facebook login upgrades the current guest account
    bool loggedOut = false;  // a logout's login prompt is up: the device's player goes on once it closes

    // The login decision; called once by the loading bar.
    void Init();
    // Starts a Facebook login that upgrades the guest account.
    void loginFromGuest();
    void ShowFBLogin();
    void ClosePrompt();  // after a logout (no login made from it): the device's player goes on
    // Logs out; the game goes on for the device's player id under the device's guest identity.
    void logout();
    // Finishes a guest-to-Facebook upgrade.
    void loginFromGuestSuccess();
    // The session check: a valid session goes on as that Facebook player; else an Apple login
    // signs in, a guest logs in as guest. With guestFallback (the login decision) any other case
    // logs in as guest too, so the identity-ready event always comes.
    void DoInitCompleteChecks(bool guestFallback = false);
    // The login manager's account check and merge of a guest upgrade.
    void CheckIfAlreadyExsistingAccount();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void goOnAfterLogout();
    void onLibraryInitialised();
    void decide();
    void queryEmail();
    void queryProfile();  // picture, first name, last name
    void showPicture(const std::string& url);
    void hideBlackSoon();
    static std::optional<std::string> userId();
};
