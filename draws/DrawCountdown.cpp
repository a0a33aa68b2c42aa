/*
 * Gathers three start-up signals and raises OnCountdownFinished when asked with both flags set.
 * The flags stay set, so either answer may come first, and later signals raise the event again.
 */
#include "draws/DrawCountdown.h"

#include "backend/Loading.h"
#include "draws/CurrentTime.h"
#include "draws/GameRules.h"

void DrawCountdown::Awake() {
    instance = this;
    // The time answer sets no flag; it only asks again.
    onTime = CurrentTime::OnGetTimeComplete.Add([this] { checkIfCountdown(); });
    onRules = GameRules::OnInitComplete.Add([this] {
        gameRulesDone = true;
        checkIfCountdown();
    });
    onChecks = Loading::OnUserInitChecksComplete.Add([this] {
        initChecksDone = true;
        checkIfCountdown();
    });
}

void DrawCountdown::OnDestroy() {
    CurrentTime::OnGetTimeComplete.Remove(onTime);
    GameRules::OnInitComplete.Remove(onRules);
    Loading::OnUserInitChecksComplete.Remove(onChecks);
    if (instance == this) instance = nullptr;
}

void DrawCountdown::checkIfCountdown() {
    if (gameRulesDone && initChecksDone) OnCountdownFinished.Raise();
}
