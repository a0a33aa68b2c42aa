#pragma once
// The services of the embedded default, made by the program for the game: the backend in-process
// (its function client and the static addresses routed to it) and the publisher platform service,
// answering the game's platform client in-process too.
#include "server/Embedded.h"
#include "server/platform/PlatformServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct EmbeddedServices {
    struct Settings {
        std::string dataDir;                // the stores: DATA/backend.db, DATA/platform.db; the game's
                                            // identity id: DATA/identity.json
        std::vector<std::string> baseUrls;  // the game's static addresses, answered in-process
        std::string platformApiKey;         // the key the game's platform client sends
        std::string configJson;             // merged over the backend's shipped defaults; "" = none
        bool debugPanel = false;            // every platform login is a developer's (the admin panel)
    };

    Server::EmbeddedBackend backend;
    std::unique_ptr<Server::Platform::PlatformServer> platform;  // null when it could not start (logged)

    // Null with a reason when the backend cannot open its store; a platform service that cannot
    // start leaves the game without one.
    static std::unique_ptr<EmbeddedServices> Start(const Settings& settings, std::string* error);

    // The platform service's calls for the platform client; null without a platform service.
    std::function<int(const std::string& request, std::string& answer)> PlatformCalls() const;
};
