#pragma once
// The backend's SQLite store: one file, a pool of connections (one per concurrent call), prepared
// statements cached per connection, and the schema created and migrated on open. SQLite's memory
// statistics (a process-wide mutex taken on every allocation) are off in any process linking this.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Server {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A prepared statement; Reset() clears its bindings and rewinds it.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t v);  // 1-based
    Statement& Bind(int index, std::string_view v);
    Statement& Bind(int index, const char* v) { return Bind(index, std::string_view(v)); }
    Statement& Bind(int index, const std::string& v) { return Bind(index, std::string_view(v)); }
    Statement& Bind(int index, int v) { return Bind(index, static_cast<int64_t>(v)); }
    Statement& BindNull(int index);

    bool Step();  // true while a row is available
    void Run();   // steps to completion
    void Reset();

    int64_t Int(int column) const;  // 0-based
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// Resets a statement when the scope ends.
class Query {
public:
    explicit Query(Statement& s) : s(s) { s.Reset(); }
    ~Query() { s.Reset(); }
    Statement* operator->() { return &s; }
    Statement& operator*() { return s; }

private:
    Statement& s;
};

class Connection {
public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql);
    // Transaction control through prepared statements.
    void Begin(bool immediate) { Prepare(immediate ? "BEGIN IMMEDIATE" : "BEGIN")->Run(); }
    void Commit() { Prepare("COMMIT")->Run(); }
    void Rollback();  // never throws
    // Nested work inside a transaction: undone alone by RollbackToSavepoint, kept by ReleaseSavepoint.
    void Savepoint() { Prepare("SAVEPOINT request")->Run(); }
    void ReleaseSavepoint() { Prepare("RELEASE request")->Run(); }
    // Never throws; false when the whole transaction is gone (SQLite ends it on some errors).
    bool RollbackToSavepoint();
    bool InTransaction() const;
    // The statement for `sql`, prepared once per connection. `sql` must be a string literal.
    Query Prepare(const char* sql);
    int64_t LastInsertId() const;
    int Changes() const;

private:
    friend class Store;
    sqlite3* db = nullptr;
    std::unordered_map<const char*, std::unique_ptr<Statement>> cache;
};

// How a damaged store is reported: the file, what is wrong and what to do.
std::string DamagedStore(const std::string& path, const std::string& finding);
// SQLite's quick check of the open store at `path`: "" when it passes, else what is wrong.
std::string CheckStore(sqlite3* db, const std::string& path);

class Store {
public:
    // Opens (creating when needed), checks (SQLite's quick check: a damaged store is refused with
    // DamagedStore's message) and migrates the store; throws StoreError.
    explicit Store(std::string path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A connection for one call; returned to the pool when the lease ends.
    class Lease {
    public:
        Lease(Store& s, std::unique_ptr<Connection> c) : store(s), conn(std::move(c)) {}
        ~Lease() { store.release(std::move(conn)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *conn; }
        Connection* operator->() { return conn.get(); }

    private:
        Store& store;
        std::unique_ptr<Connection> conn;
    };
    Lease Acquire();

    // The connection every write goes through (one at a time; it must not outlive the store). Its
    // commits never checkpoint: a thread of the store does, once the log holds kCheckpointFrames
    // pages, so that no commit waits for the copy and its syncs.
    std::unique_ptr<Connection> OpenWriter();

    static constexpr int SchemaVersion = 6;
    static constexpr int kCheckpointFrames = 8000;  // ~32 MB of log

private:
    void release(std::unique_ptr<Connection> c);
    void migrate(Connection& c);
    static int walHook(void* store, sqlite3*, const char*, int frames);
    void checkpoints();
    std::string path;
    std::mutex mu;
    std::vector<std::unique_ptr<Connection>> idle;  // guarded by mu

    std::mutex checkpointMu;
    std::condition_variable checkpointWake;
    bool checkpointDue = false, stopping = false;  // guarded by checkpointMu
    std::thread checkpointer;
};

}  // namespace Server
