/*
 * Draws random results without repeats and finds a draw's next run from its UTC hours; both
 * functions keep no state.
 */
#include "server/Draws.h"

#include "server/detail/Context.h"

#include "wire/draws/BonusType.h"
#include "wire/draws/LineRules.h"

#include <limits>
#include <numeric>

namespace Server {

DrawnResult DrawNumbers(RandomSource& random) {
    DrawnResult r;
    std::array<int, LineRules::HighestNumber> pool;
    std::iota(pool.begin(), pool.end(), 1);
    // A partial shuffle: positions before i are already drawn, and j comes from i onward, so no
    // number can repeat.
    for (int i = 0; i < LineRules::Numbers; ++i) {
        auto j = i + static_cast<int>(random.Below(static_cast<uint32_t>(LineRules::HighestNumber - i)));
        std::swap(pool[i], pool[j]);
        r.numbers[i] = pool[i];
    }
    std::array<int, BonusTypes::Count> symbols;
    std::iota(symbols.begin(), symbols.end(), 0);
    for (int i = 0; i < LineRules::Symbols; ++i) {
        auto j = i + static_cast<int>(random.Below(static_cast<uint32_t>(BonusTypes::Count - i)));
        std::swap(symbols[i], symbols[j]);
        r.symbols[i] = BonusTypes::Name(static_cast<BonusType>(symbols[i]));
    }
    return r;
}

int64_t NextOccurrence(const DrawData& draw, int64_t nowMs) {
    using namespace detail;
    const int64_t day = FloorDiv(nowMs, DayMs) * DayMs;
    int64_t best = std::numeric_limits<int64_t>::max();
    // Tomorrow is needed once today's hours are past: with hours 6 and 18, exactly 18:00 gives
    // 6:00 tomorrow. Without hours, the int64_t maximum is returned.
    for (int d = 0; d < 2; ++d)
        for (int h : draw.times) {
            int64_t t = day + d * DayMs + h * HourMs;
            if (t > nowMs && t < best) best = t;
        }
    return best;
}

}  // namespace Server
