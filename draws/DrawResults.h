#pragma once
// The history page: one past draw at a time (date, logo, drawn numbers and symbols) with the
// player's winning lines of that draw below it, best first, each priced by the page's own prize
// table. One backend call brings every past draw and the player's lines in them; paging is local.
#include "wire/draws/DrawResultsRecords.h"

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class DrawResults : public Engine::Component {
public:
    using GetHistoryRequest = DrawResultsRecords::GetHistoryRequest;
    using GetHistoryResponse = DrawResultsRecords::GetHistoryResponse;
    using DrawResponse = DrawResultsRecords::DrawResponse;
    using StateResponse = DrawResultsRecords::StateResponse;
    using LineResponse = DrawResultsRecords::LineResponse;

    struct WinningLineData {
        LineResponse _line;
        int32_t _amount = 0;
        int32_t _type = 0;  // 1 tokens, 2 cash, 3 jackpot
    };
    struct Prize {
        int32_t type = 0;  // 0: no prize
        int32_t amount = 0;
    };

    // Scene references (any may be unset).
    Engine::Prefab _winningLineTemplate;  // a row with a child "Line" carrying the line widget
    Engine::GameObject* _scrollviewContent = nullptr;
    Engine::GameObject* previousButton = nullptr;
    Engine::GameObject* nextButton = nullptr;
    Engine::GameObject* noLines = nullptr;
    Engine::GameObject* empty = nullptr;
    Engine::Text* drawDate = nullptr;
    Engine::Text* results_number1 = nullptr;
    Engine::Text* results_number2 = nullptr;
    Engine::Text* results_number3 = nullptr;
    Engine::Text* results_number4 = nullptr;
    Engine::Text* results_number5 = nullptr;
    Engine::Image* results_bonus1 = nullptr;
    Engine::Image* results_bonus2 = nullptr;
    Engine::Image* drawLogo = nullptr;
    Engine::SpritePtr oldDrawLogo;

    // Settings.
    std::string getHistoryFunction = "Trevolo-getDrawHistory";

    GetHistoryResponse _response;
    int32_t currentResult = -1;  // the shown draw; -1 before any reply with a draw

    void getHistoryResults();
    void OnGetHistoryReturned(const std::optional<std::string>& err, const GetHistoryResponse& response);
    void showResults();
    void showNext();
    void showPrevious();

    // The past draws the reply holds: its two lists are read up to the shorter.
    int DrawCount() const;

    // The page's own prize table: numbers matched (0-5), symbols matched (0-2).
    static Prize PrizeFor(int numbers, int symbols);
    // The winning lines of a state against its draw, best first (kind, then amount; equal lines
    // keep their order).
    static std::vector<WinningLineData> WinningLines(const DrawResponse& draw, const StateResponse& state);
    // The draw's date label: the stored instant plus one day, "dd/MM/yy" (UTC).
    static std::string DateLabel(int64_t dateMs);

private:
    // The draw's date, logo, drawn numbers on its colour and drawn symbols.
    void showDrawHeader(const DrawResponse& d);
    // One row per winning line of the draw's entry, against the drawn numbers and symbols.
    void listWinningLines(const DrawResponse& d, const StateResponse& s);
    void checkChildCount();
    Engine::Routine showNoLinesIfEmpty();
    Engine::RoutineHandle childCheck = 0;
};
