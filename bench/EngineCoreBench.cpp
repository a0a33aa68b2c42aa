// Frame loop and routine costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/Runtime.h"

using namespace Engine;

namespace {
struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
};

struct Sleeper : Component {
    Routine Loop() {
        while (true) co_await WaitForSeconds(1000);
    }
};
}  // namespace

static void BM_Frame2000Components(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 2000; ++i) GameObject::Create("c")->AddComponent<Counter>();
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(BM_Frame2000Components)->Unit(benchmark::kMillisecond);

static void BM_Frame10000WaitingRoutines(benchmark::State& state) {
    Runtime rt;
    auto* host = GameObject::Create("host")->AddComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(host->Loop());
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(BM_Frame10000WaitingRoutines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
