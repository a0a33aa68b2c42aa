/*
 * Keeps the game logged in to the platform and holds its analytics events until the service has
 * dealt with them. attemptLogin obtains the advertising id and opens the transport, continueLogin
 * sends the request from the main thread, and the client's events bring back the outcome, which a
 * watcher routine reports. Failures post another attempt with a growing delay. Tracked events sit
 * in a pending set and in PlayerPrefs until a batch is accepted or refused as invalid. One Facade
 * holds the shared state, with atomics and locks for what other threads touch. Initialize must
 * come first, but starts no login itself; UpdateUserConsent does.
 */
#include "framework/core/platform/ZeltoPlatform.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoMainThreadRunner.h"
#include "framework/core/platform/ConsoleLogRedirector.h"
#include "framework/core/platform/RequestHandlers.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sstream>
#include <vector>

namespace ZeltoExternals {
namespace {

using Engine::Debug;
using Zelto::Common::ZeltoMainThreadRunner;
using Handle = uint64_t;

struct Facade {
    std::atomic<bool> initialized{false};
    // True from the moment continueLogin has built a request until its answer has been handled. It
    // is still false while the advertising id is fetched and the transport opens.
    std::atomic<bool> pendingLogin{false};
    std::atomic<bool> loggedIn{false};
    // Set when consent changes during a login; further changes then share the one follow-up login.
    std::atomic<bool> pendingLoginForUserConsentChange{false};
    // Logins sent since the last success. It sets the retry delay in LoginDelayTimer.
    std::atomic<int> loginAttempts{0};

    // Main thread only.
    std::optional<std::string> idfa;  // none: not asked yet
    bool trackingEnabled = false;
    std::optional<AppProperties> appProperties;
    SessionPropertyDelegate sessionSource;
    ZeltoPlatformSettings settings;
    Engine::Ref<ZeltoMainThreadRunner> runner;
    // 0 when no routine waits. Nonzero while pendingLogin is false means that an answer has come
    // but has not been reported yet.
    Engine::RoutineHandle watcher = 0;
    // Holds just the replay ids, joined by commas; the text of each event has its own PlayerPrefs
    // key, built by eventKey.
    StorableData<ZeltoEventLookup> lookup;
    StorableData<UserConsentData> consent;

    // The login record is also written by the client's thread.
    std::mutex loginMutex;
    StorableData<::ZeltoExternals::UserLoginData> login;

    std::mutex pendingMutex;
    PendingEventSet pending;

    std::mutex queueMutex;
    std::shared_ptr<Engine::MainThreadQueue> queue;  // the main-thread object's queue

    ConcurrentEvent<const Oskel::AnalyticsEvent&> analyticsEventRequested;
    ConcurrentEvent<> platformInitialized;
    ConcurrentEvent<const std::string&, bool, const std::string&> idfaResponseReceived;

    // Subscriptions to the client's events (0: none).
    std::atomic<Handle> transportSub{0}, loginOkSub{0}, loginFailSub{0}, waitOkSub{0}, waitFailSub{0};
};

Facade& F() {
    static Facade* f = new Facade;  // the client's threads may still call in while the process exits
    return *f;
}

// The replay id "ab12" gives ZeltoEventPPKey followed by "_ab12". Saving, loading and deleting an
// event must build the key in this one way.
std::string eventKey(const std::string& replayId) {
    return std::string(ZeltoPlatform::ZeltoEventPPKey) + "_" + replayId;
}

std::string describe(const Oskel::AnalyticsEvent& e) { return e.name + "(" + e.replay_id + ")"; }

// Any thread: runs fn on the main thread through the main-thread object (real time).
void post(std::function<void()> fn, float delaySeconds = 0) {
    std::shared_ptr<Engine::MainThreadQueue> q;
    {
        // The lock covers only the copy of the pointer. The copy keeps the queue alive for the
        // Post below even if Reset drops the shared one meanwhile.
        std::lock_guard lock(F().queueMutex);
        q = F().queue;
    }
    // Without a main-thread object, before Initialize or after Reset, the engine's own main queue
    // takes the work.
    if (q) q->Post(std::move(fn), delaySeconds, true);
    else Engine::MainThreadQueue::Main().Post(std::move(fn), delaySeconds, true);
}

template <class Ev>
void unsubscribe(Ev& ev, std::atomic<Handle>& sub) {
    // The exchange hands the subscription to one caller only, so two threads ending it together do
    // not remove it twice.
    if (Handle h = sub.exchange(0)) ev.Remove(h);
}

void attemptLogin();

void saveLoginRecord() {
    std::lock_guard lock(F().loginMutex);
    F().login.Save();
}

std::string createEventLookupString() {
    std::string text;
    std::lock_guard lock(F().pendingMutex);
    // Ids "a" and "b" give "a,b,". loadEventCache splits at the commas, so an id must not contain
    // one.
    for (const auto& e : F().pending) text += e.replay_id + ",";
    return text;
}

// Rewrites the list from the whole pending set instead of editing it, so several posted saves may
// run late and still store the current state. Main thread.
void saveEventCache() {
    auto& f = F();
    if (!f.lookup.Data) f.lookup.Data = ZeltoEventLookup{};
    f.lookup.Data->_eventLookup = createEventLookupString();
    f.lookup.Save();
}

// Any thread: the events leave the pending set; their cache entries go on the main thread.
void forgetEvents(const std::vector<Oskel::AnalyticsEvent>& events, const char* why) {
    std::vector<Oskel::AnalyticsEvent> removed;
    {
        std::lock_guard lock(F().pendingMutex);
        for (const auto& e : events) {
            // Only the call that really erases an event goes on to delete its cache entry, so an
            // event reported twice is cleaned up once.
            if (F().pending.erase(e)) removed.push_back(e);
            else Debug::LogWarning("Successfully sent event was not on the event cache! " + describe(e));
        }
    }
    for (auto& e : removed) {
        // The event is captured by value because the batch may be gone when this runs. why is
        // captured as a bare pointer, so callers must pass a string that outlives the post, such
        // as a literal.
        post([e, why] {
            Debug::Log(std::string(why) + describe(e));
            // The list is saved before the text is deleted, so storage does not list an id whose
            // text this step has already removed.
            saveEventCache();
            std::string key = eventKey(e.replay_id);
            if (!Engine::PlayerPrefs::HasKey(key)) {
                Debug::LogWarning("Event with replay_id (" + e.replay_id + ") is already deleted.");
                return;
            }
            Engine::PlayerPrefs::DeleteKey(key);
            Engine::PlayerPrefs::Save();
        });
    }
}

// Other requests that succeed, such as a login or a data download, fail the cast and need nothing
// here.
void onRequestSucceeded(const std::shared_ptr<RequestHandler>& handler) {
    auto batch = std::dynamic_pointer_cast<TrackAnalyticsEventsRequestHandler>(handler);
    if (!batch) return;
    forgetEvents(batch->AnalyticsEvents, "Analytics event removed from queue. ");
}

void onRequestFailed(const std::shared_ptr<RequestHandler>& handler) {
    switch (handler->Status()) {
        case RequestStatus::FailedTimeOut: Debug::Log("[Zelto-Platform] Failed Timeout"); break;
        case RequestStatus::FailedInvalidData: Debug::Log("[Zelto-Platform] Failed Invalid Data"); break;
        case RequestStatus::FailedUnknown: Debug::Log("[Zelto-Platform] Failed Unknown"); break;
        case RequestStatus::FailedSessionExpired: Debug::Log("[Zelto-Platform] Failed Session Expired"); break;
        default: break;
    }
    auto batch = std::dynamic_pointer_cast<TrackAnalyticsEventsRequestHandler>(handler);
    if (!batch) return;
    // The service will never take a batch it refused as invalid: it must not stay cached and be
    // sent again at every start.
    if (handler->Status() == RequestStatus::FailedInvalidData)
        forgetEvents(batch->AnalyticsEvents, "Analytics event refused as invalid, removed from queue. ");
    // A failed batch of whatever status leads to a new login. Unless it was refused as invalid,
    // its events stay pending and cached. After a successful login the counter is 0, so the delay
    // is 1 second.
    float delay = ZeltoPlatform::LoginDelayTimer();
    post([] { attemptLogin(); }, delay);
}

// Runs on the main thread, from the watcher or from continueLogin, once pendingLogin has dropped.
// A failure raises no event here; onLoginFailed posts the next attempt.
void reportLoginResult() {
    Debug::Log("Login response received.");
    if (F().loggedIn) {
        Debug::Log("Login successful, firing initialized event!");
        saveLoginRecord();
        F().platformInitialized.Raise();
    } else {
        Debug::Log("Login failed. Waiting for next attempt.");
    }
}

// Checks every half second in real time, so a changed time scale does not hold back the report. It
// brings the client thread's result to the main thread, where the record is saved and the
// initialized event is raised.
Engine::Routine pendingLoginWatcher() {
    while (F().pendingLogin) co_await Engine::WaitForSecondsRealtime(0.5);
    // Cleared before the report, since a nonzero handle with no pending login would tell
    // continueLogin to report the same result again.
    F().watcher = 0;
    reportLoginResult();
}

void onLoginSuccessful() {
    auto& f = F();
    Debug::Log("[LOGIN] Login attempt #" + std::to_string(f.loginAttempts.load()) + " successful!");
    // Either outcome ends both subscriptions; continueLogin adds them again for the next attempt.
    unsubscribe(ZeltoPlatformClient::LoginSuccessfulEvent(), f.loginOkSub);
    unsubscribe(ZeltoPlatformClient::LoginFailedEvent(), f.loginFailSub);
    auto response = ZeltoPlatformClient::LoginResponse();
    // The identity is in the record before the pending flag drops, so the watcher saves it.
    std::string user;
    {
        std::lock_guard lock(f.loginMutex);
        if (!f.login.Data) f.login.Data = ::ZeltoExternals::UserLoginData{};
        if (response) {
            // An empty field in the answer keeps the stored value, so a login that returns only a
            // new auth token does not wipe the user id or the device token.
            if (!response->authToken.empty()) f.login.Data->SetAuthToken(response->authToken);
            if (!response->zeltoUserID.empty()) f.login.Data->SetZeltoUserID(response->zeltoUserID);
            if (!response->deviceToken.empty()) f.login.Data->SetDeviceToken(response->deviceToken);
        }
        user = f.login.Data->ZeltoUserID();
    }
    // Keeps a batch at one event or more: an answered size of 0 becomes 1, and 20 stays 20.
    if (response) ZeltoPlatformConfig::MaxAnalyticsEventBatchCount = std::max(1, static_cast<int>(response->batchSize));
    Debug::Log("[LOGIN] Login to Zelto Platform succeeded. Zelto user id: " + user);
    // loggedIn must be set before pendingLogin drops. In the other order the watcher could wake
    // between the two and report a successful login as failed.
    f.loggedIn = true;
    f.loginAttempts = 0;
    f.pendingLogin = false;
}

void onLoginFailed(RequestStatus status) {
    auto& f = F();
    Debug::Log(std::string("[LOGIN] Login failed with. ") + ToString(status));
    // Only refused credentials end the stored identity; a wrong API key says nothing about it.
    if (status == RequestStatus::FailedInvalidData &&
        ZeltoPlatformClient::LastLoginErrorCode() == Oskel::ErrorCode::InvalidCredentials) {
        Debug::Log("[LOGIN] Login data cleared.");
        {
            std::lock_guard lock(f.loginMutex);
            // Stores an empty record, not a missing one, so that the save below has blank values
            // to write over the refused ones.
            f.login.Data = ::ZeltoExternals::UserLoginData("", "", "");
        }
        // Must reach storage before the retry, because continueLogin loads the record again and
        // would otherwise send the refused credentials once more. This post has no delay, while
        // the retry after a first attempt waits 2 seconds.
        post(saveLoginRecord);
    }
    unsubscribe(ZeltoPlatformClient::LoginSuccessfulEvent(), f.loginOkSub);
    unsubscribe(ZeltoPlatformClient::LoginFailedEvent(), f.loginFailSub);
    f.pendingLogin = false;
    Debug::LogError("Login attempt #" + std::to_string(f.loginAttempts.load()) + " failed.");
    // Read once, so the logged number is the delay really used. After the third attempt in a row
    // it is 8 seconds.
    float delay = ZeltoPlatform::LoginDelayTimer();
    post(
        [delay] {
            Debug::LogError("Login attempt after delay " + std::to_string(static_cast<int>(delay)) + " seconds.");
            attemptLogin();
        },
        delay);
}

// Main thread.
void continueLogin() {
    auto& f = F();
    // A login answered while its watcher still waits is reported (and its identity saved) now:
    // this login reloads the record from storage next.
    if (f.watcher && !f.pendingLogin) {
        if (auto* runner = f.runner.get()) runner->StopRoutine(f.watcher);
        f.watcher = 0;
        reportLoginResult();
    }
    ::ZeltoExternals::UserLoginData record;
    {
        std::lock_guard lock(f.loginMutex);
        // Loading replaces the record in memory, so it happens under the lock. The request is then
        // built from a copy, and the lock is not held during the calls below.
        f.login.Load();
        if (f.login.Data) record = *f.login.Data;
    }
    f.loggedIn = false;
    std::string idfa = f.idfa.value_or("");
    Debug::Log("[IDFA]" + idfa);

    Oskel::LoginRequest request;
    request.__set_apiKey(ZeltoPlatform::PlatformApiKey());
    // Empty values are left unset and not sent as empty strings. On a first start the request
    // therefore carries just the API key and the session properties.
    if (!record.AuthToken().empty()) request.__set_authToken(record.AuthToken());
    if (!record.ZeltoUserID().empty()) request.__set_zeltoUserID(record.ZeltoUserID());
    if (!record.DeviceToken().empty()) request.__set_deviceToken(record.DeviceToken());
    Oskel::SessionProperties p;
    if (!idfa.empty()) p.__set_idfa(idfa);
    p.__set_appVersion(Engine::Device::applicationVersion());
    p.__set_build(ZeltoPlatform::BuildNumber());
    p.__set_sdkVersion(ZeltoPlatform::ZeltoSDKVersion());
    std::string idfv = Engine::Device::deviceUniqueIdentifier();
    p.__set_idfv(idfv);
    // Read at this late point, so the request carries the consent as it stands when the login is
    // sent, not when the attempt began.
    const auto& consent = ZeltoPlatform::UserConsentData();
    p.__set_adConsent(consent.AdConsent());
    p.__set_analyticsConsent(consent.AnalyticsConsent());
    if (!f.settings._bundleIdentifier.empty()) p.__set_bundleID(f.settings._bundleIdentifier);
    p.__set_osVersion(Engine::Device::operatingSystem());
    p.__set_deviceModel(Engine::Device::deviceModel());
    p.__set_installTime(ZeltoPlatform::AppInstallationTime());
    p.__set_os(Oskel::OS::Android);
    request.__set_properties(p);

    // Set before the watcher starts and before the request goes out. A watcher that found it false
    // would end at once and report a result that does not exist yet.
    f.pendingLogin = true;
    int attempt = ++f.loginAttempts;
    Debug::Log("[LOGIN] Login attempt #" + std::to_string(attempt) + " Zelto user id: " + record.ZeltoUserID() +
               ", idfa: " + idfa + ", device id: " + idfv);

    if (auto* runner = f.runner.get()) {
        // A watcher left from an earlier login is replaced, so that one routine at most waits for
        // an answer.
        if (f.watcher) runner->StopRoutine(f.watcher);
        f.watcher = runner->StartRoutine(pendingLoginWatcher());
    }
    // Both handles are stored before Login is called, so a quick answer finds its handlers and
    // they find the handles to remove. The tests for 0 prevent a second subscription.
    if (!f.loginFailSub) f.loginFailSub = ZeltoPlatformClient::LoginFailedEvent().Add(onLoginFailed);
    if (!f.loginOkSub) f.loginOkSub = ZeltoPlatformClient::LoginSuccessfulEvent().Add(onLoginSuccessful);
    ZeltoPlatformClient::Login(std::move(request));
}

// Client thread: the transport is open (or failed to open).
void scheduleLoginRequestToMainThread(bool success) {
    auto& f = F();
    unsubscribe(ZeltoPlatformClient::OpenTransportCompletedEvent(), f.transportSub);
    if (success) {
        Debug::Log("[LOGIN] Scheduling login attempt.");
        // continueLogin uses fields that belong to the main thread, so it is posted and not called
        // from here.
        post(continueLogin);
        return;
    }
    Debug::LogError("Login attempt #" + std::to_string(f.loginAttempts.load()) + " failed on Open transport.");
    // Opening the transport does not raise loginAttempts, so repeated failures here keep the same
    // delay: 1 second as long as no login has been sent.
    float delay = ZeltoPlatform::LoginDelayTimer();
    post(
        [delay] {
            Debug::LogError("Open Transport failed. Login attempt after delay " +
                            std::to_string(static_cast<int>(delay)) + " seconds.");
            attemptLogin();
        },
        delay);
}

void onAdvertisingIdentifierResponse(const std::string& advertisingId, bool trackingEnabled,
                                     const std::string& errorMsg) {
    auto& f = F();
    Debug::LogWarning("[IDFA] Idfa response received, adId: " + advertisingId +
                      ", trackingEnabled: " + (trackingEnabled ? "True" : "False") + ", errorMsg: " + errorMsg);
    f.idfaResponseReceived.Raise(advertisingId, trackingEnabled, errorMsg);
    // Stored even when it is empty or came with an error. Having a value marks the question as
    // asked, so attemptLogin goes on to the transport instead of asking again.
    f.idfa = advertisingId;
    f.trackingEnabled = trackingEnabled;
    if (!errorMsg.empty()) Debug::LogError("IDFA could not be fetched: \n" + errorMsg);
    attemptLogin();
}

// Main thread.
void attemptLogin() {
    auto& f = F();
    if (!f.idfa) {
        // When the request starts, its answer calls attemptLogin again, so this call ends here.
        // When it cannot start, an empty id is stored and the login goes on without one.
        if (Engine::Device::RequestAdvertisingIdentifierAsync(onAdvertisingIdentifierResponse)) return;
        f.idfa = std::string();
    }
    // Without an API key the attempt ends silently and no retry is posted.
    if (ZeltoPlatform::PlatformApiKey().empty()) return;
    // Attempts made while the transport is still opening share one subscription, which
    // scheduleLoginRequestToMainThread ends.
    if (!f.transportSub)
        f.transportSub = ZeltoPlatformClient::OpenTransportCompletedEvent().Add(scheduleLoginRequestToMainThread);
    ZeltoPlatformClient::OpenTransport();
}

// Client thread: a login that was pending when consent changed has ended; log in once more.
void followUpLogin() {
    auto& f = F();
    // Both waits are removed whichever outcome came, and the exchange below lets just one call
    // post the login.
    unsubscribe(ZeltoPlatformClient::LoginSuccessfulEvent(), f.waitOkSub);
    unsubscribe(ZeltoPlatformClient::LoginFailedEvent(), f.waitFailSub);
    if (!f.pendingLoginForUserConsentChange.exchange(false)) return;
    post(attemptLogin);
}

// The caller must have checked that lookup.Data is set. Ids whose text is missing or corrupt are
// skipped and do not enter the pending set, so the next saveEventCache drops them from the list.
void loadEventCache() {
    auto& f = F();
    std::vector<Oskel::AnalyticsEvent> collected;
    std::stringstream ids(f.lookup.Data->_eventLookup);
    std::string id;
    while (std::getline(ids, id, ',')) {
        if (id.empty()) continue;
        std::string key = eventKey(id);
        if (!Engine::PlayerPrefs::HasKey(key)) {
            Debug::LogWarning("[CACHE] Event with replay id (" + id + ") does not exist in storage.");
            continue;
        }
        std::string text = Engine::PlayerPrefs::GetString(key);
        auto e = ZeltoPlatformUtils::FromCacheJson(text);
        if (!e) {
            Debug::LogError("[CACHE] Cached event with replay_id (" + id + ") is corrupted.\n" + text);
            continue;
        }
        collected.push_back(std::move(*e));
    }
    {
        // The events become pending before they are sent; otherwise forgetEvents would not find
        // them when their batch is answered, and their cache entries would remain.
        std::lock_guard lock(f.pendingMutex);
        for (auto& e : collected) f.pending.insert(e);
    }
    if (collected.empty()) return;
    if (auto* runner = f.runner.get()) {
        // Restored events wait for a login, as batches are sent under the current session. With no
        // runner they stay pending and cached but are not sent from here.
        runner->DoAfter([] { return ZeltoPlatformClient::LoggedIn(); },
                        [collected] {
                            auto events = collected;
                            for (const auto& e : collected) F().analyticsEventRequested.Raise(e);
                            ZeltoPlatformClient::TrackAnalyticsEvent(events);
                        });
    }
}

void createMainThreadObject() {
    auto& f = F();
    // Makes a second call harmless; Reset empties runner so that a new object can be made.
    if (f.runner) return;
    Engine::GameObject* go = nullptr;
    if (!f.settings.MainThreadObjectTemplate().empty())
        if (const auto* prefab = Engine::Resources::Load(f.settings.MainThreadObjectTemplate()))
            go = Engine::Instantiate(*prefab);
    // Reached with null when no template is named or it does not load, so a plain object always
    // stands in.
    if (!go) go = Engine::GameObject::Create("Zelto");
    go->SetName("Zelto");
    auto* runner = go->GetComponent<ZeltoMainThreadRunner>();
    // A template may already carry the runner; adding another would give the object two queues.
    if (!runner) runner = go->AddComponent<ZeltoMainThreadRunner>();
    // The object carries the queue and the login watcher, which would end with the scene if it
    // were destroyed on a scene change.
    Engine::DontDestroyOnLoad(go);
    runner->ApplicationQuitting.Add([] {
        ZeltoPlatformClient::Close();
        Debug::Log("Disposed ZeltoPlatformClient");
    });
    f.runner = runner;
    // From here on post uses this queue instead of the engine's main one.
    std::lock_guard lock(f.queueMutex);
    f.queue = runner->Queue();
}

}  // namespace

void ZeltoPlatform::Initialize(std::optional<AppProperties> appProperties,
                               SessionPropertyDelegate sessionPropertyFetcher,
                               std::optional<ZeltoPlatformSettings> settingsOverride) {
    auto& f = F();
    // Further calls change nothing until Reset; their arguments are ignored.
    if (f.initialized) return;
    std::optional<ZeltoPlatformSettings> settings = std::move(settingsOverride);
    if (!settings) {
        auto text = Engine::Resources::LoadText(ZeltoPlatformSettings::ResourceName);
        ZeltoPlatformSettings loaded;
        // An override passed by the caller wins over the resource. Text that does not parse counts
        // as missing settings.
        if (text && Engine::Json::FromJson(*text, loaded)) settings = loaded;
    }
    if (!settings) {
        // Reported, not thrown: this runs inside a start-up step on the frame loop.
        Debug::LogException(std::string("Default Zelto Platform Settings is missing from \"Resources/") +
                            ZeltoPlatformSettings::ResourceName + "\"");
        // Nothing has been subscribed or marked yet, so Initialize may be called again once
        // settings exist.
        return;
    }
    ZeltoPlatformClient::RequestSucceededEvent().Add(onRequestSucceeded);
    ZeltoPlatformClient::RequestFailedEvent().Add(onRequestFailed);
    f.appProperties = std::move(appProperties);
    f.sessionSource = std::move(sessionPropertyFetcher);
    if (!f.sessionSource)
        Debug::LogError("Session properties can not be fetched from Zelto Game SDK. Session info will be invalid for "
                        "analytics events.");
    LoadConsent();
    f.settings = std::move(*settings);
    if (f.settings.DebugMode()) ConsoleLogRedirector::Redirect();
    // Must precede loadEventCache, which needs the runner to schedule the sending of restored
    // events.
    createMainThreadObject();
    {
        std::lock_guard lock(f.pendingMutex);
        f.pending.clear();
    }
    f.lookup.Load();
    if (f.lookup.Data) {
        loadEventCache();
        Debug::Log("Request buffer data cleared.");
    }
    ZeltoPlatformClient::Initialize(f.settings.Environment(), f.settings.DebugMode());
    // Makes the first login attempt ask for the advertising id.
    f.idfa.reset();
    f.initialized = true;
    // A missing key is only reported: the platform still counts as initialized and events are
    // still cached, but attemptLogin returns early.
    if (PlatformApiKey().empty())
        Debug::LogError(std::string("[ZELTO PLATFORM] Api key for this platform is missing! Can't login to Zelto "
                                    "Platform. Please link an ") +
                        Zelto::Common::ZeltoExtensions::PlatformName() + " app from \"Zelto SDK Settings editor.\"");
}

void ZeltoPlatform::UpdateUserConsent(bool adConsent, bool analyticsConsent) {
    auto& f = F();
    auto& consent = UserConsentData();
    consent.SetAdConsent(adConsent);
    consent.SetAnalyticsConsent(analyticsConsent);
    // Saved and set before any login starts, because continueLogin puts these values into its
    // request.
    SaveUserConsentData();
    if (!f.pendingLogin) {
        attemptLogin();
        return;
    }
    // The login under way may carry the old consent, so one more follows it. Two changes during
    // that login still cause one follow-up, which reads the values of the second.
    if (f.pendingLoginForUserConsentChange.exchange(true)) return;
    f.waitOkSub = ZeltoPlatformClient::LoginSuccessfulEvent().Add([] { followUpLogin(); });
    f.waitFailSub = ZeltoPlatformClient::LoginFailedEvent().Add([](RequestStatus) { followUpLogin(); });
}

void ZeltoPlatform::TrackAnalyticsEvent(const std::string& eventName,
                                        const std::optional<std::map<std::string, std::string>>& parameters) {
    auto& f = F();
    Oskel::AnalyticsEvent e;
    e.__set_name(eventName);
    if (parameters) e.__set_data(*parameters);
    e.__set_timestamp(ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime()));
    // The replay id names the event in the lookup list and in its storage key, so each tracked
    // event gets a new one.
    e.__set_replay_id(ZeltoPlatformUtils::NewGuid());
    // Without a session source the two session fields stay unset, and the event is tracked all the
    // same.
    if (f.sessionSource) {
        auto session = f.sessionSource();
        e.__set_gameSessionID(session.GameSessionID);
        e.__set_isOffline(session.IsOffline);
    }
    bool added;
    {
        std::lock_guard lock(f.pendingMutex);
        added = f.pending.insert(e).second;
    }
    if (!added) {
        Debug::LogWarning("Event with replay_id (" + e.replay_id + ") is already pending.");
        return;
    }
    // Posted before the event goes to the client, so the write is queued ahead of the deletion
    // that a quick answer would post. The text is stored before the list that names it.
    post([e] {
        Engine::PlayerPrefs::SetString(eventKey(e.replay_id), ZeltoPlatformUtils::ToCacheJson(e));
        saveEventCache();
    });
    // Subscribers run on the calling thread, before the client receives the event.
    f.analyticsEventRequested.Raise(e);
    std::vector<Oskel::AnalyticsEvent> one{e};
    ZeltoPlatformClient::TrackAnalyticsEvent(one);
    Debug::Log("Tracking \"" + ZeltoPlatformUtils::ToPrettyString(e) + "\"");
}

void ZeltoPlatform::RunFromMainThread(std::function<void()> callback) {
    // An empty function is dropped here, as calling it later on the main thread would throw.
    if (callback) post(std::move(callback));
}

bool ZeltoPlatform::IsInitialized() { return F().initialized; }
bool ZeltoPlatform::PendingLogin() { return F().pendingLogin; }
bool ZeltoPlatform::LoggedIn() { return F().loggedIn; }

::ZeltoExternals::UserLoginData ZeltoPlatform::UserLoginData() {
    auto& f = F();
    // Returns a copy made under the lock, since the client's thread may write the record. Changes
    // to the copy do not reach the stored login.
    std::lock_guard lock(f.loginMutex);
    if (!f.login.Data) f.login.Data = ::ZeltoExternals::UserLoginData{};
    return *f.login.Data;
}

::ZeltoExternals::UserConsentData& ZeltoPlatform::UserConsentData() {
    auto& f = F();
    // Starts with default values when nothing was stored. The result is a reference into the
    // Facade, so UpdateUserConsent changes the record itself; use it on the main thread only.
    if (!f.consent.Data) f.consent.Data = ::ZeltoExternals::UserConsentData{};
    return *f.consent.Data;
}

::ZeltoExternals::ZeltoEventLookup& ZeltoPlatform::ZeltoEventLookupData() {
    auto& f = F();
    if (!f.lookup.Data) f.lookup.Data = ZeltoEventLookup{};
    return *f.lookup.Data;
}

void ZeltoPlatform::LoadConsent() { F().consent.Load(); }
void ZeltoPlatform::SaveUserConsentData() { F().consent.Save(); }

PendingEventSet ZeltoPlatform::PendingAnalyticsEvents() {
    // The caller gets a snapshot; events may be added or forgotten as soon as the lock is
    // released.
    std::lock_guard lock(F().pendingMutex);
    return F().pending;
}

std::string ZeltoPlatform::ZeltoSDKVersion() {
    if (F().appProperties) return F().appProperties->ZeltoSDKVersion;
    Debug::LogError("App version is not specified. Using the default value \"0.0.0\" as the version string.");
    return "0.0.0";
}

int ZeltoPlatform::BuildNumber() {
    if (F().appProperties) return F().appProperties->BuildNumber;
    Debug::LogError("Build number is not specified. Using the default value \"0\" as the build number.");
    return 0;
}

int64_t ZeltoPlatform::AppInstallationTime() {
    if (F().appProperties) return F().appProperties->InstallTime;
    Debug::LogError("Installation time is not specified. Using the default value \"0\" as the installation timestamp.");
    return 0;
}

float ZeltoPlatform::LoginDelayTimer() {
    // Doubles with each login sent and stops at 64 seconds: 0 attempts give 1, 3 give 8, 6 give
    // 64, and 7 would give 128 but is cut to 64.
    return std::clamp(static_cast<float>(std::pow(2.0, F().loginAttempts.load())), 0.0f, 64.0f);
}

std::string ZeltoPlatform::PlatformApiKey() {
    const auto& s = F().settings;
    // Every platform other than Android, the editor included, takes the iOS key.
    return Engine::Device::platform() == Engine::RuntimePlatform::Android ? s.ApiKeyAndroid() : s.ApiKeyIOS();
}

Zelto::Common::ZeltoMainThreadRunner* ZeltoPlatform::MainThreadObject() { return F().runner.get(); }

ConcurrentEvent<const Oskel::AnalyticsEvent&>& ZeltoPlatform::AnalyticsEventRequested() {
    return F().analyticsEventRequested;
}
ConcurrentEvent<>& ZeltoPlatform::ZeltoPlatformInitialized() { return F().platformInitialized; }
ConcurrentEvent<const std::string&, bool, const std::string&>& ZeltoPlatform::IDFAResponseReceived() {
    return F().idfaResponseReceived;
}

void ZeltoPlatform::Reset() {
    // The client goes first, because its handlers write the fields that are cleared below.
    ZeltoPlatformClient::Reset();
    ConsoleLogRedirector::Restore();
    auto& f = F();
    if (auto* runner = f.runner.get()) {
        // The watcher is stopped while its runner still exists; left alone, it could report a
        // login that the cleared flags no longer describe.
        if (f.watcher) runner->StopRoutine(f.watcher);
        Engine::Destroy(runner->gameObject());
    }
    f.runner = {};
    f.watcher = 0;
    {
        std::lock_guard lock(f.queueMutex);
        // Later posts go to the engine's main queue. A thread that has already copied the pointer
        // can still finish its Post.
        f.queue.reset();
    }
    f.initialized = false;
    f.pendingLogin = false;
    f.loggedIn = false;
    f.pendingLoginForUserConsentChange = false;
    f.loginAttempts = 0;
    f.idfa.reset();
    f.trackingEnabled = false;
    f.appProperties.reset();
    f.sessionSource = nullptr;
    f.settings = {};
    // Only the copies in memory go. Nothing is saved or deleted here, so the next Initialize finds
    // the stored events and consent again.
    f.lookup.Data.reset();
    f.consent.Data.reset();
    {
        std::lock_guard lock(f.loginMutex);
        f.login.Data.reset();
    }
    {
        std::lock_guard lock(f.pendingMutex);
        f.pending.clear();
    }
    // Outside subscribers are dropped too and must subscribe again after the next Initialize.
    f.analyticsEventRequested.Clear();
    f.platformInitialized.Clear();
    f.idfaResponseReceived.Clear();
    // A handle of 0 lets the next login subscribe again, since attemptLogin and continueLogin add
    // a handler only where none is recorded.
    f.transportSub = f.loginOkSub = f.loginFailSub = f.waitOkSub = f.waitFailSub = 0;
}

}  // namespace ZeltoExternals
