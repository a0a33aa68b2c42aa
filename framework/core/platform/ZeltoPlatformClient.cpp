/*
 * Runs the client's requests on two background threads that share one process-wide state. The
 * first serves the queue of transport and login requests; the second is started by a successful
 * login and works through the data and analytics requests, sleeping while the client is logged
 * out. Public calls put a handler on a queue under that queue's mutex and wake its loop, and
 * outcomes come back as events raised mostly on the loop threads. Initialize starts the first
 * loop, OpenTransport and Login feed it, and Close stops both but keeps what is queued, which
 * Reset then clears.
 */
#include "framework/core/platform/ZeltoPlatformClient.h"

#include "framework/core/platform/RequestHandlers.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace ZeltoExternals {
namespace {

using Engine::Debug;
using Queue = std::deque<std::shared_ptr<RequestHandler>>;

// Where the loops send their calls, taken at Initialize.
struct Service {
    // Not used while `local` is set.
    std::string url;
    ZeltoPlatformClient::LocalService local;  // set: answered in this process, not over HTTP
    Oskel::WireLimits limits;
    bool debugMode = false;
};

// Where two of these locks are needed together, threadsMutex is taken first and settingsMutex
// inside it; taking them the other way round could deadlock against OnLoginRequestCompleted.
struct State {
    // Guards the five fields below. Changing them does not affect a running loop: the loops work
    // on copies.
    std::mutex settingsMutex;
    std::string domain = ZeltoPlatformClient::DefaultServiceDomain;
    std::map<EnvironmentMode, std::string> endpointOverrides;
    std::shared_ptr<PlatformClock> clock = PlatformClock::Real();
    ZeltoPlatformClient::LocalService localService;
    Oskel::WireLimits limits;

    std::atomic<bool> initialized{false};
    std::atomic<bool> debugMode{false};
    // Gate of the queue executor. Set to true under requestQueueMutex so that the executor cannot
    // miss the change between testing it and falling asleep.
    std::atomic<bool> loggedIn{false};
    // Counts unknown failures and expired sessions, and goes back to 0 with the next success.
    // Timeouts and invalid data leave it alone.
    std::atomic<int> failedQueueExecutionAttempts{0};
    // Device time minus server time, so positive when the device clock is ahead.
    std::atomic<int64_t> deltaTimeWithServerMs{0};
    std::atomic<int> lastLoginError{0};
    // An immutable snapshot behind an atomic pointer: a reader on any thread keeps its response
    // alive while a later login replaces it.
    std::atomic<std::shared_ptr<const Oskel::LoginResponse>> loginResponse;

    // Each loop sleeps on its queue's condition until there is work for it.
    std::mutex mainQueueMutex;
    // The _any variant is needed for waits that take a stop token; a stop request then wakes the
    // sleeper without a notify.
    std::condition_variable_any mainQueueChanged;
    Queue mainRequestQueue;
    std::mutex requestQueueMutex;
    std::condition_variable_any requestQueueChanged;  // also when the client logs in
    Queue requestQueue;

    // The loops' threads and what they were started with; guarded by threadsMutex.
    std::mutex threadsMutex;
    std::jthread mainLoop;
    std::jthread queueExecutor;
    Service service;
    // While true, `service` keeps the values of the Initialize call that set it; Close clears it
    // so that the next Initialize can take new ones.
    bool hasServiceClient = false;
    std::string mainLoopError;
    // Tells a live loop from a thread that has ended but is still joinable. Set before the thread
    // starts and cleared as the loop's last act.
    std::atomic<bool> mainLoopRunning{false};
    std::atomic<bool> queueExecutorRunning{false};

    ZeltoPlatformClient::RequestEvent requestFailed;
    ZeltoPlatformClient::RequestEvent requestSucceeded;
    ConcurrentEvent<> loginSuccessful;
    ConcurrentEvent<RequestStatus> loginFailed;
    ConcurrentEvent<bool> openTransportCompleted;

    // Guards the two callbacks, which are copied out under it and called after it is released, so
    // a callback may install another one without deadlocking.
    std::mutex callbackMutex;
    std::function<void(bool)> dataDownloadCompleted;
    std::function<void(bool)> dataRemovalCompleted;
};

// Never destroyed: the loops may still log while the process exits.
State& S() {
    static State* s = new State;
    return *s;
}

// A listener's exception must not end a background loop.
template <class Ev, class... A>
void raise(const Ev& ev, const char* name, A&&... args) {
    try {
        ev.Raise(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[ZELTO-PLATFORM] Error: ") + e.what() + ", Stack Trace: " + name + "\n");
    }
}

// Finds the request by pointer instead of popping the front, because a listener may have called
// Reset and emptied the queue in the meantime; then there is nothing to erase.
void removeFromQueue(std::mutex& m, Queue& q, const std::shared_ptr<RequestHandler>& r) {
    std::lock_guard lock(m);
    auto it = std::find(q.begin(), q.end(), r);
    if (it != q.end()) q.erase(it);
}

// For the main loop, which reports once after sending. A status that is neither a failure nor a
// completed success raises nothing.
void raiseOutcome(const std::shared_ptr<RequestHandler>& r) {
    auto s = r->Status();
    if (IsFailure(s)) raise(S().requestFailed, "RequestFailedEvent", r);
    else if (s == RequestStatus::SuccessCompleted) raise(S().requestSucceeded, "RequestSucceededEvent", r);
}

// Called once by each loop, so the two threads never share a transport object.
std::shared_ptr<PlatformTransport> transportFor(const Service& service) {
    if (service.local) return std::make_shared<LocalPlatformTransport>(service.local, service.limits.maxMessageBytes);
    return std::make_shared<ZeltoHttpTransport>(service.url, ZeltoHttpTransport::Headers{}, std::string{},
                                                service.debugMode, service.limits.maxMessageBytes);
}

// Sends one request at a time, in queue order. A stop is noticed between requests: the one in hand
// is finished and reported first.
void mainLoop(std::stop_token stop, Service service, std::shared_ptr<PlatformClock> clock) {
    auto& s = S();
    try {
        RequestContext context(transportFor(service), service.limits, clock, stop);
        for (;;) {
            std::shared_ptr<RequestHandler> request;
            {
                std::unique_lock lock(s.mainQueueMutex);
                // When a stop ends the wait, the result is still the predicate's value, so it is
                // true if requests are queued. That is why the stop token is tested again before
                // one is taken.
                bool queued = s.mainQueueChanged.wait(lock, stop, [&] { return !s.mainRequestQueue.empty(); });
                if (queued && !stop.stop_requested()) request = s.mainRequestQueue.front();
            }
            if (!request) {
                Debug::Log("Main Loop Canceled!");
                Debug::Log("Main Loop Halted!");
                s.initialized = false;
                s.loggedIn = false;
                break;
            }
            request->SendRequest(context);
            raiseOutcome(request);
            // Removed only after it was sent and reported: while it is in the queue, the type
            // checks in OpenTransport and Login keep a second one of its kind out.
            removeFromQueue(s.mainQueueMutex, s.mainRequestQueue, request);
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[ZELTO-PLATFORM] Error: ") + e.what() + ", Stack Trace: MainLoop\n");
        std::lock_guard lock(s.threadsMutex);
        s.mainLoopError = e.what();
    }
    // Has to stay last. Initialize joins this thread under threadsMutex once it reads false, and
    // the catch block above needs that same mutex.
    s.mainLoopRunning = false;
}

int backoffSeconds(int failures) {
    // The lower bound keeps the shift from going negative when the count is 0. With 7 failures, 6
    // is cut to 4 and the wait is 16 s.
    return 1 << std::clamp(failures - 1, 0, 4);  // 1, 2, 4, 8, 16, 16, ...
}

// Handles the head of the queue as a small state machine: one pass sends it, a later pass reads
// the status that the sending left and settles it. A request that is to be retried keeps its place
// at the head, so those behind it wait.
void queueExecutor(std::stop_token stop, Service service, std::shared_ptr<PlatformClock> clock) {
    auto& s = S();
    try {
        RequestContext context(transportFor(service), service.limits, clock, stop);
        bool backoffRequested = false;
        while (!stop.stop_requested()) {
            {
                std::unique_lock lock(s.requestQueueMutex);
                // Queued requests alone do not wake the loop; without a login they stay where they
                // are.
                bool work =
                    s.requestQueueChanged.wait(lock, stop, [&] { return s.loggedIn && !s.requestQueue.empty(); });
                if (!work || stop.stop_requested()) break;
            }
            // Waits once per counted failure, outside the lock so that callers can go on queueing.
            // The first failure in a row costs 1 s, the second 2 s. After an expired session the
            // wait comes once the client is logged in again, since the sleep above comes first.
            if (backoffRequested && s.failedQueueExecutionAttempts >= 1) {
                auto wait = std::chrono::seconds(backoffSeconds(s.failedQueueExecutionAttempts));
                if (clock->Wait(PlatformWait::Backoff, wait, stop)) break;
                backoffRequested = false;
            }
            std::shared_ptr<RequestHandler> request;
            RequestStatus status;
            {
                std::lock_guard lock(s.requestQueueMutex);
                // The queue may have been cleared during the backoff, when the lock was not held.
                if (s.requestQueue.empty()) continue;
                request = s.requestQueue.front();
                status = request->Status();
                // Done under the lock that TrackAnalyticsEvent holds while it tops up ReadyToSend
                // batches, so events cannot be appended between this check and the taking.
                if (status == RequestStatus::ReadyToSend) request->MarkTaken();
            }
            switch (status) {
                case RequestStatus::ReadyToSend: request->SendRequest(context); break;
                case RequestStatus::WaitingForAnswer:  // sent by another thread: look again shortly
                    clock->Wait(PlatformWait::Pass, std::chrono::milliseconds(100), stop);
                    break;
                case RequestStatus::SuccessCompleted:
                    s.failedQueueExecutionAttempts = 0;
                    Debug::Log("Request Completed Successfully");
                    removeFromQueue(s.requestQueueMutex, s.requestQueue, request);
                    raise(s.requestSucceeded, "RequestSucceededEvent", request);
                    break;
                // Retried without backoff, as neither the counter nor the flag changes. The event
                // goes out before the status is reset, so listeners still see the failure.
                case RequestStatus::FailedTimeOut:
                    Debug::Log("Request Time out");
                    raise(s.requestFailed, "RequestFailedEvent", request);
                    request->SetRequestStatus(RequestStatus::ReadyToSend);
                    break;
                // The one failure that drops the request: the same data would be refused again. It
                // has left the queue before listeners run, so QueuedRequestCount no longer
                // includes it.
                case RequestStatus::FailedInvalidData:
                    Debug::Log("Request Failed Due To Invalid Data");
                    removeFromQueue(s.requestQueueMutex, s.requestQueue, request);
                    raise(s.requestFailed, "RequestFailedEvent", request);
                    break;
                // Stays at the head and is sent again after the backoff; with each further failure
                // in a row the wait doubles, up to the cap.
                case RequestStatus::FailedUnknown:
                    Debug::Log("Request Failed Due To Unknown Error");
                    ++s.failedQueueExecutionAttempts;
                    backoffRequested = true;
                    raise(s.requestFailed, "RequestFailedEvent", request);
                    request->SetRequestStatus(RequestStatus::ReadyToSend);
                    break;
                // Counted like an unknown failure, but the loop also sleeps until the next login
                // before it retries.
                case RequestStatus::FailedSessionExpired:
                    Debug::Log("Request Failed Due To Expired Session");
                    ++s.failedQueueExecutionAttempts;
                    backoffRequested = true;
                    // Idle before anyone reacts, so a login started by a listener is not undone.
                    s.loggedIn = false;
                    raise(s.requestFailed, "RequestFailedEvent", request);
                    request->SetRequestStatus(RequestStatus::ReadyToSend);
                    break;
            }
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[ZELTO-PLATFORM] Error: ") + e.what() + ", Stack Trace: QueueExecutor\n");
    }
    s.queueExecutorRunning = false;
}

// An empty handle is skipped, for example the executor's when no login has succeeded yet. A thread
// cannot join itself, hence the comparison of ids. Otherwise this blocks until the loop has
// finished its current request.
void joinOrDetach(std::jthread& t) {
    if (!t.joinable()) return;
    if (t.get_id() == std::this_thread::get_id()) t.detach();  // closed from a listener on this loop
    else t.join();
}

// Shared path of the download and removal requests. The session id is fixed when the request is
// queued, not when it is sent. `completed` is called here only if there is no session, on the
// caller's thread and before this function returns.
template <class Handler>
void enqueueDataRequest(const std::string& email, const std::string& phone, void (*completed)(bool)) {
    auto& s = S();
    Oskel::DataAccessInput input;
    input.__set_email(email);
    input.__set_phone(phone);
    // Loaded once, so the null check, the isset flag and the id all refer to the same response
    // even if a login replaces it meanwhile.
    auto login = s.loginResponse.load();
    std::string session = login && login->__isset.sessionID ? login->sessionID : std::string();
    auto handler = std::make_shared<Handler>(session, input);
    if (session.empty()) {
        // No session yet: report the failure instead of sending a request that cannot succeed.
        Debug::LogError(std::string(handler->TypeName()) + " needs a platform login; the request is not sent.");
        std::shared_ptr<RequestHandler> base = handler;
        base->SetRequestStatus(RequestStatus::FailedInvalidData);
        raise(s.requestFailed, "RequestFailedEvent", base);
        completed(false);
        return;
    }
    {
        std::lock_guard lock(s.requestQueueMutex);
        s.requestQueue.push_back(std::move(handler));
    }
    s.requestQueueChanged.notify_all();
}

}  // namespace

void ZeltoPlatformClient::SetServiceDomain(const std::string& domain) {
    std::lock_guard lock(S().settingsMutex);
    S().domain = domain;
}

void ZeltoPlatformClient::SetEndpoint(EnvironmentMode env, const std::string& url) {
    std::lock_guard lock(S().settingsMutex);
    // An empty URL removes the override, and the environment goes back to the address built from
    // the domain.
    if (url.empty()) S().endpointOverrides.erase(env);
    else S().endpointOverrides[env] = url;
}

std::string ZeltoPlatformClient::Endpoint(EnvironmentMode env) {
    std::lock_guard lock(S().settingsMutex);
    auto it = S().endpointOverrides.find(env);
    // An override is used exactly as given: no scheme, sandbox prefix or path is added to it.
    if (it != S().endpointOverrides.end()) return it->second;
    return std::string("https://") + (env == EnvironmentMode::Sandbox ? "sandbox-" : "") + S().domain + "/rpc";
}

void ZeltoPlatformClient::SetClock(std::shared_ptr<PlatformClock> clock) {
    std::lock_guard lock(S().settingsMutex);
    // Null brings back the real clock. The executor picks its clock up when it starts, so a clock
    // set after Initialize can still reach it.
    S().clock = clock ? std::move(clock) : PlatformClock::Real();
}

void ZeltoPlatformClient::SetLocalService(LocalService service) {
    std::lock_guard lock(S().settingsMutex);
    S().localService = std::move(service);
}

void ZeltoPlatformClient::SetWireLimits(const Oskel::WireLimits& limits) {
    std::lock_guard lock(S().settingsMutex);
    S().limits = limits;
}

// May be called again before the client counts as initialized: it then restarts a main loop that
// has ended and leaves a running one alone. It does not set `initialized` itself.
void ZeltoPlatformClient::Initialize(EnvironmentMode env, bool debugMode) {
    auto& s = S();
    if (s.initialized) return;
    std::shared_ptr<PlatformClock> clock;
    Service service;
    // Endpoint locks settingsMutex, which is not recursive, so this has to come before the block
    // that holds it.
    service.url = Endpoint(env);
    service.debugMode = debugMode;
    {
        std::lock_guard lock(s.settingsMutex);
        clock = s.clock;
        service.local = s.localService;
        service.limits = s.limits;
    }
    std::lock_guard lock(s.threadsMutex);
    if (!s.hasServiceClient) {
        s.service = std::move(service);
        s.hasServiceClient = true;
    }
    if (!s.mainLoopRunning) {
        // Assigning over a thread that has ended also joins it; doing so here is brief, since the
        // flag is cleared at the very end of the loop.
        if (s.mainLoop.joinable()) s.mainLoop.join();  // ended on its own
        s.mainLoopError.clear();
        s.mainLoopRunning = true;
        // Passes the stored service, not the local one, which may have been moved from or may
        // differ from the values kept since an earlier call.
        s.mainLoop = std::jthread(mainLoop, s.service, clock);
    }
    // Reaches the executor when a login starts it; the main loop keeps the value stored with its
    // service.
    s.debugMode = debugMode;
}

// The request is queued even if the loop is not running, and waits there for the next Initialize.
// The log line then carries the error that ended the loop, or an empty text if there was none.
void ZeltoPlatformClient::OpenTransport() {
    auto& s = S();
    {
        std::lock_guard lock(s.mainQueueMutex);
        if (!ZeltoPlatformUtils::HasElementOfType<OpenTransportRequestHandler>(s.mainRequestQueue))
            s.mainRequestQueue.push_back(std::make_shared<OpenTransportRequestHandler>());
    }
    s.mainQueueChanged.notify_all();
    if (!s.mainLoopRunning) {
        std::string error;
        {
            std::lock_guard lock(s.threadsMutex);
            error = s.mainLoopError;
        }
        Debug::Log("[MAIN LOOP] Main Loop is not processing. (Open Transport)\n Exception: " + error);
    }
}

// If a login is already queued or being sent, this one is discarded and its contents are not
// merged into the other.
void ZeltoPlatformClient::Login(Oskel::LoginRequest request) {
    auto& s = S();
    {
        std::lock_guard lock(s.mainQueueMutex);
        if (!ZeltoPlatformUtils::HasElementOfType<LoginRequestHandler>(s.mainRequestQueue))
            s.mainRequestQueue.push_back(std::make_shared<LoginRequestHandler>(std::move(request)));
    }
    s.mainQueueChanged.notify_all();
}

// Tops up batches that are still waiting, then splits the rest into new ones. With a maximum of
// 10, a waiting batch of 7 and 15 new events, 3 join the old batch and the other 12 become batches
// of 10 and 2. The result holds just the new batches, and `events` is left empty.
std::vector<std::shared_ptr<TrackAnalyticsEventsRequestHandler>>
ZeltoPlatformClient::TrackAnalyticsEvent(std::vector<Oskel::AnalyticsEvent>& events) {
    auto& s = S();
    std::vector<std::shared_ptr<TrackAnalyticsEventsRequestHandler>> created;
    // At least 1, because a batch size of 0 would keep the splitting loop below from ever
    // advancing.
    const size_t max = static_cast<size_t>(std::max(1, ZeltoPlatformConfig::MaxAnalyticsEventBatchCount.load()));
    size_t next = 0;
    std::unique_lock lock(s.requestQueueMutex);
    for (auto& queued : s.requestQueue) {
        if (next == events.size()) break;
        auto batch = std::dynamic_pointer_cast<TrackAnalyticsEventsRequestHandler>(queued);
        // Skips other kinds of request and batches already taken for sending, whose contents must
        // not change any more.
        if (!batch || batch->Status() != RequestStatus::ReadyToSend) continue;
        while (batch->AnalyticsEvents.size() < max && next < events.size())
            batch->AnalyticsEvents.push_back(std::move(events[next++]));
    }
    while (next < events.size()) {
        size_t n = std::min(max, events.size() - next);
        std::vector<Oskel::AnalyticsEvent> part(std::make_move_iterator(events.begin() + static_cast<long>(next)),
                                                std::make_move_iterator(events.begin() + static_cast<long>(next + n)));
        next += n;
        auto batch = std::make_shared<TrackAnalyticsEventsRequestHandler>(std::move(part));
        s.requestQueue.push_back(batch);
        created.push_back(std::move(batch));
    }
    events.clear();
    // Released before the notify, so the woken executor does not run straight into a held mutex.
    lock.unlock();
    s.requestQueueChanged.notify_all();
    return created;
}

void ZeltoPlatformClient::RequestDataDownload(const std::string& email, const std::string& phone) {
    enqueueDataRequest<DataDownloadRequestHandler>(email, phone, &OnDataDownloadRequestCompleted);
}

void ZeltoPlatformClient::RequestDataRemoval(const std::string& email, const std::string& phone) {
    enqueueDataRequest<DataRemovalRequestHandler>(email, phone, &OnDataRemovalRequestCompleted);
}

// Stops both loops but keeps queued requests, listeners and the last login response, so waiting
// requests go out after a later Initialize and login.
void ZeltoPlatformClient::Close() {
    auto& s = S();
    std::jthread executor, main;
    {
        std::lock_guard lock(s.threadsMutex);
        // The handles are moved out under the lock and joined without it: a loop may itself need
        // threadsMutex to finish, in OnLoginRequestCompleted or when it records an error. The
        // empty mainLoop also tells OnLoginRequestCompleted not to start an executor.
        executor = std::move(s.queueExecutor);
        main = std::move(s.mainLoop);
        executor.request_stop();
        main.request_stop();
        s.hasServiceClient = false;
    }
    joinOrDetach(executor);
    joinOrDetach(main);
    s.initialized = false;
    s.loggedIn = false;
    Debug::Log("Client is disconnected");
}

// Closes first, so that loops which were joined cannot touch the queues while they are cleared.
// Domain, endpoint overrides, clock, local service and wire limits are kept.
void ZeltoPlatformClient::Reset() {
    Close();
    auto& s = S();
    {
        std::lock_guard lock(s.mainQueueMutex);
        s.mainRequestQueue.clear();
    }
    {
        std::lock_guard lock(s.requestQueueMutex);
        s.requestQueue.clear();
    }
    s.loginResponse.store(nullptr);
    s.deltaTimeWithServerMs = 0;
    s.failedQueueExecutionAttempts = 0;
    s.lastLoginError = 0;
    LoginRequestHandler::waitingForLogin = false;
    ZeltoPlatformConfig::MaxAnalyticsEventBatchCount = 10;
    s.requestFailed.Clear();
    s.requestSucceeded.Clear();
    s.loginSuccessful.Clear();
    s.loginFailed.Clear();
    s.openTransportCompleted.Clear();
    SetDataDownloadRequestCompleted(nullptr);
    SetDataRemovalRequestCompleted(nullptr);
}

bool ZeltoPlatformClient::Initialized() { return S().initialized; }
bool ZeltoPlatformClient::LoggedIn() { return S().loggedIn; }

UtcTime ZeltoPlatformClient::ServerTime() {
    // If the device read 10,000 ms when the server stated 8,500, the offset is 1,500, and a device
    // time of 12,000 gives 10,500. Until a login states a server time, this is the device's own
    // time.
    return ZeltoPlatformUtils::FromMilliseconds(Engine::DeviceClock::UtcNowMs() - S().deltaTimeWithServerMs.load());
}

// Null until a response is stored and again after Reset; Close does not clear it.
std::shared_ptr<const Oskel::LoginResponse> ZeltoPlatformClient::LoginResponse() { return S().loginResponse.load(); }
int ZeltoPlatformClient::FailedQueueExecutionAttempts() { return S().failedQueueExecutionAttempts; }
int ZeltoPlatformClient::LastLoginErrorCode() { return S().lastLoginError; }

// Includes a request that is being sent or awaits a retry, but not transport or login requests,
// which have their own queue.
size_t ZeltoPlatformClient::QueuedRequestCount() {
    std::lock_guard lock(S().requestQueueMutex);
    return S().requestQueue.size();
}

ZeltoPlatformClient::RequestEvent& ZeltoPlatformClient::RequestFailedEvent() { return S().requestFailed; }
ZeltoPlatformClient::RequestEvent& ZeltoPlatformClient::RequestSucceededEvent() { return S().requestSucceeded; }
ConcurrentEvent<>& ZeltoPlatformClient::LoginSuccessfulEvent() { return S().loginSuccessful; }
ConcurrentEvent<RequestStatus>& ZeltoPlatformClient::LoginFailedEvent() { return S().loginFailed; }
ConcurrentEvent<bool>& ZeltoPlatformClient::OpenTransportCompletedEvent() { return S().openTransportCompleted; }

void ZeltoPlatformClient::SetDataDownloadRequestCompleted(std::function<void(bool)> cb) {
    std::lock_guard lock(S().callbackMutex);
    S().dataDownloadCompleted = std::move(cb);
}

void ZeltoPlatformClient::SetDataRemovalRequestCompleted(std::function<void(bool)> cb) {
    std::lock_guard lock(S().callbackMutex);
    S().dataRemovalCompleted = std::move(cb);
}

void ZeltoPlatformClient::OnOpenTransportCompleted(bool success) {
    raise(S().openTransportCompleted, "OpenTransportCompletedEvent", success);
}

// On success it opens the gate for the executor, sets the clock offset, tells the listeners and
// only then starts the executor if none is running. The response must have been stored through
// SetLoginResponse beforehand, because the server time is read from it.
void ZeltoPlatformClient::OnLoginRequestCompleted(RequestStatus status, int errorCode) {
    auto& s = S();
    if (status != RequestStatus::SuccessCompleted) {
        s.lastLoginError = errorCode;
        Debug::Log("Logged In Failed");
        raise(s.loginFailed, "LoginFailedEvent", status);
        return;
    }
    s.lastLoginError = 0;
    {
        std::lock_guard lock(s.requestQueueMutex);  // the executor sees the login before it sleeps again
        s.loggedIn = true;
    }
    s.requestQueueChanged.notify_all();
    Debug::Log("Logged In Completed");
    // The offset is in place before anyone hears of the login, and only a stated server time moves it.
    auto response = s.loginResponse.load();
    if (response && response->__isset.serverTime) {
        int64_t delta = Engine::DeviceClock::UtcNowMs() - response->serverTime;
        s.deltaTimeWithServerMs = delta;
        Debug::Log("Server Time: " + std::to_string(response->serverTime));
        Debug::Log("Delta Time: " + std::to_string(delta) + " ms");
    }
    // Raised before threadsMutex is taken, so a listener may call Close or Initialize without
    // locking itself out.
    raise(s.loginSuccessful, "LoginSuccessfulEvent");
    std::lock_guard lock(s.threadsMutex);
    // After a renewed login the old executor is usually still there and was already woken above.
    // The mainLoop tests cover a client closed in the meantime, for instance by a listener, for
    // which no new thread may start.
    if (s.queueExecutorRunning || !s.mainLoop.joinable() || s.mainLoop.get_stop_token().stop_requested()) return;
    if (s.queueExecutor.joinable()) s.queueExecutor.join();  // ended on its own
    std::shared_ptr<PlatformClock> clock;
    {
        std::lock_guard settings(s.settingsMutex);
        clock = s.clock;
    }
    s.queueExecutorRunning = true;
    Service service = s.service;
    // The stored service may hold an older debug flag, so the latest one is put into the copy.
    service.debugMode = s.debugMode;
    s.queueExecutor = std::jthread(queueExecutor, std::move(service), clock);
    Debug::Log("Queue Execution Started.");
}

void ZeltoPlatformClient::OnDataDownloadRequestCompleted(bool ok) {
    std::function<void(bool)> cb;
    {
        std::lock_guard lock(S().callbackMutex);
        cb = S().dataDownloadCompleted;
    }
    if (cb) cb(ok);
}

void ZeltoPlatformClient::OnDataRemovalRequestCompleted(bool ok) {
    std::function<void(bool)> cb;
    {
        std::lock_guard lock(S().callbackMutex);
        cb = S().dataRemovalCompleted;
    }
    if (cb) cb(ok);
}

void ZeltoPlatformClient::SetInitialized(bool initialized) { S().initialized = initialized; }

// Replaces the whole response at once; anyone still holding the previous one keeps it unchanged.
void ZeltoPlatformClient::SetLoginResponse(Oskel::LoginResponse response) {
    S().loginResponse.store(std::make_shared<const Oskel::LoginResponse>(std::move(response)));
}

}  // namespace ZeltoExternals
