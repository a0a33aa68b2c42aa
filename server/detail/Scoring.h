#pragma once
// Internal: drawing due occurrences and scoring every entry of them, once.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "wire/draws/LinesRecords.h"
#include "server/detail/Context.h"

namespace Server::detail {

struct Occurrence {
    std::array<int, 5> numbers{};
    std::string bonus1;
    std::string bonus2;
    int64_t jackpot = 0;
    int64_t jackpotWinners = 0;
};

std::optional<Occurrence> FindOccurrence(Ctx& c, const std::string& drawId, int64_t atMs);

// Draws the occurrence (when not drawn yet) and scores its unscored entries with the rules' prize table.
void ScoreOccurrence(Ctx& c, const std::string& drawId, int64_t atMs);

// Draws every due occurrence in which the player has unscored lines (needs a write transaction when any).
void DrawDueForPlayer(Ctx& c, int64_t playerId);
// Draws every due occurrence in which anyone has unscored lines.
void DrawAllDue(Ctx& c);

// The player's lines in one occurrence, in entry order.
std::vector<LinesManagerRecords::LineResponse> LinesOf(Ctx& c, int64_t playerId, const std::string& drawId,
                                                       int64_t atMs);

}  // namespace Server::detail
