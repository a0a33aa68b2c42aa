#pragma once
// Test support for the local backend: a backend on a fresh store with a settable clock and a seeded
// random source, and callers that reach it directly, in-process and over loopback HTTP.
#include "tests/engine/TestSupport.h"

#include "server/Backend.h"
#include "server/HttpServer.h"
#include "server/InProcessFunctionClient.h"

#include "sdk/functions/HttpFunctionClient.h"
#include "sdk/functions/IdentityRecords.h"
#include "sdk/functions/SigV4.h"

#include "engine/Format.h"
#include "engine/Json.h"

#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace ServerTest {

// 2024-03-01 10:30:00 UTC: the next "twohours" run is 12:00, "sixhours" 15:00, "twelvehours" 19:00.
inline constexpr int64_t kStartMs = 1709289000000;
inline constexpr int64_t kHourMs = 3'600'000;

struct TestBackend {
    TestSupport::TempDir dir;
    std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(kStartMs);
    std::shared_ptr<Server::Backend> backend;
    uint64_t seed;

    explicit TestBackend(uint64_t seed = 7, std::string configJson = {}) : seed(seed) {
        Server::BackendSettings s;
        s.storePath = StorePath();
        auto clock = now;
        s.clock = [clock] { return clock->load(); };
        s.configJson = std::move(configJson);
        s.random = Server::SeededRandom(seed);
        std::string error;
        backend = Server::Backend::Open(std::move(s), &error);
        if (!backend) ADD_FAILURE() << error;
    }
    std::string StorePath() const { return dir / "trevolo.db"; }
    void Advance(int64_t ms) { *now += ms; }

    // Every row of every table, in a fixed order: equal before and after means nothing was written.
    std::string Dump() const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string out;
        std::vector<std::string> tables;
        auto each = [&](const std::string& sql, auto&& row) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) row(st);
            sqlite3_finalize(st);
        };
        each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
             [&](sqlite3_stmt* st) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
        for (const auto& t : tables) {
            out += "[" + t + "]\n";
            each("SELECT * FROM " + t + " ORDER BY 1, 2, 3", [&](sqlite3_stmt* st) {
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    auto* v = sqlite3_column_text(st, i);
                    out += v ? reinterpret_cast<const char*>(v) : "NULL";
                    out += "|";
                }
                out += "\n";
            });
        }
        sqlite3_close(db);
        return out;
    }

    // Writes to the store behind the backend's back: what the backend then answers shows what it
    // reused.
    void Exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 10000);
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) ADD_FAILURE() << sql << ": " << err;
        sqlite3_free(err);
        sqlite3_close(db);
    }

    // One value of the store (tests look at what the backend wrote).
    int64_t Scalar(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    }
};

// Reaches the backend's functions one way; Call waits for the result.
class Caller {
public:
    virtual ~Caller() = default;
    virtual Sdk::Functions::InvokeResult Call(const std::string& function, const std::string& payload,
                                              const std::string& qualifier = "multidraw") = 0;

    template <class T>
    Sdk::Functions::InvokeResult Send(const std::string& function, const T& record) {
        return Call(function, Engine::Json::ToJson(record));
    }
};

// Through the function client interface, waiting on the main-thread queue for the callback.
class ClientCaller : public Caller {
public:
    explicit ClientCaller(std::shared_ptr<Sdk::Functions::IFunctionClient> c) : client(std::move(c)) {}
    Sdk::Functions::InvokeResult Call(const std::string& function, const std::string& payload,
                                      const std::string& qualifier = "multidraw") override {
        std::optional<Sdk::Functions::InvokeResult> got;
        client->Invoke(function, payload, qualifier, [&](const Sdk::Functions::InvokeResult& r) { got = r; });
        if (!TestSupport::PumpUntil([&] { return got.has_value(); })) {
            Sdk::Functions::InvokeResult none;
            none.transportError = "test: no callback";
            return none;
        }
        return *got;
    }
    std::shared_ptr<Sdk::Functions::IFunctionClient> client;
};

enum class Transport { InProcess, Http };
inline std::string TransportName(Transport t) { return t == Transport::InProcess ? "InProcess" : "Http"; }

// A caller of the given kind (with the HTTP server it needs, if any).
struct Connected {
    std::unique_ptr<Server::HttpServer> server;
    std::unique_ptr<ClientCaller> caller;

    Connected(std::shared_ptr<Server::Backend> backend, Transport t) {
        if (t == Transport::InProcess) {
            caller = std::make_unique<ClientCaller>(std::make_shared<Server::InProcessFunctionClient>(backend));
            return;
        }
        server = std::make_unique<Server::HttpServer>(backend, Server::HttpServerSettings{});
        std::string error;
        if (!server->Start(&error)) ADD_FAILURE() << error;
        Sdk::Functions::HttpFunctionClientSettings s;
        s.endpoint = server->Address();
        s.poolId = backend->Config().identity.poolId;
        s.region = backend->Config().identity.Region();
        s.clock = [backend] { return backend->Now(); };
        caller = std::make_unique<ClientCaller>(std::make_shared<Sdk::Functions::HttpFunctionClient>(s));
    }
    ~Connected() {
        caller.reset();
        // The client's kept-alive connections close first, so the server stops at once.
        if (server) Engine::Http::Shutdown();
    }
};

// Credentials of a new identity from a server's identity service (its JSON 1.1 protocol over
// HTTP), and the headers that sign one invocation with them, for tests that send raw requests.
struct Signer {
    std::string identityId, accessKeyId, secretKey, sessionToken, region;

    static Signer Obtain(httplib::Client& http, const std::string& poolId) {
        Signer s;
        s.region = poolId.substr(0, poolId.find(':'));
        Sdk::Functions::IdentityRecords::GetIdResponse id;
        EXPECT_TRUE(Engine::Json::FromJson(
            call(http, "GetId", Engine::Json::ToJson(Sdk::Functions::IdentityRecords::GetIdRequest{"", poolId, {}})),
            id));
        s.identityId = id.IdentityId;
        s.Renew(http);
        return s;
    }

    // New credentials for the same identity.
    void Renew(httplib::Client& http) {
        namespace R = Sdk::Functions::IdentityRecords;
        R::GetCredentialsForIdentityResponse c;
        EXPECT_TRUE(
            Engine::Json::FromJson(call(http, "GetCredentialsForIdentity",
                                        Engine::Json::ToJson(R::GetCredentialsForIdentityRequest{identityId, {}, ""})),
                                   c));
        accessKeyId = c.Credentials.AccessKeyId;
        secretKey = c.Credentials.SecretKey;
        sessionToken = c.Credentials.SessionToken;
    }

    static std::string call(httplib::Client& http, const char* op, const std::string& body) {
        namespace R = Sdk::Functions::IdentityRecords;
        auto r = http.Post("/", {{"X-Amz-Target", std::string(R::TargetPrefix) + op}}, body, R::ContentType);
        EXPECT_TRUE(r && r->status == 200) << op << ": " << (r ? r->body : "no reply");
        return r ? r->body : std::string();
    }

    // Signs POST target (path and query) with a JSON body, sent to host at nowMs.
    httplib::Headers Headers(const std::string& host, const std::string& target, const std::string& body,
                             int64_t nowMs) const {
        namespace SigV4 = Sdk::Functions::SigV4;
        SigV4::Request r;
        r.method = "POST";
        auto q = target.find('?');
        r.path = target.substr(0, q);
        if (q != std::string::npos) r.query = target.substr(q + 1);
        const std::string date = SigV4::AmzDate(nowMs);
        // A new invocation id each: a signed write that is sent again is answered without running again.
        r.headers = {{"Content-Type", "application/json"},
                     {"Host", host},
                     {"X-Amz-Date", date},
                     {"X-Amz-Security-Token", sessionToken},
                     {"amz-sdk-invocation-id", Engine::Format::NewGuid()}};
        r.body = body;
        auto signing = SigV4::Sign(r, {accessKeyId, secretKey}, date, region, "lambda");
        httplib::Headers out;
        for (const auto& [k, v] : r.headers)
            if (k != "Content-Type") out.emplace(k, v);  // given to httplib as the content type
        out.emplace("Authorization", signing.authorization);
        return out;
    }
};

inline Engine::Json::Value Parse(const std::string& text) {
    Engine::Json::Value v;
    Engine::Json::Parse(text, v);
    return v;
}

// The error message of an error reply; "" for a success.
inline std::string ErrorOf(const Sdk::Functions::InvokeResult& r) {
    auto v = Parse(r.payload);
    return v.is_object() && v.contains("errorMessage") && v["errorMessage"].is_string()
               ? v["errorMessage"].get<std::string>()
               : std::string();
}

}  // namespace ServerTest
