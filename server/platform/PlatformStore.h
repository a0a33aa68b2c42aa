#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Server::Platform {

// A tracked analytics event as the service stored it.
struct StoredEvent {
    std::string replayId;
    std::string userId;
    std::string sessionId;
    std::string name;
    int64_t timestamp = 0;
    std::map<std::string, std::string> data;
    int64_t gameSessionId = 0;
    bool isOffline = false;
};

struct DataRequestRecord {
    std::string kind;  // "download" or "removal"
    std::string userId;
    std::string email;
    std::string phone;
};

// SQLite storage of the platform service: users (tokens kept only as SHA-256 hashes), sessions,
// tracked events (one row per replay id) and data requests. Every statement binds its values.
// Safe from any thread (one connection behind a mutex).
class PlatformStore {
public:
    explicit PlatformStore(const std::string& path);  // ":memory:" for a private store
    ~PlatformStore();
    PlatformStore(const PlatformStore&) = delete;
    PlatformStore& operator=(const PlatformStore&) = delete;

    bool Ok() const { return db != nullptr; }
    // Why the store is not usable: it cannot be opened, or it is damaged (named with what to do).
    const std::string& Problem() const { return problem; }

    void AddUser(const std::string& userId, const std::string& authToken, const std::string& deviceToken,
                 int64_t nowMs);
    bool UserExists(const std::string& userId);
    bool CheckAuthToken(const std::string& userId, const std::string& authToken);
    void SetDeviceToken(const std::string& userId, const std::string& deviceToken);
    int UserCount();

    void AddSession(const std::string& sessionId, const std::string& userId, int64_t nowMs);
    // The user of a live session; none when unknown or expired.
    std::optional<std::string> SessionUser(const std::string& sessionId);
    void ExpireSessions();

    // Stores the events in one transaction; a replay id already stored is kept as it was.
    bool AddEvents(const std::vector<StoredEvent>& events, int64_t nowMs);
    std::vector<StoredEvent> Events();
    int RemoveEventsOf(const std::string& userId);

    void AddDataRequest(const DataRequestRecord& r, int64_t nowMs);
    std::vector<DataRequestRecord> DataRequests();

    static std::string Hash(const std::string& secret);  // SHA-256, hex
    static std::string RandomId(int bytes);              // cryptographic random bytes, hex

private:
    bool exec(const char* sql);
    std::mutex mu;
    sqlite3* db = nullptr;
    std::string problem;
};

}  // namespace Server::Platform
