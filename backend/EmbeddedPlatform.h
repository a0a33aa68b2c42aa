#pragma once
#include <memory>
#include <string>

namespace Server::Platform { class PlatformServer; }

// The publisher platform service of the embedded default: a local platform server on loopback,
// with the framework's platform facade pointed at it. Stops the client's threads, then the server.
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
    std::string Url() const;

private:
    EmbeddedPlatform() = default;
    std::unique_ptr<Server::Platform::PlatformServer> server;
};
