#pragma once
// Internal: replies of read-only calls kept for reuse, bounded in bytes (least recently used go
// first). An entry names the player its reply depends on and the commit count read before its read
// transaction began; it is good while no commit touching that player (or every player) has come
// since, and while the clock lies within [computed at, valid until).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Server::detail {

class ReplyCache {
public:
    explicit ReplyCache(size_t maxBytes);
    ReplyCache(const ReplyCache&) = delete;
    ReplyCache& operator=(const ReplyCache&) = delete;

    // The commit count; read it before the read transaction whose reply is put.
    uint64_t Epoch() const { return commits.load(std::memory_order_acquire); }

    bool Find(const std::string& key, int64_t now, std::string& body);
    void Put(const std::string& key, uint64_t epoch, int64_t playerId, int64_t from, int64_t until, std::string body);

    // After a commit and before it is answered: replies of these players (of all when `all`) are stale.
    void Committed(const std::vector<int64_t>& players, bool all);

    size_t Bytes() const;  // what the kept entries cost
    size_t MaxBytes() const { return maxBytes; }
    // What one entry costs: its key, its reply and a fixed amount for the bookkeeping.
    static size_t Cost(std::string_view key, std::string_view body) { return key.size() + body.size() + kOverhead; }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const std::string> body;  // copied out of the lock by Find
        int64_t playerId;
        uint64_t epoch;
        int64_t from, until;
    };
    struct Shard {
        mutable std::mutex mu;
        std::list<Entry> lru;                                                    // most recently used first
        std::unordered_map<std::string_view, std::list<Entry>::iterator> index;  // keys point into lru
        size_t bytes = 0;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kStripes = 4096;  // players share a commit stamp by id modulo this
    static constexpr size_t kOverhead = 160;

    Shard& shard(const std::string& key) { return shards[std::hash<std::string>{}(key) % kShards]; }
    bool fresh(const Entry& e, int64_t now) const;
    static void erase(Shard& s, std::list<Entry>::iterator it);

    const size_t maxBytes;
    std::array<Shard, kShards> shards;
    // The last commit that touched a stripe of players, and the last that touched all.
    std::array<std::atomic<uint64_t>, kStripes> touched{};
    std::atomic<uint64_t> touchedAll{0};
    std::atomic<uint64_t> commits{0};
};

}  // namespace Server::detail
