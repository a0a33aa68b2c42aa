/*
 * Requests the rules, retries failures, and spreads a good answer through the game. Each token
 * event or refresh enters through FetchGameRules, which resets `tries`; send posts the request and
 * answered handles the outcome. A failure resends until `tries` reaches maxRetries, then hands
 * over to the RetrySeries, which comes back through sendAgain. A success stores the rules,
 * notifies listeners, fills the labels and starts the next refresh wait.
 */
#include "draws/GameRules.h"

#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "bonus/CurrencyController.h"
#include "draws/Countdown.h"

#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

void GameRules::Awake() {
    instance = this;
    tries = 0;
    onToken = AWS::OnTokenSaved.Add([this] { FetchGameRules(); });
}

void GameRules::OnDestroy() {
    AWS::OnTokenSaved.Remove(onToken);
    if (instance == this) instance = nullptr;
}

void GameRules::OnApplicationPause(bool paused) {
    if (!paused) retries.RetryNow();
}

void GameRules::FetchGameRules() {
    tries = 0;
    send();
}

void GameRules::sendAgain() {
    // Marks the immediate retries as spent, so one more failure goes straight back to the
    // RetrySeries instead of starting another quick burst.
    tries = maxRetries;
    send();
}

void GameRules::send() {
    if (!AWS::Instance) return;
    GameRulesRequest request;
    request.version = Engine::Device::applicationVersion();
    request.UID = FacebookManager::FBid();
    if (_deviceChecker) request.IDFA = _deviceChecker->deviceInfo().Idfa;
    // The answer may outlive this component; the Ref lets the callback drop it.
    Engine::Ref<GameRules> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GameRulesResponse>(
        gameRulesLambda, request, [self](const AWS::ErrorText& error, const GameRulesResponse& reply) {
            if (self) self->answered(error, reply);
        });
}

void GameRules::answered(const std::optional<std::string>& error, const GameRulesResponse& reply) {
    if (AWS::IsError(error)) {
        // With maxRetries at 2, a fetch sends up to three requests: the first, then one each as
        // `tries` goes to 1 and 2.
        if (tries < maxRetries) {
            tries++;
            send();
        } else {
            retries.Failed(/*quiet=*/_rules.has_value());  // the lobby cannot open without rules
        }
        return;
    }
    tries = 0;
    retries.Succeeded();
    // Stored before OnInitComplete is raised, because listeners may read _rules; the currencies
    // are also passed on first.
    _rules = reply;
    if (CurrencyController::instance) CurrencyController::instance->setCurrencies(_rules->currencies);
    OnInitComplete.Raise();
    if (Countdown::instance) Countdown::instance->setTime(_rules->drawTime);
    applyLabels(*_rules);
    // A wait may still be running when a token event caused this fetch. Stopping it restarts the
    // full interval from this answer.
    if (refresh) StopRoutine(refresh);
    refresh = StartRoutine(refreshLater());
}

std::string GameRules::HowToText(int maxLines) {
    return "You can play up to " + std::to_string(maxLines) + " lines in a single draw!";
}

std::string GameRules::RulesText(int maxLines) {
    return "Google is not a sponsor nor is it involved in any way in any Trevolo\u2122 Sweepstakes & Prizes. "
           "Users must be 18+ to play. All winning lines are collected. 18 Draws per day. Maximum " +
           std::to_string(maxLines) +
           " entries per user per draw. Draw 1 every 2 hours, draw 2 every 6 hours and draw 3 every 12 hours";
}

void GameRules::applyLabels(const GameRulesResponse& rules) {
    if (_getLinesCost) _getLinesCost->text = Engine::Format::Grouped(rules.buyLinesCost);
    if (_maxLinesPerDayHowTo) _maxLinesPerDayHowTo->text = HowToText(rules.maxLines);
    if (_rulesText) _rulesText->text = RulesText(rules.maxLines);
    if (_moreCardsCount) {
        _moreCardsCount->text = Engine::Format::Grouped(rules.bonusScratch.buyCardsCost);
        // Toggles the label's parent, so whatever surrounds the price is hidden along with it.
        if (auto* parent = _moreCardsCount->gameObject()->parent()) parent->SetActive(rules.bonusScratch.buyWithTokens);
    }
    if (bonusMenuButton) bonusMenuButton->SetActive(rules.bonusScratch.showBonusAndroid);
}

Engine::Routine GameRules::refreshLater() {
    co_await Engine::WaitForSecondsRealtime(refreshSeconds);
    // The handle is cleared before fetching, so that answered doesn't stop the routine that is
    // making this call.
    refresh = 0;
    FetchGameRules();
}
