/*
 * Keeps the play session in the preferences, so that it survives a pause or a restart. Going to
 * the background stores the end time and adds the foreground seconds to the stored length; coming
 * back compares that end time with now and either continues the session or records "Session_end"
 * and starts another. Start counts as coming to the foreground and quitting as going to the
 * background, so both paths share the same two methods.
 */
#include "backend/SessionTracker.h"

#include "backend/AWS.h"

#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

using Engine::PlayerPrefs;

namespace {
constexpr const char* kGuid = "currentSessionGuid";
constexpr const char* kStart = "currentSessionStartTime";
constexpr const char* kEnd = "currentSessionEndTime";
constexpr const char* kLength = "currentSessionLengthInSec";

// Local time now in the stored form (whole seconds).
std::string nowText() { return Engine::DateTime::Now().ToString(); }
}  // namespace

std::string SessionTracker::CurrentSessionGUID() { return PlayerPrefs::GetString(kGuid); }

void SessionTracker::Start() { toForeground(); }

void SessionTracker::OnApplicationPause(bool paused) {
    if (paused) toBackground();
    else toForeground();
}

void SessionTracker::OnApplicationQuit() { toBackground(); }

void SessionTracker::startNewSession() {
    PlayerPrefs::SetString(kGuid, Engine::Format::NewGuid());
    PlayerPrefs::SetString(kStart, nowText());
}

void SessionTracker::toForeground() {
    // An absent or one-character id counts as none, so there is an id even on the paths below that
    // return early.
    if (CurrentSessionGUID().size() <= 1) PlayerPrefs::SetString(kGuid, Engine::Format::NewGuid());
    // Measured on the engine's running clock, so a change of the device's local time does not
    // alter the foreground length.
    appResumeTimeStamp = Engine::Time::realtimeSinceStartup();
    inForeground = true;

    // Never moved to the background before: the session goes on.
    std::string endText = PlayerPrefs::HasKey(kEnd) ? PlayerPrefs::GetString(kEnd) : nowText();
    // A key that exists but holds empty text starts a new session without recording an end; an
    // absent key was replaced by the present time above.
    if (endText.empty()) {
        startNewSession();
        return;
    }
    Engine::DateTime end, now;
    // With an unreadable time the absence cannot be measured, so the current session is kept.
    if (!Engine::DateTime::TryParse(endText, end) || !Engine::DateTime::TryParse(nowText(), now)) {
        Engine::Debug::LogWarning("Stored session end time unreadable: " + endText);
        return;
    }
    // Both at the stored resolution, so exactly the grace period away keeps the session.
    if ((now - end).TotalSeconds() <= gracePeriodInSeconds) return;
    // Recorded while the old id is still stored; startNewSession replaces it afterwards.
    if (AWS::Instance) AWS::Instance->RecordEvent("Session_end", "", PlayerPrefs::GetFloat(kLength, 0), 0, "");
    else Engine::Debug::LogWarning("Session_end not recorded: no backend client");
    startNewSession();
}

void SessionTracker::toBackground() {
    PlayerPrefs::SetString(kEnd, nowText());
    // A quit after a pause comes here twice. The flag lets only the first call add its time, while
    // the end time is written by both.
    if (inForeground) {
        double foreground = Engine::Time::realtimeSinceStartup() - appResumeTimeStamp;
        // Adds to what earlier stretches left: a stored 100 and 40 seconds in the foreground give
        // 140.
        PlayerPrefs::SetFloat(kLength, PlayerPrefs::GetFloat(kLength, 0) + static_cast<float>(foreground));
        inForeground = false;
    }
    // Written out now because the app may be ended in the background without another call.
    PlayerPrefs::Save();
}
