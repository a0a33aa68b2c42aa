/*
 * Turns one Thrift message body into an HTTP status and a reply. Handle reads the message name to
 * pick a scripted outcome, then either answers by itself or runs a Service, made for that one
 * request, through the Thrift processor. The Service notes the call, applies what is scripted and
 * only then turns to the store. HTTP threads share the settings, scripts and received calls under
 * `mu`; the stop flag has its own mutex, so a scripted delay never blocks other requests.
 */
#include "server/platform/PlatformServer.h"

#include "server/HttpServer.h"

#include "wire/platform/BoundedProtocol.h"
#include "wire/platform/Oskel.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace Server::Platform {
namespace {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TMessageType;
using apache::thrift::transport::TMemoryBuffer;

// 4,194,304 bytes. It binds the server that Start creates; AddRoutes hands no limit to a foreign
// host.
constexpr size_t MaxBodyBytes = 4 * 1024 * 1024;

// The setters also raise the isset flags; an optional field assigned directly would be left out of
// the reply.
Oskel::OskelError error(int code, const std::string& msg) {
    Oskel::OskelError e;
    e.__set_code(code);
    e.__set_msg(msg);
    return e;
}

// A name not listed here only means that no script applies: the message still goes to the
// processor, which answers with Thrift's unknown-method exception.
std::optional<Call> callNamed(const std::string& name) {
    if (name == "login") return Call::Login;
    if (name == "trackEvents") return Call::TrackEvents;
    if (name == "dataDownloadRequest") return Call::DataDownload;
    if (name == "dataRemovalRequest") return Call::DataRemoval;
    return std::nullopt;
}

// A reader of a request body that bounds what its declared sizes may cost.
std::shared_ptr<Oskel::BoundedProtocol> input(const std::string& body, const Oskel::WireLimits& limits) {
    // Each call starts a new reader at the first byte, which lets Handle read the message header
    // once for the script and the processor read it again.
    return std::make_shared<Oskel::BoundedProtocol>(std::make_shared<Oskel::MessageBuffer>(body), limits);
}

// 32 random bytes, so 64 hex digits.
std::string secret() { return PlatformStore::RandomId(32); }

}  // namespace

// Answers the four calls for one request; `forced` is the scripted outcome, if any.
class PlatformServer::Service : public Oskel::OskelIf {
public:
    // `forced` is only ever Error or Fail here, because Handle deals with the other kinds first.
    Service(PlatformServer& server, std::optional<Outcome> forced) : server(server), forced(forced) {}

    void login(Oskel::LoginResponse& ret, const Oskel::LoginRequest& req) override {
        // Noted before anything can throw, so that scripted and refused calls show up in
        // Received() too.
        record({Call::Login, {}, {}, req});
        if (forced && forced->kind == Outcome::Kind::Error) throw error(forced->code, "Scripted error");
        if (forced && forced->kind == Outcome::Kind::Fail)
            throw error(Oskel::ErrorCode::UnknownError, "Service failure");
        // One copy taken under the lock keeps the whole answer consistent while a test switch
        // changes the settings.
        PlatformServerSettings s = settings();
        bool keyOk =
            req.__isset.apiKey && !req.apiKey.empty() &&
            (s.apiKeys.empty() || std::find(s.apiKeys.begin(), s.apiKeys.end(), req.apiKey) != s.apiKeys.end());
        if (!keyOk) throw error(Oskel::ErrorCode::InvalidSDKAPIKey, "Unknown SDK API key");
        auto& store = server.store;
        int64_t now = nowMs();
        std::string user;
        bool newUser = false;
        // A request that names a user must prove it with the token; a failed check is an error and
        // never falls through to creating a new user.
        if (req.__isset.zeltoUserID && !req.zeltoUserID.empty()) {
            if (!req.__isset.authToken || !store.CheckAuthToken(req.zeltoUserID, req.authToken))
                throw error(Oskel::ErrorCode::InvalidCredentials, "Unknown user or wrong auth token");
            user = req.zeltoUserID;
            // A returning user may replace the stored device token, but gets neither token back in
            // the reply.
            if (req.__isset.deviceToken && !req.deviceToken.empty()) store.SetDeviceToken(user, req.deviceToken);
        } else {
            newUser = true;
            // "zu-" and 32 hex digits, 35 characters in all.
            user = "zu-" + PlatformStore::RandomId(16);
            // The store keeps only hashes of both, so this reply is the one chance to hand out the
            // plain values.
            std::string auth = secret(), device = secret();
            store.AddUser(user, auth, device, now);
            ret.__set_authToken(auth);
            ret.__set_deviceToken(device);
        }
        std::string session = PlatformStore::RandomId(16);
        // Every login adds a session; earlier ones of the same user stay live until
        // ExpireSessions.
        store.AddSession(session, user, now);
        ret.__set_sessionID(session);
        ret.__set_newUser(newUser);
        ret.__set_zeltoUserID(user);
        ret.__set_config(s.config);
        if (s.sendServerTime) ret.__set_serverTime(now);
        ret.__set_batchSize(s.batchSize);
        ret.__set_debugPanel(s.debugPanel);
    }

    bool trackEvents(const std::string& sessionID, const std::vector<Oskel::AnalyticsEvent>& events) override {
        ReceivedCall call{Call::TrackEvents, sessionID, {}, {}};
        // One entry per event, empty ids included, so the list shows the batch as it was sent.
        for (auto& e : events) call.replayIds.push_back(e.replay_id);
        record(std::move(call));
        if (forced && forced->kind == Outcome::Kind::Error) throw error(forced->code, "Scripted error");
        if (forced && forced->kind == Outcome::Kind::Fail) return false;
        // Looked up after the script, so a scripted outcome wins even when the session is dead.
        auto user = server.store.SessionUser(sessionID);
        if (!user) throw error(Oskel::ErrorCode::InvalidSession, "Session expired or unknown");
        std::vector<StoredEvent> rows;
        for (auto& e : events) {
            // An event without a name or replay id cannot be stored: it alone is skipped. The answer
            // has no place to say so; the client drops what the batch confirms.
            if (!e.__isset.name || e.name.empty() || !e.__isset.replay_id || e.replay_id.empty()) continue;
            // The user comes from the session, not from anything the event claims.
            rows.push_back({e.replay_id, *user, sessionID, e.name, e.timestamp, e.data, e.gameSessionID, e.isOffline});
        }
        if (rows.size() < events.size())
            Engine::Debug::LogWarning("[PLATFORM SERVER] " + std::to_string(events.size() - rows.size()) + " of " +
                                      std::to_string(events.size()) +
                                      " events of a batch have no name or replay id and are not stored");
        // A batch with every event skipped leaves `rows` empty, which AddEvents answers with true.
        // Replay ids already stored count as success as well, so a client may resend a batch whose
        // answer was lost.
        return server.store.AddEvents(rows, nowMs());
    }

    void dataDownloadRequest(Oskel::DataAccessResponse& ret, const std::string& sessionID,
                             const Oskel::DataAccessInput& params) override {
        dataRequest(ret, Call::DataDownload, sessionID, params);
    }

    void dataRemovalRequest(Oskel::DataAccessResponse& ret, const std::string& sessionID,
                            const Oskel::DataAccessInput& params) override {
        dataRequest(ret, Call::DataRemoval, sessionID, params);
    }

private:
    // Common path of both data requests. A scripted Fail is a normal reply with ok=false, while
    // Error and the checks below travel as exceptions.
    void dataRequest(Oskel::DataAccessResponse& ret, Call call, const std::string& sessionID,
                     const Oskel::DataAccessInput& params) {
        record({call, sessionID, {}, {}});
        if (forced && forced->kind == Outcome::Kind::Error) throw error(forced->code, "Scripted error");
        if (forced && forced->kind == Outcome::Kind::Fail) {
            ret.__set_ok(false);
            return;
        }
        auto user = server.store.SessionUser(sessionID);
        if (!user) throw error(Oskel::ErrorCode::InvalidSession, "Session expired or unknown");
        bool contact =
            (params.__isset.email && !params.email.empty()) || (params.__isset.phone && !params.phone.empty());
        // Never accepted, so refused as invalid: the client drops it instead of retrying it for good.
        if (!contact) throw error(Oskel::ErrorCode::InvalidCredentials, "A data request needs an e-mail or a phone");
        bool removal = call == Call::DataRemoval;
        server.store.AddDataRequest({removal ? "removal" : "download", *user, params.email, params.phone}, nowMs());
        // The request is written first, so a trace of it exists before the events go. The user and
        // the sessions stay, and events tracked later are stored as usual.
        if (removal) server.store.RemoveEventsOf(*user);
        ret.__set_ok(true);
    }

    // Drops from the front, so with 1000 kept calls the 1001st pushes out the first; a limit of 0
    // keeps none.
    void record(ReceivedCall c) {
        std::lock_guard lock(server.mu);
        server.received.push_back(std::move(c));
        while (server.received.size() > server.settings.keptCalls) server.received.pop_front();
    }
    PlatformServerSettings settings() {
        std::lock_guard lock(server.mu);
        return server.settings;
    }
    // With the device clock at 1,000,000 and an offset of -5000 this gives 995,000. Takes `mu`, so
    // it must not be called with that lock held.
    int64_t nowMs() {
        std::lock_guard lock(server.mu);
        return Engine::DeviceClock::UtcNowMs() + server.settings.clockOffsetMs;
    }

    PlatformServer& server;
    std::optional<Outcome> forced;
};

// `s` is moved from before the store opens, so the path is read from the member. This relies on
// `settings` being declared before `store`.
PlatformServer::PlatformServer(PlatformServerSettings s) : settings(std::move(s)), store(settings.databasePath) {}

PlatformServer::~PlatformServer() { Stop(); }

// A second Start while running changes nothing and returns true.
bool PlatformServer::Start() {
    if (http) return true;
    if (!store.Ok()) return false;
    {
        // A flag left by an earlier Stop would end every scripted delay at once with 503.
        std::lock_guard lock(stopMutex);
        stopping = false;
    }
    Http::Routes routes;
    AddRoutes(routes);
    HttpServerSettings hs;
    hs.port = settings.port;
    hs.threads = 2;
    hs.threadsPerLoop = 2;  // a scripted delay holds one of the four
    hs.maxBodyBytes = MaxBodyBytes;
    hs.keepAliveMaxCount = 1000;
    hs.keepAliveTimeoutMs = 1000;
    http = std::make_unique<HttpServer>(std::move(routes), hs);
    std::string error;
    if (!http->Start(&error)) {
        Engine::Debug::LogError("[PLATFORM SERVER] " + error);
        // Without this reset the next Start would take the failed server for a running one.
        http.reset();
        port = 0;
        return false;
    }
    port = http->Port();
    return true;
}

// The flag is set under the mutex so that a waiter cannot miss it between its check and its sleep.
// A delayed request then ends with 503 instead of sitting out its delay during the teardown.
void PlatformServer::Stop() {
    {
        std::lock_guard lock(stopMutex);
        stopping = true;
    }
    stopCv.notify_all();
    http.reset();
}

void PlatformServer::AddRoutes(Http::Routes& routes, std::string_view path) {
    // The handler captures `this`, so a foreign host must stop using the route before this object
    // is destroyed. Any status but 200 leaves the body unset.
    routes.Add("POST", path, [this](const Http::Request& req, Http::Reply& res) {
        std::string reply;
        res.status = Handle(req.body, reply);
        if (res.status != 200) return;
        res.contentType = "application/x-thrift";
        res.body = std::move(reply);
    });
}

std::string PlatformServer::Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/rpc"; }

// Entries of one call kind queue up: outcome A twice, then B once, answers A, A, B. Whatever is
// queued behind a negative count waits until ClearScripts.
void PlatformServer::Script(Call call, Outcome outcome, int times) {
    std::lock_guard lock(mu);
    scripts[call].push_back({outcome, times});
}

void PlatformServer::ClearScripts() {
    std::lock_guard lock(mu);
    scripts.clear();
}

void PlatformServer::ExpireSessions() { store.ExpireSessions(); }

void PlatformServer::SetBatchSize(int batchSize) {
    std::lock_guard lock(mu);
    settings.batchSize = batchSize;
}

void PlatformServer::SetSendServerTime(bool on) {
    std::lock_guard lock(mu);
    settings.sendServerTime = on;
}

std::vector<ReceivedCall> PlatformServer::Received() const {
    std::lock_guard lock(mu);
    return {received.begin(), received.end()};
}

std::optional<Outcome> PlatformServer::takeScript(Call call) {
    std::lock_guard lock(mu);
    auto& list = scripts[call];
    if (list.empty()) return std::nullopt;
    Outcome o = list.front().outcome;
    // A count of 2 goes to 1, then to 0 and the entry is removed; a negative count is never
    // lowered. The outcome was copied first because erasing destroys the entry.
    if (list.front().remaining > 0 && --list.front().remaining == 0) list.erase(list.begin());
    return o;
}

// True when the full time has passed, false as soon as the server stops, also when it was stopping
// already.
bool PlatformServer::waitOrStop(int ms) {
    std::unique_lock lock(stopMutex);
    return !stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

// `reply` is filled only with status 200.
int PlatformServer::Handle(const std::string& body, std::string& reply) {
    try {
        std::string name;
        TMessageType type;
        int32_t seq = 0;
        Oskel::WireLimits limits;
        {
            std::lock_guard lock(mu);
            limits = settings.limits;
        }
        input(body, limits)->readMessageBegin(name, type, seq);
        auto call = callNamed(name);
        auto forced = call ? takeScript(*call) : std::nullopt;
        if (forced && forced->kind == Outcome::Kind::Delay) {
            if (!waitOrStop(forced->delayMs)) return 503;
            // After the wait the call must run as if nothing had been scripted.
            forced.reset();
        }
        if (forced && forced->kind == Outcome::Kind::HttpError) return 500;
        auto out = std::make_shared<TMemoryBuffer>();
        TBinaryProtocol op(out);
        if (forced && forced->kind == Outcome::Kind::MissingResult) {
            // Name and sequence number match the request, so the client takes this as the answer
            // to its call and finds nothing in it.
            op.writeMessageBegin(name, apache::thrift::protocol::T_REPLY, seq);
            op.writeStructBegin("result");
            op.writeFieldStop();
            op.writeStructEnd();
            op.writeMessageEnd();
        } else {
            // The processor writes exceptions from the Service into the reply, so a refused login
            // or a dead session still returns 200.
            Oskel::OskelProcessor processor(std::make_shared<Service>(*this, forced));
            processor.process(input(body, limits), std::make_shared<TBinaryProtocol>(out), nullptr);
        }
        reply = out->getBufferAsString();
        return 200;
    } catch (const std::exception& e) {
        // Reached when the header or the arguments cannot be parsed. If the header was readable, a
        // script entry may already have been used up.
        Engine::Debug::LogWarning(std::string("[PLATFORM SERVER] Bad request: ") + e.what());
        return 400;
    }
}

}  // namespace Server::Platform
