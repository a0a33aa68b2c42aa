/*
 * Two flows start in Awake and meet in ready(). The bar routine fills the bar, triggers the login
 * decision and then waits each frame for all the gate's conditions, while the config fetch works
 * towards setting loaded. Failed fetches are retried up to a limit, and a config that reports the
 * game down or an update due shows its screen and leaves loaded unset.
 */
#include "backend/GameStatusChecker.h"

#include "backend/AWS.h"
#include "backend/AppleLoginController.h"
#include "backend/FacebookManager.h"
#include "backend/Zelto.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/ui/Image.h"

using Engine::Ref;

void GameStatusChecker::Awake() {
    loaded = false;
    tries = 0;
    if (auto* popup = loadingPopup.get()) popup->SetActive(true);
    if (AWS::Instance) AWS::Instance->RecordTransition("Loading");
    // Without the Apple login there is nothing to wait for, so the flag starts true. With it, a
    // missing Apple id keeps the gate closed until the login sets the flag.
    appleLogin = AppleLoginController::usedAppleLogin() ? !AppleLoginController::AppleID().empty() : true;
    StartRoutine(loadingBarRoutine());
    CheckGameStatus();
    // An interval of zero or less turns the repeated check off.
    if (gameStatusCheckIntervalInSec > 0)
        InvokeRepeating("CheckGameStatus", gameStatusCheckIntervalInSec, gameStatusCheckIntervalInSec,
                        [this] { CheckGameStatus(); });
}

bool GameStatusChecker::adConsented() const { return Halvo::Zelto::ConsentApplied; }

bool GameStatusChecker::ready() const { return loaded && adConsented() && deviceCheckerDone && appleLogin; }

Engine::Routine GameStatusChecker::loadingBarRoutine() {
    float value = 0;  // a float built by repetition: 96 frames, the last shown value just under 0.95
    while (value < BarLoginPoint) {
        if (auto* bar = loadingBar.get()) bar->SetFillAmount(value);
        value += 0.01f;
        co_await Engine::NextFrame();
    }
    // Init runs before the wait because the login it starts may be what sets appleLogin; waiting
    // first could block for good.
    if (auto* fb = facebook.get()) fb->Init();
    else Engine::Debug::LogError("[LOGIN] the loading gate has no login manager");
    while (!ready()) co_await Engine::NextFrame();
    if (auto* bar = loadingBar.get()) bar->SetFillAmount(1);
    co_await Engine::WaitForSeconds(CloseDelaySeconds);
    if (auto* popup = loadingPopup.get()) popup->SetActive(false);
}

// For application version 1.2 the file name is config1.2.json, appended to the base URL without a
// separator, so _configURL must bring its own trailing slash.
std::string GameStatusChecker::StatusFileUrl() const {
    return _configURL + "config" + Engine::Device::applicationVersion() + ".json";
}

void GameStatusChecker::FetchConfig() {
    Ref<GameStatusChecker> self(this);
    Engine::Http::Get(StatusFileUrl(), [self](const Engine::HttpResponse& r) {
        auto* me = self.get();
        if (!me) return;
        if (!r.Ok()) {
            Engine::Debug::LogError("Config fetch error: " +
                                    (r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error));
            // With a limit of 3, failures one to three each start a retry and the fourth shows the
            // servers-down screen.
            if (me->tries >= RetriesBeforeServersDown) {
                if (auto* down = me->_serversDown.get()) down->SetActive(true);
            } else {
                ++me->tries;
                me->StartRoutine(me->WaitUntilOnlineAndTryAgain());
            }
            return;
        }
        me->tries = 0;  // a fetch that got through: later failures get their retries again
        me->ProcessConfig(r.body);
    });
}

// Polls only while the device is offline; if it is already online, the next fetch starts without a
// delay.
Engine::Routine GameStatusChecker::WaitUntilOnlineAndTryAgain() {
    while (Engine::Device::internetReachability() == Engine::NetworkReachability::NotReachable)
        co_await Engine::WaitForSeconds(ReachabilityPollSeconds);
    FetchConfig();
}

// On failure out is left as it was.
bool GameStatusChecker::ReadConfig(const std::string& data, Config& out, std::string* error) {
    Engine::Json::Value v;
    if (!Engine::Json::Parse(data, v, error)) return false;
    if (!v.is_object()) {
        if (error) *error = "expected a JSON object";
        return false;
    }
    // A missing key or a value that is not a string reads as empty text, not as an error.
    auto text = [&](const char* key) {
        auto it = v.find(key);
        return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    out = Config{text("mustUpdate"), text("isLive"), text("awsQualifier")};
    return true;
}

void GameStatusChecker::ProcessConfig(const std::string& data) {
    Config config;
    std::string error;
    // Text that does not parse is logged and not retried from here; loaded keeps its value.
    if (!ReadConfig(data, config, &error)) {
        Engine::Debug::LogError("Config parse error: " + error);
        return;
    }
    if (!config.isGameLive()) {
        if (auto* down = _serversDown.get()) down->SetActive(true);
        return;
    }
    if (config.UserMustUpdate()) {
        if (auto* update = _updateVersion.get()) update->SetActive(true);
        return;
    }
    // Takes down a screen that an earlier check put up, so the player can go on once the config
    // allows it.
    for (auto* screen : {_serversDown.get(), _updateVersion.get()})
        if (screen) screen->SetActive(false);
    if (!config.awsQualifier.empty() && AWS::Instance) AWS::Instance->setAwsQualifier(config.awsQualifier);
    loaded = true;
}
