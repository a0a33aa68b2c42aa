#pragma once
// What a line is, and what a draw draws: five distinct numbers from 1 to 48 and two distinct symbols
// of the eight (`BonusTypes::Count`). Shared by the game's picker, rows, draw show and scoring and by
// the server's checks and its draws.
#include "wire/draws/BonusType.h"

namespace LineRules {

inline constexpr int HighestNumber = 48;         // numbers run from 1 to here
inline constexpr int Numbers = 5;                // numbers on a line, and drawn
inline constexpr int Symbols = 2;                // symbols on a line, and drawn
inline constexpr int Cells = Numbers + Symbols;  // a line's cells: its numbers, then its symbols

inline constexpr bool IsNumber(int n) { return n >= 1 && n <= HighestNumber; }

}  // namespace LineRules
