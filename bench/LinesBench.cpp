// Cost of rebuilding a draw's line rows on an add-line reply: the rules' maximum of 50 slots, all
// filled, in the lobby as the main scene builds it (the rows, the headers and the draw cards), and
// the frame that takes the old rows away and lays the new ones out.
#include "bench/LobbyFixture.h"

#include "draws/GameRules.h"
#include "draws/LinesManager.h"

#include "engine/ui/StateMachine.h"

#include <benchmark/benchmark.h>

using namespace Engine;
using LinesManagerRecords::LineResponse;

static void BM_RebuildFullSlotsOnAnAddLineReply(benchmark::State& state) {
    LobbyFixture f;
    Runtime& rt = f.rt;
    LobbyObjects& lobby = f.lobby;
    GameRulesResponse rules;
    rules.draws = {{"twohours", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 1000}};
    rules.maxLines = 50;
    GameRules::instance->_rules = rules;
    std::vector<LineResponse> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back({{1 + i % 40, 2 + i % 40, 3 + i % 40, 44, 45 + i / 40}, {"Paw", "Car"}});
    LinesManager::GetStateResponse s;
    s.draws.push_back({"twohours", 50, lines});
    lobby.lines->currentState = s;
    lobby.lines->selectedDraw = "twohours";
    lobby.lines->Lines->ChangeState();
    lobby.lines->refreshLinesForSelectedDraw(50, lines);
    rt.RunFrames(3);
    for (auto _ : state) {
        lobby.lines->refreshLinesForSelectedDraw(50, lines);
        rt.Frame();  // the old rows go, the new ones are laid out
    }
    state.counters["rows"] = static_cast<double>(lobby.lines->_lineObjects.size());
}
BENCHMARK(BM_RebuildFullSlotsOnAnAddLineReply)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
