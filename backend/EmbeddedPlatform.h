#pragma once
#include <memory>
#include <string>

#include "wire/platform/Endpoints.h"

namespace Server::Platform { class PlatformServer; }

// The publisher platform service of the program, with the framework's platform facade pointed at it:
// a local platform server on loopback (the embedded default, `Start`) or the one a backend process
// serves (`Connect`). Stops the client's threads, then the server.
class EmbeddedPlatform {
public:
    struct Settings {
        std::string databasePath;          // the local platform server's store
        std::string apiKey = ZeltoExternals::Oskel::LocalApiKey;
        std::string bundleIdentifier = "com.halvo.trevolo";
    };
    // Null when the server cannot start (logged); the framework then starts without the platform.
    static std::unique_ptr<EmbeddedPlatform> Start(const Settings& settings);
    // The platform service at `rpcUrl` (a backend process's base address + Oskel::BackendPath).
    static std::unique_ptr<EmbeddedPlatform> Connect(const std::string& rpcUrl, const Settings& settings);
    ~EmbeddedPlatform();
    std::string Url() const { return url; }

private:
    EmbeddedPlatform() = default;
    static void install(const std::string& rpcUrl, const Settings& settings);
    std::unique_ptr<Server::Platform::PlatformServer> server;
    std::string url;
};
