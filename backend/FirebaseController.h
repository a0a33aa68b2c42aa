#pragma once
// Registers the device's push token with the game's backend ("Trevolo-savePushToken") once the
// start-up checks have answered, and logs push messages that arrive while the game runs. The
// token itself is never logged.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <atomic>
#include <string>

namespace Sdk::Firebase {
struct PushMessage;
}

class FirebaseController : public Engine::Component {
public:
    std::string lambdaPushToken = "Trevolo-savePushToken";
    double registrationCheckSeconds = 4;  // between tests of `loaded`

    bool loaded = false;                            // the start-up checks have answered
    static inline std::atomic<bool> ready = false;  // the push service is usable

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Sdk::Firebase::PushMessage& message);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine registerToken(std::string token);
    Engine::Event<>::Handle onChecks = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
