#include "framework/core/platform/RequestHandlers.h"

#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformUtils.h"

#include "engine/Debug.h"

namespace ZeltoExternals {
namespace {

using Engine::Debug;

std::string codeName(const Oskel::OskelError& e) {
    if (!e.__isset.code) return "UnknownError";
    auto it = Oskel::_ErrorCode_VALUES_TO_NAMES.find(e.code);
    return it != Oskel::_ErrorCode_VALUES_TO_NAMES.end() ? it->second : std::to_string(e.code);
}

}  // namespace

// Open transport -------------------------------------------------------------------------------

RequestStatus OpenTransportRequestHandler::Call(RequestContext& context, std::stop_token) {
    context.transport->open();
    Debug::Log("Open Transport Request Success");
    return RequestStatus::SuccessCompleted;
}

void OpenTransportRequestHandler::LogServiceError(const Oskel::OskelError& e) const {
    Debug::LogError("Open Transport Request Failed with " + codeName(e) + ".");
}

void OpenTransportRequestHandler::LogFailure(const std::exception& e) const {
    Debug::LogError(std::string("Open Transport Request Failed. Exception:") + e.what());
}

void OpenTransportRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    bool success = status == RequestStatus::SuccessCompleted;
    if (success) {
        Debug::Log("Platform Core Initialized");
        ZeltoPlatformClient::SetInitialized(true);
    } else {
        Debug::LogError("Platform Core Initialization failed.");
    }
    Debug::Log(std::string("OnRequestCompletedCallback is called with ") + (success ? "True" : "False"));
    ZeltoPlatformClient::OnOpenTransportCompleted(success);
}

// Login ----------------------------------------------------------------------------------------

void LoginRequestHandler::SendRequest(RequestContext& context) {
    if (waitingForLogin.exchange(true)) {
        Debug::Log("[LOGIN] Another login attempt in progress, skipping.");
        return;
    }
    Debug::Log("[LOGIN] Attempting Login.");
    RequestHandler::SendRequest(context);
    waitingForLogin.store(false);
}

RequestStatus LoginRequestHandler::Call(RequestContext& context, std::stop_token) {
    Oskel::LoginResponse response;
    context.client->login(response, request);
    std::string user = response.zeltoUserID;
    ZeltoPlatformClient::SetLoginResponse(std::move(response));
    Debug::Log("[LOGIN] Login Succeeded. Zelto user id: " + user);
    return RequestStatus::SuccessCompleted;
}

void LoginRequestHandler::LogServiceError(const Oskel::OskelError& e) const {
    Debug::LogError("[LOGIN] Login Failed with OskelError: " + codeName(e) + " - " + e.msg);
}

void LoginRequestHandler::LogFailure(const std::exception& e) const {
    Debug::LogError(std::string("[LOGIN] Login Failed with unknown error. Exception: ") + e.what());
}

void LoginRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    ZeltoPlatformClient::OnLoginRequestCompleted(status, LastErrorCode().value_or(0));
}

// Analytics batch ------------------------------------------------------------------------------

RequestStatus TrackAnalyticsEventsRequestHandler::Call(RequestContext& context, std::stop_token) {
    auto login = ZeltoPlatformClient::LoginResponse();
    std::string session = login ? login->sessionID : std::string();
    if (context.client->trackEvents(session, AnalyticsEvents)) {
        Debug::Log("Track Request Success");
        return RequestStatus::SuccessCompleted;
    }
    Debug::LogWarning("Track Request Failed");
    return RequestStatus::FailedUnknown;
}

void TrackAnalyticsEventsRequestHandler::LogServiceError(const Oskel::OskelError& e) const {
    Debug::LogError("Track Failed with " + codeName(e) + " - " + e.msg);
}

void TrackAnalyticsEventsRequestHandler::LogFailure(const std::exception& e) const {
    Debug::LogError(std::string("[TRACK ANALYTICS EVENTS] Failed with unknown reason. Exception: ") + e.what() +
                    ", ToString: " + typeid(e).name() + ": " + e.what());
}

void TrackAnalyticsEventsRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    bool ok = status == RequestStatus::SuccessCompleted;
    Debug::Log(std::string("[TrackAnalyticsEvent Result] [") + (ok ? "SUCCESS" : "FAIL") + "]");
    for (const auto& e : AnalyticsEvents)
        Debug::Log("[TrackAnalyticsEvent Result] " + ZeltoPlatformUtils::ToPrettyString(e));
}

// Data requests --------------------------------------------------------------------------------

void DataRequestHandler::SendRequest(RequestContext& context) {
    Debug::Log(removal() ? "Sending data removal request." : "Sending data download request.");
    RequestHandler::SendRequest(context);
}

RequestStatus DataRequestHandler::Call(RequestContext& context, std::stop_token) {
    // The current session once there is one: a request queued before its session expired would
    // otherwise fail for good and hold back every request behind it.
    auto login = ZeltoPlatformClient::LoginResponse();
    const std::string& session = login && login->__isset.sessionID ? login->sessionID : _sessionId;
    Oskel::DataAccessResponse response;
    if (removal()) context.client->dataRemovalRequest(response, session, _dataAccessInput);
    else context.client->dataDownloadRequest(response, session, _dataAccessInput);
    _response = response;
    return response.__isset.ok && response.ok ? RequestStatus::SuccessCompleted : RequestStatus::FailedUnknown;
}

void DataRequestHandler::LogServiceError(const Oskel::OskelError& e) const {
    Debug::LogError(std::string(removal() ? "Data removal" : "Data download") + " request failed with " + codeName(e) +
                    " - " + e.msg + ".");
}

void DataRequestHandler::LogFailure(const std::exception& e) const {
    Debug::LogError(std::string(removal() ? "Data removal" : "Data download") +
                    " request failed. Exception: " + e.what());
}

void DataDownloadRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    ZeltoPlatformClient::OnDataDownloadRequestCompleted(status == RequestStatus::SuccessCompleted);
}

void DataRemovalRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    ZeltoPlatformClient::OnDataRemovalRequestCompleted(status == RequestStatus::SuccessCompleted);
}

std::shared_ptr<RequestHandler> RequestTypeResolver::ResolveRequestFromType(const std::string& requestType) {
    if (requestType == TrackAnalyticsEventsRequestHandler::Type)
        return std::make_shared<TrackAnalyticsEventsRequestHandler>();
    return nullptr;
}

}  // namespace ZeltoExternals
