#pragma once
// The serverless function service: invoke a function by name with a JSON payload and a qualifier,
// under an identity-pool identity. Results are delivered on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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

    bool Replied() const { return transportError.empty(); }
};

// The identity an invocation runs under: the identity-pool id cached on the device, the provider
// logins (provider name -> token) and the manual clock correction applied to request times.
struct IdentitySnapshot {
    std::string identityId;
    std::map<std::string, std::string> logins;
    int64_t clockCorrectionMs = 0;
};

class IFunctionClient {
public:
    using Callback = std::function<void(const InvokeResult&)>;
    virtual ~IFunctionClient() = default;

    // Request-response invocation. Returns at once; `done` runs once, on the main thread.
    virtual void Invoke(const std::string& functionName, const std::string& payloadJson,
                        const std::string& qualifier, Callback done) = 0;

    // Identity-pool credentials.
    virtual void AddLogin(const std::string& provider, const std::string& token) = 0;
    virtual void RemoveLogin(const std::string& provider) = 0;
    virtual bool HasLogin(const std::string& provider) const = 0;
    virtual void ClearCachedIdentityId() = 0;   // the next call obtains a fresh identity
    virtual void ClearCredentials() = 0;        // drops cached temporary credentials
    virtual std::string IdentityId() const = 0; // "" until the first call obtained one

    // Request times are device time plus this correction (for signing on a device with a wrong clock).
    virtual void SetClockCorrectionMs(int64_t ms) = 0;
    virtual int64_t ClockCorrectionMs() const = 0;
};

// Keeps the identity state for an implementation: logins, the cached identity id (created on first
// use) and the clock correction. Thread-safe.
class FunctionClientBase : public IFunctionClient {
public:
    void AddLogin(const std::string& provider, const std::string& token) override;
    void RemoveLogin(const std::string& provider) override;
    bool HasLogin(const std::string& provider) const override;
    void ClearCachedIdentityId() override;
    void ClearCredentials() override;
    std::string IdentityId() const override;
    void SetClockCorrectionMs(int64_t ms) override;
    int64_t ClockCorrectionMs() const override;

protected:
    explicit FunctionClientBase(std::string region = "eu-west-2") : region(std::move(region)) {}
    // The identity for one call, obtaining an identity id ("<region>:<uuid>") when none is cached.
    IdentitySnapshot AcquireIdentity();
    const std::string region;

private:
    mutable std::mutex mu;
    std::string identityId;                       // guarded by mu
    std::map<std::string, std::string> logins;    // guarded by mu
    int64_t clockCorrectionMs = 0;                // guarded by mu
};

}  // namespace Sdk::Functions
