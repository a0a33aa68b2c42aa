#pragma once
#include "framework/core/platform/PlatformClock.h"
#include "framework/core/platform/ZeltoHttpTransport.h"

#include "wire/platform/BoundedProtocol.h"
#include "wire/platform/Oskel.h"

#include "engine/Json.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace ZeltoExternals {

enum class RequestStatus {
    ReadyToSend = 0,
    WaitingForAnswer = 1,
    SuccessCompleted = 2,
    FailedTimeOut = 3,
    FailedInvalidData = 4,
    FailedUnknown = 5,
    FailedSessionExpired = 6,
};

const char* ToString(RequestStatus status);
bool IsFailure(RequestStatus status);

// Status of a request the service answered with an error code: InvalidSession ends the session,
// refused credentials or API key are invalid data, anything else is an unknown failure.
RequestStatus StatusForErrorCode(int code);

// What one background loop calls the service with: its own transport and service client (the two
// loops never share one), and the clock of its waits. Answers are read within `limits`.
struct RequestContext {
    RequestContext(std::shared_ptr<PlatformTransport> transport, const Oskel::WireLimits& limits,
                   std::shared_ptr<PlatformClock> clock, std::stop_token loopStop = {});
    std::shared_ptr<PlatformTransport> transport;
    std::unique_ptr<Oskel::OskelClient> client;
    std::shared_ptr<PlatformClock> clock;
    std::stop_token loopStop;  // stopping the loop cancels the call in flight
};

// One call to the platform service with its status, time-out and cancellation.
class RequestHandler {
public:
    static constexpr int DefaultTimeOutMs = 30000;

    explicit RequestHandler(std::string requestType = {});
    virtual ~RequestHandler();
    RequestHandler(const RequestHandler&) = delete;
    RequestHandler& operator=(const RequestHandler&) = delete;

    RequestStatus Status() const { return status.load(); }
    // Names the kind: "OpenTransport", "Login", "TrackAnalyticsEvent", "DataDownload", "DataRemoval".
    const std::string& RequestType() const { return requestType; }
    const std::string& RequestId() const { return requestId; }  // a GUID
    int RetryCount() const { return retryCount.load(); }        // cancellations so far
    std::optional<int> LastErrorCode() const;                   // code of the last service error
    virtual const char* TypeName() const = 0;

    // Runs the call to its end on the calling (loop) thread: timer, call, outcome, completion.
    virtual void SendRequest(RequestContext& context);
    virtual void OnRequestCompletedCallback(RequestStatus status) = 0;
    // Renews the call's cancellation, sets WaitingForAnswer and starts the timer: a call still
    // unanswered after durationMs is set FailedTimeOut and cancelled.
    virtual void StartTimeout(int durationMs);
    void StartTimeout() { StartTimeout(GetTimeOutDuration()); }
    int GetTimeOutDuration() const { return DefaultTimeOutMs; }
    void SetRequestStatus(RequestStatus status);
    void CancelRequest();

    // Queue owner only, under its queue's lock: takes a ReadyToSend request for sending, so that
    // nothing changes it while the call runs outside the lock.
    void MarkTaken() { status.store(RequestStatus::WaitingForAnswer); }

    // The request as a JSON object: RequestType, RequestId and what its kind carries, never a
    // credential or a session id. ReadJson fills a new request (before it is queued) from such
    // an object; false with the reason when the object does not read.
    Engine::Json::Value ToJson() const;
    bool ReadJson(const Engine::Json::Value& in, std::string& error);

protected:
    virtual void WriteFields(Engine::Json::Value& out) const { (void)out; }
    virtual bool ReadFields(const Engine::Json::Value& in, std::string& error) {
        (void)in;
        (void)error;
        return true;
    }
    // The call; returns the status of an answered call. Service errors and failures are thrown.
    virtual RequestStatus Call(RequestContext& context, std::stop_token cancel) = 0;
    virtual void LogServiceError(const Oskel::OskelError& error) const = 0;
    virtual void LogFailure(const std::exception& error) const = 0;

private:
    void logStatus(RequestStatus s) const;
    void stopTimer();

    std::atomic<RequestStatus> status{RequestStatus::ReadyToSend};
    const std::string requestType;
    std::string requestId;  // set at construction, or by ReadJson before the request is queued
    std::atomic<int> retryCount{0};
    std::atomic<int> lastErrorCode{0};
    mutable std::mutex cancelMutex;
    std::stop_source cancellation;                                  // guarded by cancelMutex
    std::shared_ptr<PlatformClock> clock_ = PlatformClock::Real();  // the sending loop's clock
    std::jthread timer;                                             // lives only while SendRequest runs
};

}  // namespace ZeltoExternals
