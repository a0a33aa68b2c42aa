#include "backend/EmbeddedPlatform.h"

#include "engine/Debug.h"
#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformFacade.h"
#include "server/platform/PlatformServer.h"

using ZeltoExternals::EnvironmentMode;
using ZeltoExternals::ZeltoPlatformClient;

void EmbeddedPlatform::install(const std::string& rpcUrl, const Settings& s) {
    ZeltoExternals::ZeltoPlatformSettings settings;
    settings.SetApiKeyAndroid(s.apiKey);
    settings.SetApiKeyIOS(s.apiKey);
    settings.SetEnvironment(EnvironmentMode::Sandbox);
    settings._bundleIdentifier = s.bundleIdentifier;
    ZeltoPlatformClient::SetEndpoint(EnvironmentMode::Sandbox, rpcUrl);
    ZeltoExternals::ZeltoPlatformFacade::Install(settings);
}

std::unique_ptr<EmbeddedPlatform> EmbeddedPlatform::Start(const Settings& s) {
    Server::Platform::PlatformServerSettings ps;
    ps.databasePath = s.databasePath;
    ps.apiKeys = {s.apiKey};
    auto server = std::make_unique<Server::Platform::PlatformServer>(ps);
    if (!server->Start()) {
        Engine::Debug::LogError("[ZELTO-PLATFORM] the local platform server cannot start");
        return nullptr;
    }
    std::unique_ptr<EmbeddedPlatform> out = Connect(server->Url(), s);
    out->server = std::move(server);
    return out;
}

std::unique_ptr<EmbeddedPlatform> EmbeddedPlatform::Connect(const std::string& rpcUrl, const Settings& s) {
    install(rpcUrl, s);
    std::unique_ptr<EmbeddedPlatform> out(new EmbeddedPlatform());
    out->url = rpcUrl;
    return out;
}

EmbeddedPlatform::~EmbeddedPlatform() {
    ZeltoPlatformClient::Close();
    if (server) server->Stop();
}
