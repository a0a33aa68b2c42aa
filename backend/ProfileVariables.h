#pragma once
// The player's persisted profile texts, filled from the Facebook profile: variable assets stored
// under their asset names. Shared by every scene of the run.
#include "backend/StringVar.h"

#include <memory>

struct ProfileVariables {
    std::shared_ptr<StringVar> firstname;      // "ProfileFirstName"
    std::shared_ptr<StringVar> surname;        // "ProfileSurname"
    std::shared_ptr<StringVar> email;          // "ProfileEmail"
    std::shared_ptr<StringVar> gameId;         // "ProfileGameId": the Facebook user id
    std::shared_ptr<StringVar> profilePicUrl;  // "ProfilePicUrl"

    // A fresh set of the assets, loaded from the preference store.
    static ProfileVariables Load();
    // The run's set, loaded on first use.
    static ProfileVariables& Shared();
    // Loads the run's set again (a store opened anew).
    static void ReloadShared();

    // Every variable back to its starting value (stored as such).
    void ResetAll();
};
