#pragma once
// The one global countdown: aims at a time of day (first the rules' drawTime, later the next hour
// of the selected draw), publishes the time left ten times a second as a TimerEvent, and in the
// last ten minutes before its target asks the lobby gate to reload the player's state.
#include "wire/draws/GameRulesRecords.h"

#include "engine/DateTime.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

class Countdown : public Engine::Component {
public:
    static inline Countdown* instance = nullptr;

    // Settings.
    double tickSeconds = 0.1;       // game time between ticks
    double followUpDelay = 1;       // game time from a tick in the last ten minutes to its gate check
    double followUpInterval = 10;   // at most one gate check per this much game time in the last ten minutes
    double refetchAfterAway = 120;  // fixed-step seconds without focus that refetch the server time

    DrawTime _drawTime;             // the target time of day, UTC
    Engine::DateTime nextDrawTime;  // the instant the countdown runs to
    std::string _time;              // the text of the last tick
    bool updatedTime = false;       // a target has been computed
    double timerNoFocus = 0;        // fixed-step time of the last focus loss

    void setTime(DrawTime refreshTime);
    // Today's (server clock, UTC) `_drawTime` when it is still ahead, else tomorrow's.
    void UpdateNextRefreshTime();

    // "HH:MM:SS" of a remaining time's hour (days dropped), minute and second components.
    static std::string FormatRemaining(Engine::TimeSpan remaining);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;

private:
    Engine::Routine tick();
    Engine::Routine followUp();
    Engine::RoutineHandle _timer = 0;
    double lastFollowUp = -1e18;  // game time the last follow-up was started
};
