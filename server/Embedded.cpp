#include "server/Embedded.h"

namespace Server {

EmbeddedBackend EmbeddedBackend::Create(BackendSettings settings, const std::vector<std::string>& baseUrls,
                                        std::string* error) {
    EmbeddedBackend e;
    e.backend = Backend::Open(std::move(settings), error);
    if (!e.backend) return e;
    e.functions = std::make_shared<InProcessFunctionClient>(e.backend);
    e.http = std::make_shared<InProcessHttpTransport>(e.backend);
    for (const auto& url : baseUrls) Engine::Http::Route(url, e.http);
    return e;
}

}  // namespace Server
