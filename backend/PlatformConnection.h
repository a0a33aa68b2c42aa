#pragma once
#include <memory>
#include <string>

// The framework's platform facade pointed at a publisher platform service by its address (the
// program's own service on loopback in the embedded default). Closing it stops the platform client's
// threads.
class PlatformConnection {
public:
    struct Settings {
        std::string url;                   // the service's "/rpc" address
        std::string apiKey = "trevolo-local";
        std::string bundleIdentifier = "com.halvo.trevolo";
    };
    static std::unique_ptr<PlatformConnection> Open(const Settings& settings);
    ~PlatformConnection();
    PlatformConnection(const PlatformConnection&) = delete;
    PlatformConnection& operator=(const PlatformConnection&) = delete;

private:
    PlatformConnection() = default;
};
