#pragma once
// The backend's SQLite store: one file, a pool of connections (one per concurrent call), prepared
// statements cached per connection, and the schema created and migrated on open.
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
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

    Statement& Bind(int index, int64_t v);           // 1-based
    Statement& Bind(int index, std::string_view v);
    Statement& Bind(int index, const char* v) { return Bind(index, std::string_view(v)); }
    Statement& Bind(int index, const std::string& v) { return Bind(index, std::string_view(v)); }
    Statement& Bind(int index, int v) { return Bind(index, static_cast<int64_t>(v)); }
    Statement& BindNull(int index);

    bool Step();               // true while a row is available
    void Run();                // steps to completion
    void Reset();

    int64_t Int(int column) const;     // 0-based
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
    void Rollback();   // never throws
    // The statement for `sql`, prepared once per connection. `sql` must be a string literal.
    Query Prepare(const char* sql);
    int64_t LastInsertId() const;
    int Changes() const;

private:
    sqlite3* db = nullptr;
    std::unordered_map<const char*, std::unique_ptr<Statement>> cache;
};

class Store {
public:
    // Opens (creating when needed) and migrates the store; throws StoreError.
    explicit Store(std::string path);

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

    static constexpr int SchemaVersion = 3;

private:
    void release(std::unique_ptr<Connection> c);
    void migrate(Connection& c);
    std::string path;
    std::mutex mu;
    std::vector<std::unique_ptr<Connection>> idle;   // guarded by mu
};

}  // namespace Server
