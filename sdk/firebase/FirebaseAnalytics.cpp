#include "sdk/firebase/FirebaseAnalytics.h"

#include "engine/Debug.h"

namespace Sdk::Firebase {

void LocalFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    {
        std::lock_guard lock(mu);
        userProperties[name] = property;
    }
    Engine::Debug::Log("[TRACK] Firebase user property " + name + " = " + property);
}

std::map<std::string, std::string> LocalFirebaseAnalytics::UserProperties() const {
    std::lock_guard lock(mu);
    return userProperties;
}

}  // namespace Sdk::Firebase
