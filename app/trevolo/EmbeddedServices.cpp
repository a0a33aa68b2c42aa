/*
 * Starts the backend and then the platform service inside the game's process, with their stores in
 * one data folder. Start returns null only when the backend fails. A platform failure is logged
 * and the pointer reset, which PlatformCalls turns into an empty function for the caller to test.
 */
#include "app/trevolo/EmbeddedServices.h"

#include "server/platform/PlatformConfig.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"

std::unique_ptr<EmbeddedServices> EmbeddedServices::Start(const Settings& s, std::string* error) {
    auto out = std::make_unique<EmbeddedServices>();
    Server::BackendSettings backend;
    backend.storePath = s.dataDir + "/backend.db";
    backend.configJson = s.configJson;
    backend.clock = [] { return Engine::DeviceClock::UtcNowMs(); };  // `clock +S` moves server time too
    out->backend = Server::EmbeddedBackend::Create(backend, s.baseUrls, error, s.dataDir + "/identity.json");
    if (!out->backend.backend) return nullptr;

    Server::Platform::PlatformServerSettings platform;
    platform.databasePath = s.dataDir + "/platform.db";
    platform.apiKeys = {s.platformApiKey};
    platform.config = Server::Platform::ShippedPlatformConfig();  // the player models' configuration
    platform.debugPanel = s.debugPanel;
    out->platform = std::make_unique<Server::Platform::PlatformServer>(platform);
    if (!out->platform->StoreOk()) {
        Engine::Debug::LogError("[ZELTO-PLATFORM] the local platform server cannot start");
        out->platform.reset();
    }
    return out;
}

std::function<int(const std::string&, std::string&)> EmbeddedServices::PlatformCalls() const {
    if (!platform) return nullptr;
    // The function holds a plain pointer and does not keep the server alive, so it must not be
    // called once this object is gone.
    auto* server = platform.get();
    return [server](const std::string& request, std::string& answer) { return server->Handle(request, answer); };
}
