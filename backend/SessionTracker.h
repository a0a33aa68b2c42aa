#pragma once
// Cuts play time into sessions: a new session id after more than gracePeriodInSeconds in the
// background, with a "Session_end" event for the session that ended. Kept in the preference store
// across runs.
#include "engine/Object.h"

#include <string>

class SessionTracker : public Engine::Component {
public:
    float gracePeriodInSeconds = 1800;

    // The stored session id; empty when none is stored.
    static std::string CurrentSessionGUID();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void toForeground();
    void toBackground();
    static void startNewSession();

    double appResumeTimeStamp = 0;  // real seconds since start-up at the last return to the foreground
    bool inForeground = false;      // foreground time not yet added to the stored length
};
