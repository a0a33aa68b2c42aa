// Frame loop and routine costs of the engine core. Run alone, it also prints the frame of 10,000
// counting components against a plain loop of virtual calls over 10,000 heap objects.
#include "bench/MedianRecorder.h"

#include "engine/Runtime.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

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

// The bare loop's objects, outside the anonymous namespace with two overriders, so that the
// compiler cannot see the only type there is and turn the virtual calls into inlined increments.
struct Counted {
    virtual ~Counted() = default;
    virtual void Update() = 0;
};
struct PlainCounter : Counted {
    int n = 0;
    void Update() override { ++n; }
};
struct PlainDoubler : Counted {
    int n = 1;
    void Update() override { n *= 2; }
};

// One simulated frame of n objects, each with a counting component.
static void BM_FrameOfCounters(benchmark::State& state) {
    Runtime rt;
    for (int64_t i = 0; i < state.range(0); ++i) GameObject::Create("c")->AddComponent<Counter>();
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(BM_FrameOfCounters)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_VirtualLoop10000(benchmark::State& state) {
    std::vector<std::unique_ptr<Counted>> objects;
    for (int i = 0; i < 10000; ++i) objects.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VirtualLoop10000)->Unit(benchmark::kMicrosecond);

static void BM_Frame10000WaitingRoutines(benchmark::State& state) {
    Runtime rt;
    auto* host = GameObject::Create("host")->AddComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(host->Loop());
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(BM_Frame10000WaitingRoutines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double frame = recorder.Of("BM_FrameOfCounters/10000"), plain = recorder.Of("BM_VirtualLoop10000");
    if (frame > 0 && plain > 0)
        std::printf("frame of 10,000 counters / plain loop of 10,000 virtual calls: %.2fx\n", frame / plain);
    benchmark::Shutdown();
    return 0;
}
