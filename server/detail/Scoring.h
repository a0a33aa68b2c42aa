#pragma once
// Internal: drawing due occurrences and scoring every entry of them, once.
#include "server/detail/Context.h"

#include "wire/draws/LinesRecords.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// An entry's lines as reply text (entries.lines_json: the JSON array of LineResponse), kept with the
// entry so that a reply writes it as it stands.
inline constexpr const char* kNoLines = "[]";
// `lines` with one more line.
std::string AppendLine(const std::string& lines, const LinesManagerRecords::LineResponse& line);

template <class Special>
struct SpecialEmitter {
    std::string& out;
    Special& special;
    bool first = true;
    template <class F>
    void operator()(const char* name, const F& field) {
        static const Engine::Json::WriteOptions options;
        if (!first) out += ',';
        first = false;
        Engine::Json::detail::AppendString(out, name);
        out += ':';
        if (!special(out, field)) Engine::Json::detail::emit(out, field, options);
    }
};

// Writes `record` as JSON like Engine::Json::ToJson, except that `special(out, field)` may write a
// field itself (returning true).
template <class R, class Special>
void AppendRecord(std::string& out, const R& record, Special&& special) {
    out += '{';
    SpecialEmitter<std::remove_reference_t<Special>> v{out, special};
    RecordVisit(const_cast<R&>(record), v);
    out += '}';
}

// `record` as JSON with its lines (a member of type vector<LineResponse>) written as `linesText`.
template <class R>
void AppendWithLines(std::string& out, const R& record, std::string_view linesText) {
    AppendRecord(out, record, [&](std::string& o, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<LinesManagerRecords::LineResponse>>) {
            o += linesText;
            return true;
        } else {
            return false;
        }
    });
}

}  // namespace Server::detail
