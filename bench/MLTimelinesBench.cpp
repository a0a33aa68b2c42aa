// Costs of the player-model timelines: one ad event on ad timelines of growing size, the write of a
// grown collection, and the start-up load of all five timelines.
#include "bench/PrefsStore.h"

#include "framework/measurement/MLContainers.h"

#include "engine/Debug.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {
namespace ML = Zelto::Common::Classes::ML;

// One interstitial's whole life: request, load, trigger, impression, click, dismissal.
void interstitialLife(ML::InterstitialAdContainer& c) {
    c.AdRequested("unit-1");
    c.AdLoaded();
    c.AdTriggered("Default");
    c.AdImpression("network", "placement", 0.0123, 2);
    c.AdClicked();
    c.AdDismissed();
}

void fill(ML::InterstitialAdContainer& c, int64_t entries) {
    c.Load();
    while (static_cast<int64_t>(c.Collection().Entries().size()) < entries) interstitialLife(c);
    c.Flush();
}

// One ad event, alternating between events that change a detail and requests that add an entry,
// on a timeline of state.range(0) entries; the collection's write runs from the frame update.
void BM_AdEvent(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    ML::InterstitialAdContainer c;
    fill(c, state.range(0));
    int step = 0;
    for (auto _ : state) {
        switch (step++ % 6) {
            case 0: c.AdRequested("unit-1"); break;
            case 1: c.AdLoaded(); break;
            case 2: c.AdTriggered("Default"); break;
            case 3: c.AdImpression("network", "placement", 0.0123, 2); break;
            case 4: c.AdClicked(); break;
            case 5: c.AdDismissed(); break;
        }
    }
    state.counters["entries"] = static_cast<double>(c.Collection().Entries().size());
}
BENCHMARK(BM_AdEvent)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The write of a collection with one new entry (what the frame update does at most every 250 ms).
void BM_CollectionWrite(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    ML::InterstitialAdContainer c;
    fill(c, state.range(0));
    for (auto _ : state) {
        c.AdRequested("unit-1");
        c.Flush();
    }
}
BENCHMARK(BM_CollectionWrite)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Timelines {
    ML::SessionContainer sessions;
    ML::LevelContainer levels;
    ML::BannerAdContainer banners;
    ML::InterstitialAdContainer interstitials;
    ML::RewardedAdContainer rewarded;
    // In the module's order: level, session, rewarded, interstitial, banner.
    std::vector<ML::BaseCollectionContainer*> all() {
        return {&levels, &sessions, &rewarded, &interstitials, &banners};
    }
};

// The start-up load of the five timelines holding state.range(0) entries in all, most of them ads.
void BM_LoadAll(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    const int64_t total = state.range(0);
    {
        Timelines t;
        for (auto* c : t.all()) c->Load();
        for (int64_t i = 0; i < total / 10; ++i) {
            t.sessions.StartSession(i, 0);
            t.sessions.PauseSession(i, 1000 * i + 1);
            t.sessions.ContinueSession(i, 1000 * i + 500);
            t.sessions.EndSession(i, 1000 * i + 900);
        }
        for (int64_t i = 0; i < total / 5; ++i) {
            t.levels.StartLevel(static_cast<int32_t>(i));
            t.levels.FinishLevel(static_cast<int32_t>(i), i % 2 == 0);
        }
        while (static_cast<int64_t>(t.banners.Collection().Entries().size()) < total * 2 / 5) {
            t.banners.AdLoaded();
            t.banners.AdImpression("network", "placement", 0.001, 1);  // opens the next banner entry
        }
        while (static_cast<int64_t>(t.interstitials.Collection().Entries().size()) < total / 5)
            interstitialLife(t.interstitials);
        while (static_cast<int64_t>(t.rewarded.Collection().Entries().size()) < total / 10) {
            t.rewarded.AdRequested("rewarded-unit");
            t.rewarded.AdLoaded();
            t.rewarded.AdTriggered("default");
            t.rewarded.AdImpression("network", "placement", 0.02, 1);
            t.rewarded.AdRewarded();
            t.rewarded.AdDismissed();
        }
    }
    store.Reopen();  // a new run: the store as the next start finds it
    int64_t entries = 0, size = 0;
    for (auto _ : state) {
        auto t = std::make_unique<Timelines>();
        size = ML::LoadAll(t->all());
        state.PauseTiming();  // the timelines go outside the measure
        entries = 0;
        for (auto* c : t->all()) entries += static_cast<int64_t>(c->Collection().Entries().size());
        t.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["stored_MB"] = static_cast<double>(size) * 2 / 1e6;
}
BENCHMARK(BM_LoadAll)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
