#pragma once
#include "framework/core/platform/ConcurrentEvent.h"
#include "framework/core/platform/PlatformRecords.h"

#include "wire/platform/Oskel_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ZeltoExternals {

// Application properties handed to the platform facade by the platform start-up step.
struct AppProperties {
    std::string ZeltoSDKVersion = "0.0.0";
    int BuildNumber = 0;
    int64_t InstallTime = 0;  // Unix ms
};

// Session properties attached to every platform analytics event.
struct ZeltoSessionProperties {
    int64_t GameSessionID = 0;
    bool IsOffline = false;
};
using SessionPropertyDelegate = std::function<ZeltoSessionProperties()>;

// What the framework core needs of the platform facade and its client. The platform layer
// registers its implementation with SetPlatformFacade; without one, the platform start-up step and
// the root object's platform listeners have nothing to talk to.
class IPlatformFacade {
public:
    virtual ~IPlatformFacade() = default;
    // Initializes once; logs in when consent is applied.
    virtual void Initialize(const AppProperties& appProperties, SessionPropertyDelegate sessionPropertyFetcher) = 0;
    virtual bool IsInitialized() = 0;
    virtual void UpdateUserConsent(bool adConsent, bool analyticsConsent) = 0;
    // The consent record as stored now (read again from the store), and its storing.
    virtual UserConsentData LoadUserConsentData() = 0;
    virtual void SaveUserConsentData(const UserConsentData& record) = 0;
    // Whether the client holds an answer of a platform login (any thread).
    virtual bool HasLoginResponse() = 0;
    // The platform user id: the last login answer's, else the stored login record's; empty
    // without either (any thread).
    virtual std::string PlatformUserID() = 0;
    // The last login answer's ML configuration: the first of its map; null without a login answer
    // or when the answer carries none (any thread).
    virtual std::shared_ptr<const Oskel::MLConfig> MLConfiguration() = 0;
    virtual void RunFromMainThread(std::function<void()> callback) = 0;
    // The client's server-corrected clock, Unix ms.
    virtual int64_t ServerTimeMs() = 0;
    virtual void RequestDataDownload(const std::string& email, const std::string& phoneNumber) = 0;
    virtual void RequestDataRemoval(const std::string& email, const std::string& phoneNumber) = 0;

    // Raised on the main thread after each successful login.
    virtual ConcurrentEvent<>& ZeltoPlatformInitialized() = 0;
    // (advertising id, tracking enabled, error message), on the main thread.
    virtual ConcurrentEvent<const std::string&, bool, const std::string&>& IDFAResponseReceived() = 0;
    // The client's login-successful event with the login answer's debug-panel flag; any thread.
    virtual ConcurrentEvent<bool>& LoginSuccessful() = 0;
};

// Any thread.
void SetPlatformFacade(std::shared_ptr<IPlatformFacade> facade);
std::shared_ptr<IPlatformFacade> PlatformFacade();

}  // namespace ZeltoExternals
