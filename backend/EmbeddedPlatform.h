#pragma once
#include <memory>
#include <string>

namespace Server::Platform { class PlatformServer; }

// The publisher platform service of the embedded default: a platform server answering the
// framework's platform client in this process. Stops the client's threads, then the server.
class EmbeddedPlatform {
public:
    struct Settings {
        std::string databasePath;          // the platform server's store
        std::string apiKey = "trevolo-local";
        std::string bundleIdentifier = "com.halvo.trevolo";
    };
    // Null when the server cannot start (logged); the framework then starts without the platform.
    static std::unique_ptr<EmbeddedPlatform> Start(const Settings& settings);
    ~EmbeddedPlatform();

private:
    EmbeddedPlatform() = default;
    std::unique_ptr<Server::Platform::PlatformServer> server;
};
