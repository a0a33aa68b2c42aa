#include "sdk/functions/FunctionClient.h"

#include "engine/Format.h"

namespace Sdk::Functions {

FunctionClientBase::FunctionClientBase(std::shared_ptr<IIdentityService> service, IdentityPoolSettings pool,
                                       std::string r, std::function<int64_t()> c)
    : identity(std::move(service), std::move(pool)), clock(std::move(c)), region(std::move(r)) {}

void FunctionClientBase::Invoke(const std::string& functionName, const std::string& payloadJson,
                                const std::string& qualifier, Callback done) {
    auto a = std::make_shared<Attempt>();
    a->functionName = functionName;
    a->payload = payloadJson;
    a->qualifier = qualifier;
    a->invocationId = Engine::Format::NewGuid();
    attempt(std::move(a), 0, std::move(done));
}

void FunctionClientBase::attempt(std::shared_ptr<Attempt> a, int tries, Callback done) {
    std::weak_ptr<bool> live = alive;
    identity.Get(RequestTimeMs(), [this, live, a, tries, done](const Credentials* c, const IdentityFailure* f) {
        if (live.expired()) return;
        if (!c) {
            InvokeResult r;
            r.transportError = "credentials: " + (f ? f->Text() : std::string("none"));
            if (done) done(r);
            return;
        }
        a->credentials = *c;
        a->requestTimeMs = RequestTimeMs();
        Send(*a, [this, live, a, tries, done](const InvokeResult& r, bool expired) {
            if (!live.expired() && expired && tries == 0) {
                identity.Expired(a->credentials.accessKeyId);
                return attempt(a, tries + 1, done);
            }
            if (done) done(r);
        });
    });
}

void FunctionClientBase::SetIdentityPool(const std::string& poolId, const std::string& r) {
    identity.SetPool(poolId);
    std::lock_guard lock(mu);
    region = r;
}

std::string FunctionClientBase::Region() const {
    std::lock_guard lock(mu);
    return region;
}

void FunctionClientBase::AddLogin(const std::string& provider, const std::string& token) {
    identity.AddLogin(provider, token);
}
void FunctionClientBase::RemoveLogin(const std::string& provider) { identity.RemoveLogin(provider); }
bool FunctionClientBase::HasLogin(const std::string& provider) const { return identity.HasLogin(provider); }
void FunctionClientBase::ClearCachedIdentityId() { identity.ClearCachedIdentityId(); }
void FunctionClientBase::ClearCredentials() { identity.ClearCredentials(); }
std::string FunctionClientBase::IdentityId() const { return identity.IdentityId(); }

void FunctionClientBase::SetClockCorrectionMs(int64_t ms) {
    std::lock_guard lock(mu);
    clockCorrectionMs = ms;
}

int64_t FunctionClientBase::ClockCorrectionMs() const {
    std::lock_guard lock(mu);
    return clockCorrectionMs;
}

int64_t FunctionClientBase::RequestTimeMs() const { return clock() + ClockCorrectionMs(); }

}  // namespace Sdk::Functions
