// Cost of rebuilding the history page for one past draw with the rules' maximum of 50 lines, every
// one a winning row (the worst case), in the lobby as the main scene builds it: the page's own
// steps and the frame that takes the old rows away and lays the new ones out.
#include "bench/LobbyFixture.h"

#include "draws/DrawResults.h"

#include <benchmark/benchmark.h>

using namespace Engine;

static void BM_RebuildHistoryPageWithMaximumLines(benchmark::State& state) {
    LobbyFixture f;
    Runtime& rt = f.rt;
    DrawResults* page = f.lobby.history;
    for (auto* go = page->gameObject(); go; go = go->parent()) go->SetActive(true);
    rt.Frame();
    for (auto* go = page->gameObject(); go; go = go->parent()) go->SetActive(true);

    DrawResults::GetHistoryResponse history;
    DrawResults::DrawResponse draw;
    draw.Date = 1799143200000;
    draw.number1 = 7, draw.number2 = 12, draw.number3 = 23, draw.number4 = 34, draw.number5 = 45;
    draw.bonus1 = "Star";
    draw.bonus2 = "Car";
    draw.id = "twohours";
    DrawResults::StateResponse s;
    for (int i = 0; i < 50; ++i)  // each holds at least two drawn numbers
        s.lines.push_back(
            {{7, 12, 23 + (i % 3 == 0 ? 0 : 1), 30 + i % 10, 40 + i % 5}, {i % 2 ? "Star" : "Paw", "Tree"}, 0, 0});
    history.draws = {draw};
    history.states = {s};
    page->OnGetHistoryReturned(std::nullopt, history);
    rt.RunFrames(3);
    for (auto _ : state) {
        page->showResults();
        rt.Frame();  // the old rows go, the new ones are laid out
    }
    state.counters["rows"] = page->_scrollviewContent->childCount();
}
BENCHMARK(BM_RebuildHistoryPageWithMaximumLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
