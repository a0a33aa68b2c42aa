#pragma once
#include "framework/core/platform/RequestHandler.h"

#include "engine/MainThreadQueue.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ZeltoExternals {

// Opens the transport of the main loop; marks the client initialized on success.
class OpenTransportRequestHandler : public RequestHandler {
    Engine::PendingOperation pending;  // simulated frames wait for the answer
public:
    static constexpr const char* Type = "OpenTransport";
    OpenTransportRequestHandler() : RequestHandler(Type) {}
    const char* TypeName() const override { return "OpenTransportRequestHandler"; }
    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    RequestStatus Call(RequestContext& context, std::stop_token cancel) override;
    void LogServiceError(const Oskel::OskelError& error) const override;
    void LogFailure(const std::exception& error) const override;
};

// "login": stores the answer as the client's LoginResponse.
class LoginRequestHandler : public RequestHandler {
    Engine::PendingOperation pending;  // simulated frames wait for the answer
public:
    static constexpr const char* Type = "Login";
    explicit LoginRequestHandler(Oskel::LoginRequest request) : RequestHandler(Type), request(std::move(request)) {}
    const char* TypeName() const override { return "LoginRequestHandler"; }
    void SendRequest(RequestContext& context) override;  // skipped while another login runs
    void OnRequestCompletedCallback(RequestStatus status) override;

    Oskel::LoginRequest request;  // set before the request is queued
    static inline std::atomic<bool> waitingForLogin{false};

protected:
    // The request without its API key, auth token and device token.
    void WriteFields(Engine::Json::Value& out) const override;
    bool ReadFields(const Engine::Json::Value& in, std::string& error) override;
    RequestStatus Call(RequestContext& context, std::stop_token cancel) override;
    void LogServiceError(const Oskel::OskelError& error) const override;
    void LogFailure(const std::exception& error) const override;
};

// "trackEvents" with one batch under the current session. The queue owner changes the batch only
// under its lock while the request is ReadyToSend.
class TrackAnalyticsEventsRequestHandler : public RequestHandler {
public:
    static constexpr const char* Type = "TrackAnalyticsEvent";
    TrackAnalyticsEventsRequestHandler() : RequestHandler(Type) {}
    explicit TrackAnalyticsEventsRequestHandler(std::vector<Oskel::AnalyticsEvent> events)
        : RequestHandler(Type), AnalyticsEvents(std::move(events)) {}
    const char* TypeName() const override { return "TrackAnalyticsEventsRequestHandler"; }
    void OnRequestCompletedCallback(RequestStatus status) override;

    std::vector<Oskel::AnalyticsEvent> AnalyticsEvents;

protected:
    // The events in their cached form.
    void WriteFields(Engine::Json::Value& out) const override;
    bool ReadFields(const Engine::Json::Value& in, std::string& error) override;
    RequestStatus Call(RequestContext& context, std::stop_token cancel) override;
    void LogServiceError(const Oskel::OskelError& error) const override;
    void LogFailure(const std::exception& error) const override;
};

// "dataDownloadRequest" / "dataRemovalRequest" under the current session (the one they were
// created in when there is none).
class DataRequestHandler : public RequestHandler {
public:
    DataRequestHandler(std::string type, std::string sessionId, Oskel::DataAccessInput input)
        : RequestHandler(std::move(type)), _sessionId(std::move(sessionId)), _dataAccessInput(std::move(input)) {}
    void SendRequest(RequestContext& context) override;
    const Oskel::DataAccessResponse& Response() const { return _response; }
    const Oskel::DataAccessInput& DataAccessInput() const { return _dataAccessInput; }

protected:
    virtual bool removal() const = 0;
    RequestStatus Call(RequestContext& context, std::stop_token cancel) override;
    void LogServiceError(const Oskel::OskelError& error) const override;
    void LogFailure(const std::exception& error) const override;
    // The e-mail and phone; not the session id (a restored request takes the current session).
    void WriteFields(Engine::Json::Value& out) const override;
    bool ReadFields(const Engine::Json::Value& in, std::string& error) override;

    // Set before the request is queued.
    std::string _sessionId;
    Oskel::DataAccessInput _dataAccessInput;
    Oskel::DataAccessResponse _response;
};

class DataDownloadRequestHandler : public DataRequestHandler {
public:
    static constexpr const char* Type = "DataDownload";
    DataDownloadRequestHandler(std::string sessionId, Oskel::DataAccessInput input)
        : DataRequestHandler(Type, std::move(sessionId), std::move(input)) {}
    const char* TypeName() const override { return "DataDownloadRequestHandler"; }
    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    bool removal() const override { return false; }
};

class DataRemovalRequestHandler : public DataRequestHandler {
public:
    static constexpr const char* Type = "DataRemoval";
    DataRemovalRequestHandler(std::string sessionId, Oskel::DataAccessInput input)
        : DataRequestHandler(Type, std::move(sessionId), std::move(input)) {}
    const char* TypeName() const override { return "DataRemovalRequestHandler"; }
    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    bool removal() const override { return true; }
};

// A new, empty handler of the kind a stored request type names; null for an unknown type.
class RequestTypeResolver {
public:
    static std::shared_ptr<RequestHandler> ResolveRequestFromType(const std::string& requestType);
};

}  // namespace ZeltoExternals
