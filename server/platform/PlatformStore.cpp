/*
 * Keeps the platform's users, sessions, events and data requests in one SQLite connection. The
 * constructor opens and checks the database and creates the tables; if that fails, `db` stays null
 * and `problem` holds the reason, so callers ask Ok() first. The methods then take `mu`, prepare a
 * Statement, bind, and step it while still holding the lock. Tokens pass through Hash on the way
 * in and are compared only as hashes.
 */
#include "server/platform/PlatformStore.h"

#include "server/Store.h"

#include "engine/Debug.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <stdexcept>

namespace Server::Platform {
namespace {

// One prepared statement with bound values; finalized on scope exit.
class Statement {
public:
    // A failed prepare leaves `st` null; step and run then return false, and finalizing null does
    // nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement& text(int i, const std::string& v) {
        // The explicit length keeps embedded zero bytes, and SQLITE_TRANSIENT makes SQLite copy
        // the text, so `v` may be a temporary. Bind positions count from 1, column positions from
        // 0.
        sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int i, int64_t v) {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    // True while there is a row to read; run is its counterpart for statements that return none
    // and is true once they complete.
    bool step() { return st && sqlite3_step(st) == SQLITE_ROW; }
    bool run() { return st && sqlite3_step(st) == SQLITE_DONE; }
    std::string column(int i) {
        // The text is fetched before its length, since fetching may convert the value and change
        // the byte count. SQL NULL reads as "".
        auto* p = sqlite3_column_text(st, i);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, i))) : "";
    }
    int64_t columnInt(int i) { return sqlite3_column_int64(st, i); }

private:
    sqlite3_stmt* st = nullptr;
};

std::string toHex(const unsigned char* p, size_t n) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // High half first: 0x3f gives 3 and 15, hence "3f".
        out += hex[p[i] >> 4];
        out += hex[p[i] & 15];
    }
    return out;
}

}  // namespace

PlatformStore::PlatformStore(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // hands out a handle even when opening fails, and that one must be closed too.
        problem = "cannot open the store '" + path + "': " + sqlite3_errmsg(db);
        Engine::Debug::LogError("[PLATFORM SERVER] " + problem);
        sqlite3_close(db);
        db = nullptr;
        return;
    }
    exec("PRAGMA journal_mode=WAL");
    // A damaged file (truncated, or pages in the middle overwritten) is refused, not served.
    problem = CheckStore(db, path);
    if (!problem.empty()) {
        Engine::Debug::LogError("[PLATFORM SERVER] " + problem);
        sqlite3_close(db);
        db = nullptr;
        return;
    }
    // IF NOT EXISTS lets an existing file keep its rows when it is opened again.
    exec("CREATE TABLE IF NOT EXISTS users(user_id TEXT PRIMARY KEY, auth_hash TEXT NOT NULL, "
         "device_hash TEXT NOT NULL, created_ms INTEGER NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS sessions(session_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, "
         "created_ms INTEGER NOT NULL, expired INTEGER NOT NULL DEFAULT 0)");
    // The primary key on replay_id is what lets AddEvents recognise a repeated event.
    exec("CREATE TABLE IF NOT EXISTS events(replay_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, session_id TEXT NOT "
         "NULL, "
         "name TEXT NOT NULL, timestamp_ms INTEGER, data TEXT, game_session_id INTEGER, is_offline INTEGER, "
         "received_ms INTEGER NOT NULL)");
    exec("CREATE TABLE IF NOT EXISTS data_requests(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
         "user_id TEXT NOT NULL, email TEXT, phone TEXT, received_ms INTEGER NOT NULL)");
}

PlatformStore::~PlatformStore() {
    if (db) sqlite3_close(db);
}

// Takes no lock: callers already hold `mu`, which is not recursive, so locking here would
// deadlock.
bool PlatformStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Engine::Debug::LogError("[PLATFORM SERVER] " + std::string(err ? err : "SQL error"));
    sqlite3_free(err);
    return false;
}

// The 32 digest bytes become 64 hex digits. Stored rows depend on this form; changing it would
// invalidate every saved token.
std::string PlatformStore::Hash(const std::string& secret) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(secret.data(), secret.size(), md, &len, EVP_sha256(), nullptr);
    return toHex(md, len);
}

// `bytes` counts random bytes, so the text is twice as long. Throws rather than return a
// predictable id.
std::string PlatformStore::RandomId(int bytes) {
    std::vector<unsigned char> b(static_cast<size_t>(bytes));
    if (RAND_bytes(b.data(), bytes) != 1) throw std::runtime_error("no random source");
    return toHex(b.data(), b.size());
}

void PlatformStore::AddUser(const std::string& userId, const std::string& authToken, const std::string& deviceToken,
                            int64_t nowMs) {
    std::lock_guard lock(mu);
    // The temporary Statement lives until the end of the full expression, so it is finalized while
    // the lock is still held.
    Statement(db, "INSERT INTO users(user_id, auth_hash, device_hash, created_ms) VALUES(?,?,?,?)")
        .text(1, userId)
        .text(2, Hash(authToken))
        .text(3, Hash(deviceToken))
        .integer(4, nowMs)
        .run();
}

bool PlatformStore::UserExists(const std::string& userId) {
    std::lock_guard lock(mu);
    return Statement(db, "SELECT 1 FROM users WHERE user_id = ?").text(1, userId).step();
}

bool PlatformStore::CheckAuthToken(const std::string& userId, const std::string& authToken) {
    std::lock_guard lock(mu);
    Statement st(db, "SELECT auth_hash FROM users WHERE user_id = ?");
    st.text(1, userId);
    // An unknown user has no row and gets the same false as a wrong token.
    return st.step() && st.column(0) == Hash(authToken);
}

void PlatformStore::SetDeviceToken(const std::string& userId, const std::string& deviceToken) {
    std::lock_guard lock(mu);
    Statement(db, "UPDATE users SET device_hash = ? WHERE user_id = ?")
        .text(1, Hash(deviceToken))
        .text(2, userId)
        .run();
}

int PlatformStore::UserCount() {
    std::lock_guard lock(mu);
    Statement st(db, "SELECT COUNT(*) FROM users");
    return st.step() ? static_cast<int>(st.columnInt(0)) : 0;
}

void PlatformStore::AddSession(const std::string& sessionId, const std::string& userId, int64_t nowMs) {
    std::lock_guard lock(mu);
    Statement(db, "INSERT INTO sessions(session_id, user_id, created_ms) VALUES(?,?,?)")
        .text(1, sessionId)
        .text(2, userId)
        .integer(3, nowMs)
        .run();
}

std::optional<std::string> PlatformStore::SessionUser(const std::string& sessionId) {
    std::lock_guard lock(mu);
    Statement st(db, "SELECT user_id FROM sessions WHERE session_id = ? AND expired = 0");
    st.text(1, sessionId);
    if (!st.step()) return std::nullopt;
    return st.column(0);
}

void PlatformStore::ExpireSessions() {
    std::lock_guard lock(mu);
    // The rows stay, only marked; sessions added later start with the column default 0 and are
    // live.
    exec("UPDATE sessions SET expired = 1");
}

bool PlatformStore::AddEvents(const std::vector<StoredEvent>& events, int64_t nowMs) {
    if (events.empty()) return true;
    std::lock_guard lock(mu);
    // Takes the write lock up front, so a database busy elsewhere fails here, before any row is
    // written.
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const auto& e : events) {
        // The map is stored as a JSON object, "{}" when empty. Invalid UTF-8 is replaced when
        // dumping, because an exception at this point would leave the transaction open.
        nlohmann::json data = e.data;
        // After the first failure the remaining inserts are skipped and the batch is rolled back.
        // An ignored duplicate still completes: with A already stored, a batch of A and B adds B
        // and returns true.
        ok = ok &&
             Statement(db, "INSERT OR IGNORE INTO events(replay_id, user_id, session_id, name, timestamp_ms, data, "
                           "game_session_id, is_offline, received_ms) VALUES(?,?,?,?,?,?,?,?,?)")
                 .text(1, e.replayId)
                 .text(2, e.userId)
                 .text(3, e.sessionId)
                 .text(4, e.name)
                 .integer(5, e.timestamp)
                 .text(6, data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                 .integer(7, e.gameSessionId)
                 .integer(8, e.isOffline ? 1 : 0)
                 .integer(9, nowMs)
                 .run();
    }
    exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

std::vector<StoredEvent> PlatformStore::Events() {
    std::lock_guard lock(mu);
    std::vector<StoredEvent> out;
    // Ordered by rowid, which follows the order of insertion.
    Statement st(db, "SELECT replay_id, user_id, session_id, name, timestamp_ms, data, game_session_id, is_offline "
                     "FROM events ORDER BY rowid");
    while (st.step()) {
        StoredEvent e{st.column(0),    st.column(1), st.column(2),    st.column(3),
                      st.columnInt(4), {},           st.columnInt(6), st.columnInt(7) != 0};
        // Parsing without exceptions yields a discarded value for bad text; that is no object, so
        // the event comes back with empty data.
        auto data = nlohmann::json::parse(st.column(5), nullptr, false);
        if (data.is_object())
            for (auto& [k, v] : data.items())
                if (v.is_string()) e.data[k] = v.get<std::string>();
        out.push_back(std::move(e));
    }
    return out;
}

int PlatformStore::RemoveEventsOf(const std::string& userId) {
    std::lock_guard lock(mu);
    Statement(db, "DELETE FROM events WHERE user_id = ?").text(1, userId).run();
    // Read under the same lock, since the count belongs to the connection and another thread's
    // statement would replace it.
    return sqlite3_changes(db);
}

void PlatformStore::AddDataRequest(const DataRequestRecord& r, int64_t nowMs) {
    std::lock_guard lock(mu);
    Statement(db, "INSERT INTO data_requests(kind, user_id, email, phone, received_ms) VALUES(?,?,?,?,?)")
        .text(1, r.kind)
        .text(2, r.userId)
        .text(3, r.email)
        .text(4, r.phone)
        .integer(5, nowMs)
        .run();
}

std::vector<DataRequestRecord> PlatformStore::DataRequests() {
    std::lock_guard lock(mu);
    std::vector<DataRequestRecord> out;
    // The ids only grow, so the oldest request comes first.
    Statement st(db, "SELECT kind, user_id, email, phone FROM data_requests ORDER BY id");
    while (st.step()) out.push_back({st.column(0), st.column(1), st.column(2), st.column(3)});
    return out;
}

}  // namespace Server::Platform
