/*
 * Lets the framework core reach the platform through one object, forwarding calls to the static
 * functions of ZeltoPlatform and ZeltoPlatformClient. The facade itself keeps only the settings it
 * passes on at Initialize and its own login event. That event is raised from inside the client's
 * login event, so its listeners run on the same loop thread and must hand engine work to
 * RunFromMainThread.
 */
#include "framework/core/platform/ZeltoPlatformFacade.h"

#include "framework/core/platform/ZeltoPlatform.h"
#include "framework/core/platform/ZeltoPlatformClient.h"

namespace ZeltoExternals {

// The handler captures a plain this, so it must not outlive the facade; clientLogin is kept for
// the destructor to remove it. A missing answer raises the event with false, as does an answer
// whose debugPanel is off.
ZeltoPlatformFacade::ZeltoPlatformFacade(std::optional<ZeltoPlatformSettings> s) : settings(std::move(s)) {
    clientLogin = ZeltoPlatformClient::LoginSuccessfulEvent().Add([this] {
        auto response = ZeltoPlatformClient::LoginResponse();
        loginSuccessful.Raise(response && response->debugPanel);
    });
}

ZeltoPlatformFacade::~ZeltoPlatformFacade() { ZeltoPlatformClient::LoginSuccessfulEvent().Remove(clientLogin); }

std::shared_ptr<ZeltoPlatformFacade> ZeltoPlatformFacade::Install(std::optional<ZeltoPlatformSettings> s) {
    auto facade = std::make_shared<ZeltoPlatformFacade>(std::move(s));
    SetPlatformFacade(facade);
    return facade;
}

void ZeltoPlatformFacade::Initialize(const AppProperties& appProperties,
                                     SessionPropertyDelegate sessionPropertyFetcher) {
    ZeltoPlatform::Initialize(appProperties, std::move(sessionPropertyFetcher), settings);
}

bool ZeltoPlatformFacade::IsInitialized() { return ZeltoPlatform::IsInitialized(); }

void ZeltoPlatformFacade::UpdateUserConsent(bool adConsent, bool analyticsConsent) {
    ZeltoPlatform::UpdateUserConsent(adConsent, analyticsConsent);
}

UserConsentData ZeltoPlatformFacade::LoadUserConsentData() {
    // Loading comes first, so the copy returned holds the stored record. Changes to that copy
    // reach the platform only through SaveUserConsentData.
    ZeltoPlatform::LoadConsent();
    return ZeltoPlatform::UserConsentData();
}

void ZeltoPlatformFacade::SaveUserConsentData(const UserConsentData& record) {
    ZeltoPlatform::UserConsentData() = record;
    ZeltoPlatform::SaveUserConsentData();
}

bool ZeltoPlatformFacade::HasLoginResponse() { return ZeltoPlatformClient::LoginResponse() != nullptr; }

// The answer first: the client raises its login event before the facade stores the answer's id.
std::string ZeltoPlatformFacade::PlatformUserID() {
    auto response = ZeltoPlatformClient::LoginResponse();
    if (response && !response->zeltoUserID.empty()) return response->zeltoUserID;
    return ZeltoPlatform::UserLoginData().ZeltoUserID();
}

std::shared_ptr<const Oskel::MLConfig> ZeltoPlatformFacade::MLConfiguration() {
    auto response = ZeltoPlatformClient::LoginResponse();
    // Both presence flags and the empty check must pass before begin() is dereferenced below.
    if (!response || !response->__isset.config || !response->config.__isset.mlConfig ||
        response->config.mlConfig.empty())
        return nullptr;
    // Takes the map's first entry, whatever its key.
    return {response, &response->config.mlConfig.begin()->second};  // shares the answer's lifetime
}

void ZeltoPlatformFacade::RunFromMainThread(std::function<void()> callback) {
    ZeltoPlatform::RunFromMainThread(std::move(callback));
}

int64_t ZeltoPlatformFacade::ServerTimeMs() {
    // With the device at 10000 ms and a login offset of 2000 ms, this gives 8000.
    return ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime());
}

void ZeltoPlatformFacade::RequestDataDownload(const std::string& email, const std::string& phoneNumber) {
    ZeltoPlatformClient::RequestDataDownload(email, phoneNumber);
}

void ZeltoPlatformFacade::RequestDataRemoval(const std::string& email, const std::string& phoneNumber) {
    ZeltoPlatformClient::RequestDataRemoval(email, phoneNumber);
}

ConcurrentEvent<>& ZeltoPlatformFacade::ZeltoPlatformInitialized() { return ZeltoPlatform::ZeltoPlatformInitialized(); }

ConcurrentEvent<const std::string&, bool, const std::string&>& ZeltoPlatformFacade::IDFAResponseReceived() {
    return ZeltoPlatform::IDFAResponseReceived();
}

ConcurrentEvent<bool>& ZeltoPlatformFacade::LoginSuccessful() { return loginSuccessful; }

}  // namespace ZeltoExternals
