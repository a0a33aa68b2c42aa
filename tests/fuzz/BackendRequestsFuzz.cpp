// The backend's server functions on any request: the first byte picks the function, the rest is
// its payload. Every request is answered (an error reply at worst), never a crash.
#include "server/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* kFunctions[] = {
    "Framework-RecordEventBatch",  "Framework-Messages",     "Trevolo-BonusScratchDone", "Trevolo-CheckForFBAccount",
    "Trevolo-GetBonusScratch",     "Trevolo-GetWinners",     "Trevolo-GuestToFBLogin",   "Trevolo-NoAdsPurchased",
    "Trevolo-SpendTokensForCards", "Trevolo-VIPSignUpBonus", "Trevolo-adCount",          "Trevolo-addLine",
    "Trevolo-addMoreLines",        "Trevolo-claimCashout",   "Trevolo-claimTokens",      "Trevolo-doInitChecks",
    "Trevolo-getDrawHistory",      "Trevolo-getGameRules",   "Trevolo-getState",         "Trevolo-savePushToken",
    "Trevolo-setCurrency",
};

// One store for the whole run (players the inputs make persist between them, as on a server).
Server::Backend& backend() {
    static std::shared_ptr<Server::Backend> b = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / ("trevolo-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        Server::BackendSettings s;
        s.storePath = dir + "/backend.db";
        s.clock = [] { return int64_t{1767225600000}; };  // 2026-01-01T00:00:00Z
        std::string error;
        auto opened = Server::Backend::Open(s, &error);
        if (!opened) std::abort();
        return opened;
    }();
    return *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* function = kFunctions[data[0] % std::size(kFunctions)];
    std::string_view payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto reply = backend().Invoke(function, payload, "");
    if (reply.status != 200) std::abort();
    return 0;
}
