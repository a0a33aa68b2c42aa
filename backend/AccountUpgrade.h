#pragma once
// The account check and merge of a guest-to-social upgrade, shared by the login manager, the
// settings page and the Apple login: check the social id on the backend; an existing account ends
// the upgrade with the account-found popup and the game goes on as that account (the social login
// now belongs to it, so the guest's id would be refused under it); otherwise merge the guest's
// account into the social id.
#include "engine/Object.h"

#include <functional>
#include <string>

struct AccountUpgrade {
    std::string checkFunction;      // "Trevolo-CheckForFBAccount"
    std::string mergeFunction;      // "Trevolo-GuestToFBLogin"
    std::string socialId;           // the id looked up, and the merge's FBid
    std::string email;              // the merge's e-mail
    bool loadingPopupFirst = true;  // open the loading popup before the check
    Engine::Ref<Engine::GameObject> accountFoundPopup;
    std::function<bool()> mayMerge;  // checked before the merge: false shows the error popup
    // The player is the social account now: the merge succeeded, or the account was found (after
    // the loading popup is down).
    std::function<void()> onSocialAccount;

    // Errors of either call open the common error popup; the guest account stays as it was.
    void Run() const;
};
