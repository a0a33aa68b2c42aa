/*
 * Runs one step as a chain of attempts whose outcomes come back through Failed or Succeeded. A
 * failure arms a single backoff timer; the timer or the player then fires the next attempt, and
 * inFlight keeps the two from overlapping.
 */
#include "shell/RetrySeries.h"

RetrySeries::RetrySeries(Engine::Component& o, std::function<void()> a, double first, double cap)
    : owner(o), attempt(std::move(a)), backoff(first, cap) {}

void RetrySeries::Failed(bool quiet) {
    const bool show = !quiet && (!failing || askedByPlayer);
    failing = true;
    inFlight = false;
    askedByPlayer = false;
    if (show && !popup && PopupsManager::instance) {
        // The popup can outlive the owner, so the callback checks this token before it touches the
        // series.
        auto alive = owner.AliveToken();
        popup = PopupsManager::instance->showError([this, alive] {
            if (!*alive) return;
            popup = 0;
            RetryNow();
        });
    }
    if (timer) owner.StopRoutine(timer);
    timer = owner.StartRoutine(later(backoff.Next()));
}

void RetrySeries::Succeeded() {
    failing = false;
    inFlight = false;
    askedByPlayer = false;
    backoff.Reset();
    if (timer) owner.StopRoutine(timer), timer = 0;
    if (popup && PopupsManager::instance) PopupsManager::instance->withdrawError(popup);
    popup = 0;
}

void RetrySeries::RetryNow() {
    if (!failing) return;
    // Set even while an attempt is running, so that its failure can raise the popup again.
    askedByPlayer = true;
    if (inFlight) return;
    if (timer) owner.StopRoutine(timer), timer = 0;
    fire();
}

void RetrySeries::fire() {
    inFlight = true;
    attempt();
}

Engine::Routine RetrySeries::later(double seconds) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    timer = 0;
    if (!inFlight) fire();
}
