// The local backend's hot functions: "Trevolo-getState" for a player with three draws of 50 lines each
// (in-process and over loopback HTTP with one kept-alive connection per thread), the same while
// another player adds lines, and "Trevolo-addLine" (concurrent writers share commits).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "wire/draws/BonusType.h"
#include "server/Backend.h"
#include "server/HttpServer.h"

namespace {

constexpr int64_t kNow = 1709289000000;   // a fixed clock: no draw falls due during a run
constexpr int kPlayers = 4000;
const char* const kDraws[] = {"twohours", "sixhours", "twelvehours"};

// The j-th distinct line (0 <= j < 44 * 28).
std::string LineJson(const std::string& uid, const char* draw, int j) {
    int base = j % 44 + 1, pair = j / 44, s1 = 0, s2 = 1;
    for (int k = 0; k < pair; ++k)
        if (++s2 == 8) s2 = ++s1 + 1;
    std::string n;
    for (int i = 0; i < 5; ++i) n += (i ? "," : "") + std::to_string(base + i);
    return R"({"FBid":")" + uid + R"(","numbers":[)" + n + R"(],"bonus":[")" +
           std::string(BonusTypes::Names[s1]) + R"(",")" + std::string(BonusTypes::Names[s2]) + R"("],"id":")" +
           draw + R"("})";
}

struct Fixture {
    std::string dir;
    std::shared_ptr<Server::Backend> backend;   // reuses read-only replies (the default)
    std::shared_ptr<Server::Backend> fresh;     // the same store, every reply computed afresh
    std::unique_ptr<Server::HttpServer> server, freshServer;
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
    static std::unique_ptr<Server::HttpServer> Serve(std::shared_ptr<Server::Backend> b) {
        Server::HttpServerSettings hs;
        hs.threads = 16;
        auto server = std::make_unique<Server::HttpServer>(std::move(b), hs);
        std::string error;
        if (!server->Start(&error)) throw std::runtime_error(error);
        return server;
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
        server = Serve(backend);
        freshServer = Serve(fresh);
    }
    ~Fixture() {
        server.reset();
        freshServer.reset();
        backend.reset();
        fresh.reset();
        std::filesystem::remove_all(dir);
    }
    static Fixture& Get() {
        static Fixture f;
        return f;
    }
};

const std::string kGetState = R"({"FBid":"reader"})";

void GetStateInProcess(benchmark::State& state, Server::Backend& backend) {
    for (auto _ : state) {
        auto r = backend.Invoke("Trevolo-getState", kGetState, "multidraw");
        if (r.functionError) state.SkipWithError(r.body.c_str());
        benchmark::DoNotOptimize(r.body.data());
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_GetStateInProcess(benchmark::State& state) { GetStateInProcess(state, *Fixture::Get().backend); }
void BM_GetStateInProcessFresh(benchmark::State& state) { GetStateInProcess(state, *Fixture::Get().fresh); }
BENCHMARK(BM_GetStateInProcess)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_GetStateInProcessFresh)->Threads(1)->Threads(8)->Threads(16)->UseRealTime();

// Adds a new line for the next writer player (150 lines a writer, in its three draws); the error, or "".
std::string AddNextLine(Fixture& f) {
    int64_t k = f.nextLine++;
    int p = static_cast<int>(k / 150);
    if (p >= kPlayers) return "out of writers";
    int rest = static_cast<int>(k % 150);
    auto r = f.backend->Invoke("Trevolo-addLine",
                               LineJson("writer-" + std::to_string(p), kDraws[rest / 50], rest % 50), "multidraw");
    return r.functionError ? r.body : std::string();
}

// Adds lines on a thread of its own while it lives; the first error it met, or "".
class BackgroundWriter {
public:
    explicit BackgroundWriter(Fixture& f)
        : thread([this, &f] {
              while (!stop && error.empty()) error = AddNextLine(f);
          }) {}
    std::string Stop() {
        stop = true;
        thread.join();
        return error;
    }

private:
    std::atomic<bool> stop{false};
    std::string error;
    std::thread thread;
};

// The reused state read by 8 threads while another player adds lines as fast as one writer can
// (compare BM_GetStateInProcess/threads:8).
void BM_GetStateWhileAnotherPlayerWrites(benchmark::State& state) {
    auto& f = Fixture::Get();
    std::optional<BackgroundWriter> writer;
    if (state.thread_index() == 0) writer.emplace(f);
    GetStateInProcess(state, *f.backend);
    if (writer)
        if (auto error = writer->Stop(); !error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_GetStateWhileAnotherPlayerWrites)->Threads(8)->UseRealTime();

void GetStateHttp(benchmark::State& state, Server::HttpServer& server) {
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string path = "/2015-03-31/functions/Trevolo-getState/invocations?Qualifier=multidraw";
    for (auto _ : state) {
        auto r = client.Post(path, kGetState, "application/json");
        if (!r || r->status != 200 || r->has_header("X-Amz-Function-Error")) state.SkipWithError("getState failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_GetStateHttp(benchmark::State& state) { GetStateHttp(state, *Fixture::Get().server); }
void BM_GetStateHttpFresh(benchmark::State& state) { GetStateHttp(state, *Fixture::Get().freshServer); }
BENCHMARK(BM_GetStateHttp)->Threads(8)->UseRealTime();
BENCHMARK(BM_GetStateHttpFresh)->Threads(8)->UseRealTime();

void BM_AddLine(benchmark::State& state) {
    auto& f = Fixture::Get();
    for (auto _ : state)
        if (auto error = AddNextLine(f); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddLine)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->Threads(16)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
