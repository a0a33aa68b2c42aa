/*
 * Serves string, int and float preferences from a map in memory and writes changes through to an
 * SQLite table. The first access loads the whole table, after which reads stay in memory. A write
 * updates the map, marks its key dirty and wakes a background saver, which commits the collected
 * changes in one transaction. One mutex guards the shared store, and functions whose names end in
 * Locked expect the caller to hold it. Opening another path, closing and process exit all save
 * first, then retire the saver and join it after releasing the mutex.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Debug.h"
#include "engine/Device.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sqlite3.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace Engine {
namespace {
namespace fs = std::filesystem;

using Value = std::variant<std::string, int, float>;

constexpr auto kSaveDelay = std::chrono::seconds(1);  // changes are durable this long after the first

struct Store {
    std::mutex mu;
    std::condition_variable changed;  // a save is due, or the saver must stop
    std::thread saver;                // started by the first change after opening
    uint64_t saverGeneration = 0;     // a saver of an older one ends
    bool saveDue = false;             // a change waits for the saver
    std::chrono::steady_clock::time_point dueAt;
    bool exiting = false;  // no saver from now on
    bool open = false;
    std::string path;
    sqlite3* db = nullptr;  // null: memory only (the file could not be used)
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string> dirty;  // keys set or deleted since the last Save
    bool cleared = false;                   // DeleteAll since the last Save
};

Store& store() {
    static Store* s = new Store;  // never destroyed: the exit handler may still need it
    return *s;
}

// Opening can fail without yielding a handle to ask for a message, so the result code supplies the
// text then.
std::string sqliteError(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

bool exec(sqlite3* db, const char* sql, std::string& error) {
    if (!db) return false;
    char* msg = nullptr;
    // The message is allocated by SQLite, so it is copied into error and then released with
    // sqlite3_free.
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
}

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Opens the file and reads every row. On failure the handle is closed, error says why and corrupt
// tells a damaged file from one that cannot be reached.
bool openFile(const std::string& path, sqlite3*& db, std::unordered_map<std::string, Value>& values, std::string& error,
              bool& corrupt) {
    // Both outputs are reset because a second attempt, after a damaged file was moved away, passes
    // the same variables again.
    db = nullptr;
    corrupt = false;
    values.clear();
    // NOMUTEX turns off SQLite's own locking of the connection. The saver and the callers share
    // it, so each use has to happen under the store's mutex.
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Takes its text by value because sqlite3_errmsg points into the connection, which is closed
    // here. The error code is also read before closing. It only ever raises corrupt, so a caller
    // that has already set it keeps it. Statements must be finalized before this is called, or
    // sqlite3_close would refuse to close.
    auto fail = [&](std::string why) {
        error = std::move(why);
        if (db && isCorruption(sqlite3_extended_errcode(db))) corrupt = true;
        if (db) sqlite3_close(db);
        db = nullptr;
        values.clear();
        return false;
    };
    if (rc != SQLITE_OK) return fail(sqliteError(db, rc));
    sqlite3_busy_timeout(db, 2000);
    std::string err;
    // The value column has no declared type, so SQLite stores each value as it was bound. A float
    // 3.0 comes back as SQLITE_FLOAT and not as an integer, which the type switch below relies on.
    if (!exec(db, "PRAGMA journal_mode=WAL", err) || !exec(db, "PRAGMA synchronous=FULL", err) ||
        !exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", err))
        return fail(err);
    // A sound file yields the single row "ok"; other rows describe damage, and the last of them is
    // reported. Damage can also make the step itself fail, which the check of rc catches.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    std::string check;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (t && std::string_view(t) != "ok") check = t;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
    if (!check.empty()) {
        corrupt = true;
        return fail("integrity check: " + check);
    }

    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The length comes from SQLite and not from a terminator, so text with embedded zero bytes
        // survives. The bytes are asked for after the text, since fetching the text may convert
        // the value.
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: values[key] = static_cast<int>(sqlite3_column_int64(st, 1)); break;
            case SQLITE_FLOAT: values[key] = static_cast<float>(sqlite3_column_double(st, 1)); break;
            case SQLITE_TEXT: {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                values[key] = std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
                break;
            }
            // The row is only left out of the map. It stays in the file until its key is written
            // or everything is deleted.
            default: Debug::LogWarning("PlayerPrefs: ignoring a stored value of unknown type"); break;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
    return true;
}

// Moves the database together with its side files, since a leftover -wal must not sit beside a new
// database of the same name. "prefs.db-wal" becomes "prefs.db.corrupt-wal", so the moved files
// still match each other. An earlier copy of that name is replaced, and a file that cannot be
// renamed is deleted.
void setAside(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::path from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, path + ".corrupt" + suffix, ec);
        if (ec) {
            fs::remove(from, ec);
            if (ec) Debug::LogError("PlayerPrefs: cannot move aside " + from.string() + ": " + ec.message());
        }
    }
}

void saveLocked(Store& s);
void closeLocked(Store& s);

// Saves the changes of about a second together, in one transaction, a second after the first.
void saverLoop(Store& s, uint64_t generation) {
    std::unique_lock lock(s.mu);
    auto retired = [&] { return s.saverGeneration != generation; };
    for (;;) {
        // Both waits release the mutex while sleeping. The generation is tested before saveDue, so
        // a retired saver leaves even if a newer change is waiting for its successor.
        s.changed.wait(lock, [&] { return retired() || s.saveDue; });
        // Only retirement ends this wait early; a wake-up for another reason goes back to sleep
        // until dueAt. A timeout returns false and falls through to the save.
        if (retired() || s.changed.wait_until(lock, s.dueAt, retired)) return;  // whoever retired it saved
        // Reset under the same lock that covers the save, so a change made afterwards sets a new
        // deadline.
        s.saveDue = false;
        saveLocked(s);
    }
}

// A change was made: it is saved within kSaveDelay.
void changedLocked(Store& s) {
    // A pending deadline is not moved. With changes at 0, 0.3 and 0.9 s, all three are saved at 1
    // s, and a steady stream of changes cannot postpone the save.
    if (s.saveDue || s.exiting) return;
    s.saveDue = true;
    s.dueAt = std::chrono::steady_clock::now() + kSaveDelay;
    // Not joinable means no saver was started yet or the last one was moved out on retirement. The
    // new thread first blocks on the mutex, which the caller still holds.
    if (!s.saver.joinable()) s.saver = std::thread([&s, g = s.saverGeneration] { saverLoop(s, g); });
    s.changed.notify_all();
}

// Ends the saver (after everything was saved or dropped); join the thread outside the lock.
std::thread retireSaverLocked(Store& s) {
    // Moving the thread out leaves s.saver empty, so a later change can start a successor while
    // the old one is still ending.
    ++s.saverGeneration;
    s.saveDue = false;
    return std::move(s.saver);
}

// The generation must already have been raised under the lock. Joining with the mutex held would
// deadlock, because the saver needs it to wake and see that it is retired.
void join(Store& s, std::thread saver) {
    s.changed.notify_all();
    if (saver.joinable()) saver.join();
}

void exitHandler() {
    Store& s = store();
    std::thread saver;
    {
        std::lock_guard lock(s.mu);
        closeLocked(s);
        // From here changes no longer start a thread; they reach the file only through an explicit
        // Save.
        s.exiting = true;
        saver = retireSaverLocked(s);
    }
    join(s, std::move(saver));
}

// Expects a closed store, since s.db is overwritten without being closed.
void openLocked(Store& s, const std::string& path) {
    static std::once_flag registered;
    // Exit handlers and static destructors run in reverse order of registration, so logger state
    // built first outlives the handler. Reopening the store does not register it again.
    std::call_once(registered, [] {
        { LogCapture warmUp; }  // the logger's state exists before the exit handler may log
        std::atexit(exitHandler);
    });
    // Set before the file is tried and kept on failure, so a memory-only store does not retry the
    // file on each access.
    s.open = true;
    s.path = path;
    s.values.clear();
    s.dirty.clear();
    s.cleared = false;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // The error code is not examined: if the directory is unusable, opening the file fails and
    // reports it.
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string error;
    bool corrupt = false;
    if (openFile(path, s.db, s.values, error, corrupt)) return;
    if (corrupt) {
        Debug::LogError("PlayerPrefs: the store " + path + " is corrupt (" + error + "); it is moved to " + path +
                        ".corrupt and the preferences start empty");
        setAside(path);
        if (openFile(path, s.db, s.values, error, corrupt)) return;
    }
    Debug::LogError("PlayerPrefs: cannot open " + path + " (" + error + "); preferences are kept in memory only");
}

void ensureOpen(Store& s) {
    if (!s.open) openLocked(s, Device::persistentDataPath() + "/prefs.db");
}

// Text is bound by length, and SQLITE_TRANSIENT makes SQLite take its own copy. Widening a float
// to double is exact, so the cast on loading restores the same float.
bool bindValue(sqlite3_stmt* st, int index, const Value& v) {
    if (auto* t = std::get_if<std::string>(&v))
        return sqlite3_bind_text(st, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT) == SQLITE_OK;
    if (auto* i = std::get_if<int>(&v)) return sqlite3_bind_int64(st, index, *i) == SQLITE_OK;
    return sqlite3_bind_double(st, index, static_cast<double>(std::get<float>(v))) == SQLITE_OK;
}

// Writes every change since the last Save in one transaction; on failure the changes stay pending.
void saveLocked(Store& s) {
    if (!s.open || !s.db || (s.dirty.empty() && !s.cleared)) return;
    std::string error;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    // Takes the write lock at the start, so waiting for another writer, up to the busy timeout,
    // happens before any row is touched.
    bool ok = exec(s.db, "BEGIN IMMEDIATE", error);
    // Must precede the writes below: after DeleteAll and then SetInt("a", 1), the table is emptied
    // first and then receives only "a".
    if (ok && s.cleared) ok = exec(s.db, "DELETE FROM prefs", error);
    if (ok)
        ok = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", -1, &put, nullptr) ==
                 SQLITE_OK &&
             sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    if (!ok && error.empty()) error = sqlite3_errmsg(s.db);
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto found = s.values.find(*it);
        // A dirty key that is missing from the map was deleted, so its row is removed.
        sqlite3_stmt* st = found != s.values.end() ? put : del;
        // A statement that has been stepped must be reset before it can be bound again.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        ok = sqlite3_bind_text(st, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT) == SQLITE_OK &&
             (found == s.values.end() || bindValue(st, 2, found->second)) && sqlite3_step(st) == SQLITE_DONE;
        if (!ok) error = sqlite3_errmsg(s.db);
    }
    // Finalizing a null statement does nothing, so this also covers a failed prepare.
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok) ok = exec(s.db, "COMMIT", error);
    if (!ok) {
        // ROLLBACK itself fails if BEGIN did, so its message goes elsewhere and the first error is
        // the one logged.
        std::string ignored;
        exec(s.db, "ROLLBACK", ignored);
        Debug::LogError("PlayerPrefs: saving failed (" + error + "); the changes stay pending");
        return;
    }
    s.dirty.clear();
    s.cleared = false;
}

void closeLocked(Store& s) {
    if (!s.open) return;
    saveLocked(s);
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.open = false;
    s.values.clear();
    s.dirty.clear();
    s.cleared = false;
}

// Types are not converted: after SetInt("n", 3), GetFloat("n", 0.5f) returns 0.5.
template <class T>
T get(const std::string& key, T defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    ensureOpen(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;  // stored with another type
}

void set(const std::string& key, Value value) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    ensureOpen(s);
    s.values[key] = std::move(value);
    s.dirty.insert(key);
    changedLocked(s);
}
}  // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { set(key, value); }
// Results match keys by position; a missing key or a value of another type leaves an empty string.
std::vector<std::string> PlayerPrefs::GetStrings(const std::vector<std::string>& keys) {
    constexpr size_t perThread = 8192;  // keys; fewer are read on the calling thread alone
    std::vector<std::string> out(keys.size());
    Store& s = store();
    std::lock_guard lock(s.mu);
    ensureOpen(s);
    // Lookups only, under the lock: the map is read from several threads and changed by none.
    auto read = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            auto it = s.values.find(keys[i]);
            if (it == s.values.end()) continue;
            if (auto* text = std::get_if<std::string>(&it->second)) out[i] = *text;
        }
    };
    // With 20000 keys and at least three hardware threads this gives 1 + 20000 / 8192 = 3 threads
    // and slices of 6667, the last ending at 20000. No keys gives one thread and an empty slice.
    size_t threads =
        std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()), 1 + keys.size() / perThread});
    std::vector<std::thread> helpers;
    size_t slice = (keys.size() + threads - 1) / threads;
    // Each thread writes only its own range of out, which already has its full size, so the
    // results need no lock. The calling thread takes the first slice.
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(read, t * slice, std::min(keys.size(), (t + 1) * slice));
    read(0, std::min(keys.size(), slice));
    for (auto& h : helpers) h.join();
    return out;
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    ensureOpen(s);
    return s.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mu);
    ensureOpen(s);
    // Deleting an absent key marks nothing and schedules no save.
    if (s.values.erase(key)) {
        s.dirty.insert(key);
        changedLocked(s);
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    ensureOpen(s);
    s.values.clear();
    // Earlier pending keys need no writes of their own, because the cleared flag empties the whole
    // table.
    s.dirty.clear();
    s.cleared = true;
    changedLocked(s);
}

// Writes at once on the calling thread. A deadline already set stays, and the saver then finds
// nothing left to write unless more has changed. A store that is not open is left closed.
void PlayerPrefs::Save() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    saveLocked(s);
}

void PlayerPrefs::Open(const std::string& path) {
    Store& s = store();
    std::thread saver;
    {
        std::lock_guard lock(s.mu);
        // Pending changes go to the old path before the new one is loaded. The saver is retired
        // under the same lock, so it cannot act on the new store.
        closeLocked(s);
        saver = retireSaverLocked(s);
        openLocked(s, path);
    }
    join(s, std::move(saver));
}

// A later access opens the store again at the default path, not at the one that was closed.
void PlayerPrefs::Close() {
    Store& s = store();
    std::thread saver;
    {
        std::lock_guard lock(s.mu);
        closeLocked(s);
        saver = retireSaverLocked(s);
    }
    join(s, std::move(saver));
}

// Does not open the store; while closed it gives the path that the next access would use.
std::string PlayerPrefs::Path() {
    Store& s = store();
    std::lock_guard lock(s.mu);
    return s.open ? s.path : Device::persistentDataPath() + "/prefs.db";
}

}  // namespace Engine
