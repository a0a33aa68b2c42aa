#include "framework/core/platform/RequestHandler.h"

#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformUtils.h"

#include "engine/Debug.h"

namespace ZeltoExternals {

const char* ToString(RequestStatus s) {
    switch (s) {
        case RequestStatus::ReadyToSend: return "ReadyToSend";
        case RequestStatus::WaitingForAnswer: return "WaitingForAnswer";
        case RequestStatus::SuccessCompleted: return "SuccessCompleted";
        case RequestStatus::FailedTimeOut: return "FailedTimeOut";
        case RequestStatus::FailedInvalidData: return "FailedInvalidData";
        case RequestStatus::FailedUnknown: return "FailedUnknown";
        case RequestStatus::FailedSessionExpired: return "FailedSessionExpired";
    }
    return "Unknown";
}

bool IsFailure(RequestStatus s) {
    return s == RequestStatus::FailedTimeOut || s == RequestStatus::FailedInvalidData ||
           s == RequestStatus::FailedUnknown || s == RequestStatus::FailedSessionExpired;
}

RequestStatus StatusForErrorCode(int code) {
    switch (code) {
        case Oskel::ErrorCode::InvalidSession: return RequestStatus::FailedSessionExpired;
        case Oskel::ErrorCode::InvalidCredentials:
        case Oskel::ErrorCode::InvalidSDKAPIKey: return RequestStatus::FailedInvalidData;
        default: return RequestStatus::FailedUnknown;
    }
}

RequestContext::RequestContext(std::shared_ptr<PlatformTransport> t, const Oskel::WireLimits& limits,
                               std::shared_ptr<PlatformClock> c, std::stop_token stop)
    : transport(std::move(t)),
      client(std::make_unique<Oskel::OskelClient>(std::make_shared<Oskel::BoundedProtocol>(transport, limits))),
      clock(c ? std::move(c) : PlatformClock::Real()), loopStop(std::move(stop)) {}

RequestHandler::RequestHandler(std::string type)
    : requestType(std::move(type)), requestId(ZeltoPlatformUtils::NewGuid()) {}

RequestHandler::~RequestHandler() { stopTimer(); }

Engine::Json::Value RequestHandler::ToJson() const {
    Engine::Json::Value out = Engine::Json::Value::object();
    out["RequestType"] = requestType;
    out["RequestId"] = requestId;
    WriteFields(out);
    return out;
}

bool RequestHandler::ReadJson(const Engine::Json::Value& in, std::string& error) {
    if (!in.is_object()) {
        error = "not an object";
        return false;
    }
    auto id = in.find("RequestId");
    if (id != in.end()) {
        if (!id->is_string() || id->get<std::string>().empty()) {
            error = "RequestId is not a text";
            return false;
        }
        requestId = id->get<std::string>();
    }
    return ReadFields(in, error);
}

std::optional<int> RequestHandler::LastErrorCode() const {
    int c = lastErrorCode.load();
    if (c == 0) return std::nullopt;
    return c;
}

void RequestHandler::logStatus(RequestStatus s) const {
    static constexpr const char* formats[] = {
        " is ready to be sent at: ",
        " is waiting for answer at: ",
        " is completed successfully at: ",
        " is timed out at: ",
        " is failed with invalid data at: ",
        " is failed for unknown reason at: ",
        " is failed because session was expired: ",
    };
    auto now = ZeltoPlatformUtils::ToUnixTimeMilliseconds(ZeltoPlatformClient::ServerTime());
    Engine::Debug::Log(std::string(TypeName()) + formats[static_cast<int>(s)] + std::to_string(now));
}

void RequestHandler::stopTimer() {
    if (!timer.joinable()) return;
    timer.request_stop();
    if (timer.get_id() == std::this_thread::get_id()) timer.detach();
    else timer.join();
}

void RequestHandler::CancelRequest() {
    Engine::Debug::Log("Request Cancelled");
    retryCount.fetch_add(1);
    std::lock_guard lock(cancelMutex);
    cancellation.request_stop();
}

void RequestHandler::SetRequestStatus(RequestStatus s) {
    logStatus(s);
    if (s == RequestStatus::FailedTimeOut) {
        status.store(s);
        if (timer.joinable() && timer.get_id() != std::this_thread::get_id()) stopTimer();
        CancelRequest();
        return;
    }
    if (s != RequestStatus::ReadyToSend && s != RequestStatus::WaitingForAnswer) stopTimer();
    status.store(s);
}

void RequestHandler::StartTimeout(int durationMs) {
    {
        std::lock_guard lock(cancelMutex);
        cancellation = std::stop_source();
    }
    SetRequestStatus(RequestStatus::WaitingForAnswer);
    if (timer.joinable()) return;
    auto clock = clock_;
    timer = std::jthread([this, durationMs, clock](std::stop_token stop) {
        if (clock->Wait(PlatformWait::Timeout, std::chrono::milliseconds(durationMs), stop)) return;
        auto expected = RequestStatus::WaitingForAnswer;
        if (!status.compare_exchange_strong(expected, RequestStatus::FailedTimeOut)) return;
        logStatus(RequestStatus::FailedTimeOut);
        CancelRequest();
    });
}

void RequestHandler::SendRequest(RequestContext& context) {
    clock_ = context.clock;
    StartTimeout();
    std::stop_token cancel;
    {
        std::lock_guard lock(cancelMutex);
        cancel = cancellation.get_token();
    }
    context.transport->SetCancellation(cancel);
    std::optional<std::stop_callback<std::function<void()>>> onClose;
    if (context.loopStop.stop_possible())
        onClose.emplace(context.loopStop, std::function<void()>([this] { CancelRequest(); }));
    RequestStatus result;
    try {
        result = Call(context, cancel);
        lastErrorCode.store(0);
    } catch (const Oskel::OskelError& e) {
        lastErrorCode.store(e.__isset.code ? static_cast<int>(e.code)
                                           : static_cast<int>(Oskel::ErrorCode::UnknownError));
        LogServiceError(e);
        result = StatusForErrorCode(e.__isset.code ? e.code : 0);
    } catch (const std::exception& e) {
        lastErrorCode.store(0);
        LogFailure(e);
        result = RequestStatus::FailedUnknown;
    }
    onClose.reset();
    context.transport->ReleaseReply();  // the answer is read or given up: nothing of it is kept
    context.transport->SetCancellation({});
    stopTimer();
    SetRequestStatus(result);
    OnRequestCompletedCallback(result);
}

}  // namespace ZeltoExternals
