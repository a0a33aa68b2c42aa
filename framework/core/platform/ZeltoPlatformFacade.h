#pragma once
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/core/platform/ZeltoPlatformSettings.h"

#include <memory>
#include <optional>

namespace ZeltoExternals {

// The framework core's view of the platform (IPlatformFacade) over ZeltoPlatform and its client.
class ZeltoPlatformFacade : public IPlatformFacade {
public:
    // Settings for Initialize; none: the resource "ZeltoPlatformSettings".
    explicit ZeltoPlatformFacade(std::optional<ZeltoPlatformSettings> settings = std::nullopt);
    ~ZeltoPlatformFacade() override;

    // Registers a facade with SetPlatformFacade and returns it.
    static std::shared_ptr<ZeltoPlatformFacade> Install(std::optional<ZeltoPlatformSettings> settings = std::nullopt);

    void Initialize(const AppProperties& appProperties, SessionPropertyDelegate sessionPropertyFetcher) override;
    bool IsInitialized() override;
    void UpdateUserConsent(bool adConsent, bool analyticsConsent) override;
    UserConsentData LoadUserConsentData() override;
    void SaveUserConsentData(const UserConsentData& record) override;
    bool HasLoginResponse() override;
    std::string PlatformUserID() override;
    std::shared_ptr<const Oskel::MLConfig> MLConfiguration() override;
    void RunFromMainThread(std::function<void()> callback) override;
    int64_t ServerTimeMs() override;
    void RequestDataDownload(const std::string& email, const std::string& phoneNumber) override;
    void RequestDataRemoval(const std::string& email, const std::string& phoneNumber) override;
    ConcurrentEvent<>& ZeltoPlatformInitialized() override;
    ConcurrentEvent<const std::string&, bool, const std::string&>& IDFAResponseReceived() override;
    ConcurrentEvent<bool>& LoginSuccessful() override;  // with the answer's debug-panel flag

private:
    std::optional<ZeltoPlatformSettings> settings;
    ConcurrentEvent<bool> loginSuccessful;
    ConcurrentEvent<>::Handle clientLogin = 0;
};

}  // namespace ZeltoExternals
