// The local backend's hot functions in-process: "Trevolo-getState" for a player with three draws of
// 50 lines each, reused and computed afresh, and "Trevolo-addLine". The same over loopback HTTP,
// against a bare server, is bench_ServerLoadBench.
#include <benchmark/benchmark.h>

#include "bench/ServerFixture.h"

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
BENCHMARK(BM_GetStateInProcessFresh)->Threads(1)->Threads(8)->UseRealTime();

void BM_AddLine(benchmark::State& state) {
    auto& f = Get();
    for (auto _ : state) {
        std::string line = f.NextLine();
        if (line.empty()) {
            state.SkipWithError("out of writers");
            break;
        }
        auto r = f.backend->Invoke("Trevolo-addLine", line, "multidraw");
        if (r.functionError) state.SkipWithError(r.body.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddLine)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
