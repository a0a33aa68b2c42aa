#pragma once
// The login manager: the player id every request and logged event carries, the guest flag and the
// Facebook session's token (from the Facebook service, Sdk::Social::Facebook()).
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"

class FacebookManager : public Engine::Component {
public:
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

protected:
    void Awake() override;
    void OnDestroy() override;
};
