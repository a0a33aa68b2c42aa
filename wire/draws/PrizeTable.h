#pragma once
// The prize table: which match of a line against a draw wins which entry of the rules' `prizeAmounts`.
// Shared by the game's scoring, the prize page and the server.
#include "wire/draws/LineRules.h"

#include <algorithm>
#include <string>
#include <vector>

namespace PrizeTable {

inline constexpr int EntryCount = 15;      // prizeAmounts has 15 entries; entry 0 is not read
inline constexpr int FirstTokenEntry = 5;  // entries 1-4 pay cash, 5-14 tokens

// Five numbers and both symbols: the jackpot, shared among the players who hold such a line.
inline constexpr bool IsJackpot(int numbers, int symbols) {
    return numbers == LineRules::Numbers && symbols == LineRules::Symbols;
}

// The entry (1-14, by rank) for `numbers` matched numbers and `symbols` matched symbols; 0 for no
// entry (nothing won, or the jackpot, which is not an entry).
inline constexpr int EntryFor(int numbers, int symbols) {
    constexpr int table[LineRules::Numbers + 1][LineRules::Symbols + 1] = {
        // symbols:  0   1   2
        /* 0 */ {0, 0, 11},
        /* 1 */ {0, 14, 10},
        /* 2 */ {13, 12, 7},
        /* 3 */ {9, 8, 5},
        /* 4 */ {6, 4, 3},
        /* 5 */ {2, 1, 0},
    };
    if (numbers < 0 || numbers > LineRules::Numbers || symbols < 0 || symbols > LineRules::Symbols) return 0;
    return table[numbers][symbols];
}

inline constexpr bool IsCashEntry(int entry) { return entry >= 1 && entry < FirstTokenEntry; }
inline constexpr bool IsTokenEntry(int entry) { return entry >= FirstTokenEntry && entry < EntryCount; }

struct Match {
    int numbers = 0;
    int symbols = 0;
};

// Counts the drawn numbers the line holds and the drawn symbols (compared as names) it holds.
inline Match MatchLine(const std::vector<int>& lineNumbers, const std::vector<std::string>& lineSymbols,
                       const std::vector<int>& drawnNumbers, const std::vector<std::string>& drawnSymbols) {
    Match m;
    for (int d : drawnNumbers)
        if (std::find(lineNumbers.begin(), lineNumbers.end(), d) != lineNumbers.end()) ++m.numbers;
    for (const auto& s : drawnSymbols)
        if (std::find(lineSymbols.begin(), lineSymbols.end(), s) != lineSymbols.end()) ++m.symbols;
    return m;
}

struct Prize {
    int cash = 0;
    int tokens = 0;
};

// What one line pays: its entry's amount in cash or tokens (nothing for an entry `prizeAmounts` does
// not reach), or for five numbers and both symbols the jackpot share (jackpot / jackpotWinners,
// rounded down) when `sharesJackpot`; a share with no winners counted is the player's alone.
inline Prize PrizeFor(Match m, const std::vector<int>& prizeAmounts, bool sharesJackpot, int jackpot,
                      int jackpotWinners) {
    Prize p;
    if (IsJackpot(m.numbers, m.symbols)) {
        if (sharesJackpot) p.cash = jackpot / std::max(1, jackpotWinners);
        return p;
    }
    int entry = EntryFor(m.numbers, m.symbols);
    if (entry == 0 || entry >= static_cast<int>(prizeAmounts.size())) return p;
    if (IsCashEntry(entry)) p.cash = prizeAmounts[entry];
    else p.tokens = prizeAmounts[entry];
    return p;
}

}  // namespace PrizeTable
