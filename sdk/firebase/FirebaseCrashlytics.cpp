#include "sdk/firebase/FirebaseCrashlytics.h"

namespace Sdk::Firebase {

void LocalFirebaseCrashlytics::SetUserId(const std::string& id) {
    {
        std::lock_guard lock(mu);
        userId = id;
    }
    log.Record("SetUserId " + id);
}

std::string LocalFirebaseCrashlytics::UserId() const {
    std::lock_guard lock(mu);
    return userId;
}

}  // namespace Sdk::Firebase
