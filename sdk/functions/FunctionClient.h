#pragma once
// The serverless function service: invoke a function by name with a JSON payload and a qualifier,
// under temporary credentials of an identity-pool identity. Results are delivered on the main thread.
#include "sdk/functions/IdentityPoolClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Sdk::Functions {

// What one invocation gave. Exactly one of: a reply (transportError empty; the function's result in
// payload, functionError set when the service flagged it as a function error) or a transport failure
// (no reply: network, time-out, credentials, service refusal such as an unknown qualifier).
struct InvokeResult {
    std::string payload;            // the function's result text
    bool functionError = false;     // the service flagged the result as a function error
    std::string functionErrorType;  // the flag's text ("Unhandled", "Handled"); empty without one
    std::string transportError;     // non-empty when no reply was obtained
    long status = 0;                // HTTP-style status of the invocation; 0 when nothing arrived
    // A refusal for the request's signing time (too far from the service's clock): the service's
    // clock when it refused, Unix ms.
    std::optional<int64_t> serviceTimeMs;

    bool Replied() const { return transportError.empty(); }
};

class IFunctionClient {
public:
    using Callback = std::function<void(const InvokeResult&)>;
    virtual ~IFunctionClient() = default;

    // Request-response invocation. Returns at once; `done` runs once, on the main thread.
    virtual void Invoke(const std::string& functionName, const std::string& payloadJson, const std::string& qualifier,
                        Callback done) = 0;

    // Identity-pool credentials.
    virtual void SetIdentityPool(const std::string& poolId, const std::string& region) = 0;
    virtual void AddLogin(const std::string& provider, const std::string& token) = 0;
    virtual void RemoveLogin(const std::string& provider) = 0;
    virtual bool HasLogin(const std::string& provider) const = 0;
    virtual void ClearCachedIdentityId() = 0;  // the next call obtains a fresh identity
    // Back to this device's unauthenticated identity (a logout): the one calls without logins used
    // last, else a fresh one.
    virtual void UseGuestIdentity() = 0;
    virtual void ClearCredentials() = 0;         // drops cached temporary credentials
    virtual std::string IdentityId() const = 0;  // "" until a call obtained one (or one is kept)

    // Request times are device time plus this correction (for signing on a device with a wrong clock).
    virtual void SetClockCorrectionMs(int64_t ms) = 0;
    virtual int64_t ClockCorrectionMs() const = 0;
};

// The common part of the function clients: credentials from the identity pool on first use and
// shortly before they expire, the request time from the corrected clock, one more attempt with new
// credentials after the service refused the call's as expired, and one more attempt on the
// service's clock after it refused the call's signing time. Thread-safe.
class FunctionClientBase : public IFunctionClient {
public:
    void Invoke(const std::string& functionName, const std::string& payloadJson, const std::string& qualifier,
                Callback done) override;

    void SetIdentityPool(const std::string& poolId, const std::string& region) override;
    void AddLogin(const std::string& provider, const std::string& token) override;
    void RemoveLogin(const std::string& provider) override;
    bool HasLogin(const std::string& provider) const override;
    void ClearCachedIdentityId() override;
    void UseGuestIdentity() override;
    void ClearCredentials() override;
    std::string IdentityId() const override;
    void SetClockCorrectionMs(int64_t ms) override;
    int64_t ClockCorrectionMs() const override;

    Logins CurrentLogins() const { return identity.CurrentLogins(); }
    std::string Region() const;

protected:
    // `clock`: device time, Unix ms.
    FunctionClientBase(std::shared_ptr<IIdentityService> service, IdentityPoolSettings pool, std::string region,
                       std::function<int64_t()> clock);

    // One attempt of an invocation, signed at `requestTimeMs` with `credentials`.
    struct Attempt {
        std::string functionName;
        std::string payload;
        std::string qualifier;
        std::string invocationId;  // one per call, the same for each of its attempts
        int64_t requestTimeMs = 0;
        Credentials credentials;
    };
    using SendCallback = std::function<void(const InvokeResult& result, bool credentialsExpired)>;
    // Sends one attempt; `done` runs once on the main thread, telling whether the service refused the
    // credentials as expired.
    virtual void Send(const Attempt& attempt, SendCallback done) = 0;

    int64_t RequestTimeMs() const;  // device time plus the clock correction

private:
    struct Retried {
        bool credentials = false;  // after an expired refusal
        bool clock = false;        // after a refusal of the signing time
    };
    void attempt(std::shared_ptr<Attempt> a, Retried retried, Callback done);
    void followServiceClock(int64_t serviceTimeMs);

    IdentityPoolClient identity;
    std::function<int64_t()> clock;
    mutable std::mutex mu;
    std::string region;             // guarded by mu
    int64_t clockCorrectionMs = 0;  // guarded by mu
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Sdk::Functions
