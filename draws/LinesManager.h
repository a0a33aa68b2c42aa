#pragma once
// The draw lobby: loads the player's state ("Trevolo-getState") and keeps it as the one copy every
// screen reads, builds the draws list (one card per draw) and the lobby header, opens a draw when
// its card is tapped, keeps the selected draw's headers and the global countdown aimed at that
// draw's next hour, names the current draw for the event log, and reloads the state when the game
// asks for it (the lobby gate, a focus return after `focusReloadSeconds`, a draw card whose hour
// has passed, the draws page after `DrawsPageRefresh::reloadSeconds`, the backend answering again
// after a write that got no reply). Failing loads show the error popup once until one succeeds; a
// load the start-up road asked for (the lobby gate) is tried again as a start-up step is
// (RetrySeries: at once on the error popup's OK, else after a growing delay) until one succeeds.
//
// The slot side: the selected draw's line rows (one per slot, filled rows for the lines entered,
// empty rows that open the picker), their appear animation and the first opening's scroll run, the
// three buttons below them (add a line, auto lines, more lines), and buying more slots with tokens
// or for an ad ("Trevolo-addMoreLines"), after which the state is reloaded and the draw reopened.
//
// The results side: after the draw show, the selected draw's lines are scored against the prize
// table, the totals stored as "winningsM" and "winningsT", and the results or no-win popup opened.
#include "shell/RetrySeries.h"

#include "wire/draws/BonusType.h"
#include "wire/draws/LinesRecords.h"

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <optional>
#include <string>
#include <vector>

struct DrawData;
struct ScoredDraw;
class HeaderController;
class Line;
namespace Engine {
class Image;
class ScrollRect;
class State;
}  // namespace Engine

class LinesManager : public Engine::Component {
public:
    using GetStateRequest = LinesManagerRecords::GetStateRequest;
    using GetStateResponse = LinesManagerRecords::GetStateResponse;
    using DrawResponse = LinesManagerRecords::DrawResponse;
    using LineResponse = LinesManagerRecords::LineResponse;
    using AddLinesRequest = LinesManagerRecords::AddLinesRequest;
    using AdCountRequest = LinesManagerRecords::AdCountRequest;

    // The model of one draw card.
    struct DrawToDisplay {
        std::string id;
        bool results = false;  // the card shows results rather than entry
        int time = 0;          // UTC hour of the draw's next run; 0 for a draw the rules do not list
        int amountLines = 0;
        bool operator==(const DrawToDisplay&) const = default;
    };

    // What one draw's lines won, in the scoring order of `lines`.
    struct Scoring {
        int cash = 0;  // includes a jackpot share
        int tokens = 0;
        int winningLines = 0;
        std::optional<LineResponse> bestLine;  // the first of the highest cash; tokens only while no cash
        int bestLineNumber = 0;                // its position in `lines`, from 1; 0 without one
        int biggestWin = 0;
        bool isBiggestWinMoney = false;
        int luckyNumber = 1;  // most matched, lowest on a tie; 1 when nothing matched
        int luckyNumberTimes = 0;
        int accuracy = 0;  // percent of all line items drawn, truncated
    };

    // One entered line of the selected draw.
    struct LineData {
        std::vector<std::string> numbersString;  // plain decimal, in the line's order
        std::vector<int> numbers;
        std::vector<BonusType> bonuses;
        int lineNumber = 0;  // 1-based
    };

    static inline LinesManager* instance = nullptr;

    std::optional<GetStateResponse> currentState;  // the last good answer, replaced whole
    int tokens = 0;
    std::string selectedDraw;

    bool gettingState = false;   // a state request is in flight
    bool stateFailing = false;   // the last load failed (its error popup has shown)
    bool loadLines = false;      // while clear, a focus return does not reload
    bool lobbyReady = false;     // the draws list of the last state load has been built
    double timerNoFocus = 0;     // fixed-step time of the last focus loss
    bool addingLines = false;    // slots were just added: the next answer reopens the selected draw
    bool inPickNumbers = false;  // they were bought from the picker: the picker is told instead
    bool isWatchingAd = false;   // an ad for slots is showing
    float jackpotAmount = 5000;  // the rules' jackpot of the draw last scored

    // Slots of the selected draw.
    std::vector<LineData> _lines;     // its entered lines, in the server's order
    std::vector<Line*> _lineObjects;  // one row per slot, in display order
    int maxLinesAvailable = 0;
    bool animate = true;        // the next row build plays the appear animation
    bool scrollAnimate = true;  // the first animated build also scrolls through the rows
    bool animating = false;     // the row animation runs

    // Settings.
    std::string getStateFunction = "Trevolo-getState";
    std::string addLinesFunction = "Trevolo-addMoreLines";
    std::string adCountLambda = "Trevolo-adCount";
    double focusReloadSeconds = 120;

    // Scene references.
    Engine::GameObject* drawsContainer = nullptr;  // parent of the draw cards
    Engine::Prefab drawTemplate;                   // builds one draw card
    HeaderController* DrawsHeader = nullptr;
    HeaderController* LinesHeader = nullptr;
    HeaderController* PickNumbersHeader = nullptr;
    Engine::State* Lines = nullptr;  // the lines screen
    Engine::State* drawsPage = nullptr;
    Engine::Image* colorBG_lines = nullptr;
    Engine::Image* colorBG_numbers = nullptr;
    Engine::GameObject* bonusScratchScreen = nullptr;
    Engine::GameObject* _LoginPrompt = nullptr;
    Engine::GameObject* _linesContainer = nullptr;  // parent of the rows
    Engine::Prefab _lineTemplate;                   // builds one row
    Engine::GameObject* _moreLinesButton = nullptr;
    Engine::GameObject* _addLineButton = nullptr;
    Engine::GameObject* _autoLinesButton = nullptr;
    Engine::ScrollRect* scroll = nullptr;  // the rows' scroll view

    // Loads the state unless a load is in flight.
    void getState();
    // The same for the start-up road: until a load succeeds, a failed one is tried again.
    void getStateUntilAnswered();
    // Rebuilds the draws list and the lobby header from the state and the rules.
    void SetDraws();
    // Opens draw `id`: headers, countdown, the lines screen.
    void DrawSelected(const std::string& id);
    void refreshHeaders();
    // The UTC hour of the next run of a draw the rules list (0 for one they do not).
    int getNextRefreshForDraw(const std::string& id) const;
    std::string getCurrentDraw() const { return selectedDraw; }
    // The event-log location of the current draw.
    std::string getCurrentDrawName() const;
    void goToDrawsPage();
    // A results card was tapped: selects the draw and opens the draw show with its drawn numbers
    // and symbols (unknown names read as Paw), its lines and its date.
    void showResultsForSelectedDraw(const std::string& id);
    // The player continued from the draw show: scores the selected draw's entry.
    void goToResultsAfterDrawAnimation();
    // Scores one draw (a draw the rules no longer list has no jackpot), clears `loadLines`, stores
    // the totals (clearing a pending scratch-card win) and then opens the results popup (a shared
    // jackpot or any win) or the no-win popup.
    void showResults(const DrawResponse& response);
    // The lines of `draw` against its drawn numbers and symbols and the rules' amounts; a jackpot
    // share (the state's `jackpot` 1) is `jackpot` over the draw's winners, at least one.
    static Scoring Score(const DrawResponse& draw, const std::vector<int>& prizeAmounts, int jackpot);
    // What the results popups show of a scored draw: the drawn numbers and shadowed symbols, the
    // current draw's art at the shown date, the rules' jackpot, the jackpot's winners (at least one
    // when shared), the figures and the best line's row.
    ScoredDraw ScoredDrawOf(const DrawResponse& draw, const Scoring& scoring) const;
    // The lines screen was left: a running row animation is stopped, the rows at scale 1.
    void DisablingScreen();
    // The selected draw's colour (DrawsAssets).
    static Engine::Color selectedDrawColor();

    // Rebuilds the rows for a slot count and a line list.
    void SpawnLines(int maxLines, const std::vector<LineResponse>& lines, bool _animate);
    // Stores an add-line reply in the state's entry of the selected draw and redraws.
    void refreshLinesForSelectedDraw(int maxLines, const std::vector<LineResponse>& lines);
    void AddLine(const std::vector<std::string>& numbersNew, const std::vector<BonusType>& bonusNew);
    int getNextLineNumber() const { return static_cast<int>(_lines.size()) + 1; }
    int GetAmountEmptyLines() const { return static_cast<int>(_lineObjects.size()) - static_cast<int>(_lines.size()); }
    // Fills the rows from _lines, stores "addedLines", sets the three buttons, starts the animation.
    void refreshLines();
    void AnimateLines();
    void hideButtons();
    // More slots with tokens or for free; the reply is error-only.
    void addMoreLines(bool fromTokens);
    void OnAddLinesReturned(const std::optional<std::string>& err);
    // More slots for an ad, as the rules' adRules say (interstitial, else rewarded, else free).
    void watchAdAndAddLines();
    void adStarted();
    void adFinished();

    // The state's entry of a draw, or null.
    const DrawResponse* FindDraw(const std::string& id) const;

    // The card list of a state against the rules' draws at a server hour: the state's order
    // first, then the rules' draws missing from it; sorted twohours, sixhours, twelvehours.
    std::vector<DrawToDisplay> DrawList() const;
    // The lobby header's draw: the earliest next hour after the server hour, else the earliest.
    DrawToDisplay HeaderDraw(const std::vector<DrawToDisplay>& list) const;

    // The rules' record of a draw, or null when the rules do not list it.
    static const DrawData* RulesDraw(const std::string& id);

    // The event-log name of a draw id.
    static std::string DrawLogName(const std::string& id);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    void spawnEmptyLines();
    // linesToAdd of the rule set adRulesAfterThreshold when `count` is past the threshold, else adRules;
    // `pastAt` says whether a count equal to the threshold is past it.
    int linesToAdd(int count, bool pastAt) const;
    Engine::Routine AnimatingLines();
    Engine::Routine moveScroll(float position, int steps);
    Engine::Routine waitforAd(bool interstitial);
    void adGranted();
    void stateAnswered(const std::optional<std::string>& error, const GetStateResponse& reply);
    int serverHour() const;

    bool stateMustAnswer = false;  // the load in flight was asked for by the start-up road
    RetrySeries stateRetries{*this, [this] { getStateUntilAnswered(); }};
    Engine::Event<>::Handle onGate = 0;
    Engine::Event<>::Handle onUncertain = 0;
    Engine::RoutineHandle rowAnimation = 0;
    Engine::RoutineHandle scrollRun = 0;
};
