/*
 * Builds the five profile variables from the preference store and keeps one set for the run in a
 * function-local static, created on first use.
 */
#include "backend/ProfileVariables.h"

namespace {

std::shared_ptr<StringVar> persisted(const char* name) {
    auto v = std::make_shared<StringVar>(name);
    // Set before OnEnable, which is to load the stored text.
    v->saveToPreferences = true;
    v->OnEnable();
    return v;
}

ProfileVariables& slot() {
    static ProfileVariables shared = ProfileVariables::Load();
    return shared;
}

}  // namespace

ProfileVariables ProfileVariables::Load() {
    return {persisted("ProfileFirstName"), persisted("ProfileSurname"), persisted("ProfileEmail"),
            persisted("ProfileGameId"), persisted("ProfilePicUrl")};
}

ProfileVariables& ProfileVariables::Shared() { return slot(); }

// Replaces the pointers in the shared set; code still holding an earlier pointer keeps the old
// variable.
void ProfileVariables::ReloadShared() { slot() = Load(); }

void ProfileVariables::ResetAll() {
    for (auto* v : {&firstname, &surname, &email, &gameId, &profilePicUrl})
        if (*v) (*v)->ResetValue();
}
