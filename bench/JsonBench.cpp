// Reading a wide JSON object: a body of about 1 MiB with 60,000 or 120,000 members, through the
// value tree (how the server reads a request) and into a record (the direct reader). The cost must
// grow with the size of the text, not its square.
#include "engine/Json.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {
struct Request {
    std::string requestId;
    std::string UID;
    int count = 0;
};
JSON_RECORD(Request, requestId, UID, count)

// `members` members with distinct keys, padded with one text member to 1 MiB. The generated keys
// are i in base 36, lowest digit first, in lower case: none meets the three named members.
std::string wideBody(int members) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text = R"({"requestId":"r-1","UID":"player-1")";
    for (int i = 0; i < members - 3; ++i) {
        text += ",\"";
        for (int n = i; n > 0 || text.back() == '"'; n /= 36) text += digits[n % 36];
        text += "\":";
        text += static_cast<char>('0' + i % 10);
    }
    text += R"(,"Pad":")";
    const size_t target = size_t{1} << 20;
    if (text.size() + 2 < target) text.append(target - text.size() - 2, 'x');
    text += "\"}";
    return text;
}

void setCounters(benchmark::State& state, const std::string& text) {
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetLabel("goal < 50 ms at 120,000 members");
}
}  // namespace

static void BM_JsonParseWideObject(benchmark::State& state) {
    const std::string text = wideBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Engine::Json::Value v;
        if (!Engine::Json::Parse(text, v)) std::abort();
        benchmark::DoNotOptimize(v);
    }
    setCounters(state, text);
}
BENCHMARK(BM_JsonParseWideObject)->Arg(60000)->Arg(120000)->Unit(benchmark::kMillisecond);

static void BM_JsonReadRecordFromWideObject(benchmark::State& state) {
    const std::string text = wideBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Request r;
        if (!Engine::Json::FromJson(text, r)) std::abort();
        benchmark::DoNotOptimize(r);
    }
    setCounters(state, text);
}
BENCHMARK(BM_JsonReadRecordFromWideObject)->Arg(60000)->Arg(120000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
