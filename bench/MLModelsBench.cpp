// Costs of the player models over a player's timelines of growing length: a logistic model's
// evaluation (27 features) and the ad-tolerator rule that the interstitial rules ask at every check.
// Arg n: n sessions, n levels and n entries of each ad kind; 10,000 is the heavy player. Each
// timing starts after one reading of the timelines by another call of the model (the first
// reading makes the rows), as the model is asked again and again during play. Run alone, it also
// prints each model's time on ten times the heavy player's timelines against the same on the
// heavy player's, with the goal.
#include "bench/MedianRecorder.h"
#include "bench/PrefsStore.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/measurement/MLContainers.h"
#include "framework/measurement/MLModels.h"
#include "framework/measurement/MachineLearningManager.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/Runtime.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {
namespace ML = Zelto::Common::Classes::ML;

constexpr int64_t kMinute = 60000;

std::unique_ptr<ML::CollectionEntry> timed(int64_t start, int64_t finish) {
    auto e = std::make_unique<ML::CollectionEntry>();
    auto* t = e->AddDetail(std::make_unique<ML::TimeDetail>());
    t->_startedAt = start;
    t->_finishedAt = finish;
    t->_onlineAt = {start};
    t->_pausedAt = {start + (finish - start) / 2};
    t->_continuedAt = {start + (finish - start) / 2 + 5000};
    return e;
}

// The root object with its ML module, whose timelines are replaced by a player's: one session
// every 30 minutes, each 10 minutes long with a level in it; ads of each kind in the sessions, one
// interstitial and one rewarded ad in ten left while shown: 4 minutes into the session (the player
// comes back), or, for a player who never comes back, a second before it ends.
struct Player {
    PrefsStore store;  // outlives the runtime
    Engine::LogCapture quiet;
    std::unique_ptr<Engine::Runtime> rt;
    ML::MachineLearningManager* ml = nullptr;

    explicit Player(int64_t n, bool comesBack = true) {
        Engine::RuntimeSettings settings;
        const int64_t now = Engine::RuntimeSettings::kSimulatedStartUnixMs;
        const int64_t first = now - n * 30 * kMinute;
        settings.startUnixMs = now;
        rt = std::make_unique<Engine::Runtime>(settings);
        auto* root = Zelto::Common::CreateZeltoGameManager();
        ml = &dynamic_cast<ML::MachineLearningManager&>(*root->MLManager());
        auto sessions = std::make_shared<ML::SessionContainer>();
        auto levels = std::make_shared<ML::LevelContainer>();
        auto banners = std::make_shared<ML::BannerAdContainer>();
        auto inters = std::make_shared<ML::InterstitialAdContainer>();
        auto rewarded = std::make_shared<ML::RewardedAdContainer>();
        // Each timeline built whole, one after the other, as the start-up load lays them out.
        for (int64_t i = 0; i < n; ++i) {
            const int64_t start = first + i * 30 * kMinute;
            sessions->Collection().Append(timed(start, start + 10 * kMinute));
        }
        for (int64_t i = 0; i < n; ++i) {
            const int64_t start = first + i * 30 * kMinute;
            auto level = timed(start + kMinute, start + 3 * kMinute);
            level->AddDetail(std::make_unique<ML::IdentifierDetail>())->SetEntryID(i % 400 + 1);
            level->AddDetail(std::make_unique<ML::LevelDetail>())
                ->SetLevelState(i % 3 == 0 ? ML::LevelState::Failed : ML::LevelState::Success);
            levels->Collection().Append(std::move(level));
        }
        for (auto* c : {static_cast<ML::BaseCollectionContainer*>(banners.get()),
                        static_cast<ML::BaseCollectionContainer*>(inters.get()),
                        static_cast<ML::BaseCollectionContainer*>(rewarded.get())}) {
            for (int64_t i = 0; i < n; ++i) {
                const bool left = i % 10 == 0 && c != banners.get();
                const int64_t shown =
                    first + i * 30 * kMinute + (left && !comesBack ? 10 * kMinute - 1000 : 4 * kMinute);
                auto e = timed(shown - 1000, left ? -1 : shown + 30000);
                auto* ad = e->AddDetail(std::make_unique<ML::AdvertisementDetail>());
                ad->_triggeredAt = c == banners.get() ? -1 : shown;
                ad->_dismissedAt = left ? -1 : shown + 30000;
                ad->_price = 0.001f;
                c->Collection().Append(std::move(e));
            }
        }
        ml->SetSessionCollectionContainer(sessions);
        ml->SetLevelCollectionContainer(levels);
        ml->SetBannerAdCollectionContainer(banners);
        ml->SetInterstitialAdCollectionContainer(inters);
        ml->SetRewardedAdCollectionContainer(rewarded);
    }
    ~Player() {
        rt->Quit();
        rt.reset();
    }
};

void BM_LogisticModel(benchmark::State& state) {
    Player player(state.range(0));
    ML::HardcoreUserModel model;
    benchmark::DoNotOptimize(model.Exponent());
    for (auto _ : state) benchmark::DoNotOptimize(model.Probability());
}
BENCHMARK(BM_LogisticModel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_IsAdTolerator(benchmark::State& state) {
    Player player(state.range(0));
    ML::AdToleratorModel model;
    benchmark::DoNotOptimize(model.EventParameters());
    for (auto _ : state) benchmark::DoNotOptimize(model.IsAdTolerator());
}
BENCHMARK(BM_IsAdTolerator)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same for a player who never comes back after leaving an ad: each read asks the unfinished
// and newest sessions of every exited ad.
void BM_IsAdToleratorNeverBack(benchmark::State& state) {
    Player player(state.range(0), false);
    ML::AdToleratorModel model;
    benchmark::DoNotOptimize(model.EventParameters());
    for (auto _ : state) benchmark::DoNotOptimize(model.IsAdTolerator());
}
BENCHMARK(BM_IsAdToleratorNeverBack)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    for (const char* model : {"IsAdTolerator", "IsAdToleratorNeverBack", "LogisticModel"}) {
        const std::string name = std::string("BM_") + model;
        const double heavy = recorder.Of(name + "/10000"), tenfold = recorder.Of(name + "/100000");
        if (heavy > 0 && tenfold > 0)
            std::printf("%s, 10x the heavy player's timelines / 1x: %.2fx (goal <= 11x)\n", model, tenfold / heavy);
    }
    benchmark::Shutdown();
    return 0;
}
