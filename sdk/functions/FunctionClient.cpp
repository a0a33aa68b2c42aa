#include "sdk/functions/FunctionClient.h"

#include <openssl/rand.h>

#include <cstdio>
#include <random>

namespace Sdk::Functions {

std::string NewUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        std::random_device rd;
        for (auto& c : b) c = static_cast<unsigned char>(rd());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);   // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);   // variant 1
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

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
    if (identityId.empty()) identityId = region + ":" + NewUuid();
    return {identityId, logins, clockCorrectionMs};
}

}  // namespace Sdk::Functions
