#pragma once
// Internal: replies of read-only calls kept for reuse. An entry is good while no write has been
// committed since it was computed (the write generation is unchanged) and the clock lies within
// [computed at, valid until).
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Server::detail {

class ReplyCache {
public:
    bool Find(const std::string& key, uint64_t generation, int64_t now, std::string& body) {
        auto& s = shard(key);
        std::lock_guard lock(s.mu);
        auto it = s.entries.find(key);
        if (it == s.entries.end()) return false;
        const Entry& e = it->second;
        if (e.generation != generation || now < e.from || now >= e.until) {
            s.entries.erase(it);
            return false;
        }
        body = e.body;
        return true;
    }

    void Put(const std::string& key, uint64_t generation, int64_t from, int64_t until, const std::string& body) {
        auto& s = shard(key);
        std::lock_guard lock(s.mu);
        if (s.entries.size() >= kPerShard) s.entries.clear();   // bounded; refilled by later reads
        s.entries[key] = Entry{body, generation, from, until};
    }

private:
    struct Entry {
        std::string body;
        uint64_t generation;
        int64_t from, until;
    };
    struct Shard {
        std::mutex mu;
        std::unordered_map<std::string, Entry> entries;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kPerShard = 2048;
    Shard& shard(const std::string& key) { return shards[std::hash<std::string>{}(key) % kShards]; }
    std::array<Shard, kShards> shards;
};

}  // namespace Server::detail
