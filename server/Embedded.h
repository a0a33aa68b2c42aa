#pragma once
// The backend embedded in the game: one backend, its in-process function client and its in-process
// HTTP transport routed for the game's static base addresses.
#include "server/Backend.h"
#include "server/InProcessFunctionClient.h"
#include "server/InProcessHttpTransport.h"

#include <memory>
#include <string>
#include <vector>

namespace Server {

struct EmbeddedBackend {
    std::shared_ptr<Backend> backend;
    std::shared_ptr<InProcessFunctionClient> functions;  // the game's function client
    std::shared_ptr<InProcessHttpTransport> http;        // answers the static files and endpoints

    // Opens the backend (on the device clock, Engine::DeviceClock::UtcNowMs, unless settings give a
    // clock) and routes every base address (status files, banner file, information text, time and
    // geo hosts) to the in-process transport with Engine::Http::Route. The function client keeps its
    // identity id in `identityFile` ("" = in memory). Null backend with a reason on failure.
    static EmbeddedBackend Create(BackendSettings settings, const std::vector<std::string>& baseUrls,
                                  std::string* error = nullptr, const std::string& identityFile = "");
};

}  // namespace Server
