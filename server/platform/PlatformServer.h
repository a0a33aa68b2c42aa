#pragma once
#include "server/platform/PlatformStore.h"

#include "wire/platform/BoundedProtocol.h"
#include "wire/platform/Oskel_types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Server {
class HttpServer;
namespace Http {
class Routes;
}
}  // namespace Server

namespace Server::Platform {

namespace Oskel = ZeltoExternals::Oskel;

enum class Call { Login, TrackEvents, DataDownload, DataRemoval };

// A scripted answer to the next calls of one kind (test switches).
struct Outcome {
    enum class Kind {
        Error,          // the call fails with an OskelError of `code`
        Fail,           // trackEvents answers false, data requests ok=false, login UnknownError
        HttpError,      // HTTP 500 without a body
        MissingResult,  // a reply whose result struct holds neither success nor error
        Delay,          // answered normally after `delayMs`
    };
    Kind kind = Kind::Fail;
    int code = 1;
    int delayMs = 0;

    static Outcome Error(int code) { return {Kind::Error, code, 0}; }
    static Outcome Refuse() { return Error(3); }  // refused as invalid (InvalidCredentials)
    static Outcome Failure() { return {Kind::Fail, 1, 0}; }
    static Outcome Http500() { return {Kind::HttpError, 1, 0}; }
    static Outcome NoResult() { return {Kind::MissingResult, 1, 0}; }
    static Outcome Delay(int ms) { return {Kind::Delay, 1, ms}; }
};

struct PlatformServerSettings {
    int port = 0;                           // loopback port; 0 takes a free one
    std::string databasePath = ":memory:";  // SQLite file of users, sessions, events, data requests
    std::vector<std::string> apiKeys;       // accepted SDK API keys; empty accepts any non-empty key
    int batchSize = 10;                     // batch size announced at login
    bool debugPanel = false;
    size_t keptCalls = 1000;     // the most recent received calls kept for Received()
    bool sendServerTime = true;  // login answers carry the server time
    int64_t clockOffsetMs = 0;   // server clock = device clock + offset
    Oskel::Config config;        // configuration handed out at login
    Oskel::WireLimits limits;    // what a request's declared sizes may ask for
};

// What the server was asked (tests read it; tokens stay in memory only).
struct ReceivedCall {
    Call call;
    std::string sessionId;
    std::vector<std::string> replayIds;  // trackEvents
    Oskel::LoginRequest login;           // login
};

// The publisher platform service on 127.0.0.1: Thrift binary protocol over HTTP POST "/rpc".
// Login issues a session and, for a device without identity, a platform user with its tokens;
// trackEvents stores the events of a live session; data requests are recorded (a removal also
// deletes the user's events).
class PlatformServer {
public:
    explicit PlatformServer(PlatformServerSettings settings = {});
    ~PlatformServer();
    PlatformServer(const PlatformServer&) = delete;
    PlatformServer& operator=(const PlatformServer&) = delete;

    // Serves on its own loopback port.
    bool Start();
    void Stop();
    bool StoreOk() { return store.Ok(); }  // Handle can answer (with or without Start)
    // Serves on another server instead: adds the route answering POST `path`.
    void AddRoutes(Http::Routes& routes, std::string_view path = "/rpc");
    bool StoreOpen() const { return store.Ok(); }                        // the store is usable (also without Start)
    const std::string& StoreProblem() const { return store.Problem(); }  // why it is not
    int Port() const { return port; }
    std::string Url() const;  // "http://127.0.0.1:<port>/rpc"

    // Test switches.
    void Script(Call call, Outcome outcome, int times = 1);  // times < 0: every call from now on
    void ClearScripts();
    void ExpireSessions();  // every session issued so far ends
    void SetBatchSize(int batchSize);
    void SetSendServerTime(bool on);

    std::vector<ReceivedCall> Received() const;  // the most recent `keptCalls`, oldest first
    std::vector<StoredEvent> StoredEvents() { return store.Events(); }
    std::vector<DataRequestRecord> DataRequests() { return store.DataRequests(); }
    int UserCount() { return store.UserCount(); }

    // Answers one request body (the HTTP handler; also usable without a socket). Returns the
    // HTTP status and fills `reply`.
    int Handle(const std::string& body, std::string& reply);

private:
    struct Script_ {
        Outcome outcome;
        int remaining;
    };
    std::optional<Outcome> takeScript(Call call);
    bool waitOrStop(int ms);

    PlatformServerSettings settings;
    PlatformStore store;
    mutable std::mutex mu;  // scripts, received calls, settings switches
    std::map<Call, std::vector<Script_>> scripts;
    std::deque<ReceivedCall> received;
    std::unique_ptr<HttpServer> http;
    int port = 0;
    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;

    class Service;
    friend class Service;
};

}  // namespace Server::Platform
