/*
 * Wraps SQLite for the backend: connections with cached statements, a pool that leases them, and
 * the database's schema. Opening a store checks the file, brings its schema up to date in one
 * transaction and keeps that first connection for the pool. Connections for writing are opened
 * separately and do not checkpoint the log themselves: their commits wake a background thread when
 * the log has grown enough. SQLite failures surface as StoreError, except in rollbacks and
 * checkpoints, where they are swallowed.
 */
#include "server/Store.h"

#include "wire/draws/LinesRecords.h"

#include <sqlite3.h>

namespace Server {

namespace {
// The message is the connection's latest error, so this must be called before another SQLite call
// on the same connection replaces it.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

// Memory statistics must be switched off before SQLite is first initialised: once set up, the
// setting can no longer change (sqlite3_config then answers SQLITE_MISUSE and changes nothing).
bool setUpSqlite() {
    // A function-local static runs its initialiser once, even when several threads arrive
    // together; later calls only read the result.
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    return once;
}
// Before main, so that no other user of SQLite in the process initialises it first.
[[maybe_unused]] const bool sqliteSetUp = setUpSqlite();

bool damaged(sqlite3* db) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT. Without the mask such variants would not count as damage.
    const int rc = sqlite3_extended_errcode(db) & 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}
}  // namespace

std::string DamagedStore(const std::string& path, const std::string& finding) {
    std::string line = finding;  // the check's findings come a line each
    // The search resumes at the replaced position; the text put there holds no line break, so the
    // loop ends. "a\nb" becomes "a; b".
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at)) line.replace(at, 1, "; ");
    return "the store '" + path + "' is damaged (" + line + "): restore it from a copy";
}

// Returns "" for a sound file and otherwise a message for the operator. It uses the raw SQLite
// calls because a Statement would throw, while here a failure has to be sorted into damage or a
// check that could not run, such as on a locked file.
std::string CheckStore(sqlite3* db, const std::string& path) {
    sqlite3_stmt* st = nullptr;
    std::string problem;
    // The argument 1 stops the check at the first problem, which is enough to refuse the file. A
    // sound file gives a single row, "ok".
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string finding = text ? text : "";
        if (finding != "ok") problem = DamagedStore(path, finding);
    } else if (damaged(db)) {
        problem = DamagedStore(path, sqlite3_errmsg(db));
    } else {
        problem = "cannot check the store '" + path + "': " + sqlite3_errmsg(db);
    }
    // Finalized only after the error text has been read. When the prepare failed, the statement is
    // null and this does nothing.
    sqlite3_finalize(st);
    return problem;
}

Statement::Statement(sqlite3* d, const char* sql) : db(d) {
    // The persistent flag tells SQLite that the statement will be kept and reused, as the
    // connection's cache does. A failed prepare leaves the statement null, so throwing from the
    // constructor leaks nothing although the destructor will not run.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        fail(db, std::string("prepare '") + sql + "'");
}

Statement::~Statement() { sqlite3_finalize(stmt); }

// Parameters count from 1, while the columns read by Int, Text and IsNull count from 0. Returning
// the statement lets calls be chained.
Statement& Statement::Bind(int index, int64_t v) {
    if (sqlite3_bind_int64(stmt, index, v) != SQLITE_OK) fail(db, "bind");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may point into a
    // temporary.
    if (sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db, "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt, index) != SQLITE_OK) fail(db, "bind");
    return *this;
}

// True means a row can be read, false that the statement has finished. Everything else throws,
// including a violated constraint or a lock still held when the busy timeout ends.
bool Statement::Step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db, "step");
}

// Steps to the end and drops the rows, since a statement run for its effect may still return some.
void Statement::Run() {
    while (Step()) {}
}

void Statement::Reset() {
    sqlite3_reset(stmt);
    // A reset alone keeps the bound values; clearing them makes a parameter that the next use
    // forgets read as NULL instead of carrying over an old value.
    sqlite3_clear_bindings(stmt);
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt, column); }

std::string Statement::Text(int column) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The size is asked for after the text, because fetching the text may convert the value and
    // the size must be that of the converted form. Passing it keeps any embedded NUL; SQL NULL
    // gives "".
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Tells NULL from 0 and "", which Int and Text return for it as well. Call it before them on a
// column: after a type conversion SQLite no longer defines the type it reports.
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }

Connection::Connection(const std::string& path) {
    // Repeated here for a connection opened by another static initialiser, which may run before
    // this file's own.
    setUpSqlite();
    // NOMUTEX drops SQLite's lock around the connection, so two threads must never use one
    // connection at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string msg = "open '" + path + "'";
        std::string detail = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open usually still hands back a handle, which carries the error text and has to
        // be closed. It is null only when SQLite could not allocate it.
        sqlite3_close(db);
        db = nullptr;
        throw StoreError(msg + ": " + detail);
    }
    sqlite3_busy_timeout(db, 10000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        // WAL with NORMAL sync: a commit survives a crash of the process; only a power loss can lose
        // the last commits (never corrupts the file).
        Exec("PRAGMA synchronous=NORMAL");
        // Checkpoints (which sync) every ~32 MB of log rather than every 4 MB.
        Exec(("PRAGMA wal_autocheckpoint=" + std::to_string(Store::kCheckpointFrames)).c_str());
        // SQLite leaves foreign keys unchecked unless each connection asks for them; without this
        // the REFERENCES clauses of the schema would have no effect.
        Exec("PRAGMA foreign_keys=ON");
    } catch (const StoreError& e) {
        const bool bad = damaged(db);
        const std::string finding = sqlite3_errmsg(db);
        sqlite3_close(db);
        db = nullptr;
        if (bad) throw StoreError(DamagedStore(path, finding));
        throw;
    }
}

Connection::~Connection() {
    // The statements must be finalized first: sqlite3_close refuses a connection that still has
    // some, and the members would be destroyed only after this body.
    cache.clear();
    sqlite3_close(db);
}

// Runs every statement in the text, which is how a whole schema step goes through in one call.
// Results are discarded.
void Connection::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before its buffer goes back to SQLite, which allocated it.
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw StoreError(std::string("exec '") + sql + "': " + msg);
    }
}

// Compiles a statement on first use and hands out the cached one afterwards. Queries for the same
// cache entry share one Statement, so finish with one before preparing it again, or they would
// disturb each other's bindings and position.
Query Connection::Prepare(const char* sql) {
    auto it = cache.find(sql);
    if (it == cache.end()) it = cache.emplace(sql, std::make_unique<Statement>(db, sql)).first;
    return Query(*it->second);
}

// Errors are swallowed because SQLite ends a transaction by itself after some failures, such as a
// full disk, and ROLLBACK then finds none to undo.
void Connection::Rollback() {
    try {
        Prepare("ROLLBACK")->Run();
    } catch (...) {}
}

// Undoes the work since the savepoint "request" and tells whether the surrounding transaction is
// still open. On false, earlier work in that transaction cannot be committed any more.
bool Connection::RollbackToSavepoint() {
    if (!InTransaction()) return false;
    try {
        Prepare("ROLLBACK TO request")->Run();
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE removes it, so
        // that they do not pile up.
        Prepare("RELEASE request")->Run();
    } catch (...) {}
    return InTransaction();
}

// Asks SQLite instead of keeping a flag, because an error can end the transaction without any call
// from here.
bool Connection::InTransaction() const { return sqlite3_get_autocommit(db) == 0; }

// This and Changes describe the latest write on this connection, so read them before the next one.
int64_t Connection::LastInsertId() const { return sqlite3_last_insert_rowid(db); }
int Connection::Changes() const { return sqlite3_changes(db); }

Store::Store(std::string p) : path(std::move(p)) {
    auto c = std::make_unique<Connection>(path);
    // Pages damaged in the middle of the file go unnoticed until a request reads them: found here,
    // the store is not served.
    if (std::string problem = CheckStore(c->db, path); !problem.empty()) throw StoreError(problem);
    // Migrating after the check keeps schema steps from writing into a damaged file.
    migrate(*c);
    idle.push_back(std::move(c));
}

Store::~Store() {
    {
        std::lock_guard lock(checkpointMu);
        // Set under the lock, so the change cannot fall between the checkpointer's test of its
        // condition and its sleep, where the wake-up would be lost.
        stopping = true;
    }
    checkpointWake.notify_one();
    // The thread uses this object's members, so it has to end before they are destroyed. No thread
    // exists if no writer was ever opened.
    if (checkpointer.joinable()) checkpointer.join();
}

// The returned connection is the caller's and does not come from the pool. Its log hook holds a
// pointer to this store, so it must not commit after the store is gone.
std::unique_ptr<Connection> Store::OpenWriter() {
    auto c = std::make_unique<Connection>(path);
    c->Exec("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(c->db, &Store::walHook, this);
    std::lock_guard lock(checkpointMu);
    // Started with the first writer. The lock makes sure that writers opened at the same time
    // start one thread between them.
    if (!checkpointer.joinable()) checkpointer = std::thread([this] { checkpoints(); });
    return c;
}

// SQLite calls this on the writing thread after a commit, with the number of pages now in the log.
// It only sets a flag and wakes the checkpointer, so the commit does not wait for the copying.
// Several commits past the limit before the thread wakes merge into one checkpoint.
int Store::walHook(void* store, sqlite3*, const char*, int frames) {
    if (frames >= kCheckpointFrames) {
        auto* s = static_cast<Store*>(store);
        {
            std::lock_guard lock(s->checkpointMu);
            s->checkpointDue = true;
        }
        s->checkpointWake.notify_one();
    }
    // Any other value would be reported as an error of the statement that committed, although its
    // data is already written.
    return SQLITE_OK;
}

// A passive checkpoint copies what no reader still needs and never blocks a writer or a reader.
void Store::checkpoints() {
    // Opened at the first due checkpoint and then kept; this thread alone uses it.
    std::unique_ptr<Connection> c;
    for (;;) {
        {
            std::unique_lock lock(checkpointMu);
            checkpointWake.wait(lock, [this] { return checkpointDue || stopping; });
            // Stopping goes first: a checkpoint still due is skipped.
            if (stopping) return;
            // Cleared before the work, so a commit that asks during the checkpoint sets it again
            // and gets another round. The lock is released before copying starts.
            checkpointDue = false;
        }
        try {
            if (!c) c = std::make_unique<Connection>(path);
            // The result is ignored: pages that a reader held back stay in the log, and the next
            // commit past the limit asks again.
            sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (const StoreError&) {
            // Left for the next due checkpoint, or the last connection's close.
        }
    }
}

Store::Lease Store::Acquire() {
    {
        std::lock_guard lock(mu);
        if (!idle.empty()) {
            // The connection returned last goes out first, as its page cache is the likeliest to
            // be warm.
            auto c = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    // Opened outside the lock, so that file access does not hold up other threads. The pool has no
    // upper bound: it grows to the largest number of leases held at once.
    return Lease(*this, std::make_unique<Connection>(path));
}

void Store::release(std::unique_ptr<Connection> c) {
    if (!c) return;
    std::lock_guard lock(mu);
    idle.push_back(std::move(c));
}

namespace {
// Version 1: the whole schema. Later versions add steps after it.
const char* const kSchemaV1 = R"SQL(
CREATE TABLE players(
  id INTEGER PRIMARY KEY,
  uid TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  profile_pic TEXT NOT NULL DEFAULT '',
  version TEXT NOT NULL DEFAULT '',
  platform TEXT NOT NULL DEFAULT '',
  idfa TEXT NOT NULL DEFAULT '',
  country TEXT,
  currency TEXT NOT NULL DEFAULT '',
  tokens INTEGER NOT NULL,
  created_ms INTEGER NOT NULL,
  vip_until_ms INTEGER NOT NULL DEFAULT 0,
  vip_signup_granted INTEGER NOT NULL DEFAULT 0,
  vip_bonus_day INTEGER NOT NULL DEFAULT -1,
  no_ads_start_ms INTEGER NOT NULL DEFAULT 0,
  push_token TEXT NOT NULL DEFAULT '',
  ads_started INTEGER NOT NULL DEFAULT 0,
  ads_finished INTEGER NOT NULL DEFAULT 0
);
-- A player's entry in one occurrence of a draw: slots, line count and, once drawn, the result.
CREATE TABLE entries(
  player_id INTEGER NOT NULL REFERENCES players(id),
  draw_id TEXT NOT NULL,
  at_ms INTEGER NOT NULL,
  slots INTEGER NOT NULL,
  lines INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL,
  scored INTEGER NOT NULL DEFAULT 0,
  cash INTEGER NOT NULL DEFAULT 0,
  tokens INTEGER NOT NULL DEFAULT 0,
  jackpot INTEGER NOT NULL DEFAULT 0,
  claimed INTEGER NOT NULL DEFAULT 0,
  claim_kind TEXT NOT NULL DEFAULT '',
  multiplier INTEGER NOT NULL DEFAULT 0,
  credited INTEGER NOT NULL DEFAULT 0,
  claimed_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(player_id, draw_id, at_ms)
) WITHOUT ROWID;
-- Unclaimed entries with lines: the open and the drawn, not yet claimed ones (a handful per player).
CREATE INDEX entries_pending ON entries(player_id, draw_id, at_ms) WHERE claimed = 0 AND lines > 0;
CREATE INDEX entries_unscored ON entries(at_ms) WHERE scored = 0 AND lines > 0;
CREATE INDEX entries_occurrence ON entries(draw_id, at_ms);
-- Lines clustered by entry, in entry order (seq counts from 0).
CREATE TABLE lines(
  player_id INTEGER NOT NULL REFERENCES players(id),
  draw_id TEXT NOT NULL,
  at_ms INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  n1 INTEGER NOT NULL, n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL,
  b1 TEXT NOT NULL, b2 TEXT NOT NULL,
  canon TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  PRIMARY KEY(player_id, draw_id, at_ms, seq)
) WITHOUT ROWID;
CREATE UNIQUE INDEX lines_canon ON lines(player_id, draw_id, at_ms, canon);
CREATE TABLE occurrences(
  draw_id TEXT NOT NULL,
  at_ms INTEGER NOT NULL,
  n1 INTEGER NOT NULL, n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL,
  b1 TEXT NOT NULL, b2 TEXT NOT NULL,
  jackpot INTEGER NOT NULL,
  jackpot_winners INTEGER NOT NULL,
  drawn_ms INTEGER NOT NULL,
  PRIMARY KEY(draw_id, at_ms)
) WITHOUT ROWID;
CREATE TABLE ledger(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  at_ms INTEGER NOT NULL
);
CREATE TABLE cash_claims(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  kind TEXT NOT NULL,
  draw_id TEXT NOT NULL DEFAULT '',
  at_ms INTEGER NOT NULL DEFAULT 0,
  card_id INTEGER NOT NULL DEFAULT 0,
  amount INTEGER NOT NULL,
  currency TEXT NOT NULL,
  email TEXT NOT NULL,
  name TEXT NOT NULL,
  created_ms INTEGER NOT NULL
);
CREATE TABLE winners(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  draw TEXT NOT NULL,
  amount INTEGER NOT NULL,
  currency TEXT NOT NULL,
  date_ms INTEGER NOT NULL
);
CREATE INDEX winners_by_date ON winners(date_ms);
-- state: 0 open, 1 played (losing card reported), 2 claimed (won card cashed out), 3 expired
CREATE TABLE scratch_cards(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  period_ms INTEGER NOT NULL,
  win INTEGER NOT NULL,
  prize INTEGER NOT NULL,
  tokens_win INTEGER NOT NULL,
  state INTEGER NOT NULL DEFAULT 0,
  done_ms INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX scratch_by_player ON scratch_cards(player_id, period_ms);
CREATE TABLE events(
  id INTEGER PRIMARY KEY,
  received_ms INTEGER NOT NULL,
  uid TEXT NOT NULL,
  name TEXT NOT NULL,
  body TEXT NOT NULL
);
CREATE TABLE merges(
  id INTEGER PRIMARY KEY,
  guest_uid TEXT NOT NULL,
  social_uid TEXT NOT NULL,
  email TEXT NOT NULL,
  merged_ms INTEGER NOT NULL
);
CREATE TABLE message_seen(
  game TEXT NOT NULL,
  uid TEXT NOT NULL,
  last_seen INTEGER NOT NULL,
  PRIMARY KEY(game, uid)
) WITHOUT ROWID;
)SQL";

// Version 2: the replies of recent writes by request id (server/detail/RequestLog.h).
const char* const kSchemaV2 = R"SQL(
CREATE TABLE request_log(
  seq INTEGER PRIMARY KEY,
  request_id TEXT NOT NULL UNIQUE,
  player TEXT NOT NULL,
  function TEXT NOT NULL,
  digest TEXT NOT NULL,
  reply TEXT NOT NULL,
  at_ms INTEGER NOT NULL
);
CREATE INDEX request_log_by_player ON request_log(player, seq);
CREATE INDEX request_log_by_time ON request_log(at_ms);
)SQL";

// Version 3: the identity pool and who acts for which player id.
const char* const kSchemaV3 = R"SQL(
CREATE TABLE identities(
  id TEXT PRIMARY KEY,
  pool_id TEXT NOT NULL,
  created_ms INTEGER NOT NULL
) WITHOUT ROWID;
-- A provider user belongs to one identity; an identity with logins is an authenticated one.
CREATE TABLE identity_logins(
  provider TEXT NOT NULL,
  user_id TEXT NOT NULL,
  identity_id TEXT NOT NULL REFERENCES identities(id),
  linked_ms INTEGER NOT NULL,
  PRIMARY KEY(provider, user_id)
) WITHOUT ROWID;
CREATE INDEX identity_logins_by_identity ON identity_logins(identity_id);
-- Temporary credentials: the secret key is kept because checking a signature needs it; the session
-- token only as its SHA-256.
CREATE TABLE credentials(
  access_key_id TEXT PRIMARY KEY,
  identity_id TEXT NOT NULL REFERENCES identities(id),
  secret_key TEXT NOT NULL,
  session_token_sha256 TEXT NOT NULL,
  expires_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX credentials_by_expiry ON credentials(expires_ms);
-- The identity that acts for a player id: the first that did, or the one holding its login.
CREATE TABLE player_bindings(
  uid TEXT PRIMARY KEY,
  identity_id TEXT NOT NULL,
  bound_ms INTEGER NOT NULL
) WITHOUT ROWID;
)SQL";

// Version 4: each entry with lines keeps them as the JSON text replies carry (in a rowid table,
// whose rows stay within a page where an entry's row would spill into overflow pages); adding a
// line rewrites no index (the partial indexes no longer name the line count: an entry without
// lines counts as scored, nothing being left to score); events are counted per player and time
// window for the event quota.
const char* const kSchemaV4 = R"SQL(
CREATE TABLE entry_lines(
  player_id INTEGER NOT NULL,
  draw_id TEXT NOT NULL,
  at_ms INTEGER NOT NULL,
  lines_json TEXT NOT NULL,
  UNIQUE(player_id, draw_id, at_ms)
);
UPDATE entries SET scored = 1 WHERE lines = 0;
DROP INDEX entries_pending;
CREATE INDEX entries_pending ON entries(player_id, draw_id, at_ms) WHERE claimed = 0;
DROP INDEX entries_unscored;
CREATE INDEX entries_unscored ON entries(at_ms) WHERE scored = 0;
CREATE TABLE event_quota(
  uid TEXT PRIMARY KEY,
  window_ms INTEGER NOT NULL,
  events INTEGER NOT NULL,
  bytes INTEGER NOT NULL
) WITHOUT ROWID;
)SQL";

// Version 5: the store receipts that have started a VIP or no-ads period, each usable once.
const char* const kSchemaV5 = R"SQL(
CREATE TABLE store_receipts(
  transaction_id TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  product TEXT NOT NULL,
  used_ms INTEGER NOT NULL
) WITHOUT ROWID;
)SQL";

// Version 6: the signatures of signed writes, each kept in its write's own savepoint until a copy
// can no longer be accepted (server/detail/Replays.h).
const char* const kSchemaV6 = R"SQL(
CREATE TABLE seen_signatures(
  signature TEXT PRIMARY KEY,
  until_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX seen_signatures_by_time ON seen_signatures(until_ms);
)SQL";

// Fills entry_lines from the lines written before version 4.
void fillLinesText(Connection& c) {
    struct Key {
        int64_t player;
        std::string draw;
        int64_t at;
    };
    // The keys are collected first, so no read of entries is still open while the loop below runs
    // its own queries and inserts.
    std::vector<Key> keys;
    {
        auto q = c.Prepare("SELECT player_id, draw_id, at_ms FROM entries WHERE lines > 0");
        while (q->Step()) keys.push_back({q->Int(0), q->Text(1), q->Int(2)});
    }
    for (const auto& k : keys) {
        std::vector<LinesManagerRecords::LineResponse> lines;
        {
            // The order by seq keeps the JSON array in the order in which the lines were added.
            // The inner block ends this query before the insert is prepared.
            auto q = c.Prepare(
                "SELECT n1, n2, n3, n4, n5, b1, b2 FROM lines WHERE player_id = ? AND draw_id = ? AND at_ms = ? "
                "ORDER BY seq");
            q->Bind(1, k.player).Bind(2, k.draw).Bind(3, k.at);
            while (q->Step())
                lines.push_back({{static_cast<int>(q->Int(0)), static_cast<int>(q->Int(1)), static_cast<int>(q->Int(2)),
                                  static_cast<int>(q->Int(3)), static_cast<int>(q->Int(4))},
                                 {q->Text(5), q->Text(6)}});
        }
        auto q = c.Prepare("INSERT INTO entry_lines(player_id, draw_id, at_ms, lines_json) VALUES(?, ?, ?, ?)");
        q->Bind(1, k.player).Bind(2, k.draw).Bind(3, k.at).Bind(4, Engine::Json::ToJson(lines)).Run();
    }
}
}  // namespace

void Store::migrate(Connection& c) {
    // Takes the write lock before the version is read. A second process starting on the same file
    // waits, then finds the new version and skips the steps; with a plain BEGIN both could read
    // the old one.
    c.Exec("BEGIN IMMEDIATE");
    try {
        int64_t version = 0;
        {
            auto q = c.Prepare("PRAGMA user_version");
            // A new file reports 0, so it goes through every step.
            if (q->Step()) version = q->Int(0);
        }
        // A newer schema may hold what this code does not know, so the store is refused unchanged.
        if (version > SchemaVersion)
            throw StoreError("the store '" + path + "' has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(SchemaVersion));
        // Each step brings the schema from one version to the next, so the order matters. A store
        // at version 3 skips the first three steps and runs the fourth, its filling of
        // entry_lines, the fifth and the sixth.
        if (version < 1) c.Exec(kSchemaV1);
        if (version < 2) c.Exec(kSchemaV2);
        if (version < 3) c.Exec(kSchemaV3);
        if (version < 4) {
            c.Exec(kSchemaV4);
            // Needs the table that the step above has just created; on a new file there are no
            // entries and it adds nothing.
            fillLinesText(c);
        }
        if (version < 5) c.Exec(kSchemaV5);
        if (version < 6) c.Exec(kSchemaV6);
        // The version is written in the same transaction as the steps, so a crash leaves either
        // the old schema with its old number or the new one with its new number.
        if (version < SchemaVersion) c.Exec(("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
        c.Exec("COMMIT");
    } catch (...) {
        try {
            // A failing rollback is ignored, so that the caller gets the error that stopped the
            // migration and not this one.
            c.Exec("ROLLBACK");
        } catch (...) {}
        throw;
    }
}

}  // namespace Server
