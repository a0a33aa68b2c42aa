// Costs of the engine services: JSON records and the preference store.
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The shape of the player's state reply.
struct LineResponse {
    std::vector<int> numbers;
    std::vector<std::string> bonus;
};
JSON_RECORD(LineResponse, numbers, bonus)

struct DrawResponse {
    std::string id;
    int maxLines = 0;
    std::vector<LineResponse> lines;
    int m = 0, t = 0, jackpot = 0, jackpotWinners = 0;
    int number1 = 0, number2 = 0, number3 = 0, number4 = 0, number5 = 0;
    std::string bonus1, bonus2;
    int64_t date = 0;
};
JSON_RECORD(DrawResponse, id, maxLines, lines, m, t, jackpot, jackpotWinners, number1, number2, number3, number4,
            number5, bonus1, bonus2, date)

struct GetStateResponse {
    std::vector<DrawResponse> draws;
    int tokens = 0;
};
JSON_RECORD(GetStateResponse, draws, tokens)

// Three draws holding 50 lines between them.
GetStateResponse playerState() {
    static const char* symbols[] = {"Paw", "Tree", "Car", "Bear", "Crown", "Star", "Dolphin", "Plane"};
    GetStateResponse s;
    s.tokens = 125430;
    const char* ids[] = {"twohours", "sixhours", "twelvehours"};
    // 17 + 17 + 16 makes the 50 lines the benchmark names promise, and each count stays under the
    // maxLines of 20 set below.
    const int lines[] = {17, 17, 16};
    for (int d = 0; d < 3; ++d) {
        DrawResponse draw;
        draw.id = ids[d];
        draw.maxLines = 20;
        for (int l = 0; l < lines[d]; ++l) {
            LineResponse line;
            // Values run from 1 to 48. Within a line the offsets k * 9 span only 36, less than the
            // modulus, so its five numbers never repeat: d = 0, l = 1 gives 8, 17, 26, 35, 44.
            for (int k = 0; k < 5; ++k) line.numbers.push_back(1 + (l * 7 + k * 9 + d) % 48);
            // Indexes three apart modulo 8 never meet, so the two symbols differ: l = 6 pairs
            // "Dolphin" with "Tree".
            line.bonus = {symbols[l % 8], symbols[(l + 3) % 8]};
            draw.lines.push_back(line);
        }
        draw.m = 2;
        draw.t = 5;
        // The comparison converts to 1 for the first draw and 0 for the other two.
        draw.jackpot = d == 0;
        draw.jackpotWinners = 3;
        draw.number1 = 4, draw.number2 = 15, draw.number3 = 23, draw.number4 = 42, draw.number5 = 8;
        draw.bonus1 = "Star";
        draw.bonus2 = "Plane";
        draw.date = 1700000000000 + d * 3600000;
        s.draws.push_back(draw);
    }
    return s;
}
}  // namespace

static void BM_JsonRoundTripPlayerState50Lines(benchmark::State& state) {
    GetStateResponse s = playerState();
    for (auto _ : state) {
        std::string text = Engine::Json::ToJson(s);
        // A new record each pass, so nothing read earlier carries over; building and destroying it
        // is part of the measured time.
        GetStateResponse back;
        bool ok = Engine::Json::FromJson(text, back);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(back);
    }
    // Serialised once more after the loop, so the size counter adds nothing to the timing.
    state.counters["bytes"] = static_cast<double>(Engine::Json::ToJson(s).size());
}
BENCHMARK(BM_JsonRoundTripPlayerState50Lines)->Unit(benchmark::kMicrosecond);

static void BM_JsonWritePlayerState50Lines(benchmark::State& state) {
    GetStateResponse s = playerState();
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Json::ToJson(s));
}
BENCHMARK(BM_JsonWritePlayerState50Lines)->Unit(benchmark::kMicrosecond);

static void BM_JsonReadPlayerState50Lines(benchmark::State& state) {
    // The text is made once before the loop, which leaves only the reading to be timed.
    std::string text = Engine::Json::ToJson(playerState());
    for (auto _ : state) {
        GetStateResponse back;
        benchmark::DoNotOptimize(Engine::Json::FromJson(text, back));
    }
}
BENCHMARK(BM_JsonReadPlayerState50Lines)->Unit(benchmark::kMicrosecond);

// One changed key written durably (one transaction, synced), as after a stored winnings update.
static void BM_PlayerPrefsSetAndSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "trevolo-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern has to be a writable string.
    std::string dir = mkdtemp(pattern.data());
    Engine::PlayerPrefs::Open(dir + "/prefs.db");
    for (int i = 0; i < 200; ++i) Engine::PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'x'));
    // Flushes the 200 filler keys first; otherwise the first timed save would carry them too.
    Engine::PlayerPrefs::Save();
    int n = 0;
    for (auto _ : state) {
        // The counter gives every pass a value different from the last, so each save has a change
        // to write.
        Engine::PlayerPrefs::SetInt("winningsT", ++n);
        Engine::PlayerPrefs::Save();
    }
    // The store is closed before its directory is deleted beneath it.
    Engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
// The function runs afresh for each repetition, with its own directory, and only aggregates such
// as the mean and median are reported.
BENCHMARK(BM_PlayerPrefsSetAndSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
