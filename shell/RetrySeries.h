#pragma once
// A start-up step that must get an answer (the start-up checks, the game rules). After a failure the
// step is tried again: at once when the player closes the error popup or comes back to the app, and
// otherwise in the background after a growing delay (`firstDelaySeconds`, doubling, at most
// `maxDelaySeconds`, real time), until an attempt succeeds. The error popup shows once per failing
// series, and again only when an attempt the player asked for fails; it closes when the step succeeds.
#include "shell/PopupsManager.h"

#include "engine/Backoff.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>

class RetrySeries {
public:
    // `attempt` starts one attempt; its outcome is reported through Failed or Succeeded. The series'
    // waits run as routines of `owner`.
    RetrySeries(Engine::Component& owner, std::function<void()> attempt, double firstDelaySeconds = 2,
                double maxDelaySeconds = 60);

    // quiet: no error popup for this series (the game can go on without the step's answer).
    void Failed(bool quiet = false);
    void Succeeded();
    // The player closed the error popup or came back to the app: an attempt at once, unless one is on
    // its way. Nothing while the step is not failing.
    void RetryNow();
    bool Failing() const { return failing; }

private:
    Engine::Routine later(double seconds);
    void fire();

    Engine::Component& owner;
    std::function<void()> attempt;
    Engine::Backoff backoff;
    bool failing = false;
    bool inFlight = false;       // an attempt of the series is on its way
    bool askedByPlayer = false;  // the attempt on its way was asked for by the player
    Engine::RoutineHandle timer = 0;
    PopupsManager::ErrorHandle popup = 0;  // the error popup this series holds open
};
