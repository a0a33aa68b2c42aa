/*
 * Keeps the Apple login as two stored values, a flag and an id, and moves between them through
 * sign-in, guest upgrade, logout and a fallback to guest. A successful sign-in stores the id
 * first, then either completes the login or, for a guest, runs the account check and merge, which
 * ends in the same completion step. The flag is set only at that completion.
 */
#include "backend/AppleLoginController.h"

#include "backend/AWS.h"
#include "backend/AccountUpgrade.h"
#include "backend/GameStatusChecker.h"
#include "bonus/BannersController.h"
#include "shell/PopupsManager.h"
#include "shell/SettingsController.h"

#include "sdk/social/AppleSignIn.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

using Engine::PlayerPrefs;

bool AppleLoginController::usedAppleLogin() { return PlayerPrefs::GetInt("AppleLogin", 0) == 1; }

std::string AppleLoginController::AppleID() { return PlayerPrefs::GetString("AppleID", ""); }

// Clears the flag alone; the id stays stored, so AppleID() can still return it after a logout.
void AppleLoginController::logout() { PlayerPrefs::SetInt("AppleLogin", 0); }

void AppleLoginController::logIn() {
    auto apple = Sdk::Social::AppleSignIn();
    if (!apple->IsAvailable()) {
        // Flag 1 with an empty id is a login left pending and is given up; flag 0, or flag 1 with
        // an id, changes nothing here.
        if (usedAppleLogin() && AppleID().empty()) giveUpPendingLogin();
        return;
    }
    // The result may come after this component is destroyed, so the callback holds a Ref and
    // checks it first.
    Engine::Ref<AppleLoginController> self(this);
    apple->SignIn([self](const Sdk::Social::AppleSignInResult& r) {
        auto* me = self.get();
        if (!me) return;
        if (!r.Succeeded()) {
            Engine::Debug::Log("[LOGIN] Sign in with Apple ended without a login: " +
                               (r.Cancelled ? std::string("cancelled") : r.Error));
            // A guest upgrade that is cancelled or fails is left out, as that player goes on as a
            // guest.
            if (!me->fromGuest && usedAppleLogin() && AppleID().empty()) me->giveUpPendingLogin();
            return;
        }
        // Stored before the branch because the upgrade reads its social id back through AppleID().
        PlayerPrefs::SetString("AppleID", r.UserId);
        if (me->fromGuest) me->CheckIfAlreadyExsistingAccount();
        else me->completeLogin();
    });
}

// A stored Apple login whose id never came would hold the loading gate for good: the player goes
// on as a guest instead.
void AppleLoginController::giveUpPendingLogin() {
    Engine::Debug::LogWarning(
        "[LOGIN] the stored Apple login has no Apple id and no sign-in can complete it; logging in as guest");
    // The flag is cleared first, so the stored state no longer describes a pending Apple login
    // once the gate opens.
    logout();
    if (auto* gate = gameStatus.get()) gate->appleLoggedIn();
    if (AWS::Instance) AWS::Instance->GuestLogin();
}

void AppleLoginController::completeLogin() {
    PlayerPrefs::SetInt("AppleLogin", 1);
    if (AWS::Instance) AWS::Instance->AppleLogin();
    if (auto* gate = gameStatus.get()) gate->appleLoggedIn();
}

void AppleLoginController::CheckIfAlreadyExsistingAccount() {
    Engine::Ref<AppleLoginController> self(this);
    AccountUpgrade upgrade;
    upgrade.checkFunction = checkAccountFunction;
    upgrade.mergeFunction = mergeAccountFunction;
    upgrade.socialId = AppleID();
    upgrade.email = std::string(1, ' ');  // one space: the Apple login has no e-mail
    upgrade.accountFoundPopup = accountFoundPopupApple;
    // Runs from a backend reply, hence the Ref again.
    upgrade.onSocialAccount = [self] {
        if (auto* me = self.get()) me->loginFromGuestSuccess();
    };
    upgrade.Run();
}

void AppleLoginController::loginFromGuestSuccess() {
    // Reset so that a later sign-in takes the plain login path, not another account check.
    fromGuest = false;
    completeLogin();
    if (PopupsManager::instance) PopupsManager::instance->showLoading(true, PopupsManager::DefaultLoadingText);
    if (SettingsController::instance) SettingsController::instance->refreshFBToggle();
    if (BannersController::instance) BannersController::instance->changeBanner();
}
