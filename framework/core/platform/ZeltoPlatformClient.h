#pragma once
#include "framework/core/platform/ConcurrentEvent.h"
#include "framework/core/platform/PlatformClock.h"
#include "framework/core/platform/RequestHandler.h"
#include "framework/core/platform/ZeltoPlatformUtils.h"

#include "wire/platform/Oskel_types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZeltoExternals {

class TrackAnalyticsEventsRequestHandler;

enum class EnvironmentMode { Sandbox = 0, Live = 1 };

struct ZeltoPlatformConfig {
    // Most events in one analytics batch: 10 until the first login, then the login answer's
    // batch size (at least 1).
    static inline std::atomic<int> MaxAnalyticsEventBatchCount{10};
};

// Client of the publisher's platform service (one per process). A main loop opens the transport
// and logs in; after the first login a queue executor sends analytics batches and data requests,
// one at a time, retrying with a back-off. Each loop sleeps until a request is queued for it. Callers on any thread only enqueue; the events are
// raised on the loop threads, so listeners hand engine work to the main thread themselves.
class ZeltoPlatformClient {
public:
    using RequestEvent = ConcurrentEvent<const std::shared_ptr<RequestHandler>&>;

    static constexpr const char* DefaultServiceDomain = "platform.zelto.example";

    // Settings, read by Initialize. Live is "https://" + domain + "/rpc", Sandbox the same host
    // with "sandbox-" before its first label; SetEndpoint points one environment elsewhere.
    static void SetServiceDomain(const std::string& domain);
    static void SetEndpoint(EnvironmentMode env, const std::string& url);
    static std::string Endpoint(EnvironmentMode env);
    static void SetClock(std::shared_ptr<PlatformClock> clock);  // default: real time
    // Calls answered in this process instead of over HTTP (the embedded platform): takes a
    // request, fills the answer and returns an HTTP status. Null: HTTP to the endpoint.
    using LocalService = std::function<int(const std::string& request, std::string& answer)>;
    static void SetLocalService(LocalService service);
    // What an answer's declared sizes may ask for.
    static void SetWireLimits(const Oskel::WireLimits& limits);

    static void Initialize(EnvironmentMode env, bool debugMode);
    static void OpenTransport();
    static void Login(Oskel::LoginRequest request);
    // Moves the events into batches (topping up batches not yet sent); `analyticsEvents` is emptied.
    static std::vector<std::shared_ptr<TrackAnalyticsEventsRequestHandler>>
    TrackAnalyticsEvent(std::vector<Oskel::AnalyticsEvent>& analyticsEvents);
    static void RequestDataDownload(const std::string& email, const std::string& phone);
    static void RequestDataRemoval(const std::string& email, const std::string& phone);
    // Stops both loops and waits for them to end; their service clients go with them.
    static void Close();
    // Close, then forget the queued requests, the last login, the server offset, the failure count
    // and the listeners: the client as at process start (settings kept).
    static void Reset();

    static bool Initialized();
    static bool LoggedIn();
    static UtcTime ServerTime();                                         // device UTC minus the login offset
    static std::shared_ptr<const Oskel::LoginResponse> LoginResponse();  // null before the first login
    static int FailedQueueExecutionAttempts();
    // Error code of the last failed login's service error; 0 when it had none.
    static int LastLoginErrorCode();
    static size_t QueuedRequestCount();

    static RequestEvent& RequestFailedEvent();
    static RequestEvent& RequestSucceededEvent();
    static ConcurrentEvent<>& LoginSuccessfulEvent();
    static ConcurrentEvent<RequestStatus>& LoginFailedEvent();
    static ConcurrentEvent<bool>& OpenTransportCompletedEvent();
    static void SetDataDownloadRequestCompleted(std::function<void(bool)> callback);
    static void SetDataRemovalRequestCompleted(std::function<void(bool)> callback);

    // Called back by the request handlers on the loop threads.
    static void OnOpenTransportCompleted(bool success);
    static void OnLoginRequestCompleted(RequestStatus status, int errorCode);
    static void OnDataDownloadRequestCompleted(bool ok);
    static void OnDataRemovalRequestCompleted(bool ok);
    static void SetInitialized(bool initialized);
    static void SetLoginResponse(Oskel::LoginResponse response);
};

}  // namespace ZeltoExternals
