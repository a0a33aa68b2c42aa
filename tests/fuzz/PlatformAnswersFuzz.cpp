// The platform client reading any answer: the first byte picks the call, the rest is what the
// service answers. The call succeeds or fails, never a crash, and memory stays within the limits.
#include "framework/core/platform/RequestHandler.h"

#include "engine/Debug.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Oskel = ZeltoExternals::Oskel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static bool quiet = (Engine::Debug::SetConsoleOutput(false), true);
    (void)quiet;
    std::string answer(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto transport =
        std::make_shared<ZeltoExternals::LocalPlatformTransport>([&](const std::string&, std::string& out) {
            out = answer;
            return 200;
        });
    ZeltoExternals::RequestContext context(transport, Oskel::WireLimits{}, nullptr);
    try {
        switch (data[0] % 4) {
            case 0: {
                Oskel::LoginResponse r;
                context.client->login(r, Oskel::LoginRequest{});
                break;
            }
            case 1: context.client->trackEvents("session", {}); break;
            case 2: {
                Oskel::DataAccessResponse r;
                context.client->dataDownloadRequest(r, "session", Oskel::DataAccessInput{});
                break;
            }
            default: {
                Oskel::DataAccessResponse r;
                context.client->dataRemovalRequest(r, "session", Oskel::DataAccessInput{});
                break;
            }
        }
    } catch (const std::exception&) {
        // a refused or failed answer: the request handler makes it a failed request
    }
    return 0;
}
