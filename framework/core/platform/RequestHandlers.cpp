#include "framework/core/platform/RequestHandlers.h"

#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformUtils.h"

#include "engine/Debug.h"

#include <thrift/protocol/TJSONProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace ZeltoExternals {
namespace {

using Engine::Debug;
using Json = Engine::Json::Value;

// The member `name` of `in` when `is` holds for it; else null, with the reason.
const Json* member(const Json& in, const char* name, bool (Json::*is)() const noexcept, const char* kind,
                   std::string& error) {
    auto it = in.find(name);
    if (it != in.end() && ((*it).*is)()) return &*it;
    error = std::string(name) + " is not " + kind;
    return nullptr;
}

// A wire struct in the Thrift JSON form, and back.
template <class T>
std::string thriftJson(const T& value) {
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TJSONProtocol protocol(buffer);
    value.write(&protocol);
    return buffer->getBufferAsString();
}

template <class T>
bool fromThriftJson(const Json& in, const char* name, T& value, std::string& error) {
    const Json* text = member(in, name, &Json::is_string, "a text", error);
    if (!text) return false;
    try {
        std::string bytes = text->get<std::string>();
        auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>(
            reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
            apache::thrift::transport::TMemoryBuffer::COPY);
        apache::thrift::protocol::TJSONProtocol protocol(buffer);
        T read;
        read.read(&protocol);
        value = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = std::string(name) + ": " + e.what();
        return false;
    }
}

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

void LoginRequestHandler::WriteFields(Json& out) const {
    Oskel::LoginRequest shown = request;
    shown.__isset.apiKey = shown.__isset.authToken = shown.__isset.deviceToken = false;
    shown.apiKey.clear();
    shown.authToken.clear();
    shown.deviceToken.clear();
    out["request"] = thriftJson(shown);
}

bool LoginRequestHandler::ReadFields(const Json& in, std::string& error) {
    return fromThriftJson(in, "request", request, error);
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

void TrackAnalyticsEventsRequestHandler::WriteFields(Json& out) const {
    Json events = Json::array();
    for (const auto& e : AnalyticsEvents) events.push_back(ZeltoPlatformUtils::ToCacheValue(e));
    out["AnalyticsEvents"] = std::move(events);
}

bool TrackAnalyticsEventsRequestHandler::ReadFields(const Json& in, std::string& error) {
    const Json* list = member(in, "AnalyticsEvents", &Json::is_array, "a list", error);
    if (!list) return false;
    std::vector<Oskel::AnalyticsEvent> events;
    for (const auto& v : *list) {
        auto e = ZeltoPlatformUtils::FromCacheValue(v);
        if (!e) {
            error = "an event of AnalyticsEvents does not read";
            return false;
        }
        events.push_back(std::move(*e));
    }
    AnalyticsEvents = std::move(events);
    return true;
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

void DataRequestHandler::WriteFields(Json& out) const {
    Json input = Json::object();
    if (_dataAccessInput.__isset.email) input["email"] = _dataAccessInput.email;
    if (_dataAccessInput.__isset.phone) input["phone"] = _dataAccessInput.phone;
    out["_dataAccessInput"] = std::move(input);
}

bool DataRequestHandler::ReadFields(const Json& in, std::string& error) {
    const Json* fields = member(in, "_dataAccessInput", &Json::is_object, "an object", error);
    if (!fields) return false;
    Oskel::DataAccessInput input;
    for (auto [name, set] : {std::pair{"email", &Oskel::DataAccessInput::__set_email},
                             std::pair{"phone", &Oskel::DataAccessInput::__set_phone}}) {
        auto field = fields->find(name);
        if (field == fields->end()) continue;
        if (!field->is_string()) {
            error = std::string("_dataAccessInput.") + name + " is not a text";
            return false;
        }
        (input.*set)(field->get<std::string>());
    }
    _dataAccessInput = std::move(input);
    return true;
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
    if (requestType == DataDownloadRequestHandler::Type)
        return std::make_shared<DataDownloadRequestHandler>(std::string(), Oskel::DataAccessInput());
    if (requestType == DataRemovalRequestHandler::Type)
        return std::make_shared<DataRemovalRequestHandler>(std::string(), Oskel::DataAccessInput());
    if (requestType == LoginRequestHandler::Type) return std::make_shared<LoginRequestHandler>(Oskel::LoginRequest());
    if (requestType == OpenTransportRequestHandler::Type) return std::make_shared<OpenTransportRequestHandler>();
    return nullptr;
}

}  // namespace ZeltoExternals
