#pragma once
// The settings page: its login row's label, and the upgrade's account check used when the
// Facebook e-mail query gives no e-mail.
#include <string>

#include "wire/backend/AccountRecords.h"
#include "engine/Object.h"

namespace Engine {
class Text;
}

class SettingsController : public Engine::Component {
public:
    using CheckAccountRequest = FacebookManagerRecords::CheckAccountRequest;
    using CheckAccountResponse = FacebookManagerRecords::CheckAccountResponse;
    using MergeAccountRequest = FacebookManagerRecords::MergeAccountRequest;

    static inline SettingsController* instance = nullptr;   // set when it is created

    // Scene.
    Engine::Ref<Engine::Text> loginText;                     // the login row's label
    Engine::Ref<Engine::GameObject> accountFoundPopup;
    std::string checkAccountFunction = "Trevolo-CheckForFBAccount";
    std::string mergeAccountFunction = "Trevolo-GuestToFBLogin";

    // "Log out" while the guest login is not in use or the Apple login is, else "Log in".
    void refreshFBToggle();
    // The settings variant of the account check and merge (no loading popup of its own); a merge
    // finishes the Facebook upgrade.
    void CheckIfAlreadyExsistingAccount(const std::string& FBid, const std::string& email);

protected:
    void Awake() override { instance = this; }
    void OnEnable() override { refreshFBToggle(); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
