/*
 * Sends requests to backend functions through a shared client and keeps an event log that survives
 * failed sends and restarts. Requests pass through invoke, send and settle, which runs the handler
 * at most once, even if the reply and the time-out both come. Recorded events wait in a list,
 * leave in batches through the same path, and are held for another try when no reply comes. The
 * pending events are mirrored in PlayerPrefs, and Awake loads those of the previous run before it
 * records the first event of this one.
 */
#include "backend/AWS.h"

#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "backend/SessionTracker.h"
#include "draws/CurrentTime.h"
#include "draws/GameRules.h"
#include "shell/PopupsManager.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <utility>

using Engine::Debug;
using Engine::PlayerPrefs;

namespace {

// The function-local static is built on first use, so the client can be set before any AWS object
// exists and whatever the order of static initialisation.
std::shared_ptr<Sdk::Functions::IFunctionClient>& sharedClient() {
    static std::shared_ptr<Sdk::Functions::IFunctionClient> client;
    return client;
}

constexpr const char* kStoreKey = "BatchedEvents";

}  // namespace

// Awake copies this pointer into the instance, so it has to be set before then; an instance
// already awake keeps the client it took.
void AWS::SetFunctionClient(std::shared_ptr<Sdk::Functions::IFunctionClient> c) { sharedClient() = std::move(c); }

std::shared_ptr<Sdk::Functions::IFunctionClient> AWS::FunctionClient() { return sharedClient(); }

// ---- Invocation and reply dispatch ----

void AWS::invoke(const std::string& functionName, std::string payload, Handler handler, std::string requestId) {
    // Shared by the reply callback and the time-out callback, so whichever comes second sees that
    // the call has been settled.
    auto call = std::make_shared<Call>();
    call->functionName = functionName;
    call->handler = std::move(handler);
    // A writing call carries a request id: the id of the same request that got no reply before, so
    // that the backend answers a repeat as the first time, else a new one.
    call->writing = requestId.empty() && writingFunctions.count(functionName) > 0;
    // The key is built from the payload before the id goes in, so an identical request gives the
    // same key. If a first try timed out under id A, the repeat finds A and goes out with it;
    // after an answered try the entry is gone and a new id is made. Callers that pass their own
    // id, such as sendBatch, skip this and keep track of repeats themselves.
    if (call->writing) {
        call->writeKey = functionName + '\n' + payload;
        auto known = unsettledWrites.find(call->writeKey);
        requestId = known != unsettledWrites.end() ? known->second : Engine::Format::NewGuid();
    }
    call->requestId = requestId;
    if (!requestId.empty()) payload = withRequestId(payload, requestId);
    // The callbacks can outlive this object. They hold the token by value and test it before they
    // use the captured pointer; once it reads false, settle gets null and runs no handler.
    auto alive = AliveToken();
    send(functionName, payload, [this, alive, call](const Outcome& o) { settle(*alive ? this : nullptr, *call, o); });
}

void AWS::send(const std::string& functionName, const std::string& payload,
               std::function<void(const Outcome&)> settle) {
    auto& queue = Engine::MainThreadQueue::Main();
    if (!client) {
        // Posted rather than called at once: sendLog stores the number returned by sendBatch in
        // probe, and a handler that ran before that return would find no probe to reset, leaving
        // it set and blocking later sends.
        queue.Post([settle] { settle({false, "", "no function client"}); });
        return;
    }
    client->Invoke(functionName, payload, awsQualifier, [settle](const Sdk::Functions::InvokeResult& r) {
        if (r.Replied()) settle({true, r.payload, "", r.status});
        else settle({false, "", r.transportError.empty() ? "no reply" : r.transportError, r.status});
    });
    // The timer isn't cancelled when a reply comes; its late call ends at the settled check. A
    // limit of zero or less means no timer, so the call then waits for the client alone.
    if (callTimeoutSeconds > 0) {
        std::string failure = "no reply within " + Engine::Format::Fixed(callTimeoutSeconds, 0) + " s";
        queue.Post([settle, failure] { settle({false, "", failure}); }, callTimeoutSeconds, /*realtime=*/true);
    }
}

// A call settles once: by its reply, its transport failure or its time-out, whichever comes first.
void AWS::settle(AWS* self, Call& call, const Outcome& o) {
    // Runs before the settled check, because even a reply that comes after the time-out proves
    // that the backend answers and ends the uncertainty the time-out caused.
    if (self && o.replied) self->backendAnswered();
    if (call.settled) {
        if (o.replied) Debug::LogWarning("Late reply of " + call.functionName + " dropped");
        // The late reply answers the write after all, so its id is released and the next identical
        // request counts as a new one.
        if (self && o.replied && call.writing) self->unsettledWrites.erase(call.writeKey);
        return;
    }
    call.settled = true;
    // The call is already marked as settled here, but handlers capture the AWS object, so none may
    // run once it is gone.
    if (!self) return;
    if (call.writing) self->noteWrite(call, o.replied);
    logOutcome(call.functionName, o);
    // The reply dispatch: nothing a handler or a callback raises leaves it.
    const Outcome* outer = std::exchange(self->dispatching, &o);
    try {
        call.handler(o);
    } catch (const std::exception& e) {
        Debug::LogException("Reply of " + call.functionName + ": " + e.what());
    } catch (...) {
        Debug::LogException("Reply of " + call.functionName + ": unknown error");
    }
    // Restores the previous value instead of null, so that a dispatch nested in a handler leaves
    // the outer one's outcome in place.
    self->dispatching = outer;
}

// Keeps the id of an unanswered write for invoke to reuse. At 32 entries the container's first one
// makes room; a repeat of that request then goes out under a new id.
void AWS::noteWrite(const Call& call, bool replied) {
    if (replied) {
        unsettledWrites.erase(call.writeKey);
        return;
    }
    // The server may have applied it: the state on screen is uncertain until it answers.
    if (unsettledWrites.size() >= 32) unsettledWrites.erase(unsettledWrites.begin());
    unsettledWrites[call.writeKey] = call.requestId;
    stateUncertain = true;
}

void AWS::logOutcome(const std::string& functionName, const Outcome& o) {
    if (!o.replied) return logFailure(functionName, o.failure);
    const std::string text = asciiText(o.payload);
    if (!isErrorReply(text)) return;
    LambdaError e;
    if (Engine::Json::FromJson(text, e) && e.errorMessage)
        Debug::LogWarning("Call of " + functionName + " refused: " + *e.errorMessage);
}

// True only while a handler is running on a refused outcome; outside a dispatch the pointer is
// null and the result is false.
bool AWS::DispatchingRefusal() const { return dispatching && dispatching->Refused(); }

std::string AWS::withRequestId(const std::string& payload, const std::string& id) {
    // Requests are records, written as JSON objects: the id goes in as their last member.
    if (payload.size() < 2 || payload.front() != '{' || payload.back() != '}') return payload;
    std::string member = std::string("\"") + RequestIdMember + "\":" + Engine::Json::ToJson(id);
    std::string body = payload.substr(0, payload.size() - 1);
    // The comma depends on whether the object already has members: {"a":1} becomes {"a":1,...},
    // while {} or { } gets the member without a comma, since only whitespace follows the brace.
    return body + (body.find_first_not_of(" \t\r\n", 1) == std::string::npos ? "" : ",") + member + "}";
}

void AWS::backendAnswered() {
    if (!stateUncertain) return;
    // Cleared before the event is raised, so a listener that leads back here doesn't raise it a
    // second time.
    stateUncertain = false;
    OnStateUncertain.Raise();
}

// Works byte by byte, so a character of two UTF-8 bytes turns into two question marks and the
// length stays the same.
std::string AWS::asciiText(const std::string& bytes) {
    std::string out = bytes;
    for (char& c : out)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return out;
}

// Returns the message of an error reply. If the text can't be parsed, the optional callback hears
// the reason first and then the exception leaves the handler, to be caught and logged in settle.
AWS::ErrorText AWS::readError(const std::string& text, const std::function<void(const std::string&)>& unreadable) {
    LambdaError e;
    std::string error;
    if (Engine::Json::FromJson(text, e, &error)) return e.errorMessage;
    if (unreadable) unreadable(error);
    throw ReplyParseError("error reply: " + error);
}

void AWS::logFailure(const std::string& functionName, const std::string& failure) {
    Debug::LogWarning("Call of " + functionName + " failed: " + failure);
}

AWS::Handler AWS::errorOnly(const std::string& functionName, ErrorCallback callback) {
    return [functionName, callback = std::move(callback)](const Outcome& o) {
        if (!callback) return;
        if (!o.replied) return callback(o.failure);
        std::string text = asciiText(o.payload);
        if (!isErrorReply(text)) return callback(std::nullopt);
        // On an unreadable reply the inner lambda reports the parse error and readError then
        // throws, so the outer callback call is never reached and the caller still hears just
        // once.
        callback(readError(text, [&](const std::string& m) { callback(m); }));
    };
}

// The callback hears only of success. A missing reply or a refusal ends silently for the caller,
// so anything waiting on it needs another way to notice failure.
AWS::Handler AWS::successOnly(const std::string& functionName, SuccessCallback callback) {
    return [functionName, callback = std::move(callback)](const Outcome& o) {
        if (!o.replied) return;
        std::string text = asciiText(o.payload);
        if (isErrorReply(text)) {
            readError(text, {});  // logged by the dispatch; an unreadable one is raised
            return;
        }
        if (callback) callback("success");
    };
}

AWS::Handler AWS::fireAndForget(const std::string& functionName) {
    return [functionName](const Outcome& o) {
        if (!o.replied) return;
        std::string text = asciiText(o.payload);
        if (isErrorReply(text)) readError(text, {});  // logged by the dispatch; an unreadable one is raised
    };
}

// ---- Lifecycle and identity ----

void AWS::Awake() {
    Instance = this;
    client = FunctionClient();
    FacebookManager::OnInitComplete.Add(this, &AWS::facebookLoginStep);
    CurrentTime::OnGetTimeComplete.Add(this, &AWS::serverTimeAnswered);
    // Every run starts with fresh temporary credentials of the pool; the identity id is kept, since
    // the backend binds a player id to the identity that acts for it.
    if (client) {
        client->SetIdentityPool(IdentityPoolId, _region);
        client->ClearCredentials();
    }
    _lastSendTime = Engine::DateTime::UtcNow();
    // Set up before startLog, whose first RecordEvent may already send and consult the back-off.
    sendBackoff = Engine::Backoff(eventRetrySeconds, eventRetryMaxSeconds);
    startLog();
}

void AWS::OnDestroy() {
    FacebookManager::OnInitComplete.RemoveTarget(this);
    CurrentTime::OnGetTimeComplete.RemoveTarget(this);
    // The event is shared by the class rather than owned by the instance, so its listeners would
    // otherwise outlive this object.
    OnTokenSaved.Clear();
    // A newer instance may have taken the place already; it must not be cleared by the older one's
    // end.
    if (Instance == this) Instance = nullptr;
}

void AWS::OnApplicationPause(bool paused) {
    // The app may be ended in the background: make the stored log durable.
    if (paused) PlayerPrefs::Save();
}

void AWS::GuestLogin() {
    FacebookManager::setUsedGuestLogin(true);
    if (PopupsManager::instance) PopupsManager::instance->showIntroAndLoading();
    Invoke("GuestLogin", 1.0, [this] {
        OnTokenSaved.Raise();
        RecordEvent("Login_Guest", "Login_Popup", 0, 0, "Loading_App");
    });
}

void AWS::AppleLogin() {
    if (PopupsManager::instance) PopupsManager::instance->showIntroAndLoading();
    Invoke("AppleLogin", 1.0, [this] {
        OnTokenSaved.Raise();
        RecordEvent("Login_Apple", "Login_Popup", 0, 0, "Loading_App");
    });
}

void AWS::facebookLoginStep() {
    // The login is added and the event recorded only while the client lacks this provider, so a
    // repeated init completion doesn't log a second login. OnTokenSaved is still raised each time.
    if (!client || !client->HasLogin(facebookProvider)) {
        if (client) client->AddLogin(facebookProvider, FacebookManager::Token());
        RecordEvent("Login_Facebook", "Login_Popup", 0, 0, "Loading_App");
    }
    Invoke("FacebookLogin", 0.2, [] { OnTokenSaved.Raise(); });
}

void AWS::logout() {
    if (!client) return;
    client->ClearCredentials();
    client->RemoveLogin(facebookProvider);
    // The device's guest identity again: the backend binds the guest's player id to it.
    client->UseGuestIdentity();
}

void AWS::serverTimeAnswered() {
    if (CurrentTime::Instance) correctClock(CurrentTime::Instance->GetCurrentTime());
}

// The result is positive when the device runs slow: with the server at 12:00:05 UTC and the device
// at 12:00:00, a zone of +2 gives 14:00:05 minus 14:00:00, and 5000 is passed on.
void AWS::correctClock(Engine::DateTime serverUtcNow) {
    if (!client) return;
    // Local time on both sides: the zone offset cancels.
    client->SetClockCorrectionMs((serverUtcNow.ToLocal() - Engine::DateTime::Now()).ms);
}

// ---- Event log ----

void AWS::RecordEvent(const std::string& eventDescription, const std::string& location, float number, float numberInfo2,
                      const std::string& eventDescription2) {
    _currentLocation = location;
    EventInfo e;
    e.UID = FacebookManager::FBid();
    e.eventDescription = eventDescription;
    e.sessionID = SessionTracker::CurrentSessionGUID();
    e.numberInfo = number;
    if (auto* checker = _deviceChecker.get()) {
        DeviceInfo device = checker->deviceInfo();
        e.IDFA = device.Idfa;
        e.deviceModel = device.Model;
        e.os = device.OS;
    }
    e.version = Engine::Device::applicationVersion();
    e.eventDescription2 = eventDescription2;
    e.numberInfo2 = numberInfo2;
    e.location = location;
    e.DBID = PlayerPrefs::GetString("DBID");
    e.country = PlayerPrefs::GetString("Country");
    _batchedEvents.push_back({nextSeq++, std::move(e)});
    // Stored before any send is tried, so the event is in the saved log whatever becomes of the
    // send.
    storeLog();

    if (batching()) {
        const auto& immediate = GameRules::instance->_rules->awsEventSettings.immediateSendEvents;
        // An immediate event takes the whole waiting log with it, not just itself, which keeps the
        // events in order.
        if (std::find(immediate.begin(), immediate.end(), eventDescription) != immediate.end()) sendLog();
        return;
    }
    sendLog();
}

// Records the new place as location and the one left as second description. A first call with
// "Lobby" logs App_Launch to Lobby, a following one with "Shop" logs Lobby to Shop.
void AWS::RecordTransition(const std::string& newLocation) {
    if (_lastTransitionEventLocation.empty()) _lastTransitionEventLocation = "App_Launch";
    RecordEvent("Transition", newLocation, 0, 0, _lastTransitionEventLocation);
    _lastTransitionEventLocation = newLocation;
}

bool AWS::batching() const {
    return GameRules::instance && GameRules::instance->_rules &&
           GameRules::instance->_rules->awsEventSettings.batchEvents;
}

bool AWS::sendsBackingOff() const { return Engine::Time::realtimeSinceStartup() < sendRetryAt; }

void AWS::FixedUpdate() {
    // A send that failed is tried again once its back-off is over, whatever the rules say.
    if (!heldBatches.empty() && !sendsBackingOff()) sendLog();
    if (!GameRules::instance || !GameRules::instance->_rules) return;
    auto now = Engine::DateTime::UtcNow();
    if ((now - _lastSendTime).TotalSeconds() < GameRules::instance->_rules->awsEventSettings.sendInterval) return;
    sendLog();
    // Only this timed send moves the mark; immediate sends and retries leave the interval running.
    _lastSendTime = now;
}

void AWS::sendLog() {
    // After a failed send the events wait in the log: once the back-off is over one batch goes to
    // find out whether the backend answers again, and only its delivery lets the rest go.
    if (sendsBackingOff() || probe) return;
    // Still failing with the back-off over: a single held batch goes out as the probe. While its
    // number is set, further calls return early, and its handler resets it on success and failure
    // alike.
    if (sendBackoff.Failing()) {
        if (heldBatches.empty()) return;
        Batch first = std::move(heldBatches.front());
        heldBatches.pop_front();
        probe = sendBatch(std::move(first), "batch");
        return;
    }
    // Held batches go before newer events and keep their ids, so the backend can recognise a
    // repeat.
    std::deque<Batch> again = std::move(heldBatches);
    heldBatches.clear();
    for (auto& b : again) sendBatch(std::move(b), "batch");
    if (_batchedEvents.empty()) return;
    std::vector<Logged> events = std::move(_batchedEvents);
    _batchedEvents.clear();
    Debug::Log("Sent batched events " + std::to_string(events.size()));
    sendBatches(std::move(events), "batch");
}

void AWS::sendBatches(std::vector<Logged> events, const char* what) {
    // While sends fail, new batches wait with the others for the backend to answer again.
    const bool hold = sendsBackingOff() || probe || sendBackoff.Failing();
    // At least 1, since a step of zero would never advance the loop. With 25 events and a limit of
    // 10 the batches hold 10, 10 and 5.
    const size_t limit = static_cast<size_t>(std::max(1, maxEventsPerBatch));
    for (size_t start = 0; start < events.size(); start += limit) {
        Batch batch{Engine::Format::NewGuid(), {}};
        batch.events.assign(std::make_move_iterator(events.begin() + static_cast<std::ptrdiff_t>(start)),
                            std::make_move_iterator(
                                events.begin() + static_cast<std::ptrdiff_t>(std::min(events.size(), start + limit))));
        if (hold) heldBatches.push_back(std::move(batch));
        else sendBatch(std::move(batch), what);
    }
    // sendBatch stores the log itself, so this is needed only for batches that were put aside.
    // That happens mainly for sendCached, which doesn't check the back-off first.
    if (hold) storeLog();
}

// Returns a number for this attempt, distinct from the batch id: a retry gets a new number but
// keeps the id, which goes along as the request id.
uint64_t AWS::sendBatch(Batch batch, const char* what) {
    EventDataBatch request;
    for (const auto& l : batch.events) request.events.push_back(l.info);
    const uint64_t send = nextSend++;
    const std::string id = batch.id;
    // Must be in the map before invoke, because the handler takes the batch back out by this
    // number.
    inFlight.emplace(send, std::move(batch));
    std::string fn = recordEventFunctionName;
    std::string kind = what;
    invoke(
        fn, Engine::Json::ToJson(request),
        [this, send, fn, kind](const Outcome& o) {
            auto node = inFlight.extract(send);
            const double now = Engine::Time::realtimeSinceStartup();
            // Read before Reset clears it, as it decides whether waiting events are released
            // below.
            const bool wasFailing = sendBackoff.Failing();
            if (probe == send) probe.reset();
            if (!o.replied) {
                // Not delivered: kept, and sent again as the same batch (the backend may have stored it).
                Debug::LogWarning("Event " + kind + " not delivered, kept for the next send: " + o.failure);
                if (node) heldBatches.push_back(std::move(node.mapped()));
                // Batches that fail together count as one failure: the first moves the retry time
                // ahead, and the others find it still in the future and leave the back-off alone.
                if (now >= sendRetryAt) sendRetryAt = now + sendBackoff.Next();
            } else {
                // Any reply ends the failing state, a refusal included. The reset has to come
                // before sendLog, which would otherwise send another lone probe or return.
                sendBackoff.Reset();
                sendRetryAt = 0;
                if (wasFailing) sendLog();  // the backend answers again: what waited goes now
                if (isErrorReply(o.payload)) {
                    // It reached the backend, which refused it: sending it again would be refused again.
                    std::string text = asciiText(o.payload);
                    LambdaError e;
                    Engine::Json::FromJson(text, e);
                    Debug::LogWarning(fn + " refused an event " + kind + ": " + e.errorMessage.value_or(text));
                }
            }
            storeLog();
        },
        id);
    storeLog();
    return send;
}

// An event sits in one of four places: loaded from the last run, waiting, in flight or held. A
// batch leaves the count only when a reply comes, even a refusal.
int AWS::UndeliveredEventCount() const {
    size_t n = _cachedEvents.size() + _batchedEvents.size();
    for (const auto& [send, batch] : inFlight) n += batch.events.size();
    for (const auto& batch : heldBatches) n += batch.events.size();
    return static_cast<int>(n);
}

void AWS::storeLog() {
    // Every event not yet delivered, in recording order: a later run sends what this one could not.
    std::vector<const Logged*> all;
    for (const auto& l : _cachedEvents) all.push_back(&l);
    for (const auto& [send, batch] : inFlight)
        for (const auto& l : batch.events) all.push_back(&l);
    for (const auto& batch : heldBatches)
        for (const auto& l : batch.events) all.push_back(&l);
    for (const auto& l : _batchedEvents) all.push_back(&l);
    if (all.empty()) {
        PlayerPrefs::DeleteKey(kStoreKey);
        return;
    }
    // The containers are gathered by state, not by age: a held batch may contain events 1 to 3
    // while 4 is in flight. The sequence numbers put them back in order.
    std::stable_sort(all.begin(), all.end(), [](const Logged* a, const Logged* b) { return a->seq < b->seq; });
    std::vector<EventInfo> infos;
    infos.reserve(all.size());
    for (const auto* l : all) infos.push_back(l->info);
    // Only the event data is written, without sequence numbers or batch ids; startLog numbers the
    // events afresh and sendBatches gives them new batch ids.
    PlayerPrefs::SetString(kStoreKey, Engine::Json::ToJson(infos));
}

void AWS::startLog() {
    std::string text = PlayerPrefs::GetString(kStoreKey);
    if (!text.empty()) {
        std::vector<EventInfo> previous;
        std::string error;
        if (Engine::Json::FromJson(text, previous, &error)) {
            // Numbered before App_Initialised is recorded, so events of the earlier run sort ahead
            // of those of this one.
            for (auto& e : previous) _cachedEvents.push_back({nextSeq++, std::move(e)});
        } else {
            Debug::LogWarning("Stored events unreadable, dropped: " + error);
        }
    }
    storeLog();
    RecordEvent("App_Initialised", " ", 0, 0, "");
    if (!_cachedEvents.empty()) Invoke("sendCachedEvents", 5.0, [this] { sendCached(); });
}

void AWS::sendCached() {
    if (_cachedEvents.empty()) return;
    std::vector<Logged> events = std::move(_cachedEvents);
    // Emptied before sending, because the storeLog calls made on the way also read this list and
    // would otherwise store the events twice.
    _cachedEvents.clear();
    Debug::Log("Sent cached events " + std::to_string(events.size()));
    sendBatches(std::move(events), "cached batch");
}
