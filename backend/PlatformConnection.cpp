/*
 * Configures the platform client for the sandbox environment and ties its lifetime to the returned
 * object. Open chooses local calls or an address before it installs the facade.
 */
#include "backend/PlatformConnection.h"

#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformFacade.h"

using ZeltoExternals::EnvironmentMode;
using ZeltoExternals::ZeltoPlatformClient;

std::unique_ptr<PlatformConnection> PlatformConnection::Open(const Settings& s) {
    ZeltoExternals::ZeltoPlatformSettings settings;
    settings.SetApiKeyAndroid(s.apiKey);
    settings.SetApiKeyIOS(s.apiKey);
    settings.SetEnvironment(EnvironmentMode::Sandbox);
    settings._bundleIdentifier = s.bundleIdentifier;
    if (s.calls) ZeltoPlatformClient::SetLocalService(s.calls);
    else ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, s.url);
    ZeltoExternals::ZeltoPlatformFacade::Install(settings);
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<PlatformConnection>(new PlatformConnection());
}

PlatformConnection::~PlatformConnection() {
    // The client is closed first, so its threads have stopped before the local calls they may use
    // are dropped.
    ZeltoPlatformClient::Close();
    ZeltoPlatformClient::SetLocalService(nullptr);
}
