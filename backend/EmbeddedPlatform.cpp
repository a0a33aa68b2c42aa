/*
 * Start opens the server, routes the client's requests to it and then installs the facade, while
 * the destructor detaches the client before the server goes.
 */
#include "backend/EmbeddedPlatform.h"

#include "engine/Debug.h"
#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformFacade.h"
#include "server/platform/PlatformServer.h"

using ZeltoExternals::EnvironmentMode;
using ZeltoExternals::ZeltoPlatformClient;

std::unique_ptr<EmbeddedPlatform> EmbeddedPlatform::Start(const Settings& s) {
    Server::Platform::PlatformServerSettings ps;
    ps.databasePath = s.databasePath;
    ps.apiKeys = {s.apiKey};
    auto server = std::make_unique<Server::Platform::PlatformServer>(ps);
    // Tested before the local service and the facade are set, so a failed start leaves both
    // untouched.
    if (!server->StoreOk()) {
        Engine::Debug::LogError("[ZELTO-PLATFORM] the local platform server cannot start");
        return nullptr;
    }
    ZeltoExternals::ZeltoPlatformSettings settings;
    settings.SetApiKeyAndroid(s.apiKey);
    settings.SetApiKeyIOS(s.apiKey);
    settings.SetEnvironment(EnvironmentMode::Sandbox);
    settings._bundleIdentifier = s.bundleIdentifier;
    // Answered in this process: no socket, no HTTP client.
    auto* handler = server.get();
    ZeltoPlatformClient::SetLocalService(
        [handler](const std::string& request, std::string& answer) { return handler->Handle(request, answer); });
    ZeltoExternals::ZeltoPlatformFacade::Install(settings);
    std::unique_ptr<EmbeddedPlatform> out(new EmbeddedPlatform());
    // The handler keeps a raw pointer to the server; moving the unique_ptr does not move the
    // server itself, so that pointer stays valid.
    out->server = std::move(server);
    return out;
}

EmbeddedPlatform::~EmbeddedPlatform() {
    // Members are destroyed after this body, so the server still exists while the client closes.
    ZeltoPlatformClient::Close();
    ZeltoPlatformClient::SetLocalService(nullptr);
}
