/*
 * Fetches the server time and keeps it running from the moment the answer arrived. Awake or
 * getTimeFromServer starts a request; its reply either stores a new base and raises
 * OnGetTimeComplete or goes to failed, which repeats at once or through retryLater.
 */
#include "draws/CurrentTime.h"

#include "shell/PopupsManager.h"

#include "engine/Debug.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Runtime.h"

using Engine::DateTime;

void CurrentTime::Awake() {
    Instance = this;
    tries = 0;
    getTimeFromServer(false);
}

void CurrentTime::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

DateTime CurrentTime::GetCurrentTime() const {
    if (!answered) return DateTime::UtcNow();
    // An answer of 12:00:00 that arrived at 40 s reads 12:00:15 at 55 s.
    return time.AddSeconds(Engine::Time::realtimeSinceStartup() - timeWhenResponse);
}

void CurrentTime::getTimeFromServer(bool /*fromBG*/) {
    if (inFlight) return;
    // Drops a waiting retry, so that it cannot run beside the request started here.
    if (retry) StopRoutine(retry), retry = 0;
    request();
}

void CurrentTime::request() {
    inFlight = true;
    Engine::Ref<CurrentTime> self(this);
    Engine::Http::Get(timeHost + "/live/time", [self](const Engine::HttpResponse& r) {
        if (!self) return;
        CurrentTime* me = self.get();
        // Cleared before the reply is judged, because failed may call request, which sets it
        // again.
        me->inFlight = false;
        if (!r.Ok()) {
            me->failed(r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
            return;
        }
        TimeResponse reply;
        std::string error;
        if (!Engine::Json::FromJson(r.body, reply, &error)) {
            me->failed(error);
            return;
        }
        me->time = epoch.AddMilliseconds(static_cast<double>(reply.time));
        me->timeWhenResponse = Engine::Time::realtimeSinceStartup();
        me->answered = true;
        me->tries = 0;
        me->background = false;
        OnGetTimeComplete.Raise();
    });
}

void CurrentTime::failed(const std::string& error) {
    Engine::Debug::Log("time gettext error " + error);
    if (!background && tries < 3) {
        tries++;
        request();
        return;
    }
    // Only a good answer resets background, so later failures in the same series skip the popup
    // and just wait.
    if (!background) {
        background = true;
        if (PopupsManager::instance) PopupsManager::instance->showError();
    }
    retry = StartRoutine(retryLater());
}

Engine::Routine CurrentTime::retryLater() {
    co_await Engine::WaitForSecondsRealtime(backgroundRetrySeconds);
    retry = 0;
    if (!inFlight) request();
}
