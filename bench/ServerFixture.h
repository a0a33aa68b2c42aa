#pragma once
// The backend benchmarks' store: a reader with three draws of 50 lines each, and writers who have
// each room for 150 new lines.
#include "server/Backend.h"

#include "sdk/functions/SigV4.h"

#include "wire/draws/BonusType.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace ServerBenchFixture {

constexpr int64_t kNow = 1709289000000;  // a fixed clock: no draw falls due during a run
constexpr int kPlayers = 4000;
constexpr int kLinesPerWriter = 150;
inline const char* const kDraws[] = {"twohours", "sixhours", "twelvehours"};
inline const std::string kGetState = R"({"FBid":"reader"})";

// The j-th distinct line (0 <= j < 44 * 28).
inline std::string LineJson(const std::string& uid, const char* draw, int j) {
    int base = j % 44 + 1, pair = j / 44, s1 = 0, s2 = 1;
    for (int k = 0; k < pair; ++k)
        if (++s2 == 8) s2 = ++s1 + 1;
    std::string n;
    for (int i = 0; i < 5; ++i) n += (i ? "," : "") + std::to_string(base + i);
    return R"({"FBid":")" + uid + R"(","numbers":[)" + n + R"(],"bonus":[")" + std::string(BonusTypes::Names[s1]) +
           R"(",")" + std::string(BonusTypes::Names[s2]) + R"("],"id":")" + draw + R"("})";
}

struct Fixture {
    std::string dir;
    std::shared_ptr<Server::Backend> backend;  // reuses read-only replies (the default)
    std::shared_ptr<Server::Backend> fresh;    // the same store, every reply computed afresh
    std::atomic<int64_t> nextLine{0};

    static std::shared_ptr<Server::Backend> Open(const std::string& store, bool reuse) {
        Server::BackendSettings s;
        s.storePath = store;
        s.clock = [] { return kNow; };
        s.configJson = R"({"players":{"startingSlots":50}})";
        s.reuseReplies = reuse;
        std::string error;
        auto b = Server::Backend::Open(std::move(s), &error);
        if (!b) throw std::runtime_error(error);
        return b;
    }

    Fixture() {
        dir = (std::filesystem::temp_directory_path() / ("trevolo-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        backend = Open(dir + "/bench.db", true);
        backend->Invoke("Trevolo-doInitChecks", R"({"FBid":"reader"})", "");
        for (const char* d : kDraws)
            for (int j = 0; j < 50; ++j) backend->Invoke("Trevolo-addLine", LineJson("reader", d, j), "");
        for (int p = 0; p < kPlayers; ++p)
            backend->Invoke("Trevolo-doInitChecks", R"({"FBid":"writer-)" + std::to_string(p) + R"("})", "");
        fresh = Open(dir + "/bench.db", false);
    }
    ~Fixture() {
        backend.reset();
        fresh.reset();
        std::filesystem::remove_all(dir);
    }

    // Credentials of one identity of the pool, which acts for every player of the store.
    Server::IssuedCredentials Credentials() {
        Server::IdentityError e;
        auto id = backend->Identities().GetId(backend->Config().identity.poolId, {}, e);
        auto c = id ? backend->Identities().GetCredentialsForIdentity(*id, {}, e) : std::nullopt;
        if (!c) throw std::runtime_error(e.message);
        return *c;
    }

    // The payload of the next new line, each writer's in turn; "" once every writer is full.
    std::string NextLine() {
        int64_t k = nextLine++;
        int p = static_cast<int>(k / kLinesPerWriter);
        if (p >= kPlayers) return {};
        int rest = static_cast<int>(k % kLinesPerWriter);
        return LineJson("writer-" + std::to_string(p), kDraws[rest / 50], rest % 50);
    }
};

// An invocation as the game's client signs it: the function service's headers, a new invocation id,
// Signature Version 4 at the fixture's clock.
inline Sdk::Functions::SigV4::Request SignedInvocation(const Server::IssuedCredentials& c, const std::string& function,
                                                       const std::string& body, uint64_t invocation) {
    namespace SigV4 = Sdk::Functions::SigV4;
    const std::string date = SigV4::AmzDate(kNow);
    SigV4::Request r;
    r.method = "POST";
    r.path = "/2015-03-31/functions/" + function + "/invocations";
    r.query = "Qualifier=multidraw";
    r.headers = {{"Content-Type", "application/json"},
                 {"Host", "127.0.0.1"},
                 {"X-Amz-Date", date},
                 {"X-Amz-Invocation-Type", "RequestResponse"},
                 {"X-Amz-Security-Token", c.sessionToken},
                 {"amz-sdk-invocation-id", std::to_string(invocation)}};
    r.body = body;
    static SigV4::SigningKeyCache keys;
    auto signing = SigV4::Sign(r, {c.accessKeyId, c.secretKey}, date, "eu-west-2", "lambda", &keys);
    r.headers.emplace_back("Authorization", signing.authorization);
    return r;
}

}  // namespace ServerBenchFixture
