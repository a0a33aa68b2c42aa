#pragma once
// The game's backend client: invokes the game's server functions by name with a JSON request and the
// current qualifier, hands each reply to its caller on the main thread in one of four call shapes,
// owns the cloud identity's login steps, and hosts the game's event log.
//
// Set-up: the program gives the function client before the main scene loads
// (AWS::SetFunctionClient); the main scene's builder places AWS on an object of its own.
#include "sdk/functions/FunctionClient.h"

#include "wire/backend/AWSRecords.h"

#include "engine/Backoff.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Object.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class DeviceChecker;

class AWS : public Engine::Component {
public:
    using LambdaError = AWSRecords::LambdaError;
    using EventInfo = AWSRecords::EventInfo;
    using EventDataBatch = AWSRecords::EventDataBatch;

    // The error text of a call: none (or empty) on success.
    using ErrorText = std::optional<std::string>;
    static bool IsError(const ErrorText& e) { return e && !e->empty(); }

    template <class T>
    using TypedCallback = std::function<void(const ErrorText& error, const T& reply)>;
    using ErrorCallback = std::function<void(const ErrorText& error)>;
    using SuccessCallback = std::function<void(const std::string& text)>;

    // A typed reply that could not be read; raised again after the callback has had it, and logged
    // by the reply dispatch.
    class ReplyParseError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The local backend's identity pool (its configuration's "identity.poolId" by default).
    static constexpr const char* DefaultIdentityPoolId = "eu-west-2:5d3f6a1c-2b7e-4c9a-8f10-6e4b2d9c7a35";

    static inline AWS* Instance = nullptr;
    // The identity is ready. Raised once per completed login and again after every later Facebook
    // login event; emptied when the client goes.
    static inline Engine::Event<> OnTokenSaved;
    // The backend has answered again after a writing call got no reply (a time-out or a transport
    // failure): it may hold what the game does not show. Listener: the player's state reload.
    static inline Engine::Event<> OnStateUncertain;

    // The function service every client object uses from its creation on (the in-process backend's
    // client by default, the HTTP client with a backend address).
    static void SetFunctionClient(std::shared_ptr<Sdk::Functions::IFunctionClient> client);
    static std::shared_ptr<Sdk::Functions::IFunctionClient> FunctionClient();

    // Settings (set by the scene).
    std::string IdentityPoolId = DefaultIdentityPoolId;  // identity pool of the cloud identity
    std::string _region = "eu-west-2";                   // of the pool and of the function service
    std::string awsQualifier = "multidraw";              // sent with every invocation
    std::string recordEventFunctionName = "Framework-RecordEventBatch";
    std::string facebookProvider = "graph.facebook.com";  // the identity's Facebook provider key
    double callTimeoutSeconds = 30;                       // real seconds without a reply: a transport failure
    int maxEventsPerBatch = 500;                          // the backend's batch limit
    double eventRetrySeconds = 2;                         // after a failed send, doubling...
    double eventRetryMaxSeconds = 60;                     // ...up to this
    // The server functions that write: each call carries a request id (RequestIdMember).
    std::set<std::string> writingFunctions = {
        "Trevolo-doInitChecks",  "Trevolo-addLine",        "Trevolo-addMoreLines",     "Trevolo-adCount",
        "Trevolo-claimTokens",   "Trevolo-claimCashout",   "Trevolo-BonusScratchDone", "Trevolo-SpendTokensForCards",
        "Trevolo-setCurrency",   "Trevolo-GuestToFBLogin", "Trevolo-savePushToken",    "Trevolo-VIPSignUpBonus",
        "Trevolo-NoAdsPurchased"};
    // The request member that carries a writing call's request id (also an event batch's id). A
    // write sent again after it got no reply, with the same request, carries the same id: the backend
    // answers it as the first time and applies nothing twice.
    static constexpr const char* RequestIdMember = "requestId";
    Engine::Ref<DeviceChecker> _deviceChecker;  // device data for the event log

    // ---- Call shapes. All return at once; callbacks run later on the main thread, once. ----

    // Success: (none, reply). Server error: (its errorMessage, empty reply). Unreadable reply or
    // transport failure: (a message, empty reply). An unreadable reply is then raised again as a
    // ReplyParseError, which the reply dispatch logs.
    template <class TReply, class TRequest>
    void CallLambdaFunctionWithTypedCallback(const std::string& functionName, const TRequest& request,
                                             TypedCallback<TReply> callback);
    // Success: (none). Server error: (its errorMessage, bytes above 127 read as "?"). Transport
    // failure: (a message).
    template <class TRequest>
    void CallLambdaFunctionWithCallback(const std::string& functionName, const TRequest& request,
                                        ErrorCallback callback) {
        invoke(functionName, Engine::Json::ToJson(request), errorOnly(functionName, std::move(callback)));
    }
    // Success: ("success"). A server error or a transport failure calls nothing (logged).
    template <class TRequest>
    void CallLambdaFunctionWithCallbackIfSuccess(const std::string& functionName, const TRequest& request,
                                                 SuccessCallback callback) {
        invoke(functionName, Engine::Json::ToJson(request), successOnly(functionName, std::move(callback)));
    }
    // No callback; errors and failures are logged.
    template <class TRequest>
    void CallLambdaFunctionWithoutCallback(const std::string& functionName, const TRequest& request) {
        invoke(functionName, Engine::Json::ToJson(request), fireAndForget(functionName));
    }

    // Replaces the qualifier of every later invocation.
    void setAwsQualifier(const std::string& qualifier) { awsQualifier = qualifier; }

    // ---- Identity ----
    void GuestLogin();  // guest flag stored, intro popup; after 1 s: OnTokenSaved, "Login_Guest"
    void AppleLogin();  // intro popup; after 1 s: OnTokenSaved, "Login_Apple"
    void logout();      // drops the Facebook login and the credentials; back to the device's guest identity
    // Request times are signed with device time plus (server time - device time).
    void correctClock(Engine::DateTime serverUtcNow);

    // ---- Event log ----
    void RecordEvent(const std::string& eventDescription, const std::string& location, float number = 0,
                     float numberInfo2 = 0, const std::string& eventDescription2 = "");
    void RecordTransition(const std::string& newLocation);
    std::string _currentLocation;  // the location of the last recorded event

    // Events recorded and not yet delivered (waiting, in flight or left by the previous run).
    int UndeliveredEventCount() const;

    // While a reply is dispatched: whether the backend refused that call (an error reply, or its
    // function service's refusal), rather than leaving it without an answer.
    bool DispatchingRefusal() const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // What a call got: a reply's text, or a transport failure (no reply, time-out).
    struct Outcome {
        bool replied = false;
        std::string payload;
        std::string failure;
        long status = 0;  // the invocation's status; 0 when nothing arrived
        // The backend (or its function service) answered and refused the call.
        bool Refused() const { return replied ? isErrorReply(payload) : status >= 400 && status < 500; }
    };
    using Handler = std::function<void(const Outcome&)>;
    struct Call {
        std::string functionName;
        Handler handler;
        bool writing = false;
        std::string writeKey;  // a write's function and request
        std::string requestId;
        bool settled = false;
    };

    // requestId: given (an event batch's), else one for a writing function, else none.
    void invoke(const std::string& functionName, std::string payload, Handler handler, std::string requestId = {});
    void send(const std::string& functionName, const std::string& payload, std::function<void(const Outcome&)> settle);
    // self: null once the client has gone (the call settles, nothing runs).
    static void settle(AWS* self, Call& call, const Outcome& o);
    void noteWrite(const Call& call, bool replied);
    static void logOutcome(const std::string& functionName, const Outcome& o);
    static std::string withRequestId(const std::string& payload, const std::string& id);
    void backendAnswered();
    static bool isErrorReply(const std::string& text) { return text.find("errorMessage") != std::string::npos; }
    static std::string asciiText(const std::string& bytes);
    // Reads an error reply; throws ReplyParseError (after `unreadable` has the message) when it is
    // not one.
    static ErrorText readError(const std::string& text, const std::function<void(const std::string&)>& unreadable);
    static void logFailure(const std::string& functionName, const std::string& failure);
    static Handler errorOnly(const std::string& functionName, ErrorCallback callback);
    static Handler successOnly(const std::string& functionName, SuccessCallback callback);
    static Handler fireAndForget(const std::string& functionName);

    void facebookLoginStep();
    void serverTimeAnswered();  // the server clock answered: signing follows its time

    // Writes that got no reply, by function and request: their request ids, for a repeat.
    std::map<std::string, std::string> unsettledWrites;
    const Outcome* dispatching = nullptr;  // the outcome whose handler runs
    bool stateUncertain = false;

    // Event log.
    struct Logged {
        uint64_t seq;
        EventInfo info;
    };
    struct Batch {
        std::string id;  // the batch's request id, the same for every send of it
        std::vector<Logged> events;
    };
    bool batching() const;
    bool sendsBackingOff() const;
    void sendLog();
    void sendBatches(std::vector<Logged> events, const char* what);
    uint64_t sendBatch(Batch batch, const char* what);  // the send's number
    void storeLog();
    void startLog();
    void sendCached();

    std::shared_ptr<Sdk::Functions::IFunctionClient> client;
    std::vector<Logged> _batchedEvents;  // waiting for the next send
    std::vector<Logged> _cachedEvents;   // the previous run's, until their own send
    std::map<uint64_t, Batch> inFlight;  // sent, not yet answered, by send
    std::deque<Batch> heldBatches;       // formed, not delivered: sent (again) as they are
    uint64_t nextSeq = 0;
    uint64_t nextSend = 0;
    Engine::Backoff sendBackoff{2, 60};
    double sendRetryAt = 0;         // real time before which nothing is sent
    std::optional<uint64_t> probe;  // after failures, the one send that finds out
    Engine::DateTime _lastSendTime;
    std::string _lastTransitionEventLocation;
};

template <class TReply, class TRequest>
void AWS::CallLambdaFunctionWithTypedCallback(const std::string& functionName, const TRequest& request,
                                              TypedCallback<TReply> callback) {
    invoke(functionName, Engine::Json::ToJson(request), [callback](const Outcome& o) {
        if (!callback) return;
        if (!o.replied) {
            callback(o.failure, TReply{});
            return;
        }
        if (isErrorReply(o.payload)) {
            ErrorText message = readError(o.payload, [&](const std::string& m) { callback(m, TReply{}); });
            callback(message, TReply{});
            return;
        }
        TReply reply{};
        std::string error;
        if (!Engine::Json::FromJson(o.payload, reply, &error)) {
            callback(error, TReply{});
            throw ReplyParseError(error);
        }
        callback(std::nullopt, reply);
    });
}
