#pragma once
// The game rules: the server's configuration of the draw game (draws and their hours, jackpots,
// prize amounts, line limits and costs, ad rules, scratch-card settings, reel multipliers,
// currencies, event-log settings). Fetched on every identity-ready event, kept for the rest of the
// game, written into the rules labels, and fetched again every `refreshSeconds` of real time.
//
// A failed answer is retried at once while the fetch has retries left; each fetch the game starts
// (identity ready, refresh) has `maxRetries`. A fetch with every retry spent is sent again in the
// background (RetrySeries: a growing delay, at once on the error popup's OK or a return to the app)
// until an answer comes; the error popup shows only while no rules are loaded. One refresh timer
// runs at a time.
#include "shell/RetrySeries.h"

#include "wire/draws/GameRulesRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <optional>
#include <string>
#include <vector>

class DeviceChecker;
namespace Engine {
class Text;
}

class GameRules : public Engine::Component {
public:
    using GameRulesRequest = GameRulesRecords::GameRulesRequest;

    static inline GameRules* instance = nullptr;
    // Raised after every successful answer, once `_rules` holds it. Listeners: the lobby gate,
    // the prize-table page.
    static inline Engine::Event<> OnInitComplete;

    // The last good answer; none until the first one, replaced whole by every later one.
    std::optional<GameRulesResponse> _rules;
    int tries = 0;  // retries spent by the current fetch

    // Settings.
    std::string gameRulesLambda = "Trevolo-getGameRules";
    int maxRetries = 2;
    double refreshSeconds = 1800;  // real time between a good answer and the next fetch

    // Scene references (any may be unset).
    Engine::Text* _getLinesCost = nullptr;  // "#,##0" of buyLinesCost
    Engine::Text* _maxLinesPerDayHowTo = nullptr;
    Engine::Text* _rulesText = nullptr;
    Engine::Text* _moreCardsCount = nullptr;        // its parent shows only when cards can be bought with tokens
    Engine::GameObject* bonusMenuButton = nullptr;  // shown only when the scratch cards are offered
    Engine::Ref<DeviceChecker> _deviceChecker;      // the advertising id of the request

    // Sends one rules request (a new fetch: its retries start afresh).
    void FetchGameRules();

    // Null while no rules are loaded.
    const std::vector<int>* getPrizeAmounts() const { return _rules ? &_rules->prizeAmounts : nullptr; }
    int getMaxLines() const { return _rules ? _rules->maxLines : 50; }
    int getLinesCost() const { return _rules ? _rules->buyLinesCost : 20000; }

    // The fixed texts around maxLines.
    static std::string HowToText(int maxLines);
    static std::string RulesText(int maxLines);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void send();
    void sendAgain();  // one attempt of a failed fetch, without immediate retries
    void answered(const std::optional<std::string>& error, const GameRulesResponse& reply);
    void applyLabels(const GameRulesResponse& rules);
    Engine::Routine refreshLater();

    Engine::Event<>::Handle onToken = 0;
    Engine::RoutineHandle refresh = 0;
    RetrySeries retries{*this, [this] { sendAgain(); }};
};
