#include "sdk/functions/FunctionClient.h"

#include "engine/Format.h"

namespace Sdk::Functions {

void FunctionClientBase::AddLogin(const std::string& provider, const std::string& token) {
    std::lock_guard lock(mu);
    logins[provider] = token;
}

void FunctionClientBase::RemoveLogin(const std::string& provider) {
    std::lock_guard lock(mu);
    logins.erase(provider);
}

bool FunctionClientBase::HasLogin(const std::string& provider) const {
    std::lock_guard lock(mu);
    return logins.count(provider) > 0;
}

void FunctionClientBase::ClearCachedIdentityId() {
    std::lock_guard lock(mu);
    identityId.clear();
}

void FunctionClientBase::ClearCredentials() {
    // Temporary credentials are not cached by this implementation; a signing client drops them here.
}

std::string FunctionClientBase::IdentityId() const {
    std::lock_guard lock(mu);
    return identityId;
}

void FunctionClientBase::SetClockCorrectionMs(int64_t ms) {
    std::lock_guard lock(mu);
    clockCorrectionMs = ms;
}

int64_t FunctionClientBase::ClockCorrectionMs() const {
    std::lock_guard lock(mu);
    return clockCorrectionMs;
}

IdentitySnapshot FunctionClientBase::AcquireIdentity() {
    std::lock_guard lock(mu);
    if (identityId.empty()) identityId = region + ":" + Engine::Format::NewGuid();
    return {identityId, logins, clockCorrectionMs};
}

}  // namespace Sdk::Functions
