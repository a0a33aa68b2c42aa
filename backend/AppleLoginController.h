#pragma once
// The Apple login: its stored state ("AppleLogin", "AppleID"), Sign in with Apple where the
// platform has it, and the guest-to-Apple upgrade.
#include "wire/backend/AccountRecords.h"

#include "engine/Object.h"

#include <string>

class GameStatusChecker;

class AppleLoginController : public Engine::Component {
public:
    using CheckAccountRequest = FacebookManagerRecords::CheckAccountRequest;
    using CheckAccountResponse = FacebookManagerRecords::CheckAccountResponse;
    using MergeAccountRequest = FacebookManagerRecords::MergeAccountRequest;

    static inline AppleLoginController* instance = nullptr;  // set when it is created

    // Scene.
    Engine::Ref<Engine::GameObject> accountFoundPopupApple;
    Engine::Ref<GameStatusChecker> gameStatus;
    std::string checkAccountFunction = "Trevolo-CheckForFBAccount";
    std::string mergeAccountFunction = "Trevolo-GuestToFBLogin";

    bool fromGuest = false;  // the next Apple sign-in upgrades the guest account

    static bool usedAppleLogin();  // "AppleLogin" is 1
    static std::string AppleID();  // "AppleID"; empty when absent

    // Starts Sign in with Apple. It ends with the Apple id stored and then the upgrade's account
    // check (fromGuest) or the Apple login. Where the platform has no such sign-in nothing is
    // started, except that a stored Apple login still without its id is given up for a guest login.
    void logIn();
    void logInFromGuest() { fromGuest = true; }
    // The Apple variant of the upgrade's account check and merge.
    void CheckIfAlreadyExsistingAccount();
    void loginFromGuestSuccess();
    static void logout();  // "AppleLogin" = 0

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    void completeLogin();
    void giveUpPendingLogin();
};
