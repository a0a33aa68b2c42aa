#pragma once
#include "wire/platform/Endpoints.h"

#include <functional>
#include <memory>
#include <string>

// The framework's platform facade pointed at a publisher platform service: by its address (a
// trevolo-server's with --backend), or at calls answered in this process (the program's own service
// in the embedded default). Closing it stops the platform client's threads.
class PlatformConnection {
public:
    struct Settings {
        std::string url;  // the service's address (".../rpc")
        // Set: calls answered in this process (request in, answer out, an HTTP status), not `url`.
        std::function<int(const std::string& request, std::string& answer)> calls;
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
