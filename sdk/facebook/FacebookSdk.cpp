#include "sdk/facebook/FacebookSdk.h"

#include "engine/Debug.h"

namespace Sdk::Facebook {

void LocalFacebookSdk::Init(std::function<void()> onInitComplete) {
    ++inits;
    bool fail = initScript.fail;
    completions.Complete(initScript, [this, fail, onInitComplete = std::move(onInitComplete)] {
        if (fail) Engine::Debug::LogWarning("[LOGIN] Facebook initialization failed");
        else initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

void LocalFacebookSdk::ActivateApp() {
    ++activations;
    Engine::Debug::Log("[TRACK] Facebook app activated");
}

}  // namespace Sdk::Facebook
