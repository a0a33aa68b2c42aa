/*
 * Runs an invocation as a chain of callbacks: Invoke packs the call into a shared Attempt,
 * attempt() asks the identity client for credentials, stamps the time and hands the Attempt to the
 * subclass's Send. Send's answer either ends the call or leads back into attempt() with a flag
 * set. The region and clock correction are shared between calls under mu; the other methods mostly
 * forward to the identity client.
 */
#include "sdk/functions/FunctionClient.h"

#include "engine/Debug.h"
#include "engine/Format.h"

namespace Sdk::Functions {

namespace {
IdentityPoolSettings withClock(IdentityPoolSettings pool, std::function<int64_t()> clock) {
    if (!pool.clock) pool.clock = std::move(clock);
    return pool;
}
}  // namespace

// The identity member is declared before the clock, so it is built first and takes a copy of `c`;
// only then is `c` moved into the member.
FunctionClientBase::FunctionClientBase(std::shared_ptr<IIdentityService> service, IdentityPoolSettings pool,
                                       std::string r, std::function<int64_t()> c)
    : identity(std::move(service), withClock(std::move(pool), c)), clock(std::move(c)), region(std::move(r)) {}

void FunctionClientBase::Invoke(const std::string& functionName, const std::string& payloadJson,
                                const std::string& qualifier, Callback done) {
    auto a = std::make_shared<Attempt>();
    a->functionName = functionName;
    a->payload = payloadJson;
    a->qualifier = qualifier;
    a->invocationId = Engine::Format::NewGuid();
    attempt(std::move(a), {}, std::move(done));
}

void FunctionClientBase::attempt(std::shared_ptr<Attempt> a, Retried retried, Callback done) {
    // Answers can arrive after this client is gone. The callbacks test this weak reference before
    // they touch `this`; a result that needs no member is still passed on.
    std::weak_ptr<bool> live = alive;
    identity.Get(RequestTimeMs(), [this, live, a, retried, done](const Credentials* c, const IdentityFailure* f) {
        if (live.expired()) return;
        if (!c) {
            InvokeResult r;
            r.transportError = "credentials: " + (f ? f->Text() : std::string("none"));
            if (f && !f->type.empty()) r.status = 400;  // the identity service refused (its error status)
            if (done) done(r);
            return;
        }
        a->credentials = *c;
        // Read after the credentials arrive, because fetching them takes time and the clock
        // correction may have changed meanwhile.
        a->requestTimeMs = RequestTimeMs();
        Send(*a, [this, live, a, retried, done](const InvokeResult& r, bool expired) {
            // Each refusal that another attempt can mend gets one at once; anything else is the
            // call's result, and its caller's back-off decides what comes next.
            if (!live.expired() && expired && !retried.credentials) {
                // Without this, the next Get could hand back the same refused credentials.
                identity.Expired(a->credentials.accessKeyId);
                return attempt(a, {true, retried.clock}, done);
            }
            // Each flag allows its retry once, so a call is sent at most three times: for example
            // expired, then a clock refusal, then a final answer whatever it says.
            if (!live.expired() && r.serviceTimeMs && !retried.clock) {
                followServiceClock(*r.serviceTimeMs);
                return attempt(a, {retried.credentials, true}, done);
            }
            if (done) done(r);
        });
    });
}

void FunctionClientBase::followServiceClock(int64_t serviceTimeMs) {
    // Measured against the raw device clock, so it replaces an earlier correction instead of
    // adding to it: service 1,000,000 and device 700,000 give +300,000 ms, logged as "+300 s".
    const int64_t correction = serviceTimeMs - clock();
    SetClockCorrectionMs(correction);
    Engine::Debug::LogWarning("[FUNCTIONS] the service refused the signing time; signing on its clock from now on "
                              "(the device clock corrected by " +
                              std::string(correction >= 0 ? "+" : "") + std::to_string(correction / 1000) + " s)");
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
void FunctionClientBase::UseGuestIdentity() { identity.UseGuestIdentity(); }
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

// Takes mu through ClockCorrectionMs, so it must not be called with mu held.
int64_t FunctionClientBase::RequestTimeMs() const { return clock() + ClockCorrectionMs(); }

}  // namespace Sdk::Functions
