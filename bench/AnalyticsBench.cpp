// Costs of the analytics module: one session event through the manager to four adaptors that
// count and the platform adaptor (the facade's event record and its store write included), and the
// tracking record's level state update on a long level timeline.
#include "bench/PrefsStore.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/data/DataRecords.h"
#include "framework/core/platform/ZeltoPlatform.h"
#include "framework/measurement/AnalyticsManager.h"
#include "framework/measurement/MLContainers.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ML = Zelto::Common::Classes::ML;
namespace Analytics = Zelto::Modules::Analytics;

struct CountingAdaptor : Analytics::AnalyticsAdaptor {
    int64_t sessions = 0;
    void TrackSessionStart(const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&) override {
        ++sessions;
    }
};

// A session start through the manager: its log line, four counting adaptors, then the ready
// platform adaptor, whose event the facade records; with state.range(0), also the frame that runs
// the facade's store write of the event.
void BM_SessionEventToFiveAdaptors(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    Engine::Runtime rt;
    ZeltoExternals::ZeltoPlatform::Reset();
    auto settings = std::make_shared<Analytics::AnalyticsSettings>();
    auto step = std::make_shared<Zelto::Common::SDKInitializationStep>("Step");
    std::vector<std::shared_ptr<Analytics::AnalyticsAdaptor>> adaptors;
    for (int i = 0; i < 4; ++i) adaptors.push_back(std::make_shared<CountingAdaptor>());
    auto platform = std::make_shared<Analytics::ZeltoPlatformAnalyticsAdaptor>();
    platform->Activate();
    adaptors.push_back(platform);
    for (auto& a : adaptors) a->initStep = step;
    settings->SetAnalyticsAdaptors(adaptors);
    settings->_moduleInitializationStep = step;
    Analytics::AnalyticsManager manager;
    manager.Initialize(settings);
    const Analytics::AnalyticsManager::EventData event =
        std::vector<std::string>{"1.12.0", "17991414001998181", "1799141400199", "True", "1"};
    int64_t n = 0;
    for (auto _ : state) {
        manager.TrackSessionStart(event);
        if (state.range(0)) rt.Frame();
        if (++n % 64 == 0) {
            state.PauseTiming();  // the service would have confirmed them: the facade forgets them
            ZeltoExternals::ZeltoPlatform::Reset();
            state.ResumeTiming();
        }
    }
    state.counters["sessions"] = static_cast<double>(dynamic_cast<CountingAdaptor&>(*adaptors[0]).sessions);
    ZeltoExternals::ZeltoPlatform::Reset();
}
BENCHMARK(BM_SessionEventToFiveAdaptors)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::unique_ptr<ML::CollectionEntry> level(int32_t id, int64_t start, ML::LevelState levelState) {
    auto e = std::make_unique<ML::CollectionEntry>();
    e->AddDetail(std::make_unique<ML::IdentifierDetail>())->SetEntryID(id);
    auto* t = e->AddDetail(std::make_unique<ML::TimeDetail>());
    t->_startedAt = start;
    t->_finishedAt = levelState == ML::LevelState::Running ? -1 : start + 60000;
    t->_onlineAt = {start};
    t->_pausedAt = {start + 20000};
    t->_continuedAt = {start + 25000};
    e->AddDetail(std::make_unique<ML::LevelDetail>())->SetLevelState(levelState);
    return e;
}

// The level state update on a level timeline of state.range(0) entries over 100 level ids, the
// newest running.
void BM_LevelStateUpdate(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    Engine::RuntimeSettings settings;
    Engine::Runtime rt(settings);
    auto* root = Zelto::Common::CreateZeltoGameManager();
    rt.Frame();  // the modules start: the bus is there
    auto levels = std::make_shared<ML::LevelContainer>();
    const int64_t entries = state.range(0);
    const int64_t now = Engine::RuntimeSettings::kSimulatedStartUnixMs;
    for (int64_t i = 0; i < entries; ++i)
        levels->Collection().Append(level(static_cast<int32_t>(i % 100), now - (entries - i) * 120000,
                                          i + 1 == entries ? ML::LevelState::Running : ML::LevelState::Success));
    root->MLManager()->SetLevelCollectionContainer(levels);
    std::string attempts;
    root->GameEventManager()->SubscribeGameEvent(
        Zelto::Modules::GameEvent::GameEventType::OnLevelStateUpdate,
        [&](const Zelto::Modules::GameEvent::GameEventData& d) { attempts = d->at(1); });
    for (auto _ : state) Zelto::Modules::Data::TrackingData::DispatchLevelStateUpdate();
    state.counters["attempts"] = std::stod(attempts);
}
BENCHMARK(BM_LevelStateUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
