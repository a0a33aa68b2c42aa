#include "shell/SettingsController.h"

#include "backend/AccountUpgrade.h"
#include "backend/AppleLoginController.h"
#include "backend/FacebookManager.h"
#include "engine/ui/Text.h"

void SettingsController::refreshFBToggle() {
    auto* label = loginText.get();
    if (!label) return;
    const bool loggedIn = !FacebookManager::usedGuestLogin() || AppleLoginController::usedAppleLogin();
    label->SetText(loggedIn ? "Log out" : "Log in");
}

void SettingsController::CheckIfAlreadyExsistingAccount(const std::string& FBid, const std::string& email) {
    AccountUpgrade upgrade;
    upgrade.checkFunction = checkAccountFunction;
    upgrade.mergeFunction = mergeAccountFunction;
    upgrade.socialId = FBid;
    upgrade.email = email;
    upgrade.loadingPopupFirst = false;
    upgrade.accountFoundPopup = accountFoundPopup;
    upgrade.onMerged = [] {
        if (FacebookManager::instance) FacebookManager::instance->loginFromGuestSuccess();
    };
    upgrade.Run();
}
