// The platform service on any request body: an answer or an error status, never a crash, and
// memory within the wire limits.
#include "server/platform/PlatformServer.h"

#include "engine/Debug.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server::Platform::PlatformServer* server = [] {
        Engine::Debug::SetConsoleOutput(false);
        Server::Platform::PlatformServerSettings s;
        s.apiKeys = {"fuzz-key"};
        return new Server::Platform::PlatformServer(s);  // in memory, not listening
    }();
    std::string reply;
    server->Handle(std::string(reinterpret_cast<const char*>(data), size), reply);
    return 0;
}
