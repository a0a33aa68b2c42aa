#pragma once
// The server's clock: the last answer of the time endpoint plus the real time elapsed since it
// arrived. Every draw hour is compared with this clock, never with the device's.
//
// Until the first answer, and while no request has succeeded, it reads the device's UTC clock. A
// failed request is retried at once up to three times; the fourth failure in a row shows the
// common error popup and the requests go on in the background every `backgroundRetrySeconds`
// until one succeeds.
#include "wire/draws/CurrentTimeRecords.h"

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

class CurrentTime : public Engine::Component {
public:
    using TimeResponse = CurrentTimeRecords::TimeResponse;

    static inline CurrentTime* Instance = nullptr;
    // Raised after every good answer. Listeners: the lobby gate, the backend client's clock correction.
    static inline Engine::Event<> OnGetTimeComplete;
    static constexpr Engine::DateTime epoch{};  // 1970-01-01 00:00:00 UTC

    // Settings.
    std::string timeHost = "https://time.trevolo.app";  // base address of "/live/time"
    double backgroundRetrySeconds = 30;                 // real seconds between requests after a failed series

    // The server's UTC time now: the last answer plus the real time since it arrived; the
    // device's UTC time while there is no answer.
    Engine::DateTime GetCurrentTime() const;
    // GetCurrentTime of the scene's clock; the device's UTC time when there is none.
    static Engine::DateTime Now() { return Instance ? Instance->GetCurrentTime() : Engine::DateTime::UtcNow(); }
    bool hasServerTime() const { return answered; }

    // Starts a time request unless one is in flight. `fromBG` (after a long time away) does not
    // change the request.
    void getTimeFromServer(bool fromBG);

    Engine::DateTime time;        // server time of the last good answer
    double timeWhenResponse = 0;  // real time since start-up when it arrived
    int tries = 0;                // failed requests in a row

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void request();
    void failed(const std::string& error);
    Engine::Routine retryLater();

    bool answered = false;
    bool inFlight = false;
    bool background = false;  // a series has failed: retries wait between requests
    Engine::RoutineHandle retry = 0;
};
