#pragma once
#include <memory>
#include <string>

#include "wire/platform/Endpoints.h"

// The framework's platform facade pointed at a publisher platform service by its address (the
// program's own service on loopback in the embedded default, a trevolo-server's with --backend). Closing it stops the platform client's
// threads.
class PlatformConnection {
public:
    struct Settings {
        std::string url;                   // the service's address (".../rpc")
        std::string apiKey = ZeltoExternals::Oskel::LocalApiKey;
        std::string bundleIdentifier = "com.halvo.trevolo";
    };
    static std::unique_ptr<PlatformConnection> Open(const Settings& settings);
    ~PlatformConnection();
    PlatformConnection(const PlatformConnection&) = delete;
    PlatformConnection& operator=(const PlatformConnection&) = delete;

private:
    PlatformConnection() = default;
};
