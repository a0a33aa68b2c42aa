// The local backend's hot functions in-process: "Trevolo-getState" for a player with three draws of
// 50 lines each, reused and computed afresh, the reused one while another player adds lines, and
// "Trevolo-addLine" from 1 to 16 writers (concurrent writes share commits); signing an invocation as
// the game's client does and checking it as the server does. The same over loopback HTTP, against a
// bare server, is bench_ServerLoadBench.
#include "bench/ServerFixture.h"

#include "server/HttpServer.h"
#include "server/identity/RequestCheck.h"

#include "sdk/functions/HttpFunctionClient.h"

#include "engine/Http.h"
#include "engine/MainThreadQueue.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <optional>
#include <thread>

namespace {

using namespace ServerBenchFixture;

Fixture& Get() {
    static Fixture f;
    return f;
}

void GetStateInProcess(benchmark::State& state, Server::Backend& backend) {
    for (auto _ : state) {
        auto r = backend.Invoke("Trevolo-getState", kGetState, "multidraw");
        if (r.functionError) state.SkipWithError(r.body.c_str());
        benchmark::DoNotOptimize(r.body.data());
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_GetStateInProcess(benchmark::State& state) { GetStateInProcess(state, *Get().backend); }
void BM_GetStateInProcessFresh(benchmark::State& state) { GetStateInProcess(state, *Get().fresh); }
BENCHMARK(BM_GetStateInProcess)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_GetStateInProcessFresh)->Threads(1)->Threads(8)->Threads(16)->UseRealTime();

// Adds the next new line; the error, or "".
std::string AddNextLine(Fixture& f) {
    std::string line = f.NextLine();
    if (line.empty()) return "out of writers";
    auto r = f.backend->Invoke("Trevolo-addLine", line, "multidraw");
    return r.functionError ? r.body : std::string();
}

// Adds lines on a thread of its own until stopped; Stop gives the first error it met, or "".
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
    auto& f = Get();
    std::optional<BackgroundWriter> writer;
    if (state.thread_index() == 0) writer.emplace(f);
    GetStateInProcess(state, *f.backend);
    if (writer)
        if (auto error = writer->Stop(); !error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_GetStateWhileAnotherPlayerWrites)->Threads(8)->UseRealTime();

void BM_AddLine(benchmark::State& state) {
    auto& f = Get();
    for (auto _ : state)
        if (auto error = AddNextLine(f); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddLine)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->Threads(16)->UseRealTime();

void BM_SignInvocation(benchmark::State& state) {
    static const auto creds = Get().Credentials();
    uint64_t n = 0;
    for (auto _ : state) {
        auto r = SignedInvocation(creds, "Trevolo-getState", kGetState, ++n);
        benchmark::DoNotOptimize(r.headers.back().second.data());
    }
}
BENCHMARK(BM_SignInvocation);

void BM_CheckSignature(benchmark::State& state) {
    static const auto creds = Get().Credentials();
    auto signed_ = SignedInvocation(creds, "Trevolo-getState", kGetState, 1);
    const Server::ServiceRequest req{signed_.method, signed_.path, signed_.query, signed_.headers, signed_.body};
    for (auto _ : state) {
        auto check = Server::CheckSignature(req, Get().backend->Identities(), kNow);
        if (!check.ok) state.SkipWithError(check.message.c_str());
        benchmark::DoNotOptimize(check.identityId.data());
    }
}
BENCHMARK(BM_CheckSignature)->Threads(1)->Threads(8)->UseRealTime();

// The game's own call over loopback HTTP: HttpFunctionClient (credentials held, the request signed,
// libcurl on its worker, the reply through the main-thread queue) against the backend's server.
void BM_GetStateOverHttpSigned(benchmark::State& state) {
    // One server and one client (one identity) for every run of the benchmark.
    static Server::HttpServer server(Get().backend, Server::HttpServerSettings{});
    static bool started = server.Start();
    if (!started) return state.SkipWithError("no server");
    static Sdk::Functions::HttpFunctionClient client([] {
        Sdk::Functions::HttpFunctionClientSettings s;
        s.endpoint = server.Address();
        s.poolId = Get().backend->Config().identity.poolId;
        s.clock = [] { return kNow; };
        return s;
    }());
    auto call = [] {
        bool done = false, ok = false;
        client.Invoke("Trevolo-getState", kGetState, "multidraw", [&](const Sdk::Functions::InvokeResult& r) {
            done = true;
            ok = r.Replied() && !r.functionError;
        });
        while (!done) Engine::MainThreadQueue::Main().RunDue(0, 0);
        return ok;
    };
    if (!call()) return state.SkipWithError("getState failed");  // the credentials are at hand from here on
    for (auto _ : state)
        if (!call()) state.SkipWithError("getState failed");
}
BENCHMARK(BM_GetStateOverHttpSigned)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
