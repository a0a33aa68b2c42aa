#include "server/Embedded.h"

#include "engine/DeviceClock.h"

namespace Server {

EmbeddedBackend EmbeddedBackend::Create(BackendSettings settings, const std::vector<std::string>& baseUrls,
                                        std::string* error, const std::string& identityFile) {
    EmbeddedBackend e;
    // The device's clock by default, so that a simulated jump of it brings draws due.
    if (!settings.clock) settings.clock = [] { return Engine::DeviceClock::UtcNowMs(); };
    e.backend = Backend::Open(std::move(settings), error);
    if (!e.backend) return e;
    InProcessClientSettings client;
    client.identityFile = identityFile;
    e.functions = std::make_shared<InProcessFunctionClient>(e.backend, client);
    e.http = std::make_shared<InProcessHttpTransport>(e.backend);
    for (const auto& url : baseUrls) Engine::Http::Route(url, e.http);
    return e;
}

}  // namespace Server
