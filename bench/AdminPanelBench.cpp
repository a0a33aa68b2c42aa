// Costs of the admin panel's pages: the log page's per-frame pass over its entries, and the ML
// data view rebuilt for a timeline.
#include "bench/PrefsStore.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/measurement/MLContainers.h"
#include "framework/measurement/MachineLearningManager.h"
#include "framework/measurement/adminpanel/LogPage.h"
#include "framework/measurement/adminpanel/MLPage.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {
using namespace ZeltoAdminPanel::Scripts;
namespace ML = Zelto::Common::Classes::ML;

// 10,000 entries, a screen's worth of them in view; each pass scrolls the list by a few entries, so
// some entries change between transparent and opaque.
void BM_LogPagePass10000(benchmark::State& state) {
    Engine::Debug::SetConsoleOutput(false);
    Engine::Runtime rt;
    Engine::Screen::SetSize(1080, 1920);
    auto* canvas = Engine::CreateCanvas("Canvas");
    auto* page = Engine::Instantiate(&LogPage::Build, canvas)->GetComponent<LogPage>();
    page->Init();
    for (int i = 0; i < 10000; ++i)
        page->AddLog({"[TRACK] entry " + std::to_string(i) + " of the log", "", ZeltoLogType::Log}, false);
    page->entries.Grow();
    auto* content = page->entries.Container();
    float y = 0;
    for (auto _ : state) {
        y = y > 50000 ? 0 : y + 300;
        content->SetAnchoredPosition({0, y});
        page->UpdateTransparency();
    }
    state.counters["entries"] = static_cast<double>(page->EntryCount());
}
BENCHMARK(BM_LogPagePass10000)->Unit(benchmark::kMicrosecond);

std::unique_ptr<ML::CollectionEntry> session(int64_t id, int64_t start) {
    auto e = std::make_unique<ML::CollectionEntry>();
    e->AddDetail(std::make_unique<ML::IdentifierDetail>())->SetEntryID(id);
    auto* t = e->AddDetail(std::make_unique<ML::TimeDetail>());
    t->_startedAt = start;
    t->_finishedAt = start + 600000;
    t->_onlineAt = {start};
    return e;
}

// A session timeline of 1,000 entries shown anew: the blocks made, then the frame that takes the
// old ones away.
void BM_DataViewRebuild1000(benchmark::State& state) {
    PrefsStore store;
    Engine::Runtime rt;
    Engine::Screen::SetSize(1080, 1920);
    Engine::Debug::SetConsoleOutput(false);
    auto* root = Zelto::Common::CreateZeltoGameManager();
    rt.RunFrames(2);  // the ML module has loaded its own timelines
    auto sessions = std::make_shared<ML::SessionContainer>();
    for (int64_t i = 0; i < 1000; ++i)
        sessions->Collection().Append(
            session(i + 1, Engine::RuntimeSettings::kSimulatedStartUnixMs - (1000 - i) * 1800000));
    root->MLManager()->SetSessionCollectionContainer(sessions);
    auto* canvas = Engine::CreateCanvas("Canvas");
    auto* page = Engine::Instantiate(&MLPage::Build, canvas)->GetComponent<MLPage>();
    page->Init();
    auto* data = page->Tab<MLDataView>();
    for (auto _ : state) {
        data->ShowTimeline(0);
        rt.Frame();
    }
    state.counters["blocks"] = static_cast<double>(data->Blocks().size());
    rt.Quit();
}
BENCHMARK(BM_DataViewRebuild1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
