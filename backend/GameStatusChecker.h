#pragma once
// The main scene's start-up gate and status poll. The loading bar fills to 0.95 at 0.01 a frame,
// starts the login decision and holds the loading screen until four conditions hold: a status file
// said live with no update needed, consent has been applied, the device record is collected and no
// Apple sign-in is pending. The status file "config{version}.json" is fetched at once and then at a
// fixed interval; it can switch the game off, demand an update, or name the backend qualifier.
#include "wire/backend/StatusRecords.h"

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string>

namespace Engine {
class Image;
}
class FacebookManager;

class GameStatusChecker : public Engine::Component {
public:
    // Scene.
    std::string _configURL;                          // base address of the status files, ending in "/"
    Engine::Ref<Engine::GameObject> _serversDown;    // the servers-down screen
    Engine::Ref<Engine::GameObject> _updateVersion;  // the must-update screen
    float gameStatusCheckIntervalInSec = 60;         // the status poll interval
    Engine::Ref<Engine::GameObject> loadingPopup;    // the start-up loading screen
    Engine::Ref<Engine::Image> loadingBar;           // fill 0..1
    Engine::Ref<FacebookManager> facebook;           // runs the login decision

    int32_t tries = 0;               // failed status fetches since the last good one
    bool loaded = false;             // a live status file without an update demand has been applied
    bool deviceCheckerDone = false;  // the device record is complete
    bool appleLogin = true;          // no Apple sign-in is pending

    static constexpr float BarLoginPoint = 0.95f;  // the bar's value that starts the login decision
    static constexpr double ReachabilityPollSeconds = 0.5;
    static constexpr double CloseDelaySeconds = 0.1;  // the full bar shows this long
    static constexpr int RetriesBeforeServersDown = 3;

    void appleLoggedIn() { appleLogin = true; }  // an Apple sign-in has completed
    void deviceCheckDone() { deviceCheckerDone = true; }
    void CheckGameStatus() { FetchConfig(); }  // one status fetch
    // Applies one status file text.
    void ProcessConfig(const std::string& data);
    bool adConsented() const;  // consent has been applied (the bridge's flag)
    void adConsentDone() {}

    // The status file of this application version: _configURL + "config{version}.json".
    std::string StatusFileUrl() const;
    // Reads a status file; false when the text is not a JSON object. A member that is not a text
    // counts as absent.
    static bool ReadConfig(const std::string& data, Config& out, std::string* error = nullptr);

protected:
    void Awake() override;

private:
    void FetchConfig();
    Engine::Routine loadingBarRoutine();
    Engine::Routine WaitUntilOnlineAndTryAgain();
    bool ready() const;
};
