/*
 * Keeps replies in shards, each with its own mutex, LRU list and equal share of the byte limit.
 * Staleness is judged by comparing an entry's epoch with the commit stamps, so Committed takes no
 * shard lock and removes nothing. A stale entry goes when Find meets it, Put replaces it or the
 * budget pushes it out.
 */
#include "server/detail/ReplyCache.h"

namespace Server::detail {

ReplyCache::ReplyCache(size_t maxBytes) : maxBytes(maxBytes) {}

bool ReplyCache::fresh(const Entry& e, int64_t now) const {
    // Ids 1 and 4097 share a stripe; a commit for one merely makes the other's replies stale too
    // early.
    const auto stripe = static_cast<uint64_t>(e.playerId) % kStripes;
    return touched[stripe].load(std::memory_order_acquire) <= e.epoch &&
           touchedAll.load(std::memory_order_acquire) <= e.epoch && now >= e.from && now < e.until;
}

void ReplyCache::erase(Shard& s, std::list<Entry>::iterator it) {
    s.bytes -= Cost(it->key, *it->body);
    // The index key is a view into the list node, so it must go before the node does.
    s.index.erase(std::string_view(it->key));
    s.lru.erase(it);
}

bool ReplyCache::Find(const std::string& key, int64_t now, std::string& body) {
    auto& s = shard(key);
    std::shared_ptr<const std::string> found;
    {
        std::lock_guard lock(s.mu);
        auto it = s.index.find(std::string_view(key));
        if (it == s.index.end()) return false;
        if (!fresh(*it->second, now)) {
            erase(s, it->second);
            return false;
        }
        s.lru.splice(s.lru.begin(), s.lru, it->second);
        found = it->second->body;
    }
    // Copied after the lock is released; the shared pointer keeps the text alive if the entry is
    // evicted meanwhile.
    body = *found;
    return true;
}

void ReplyCache::Put(const std::string& key, uint64_t epoch, int64_t playerId, int64_t from, int64_t until,
                     std::string body) {
    const size_t cost = Cost(key, body);
    const size_t budget = maxBytes / kShards;
    auto& s = shard(key);
    std::lock_guard lock(s.mu);
    if (auto it = s.index.find(std::string_view(key)); it != s.index.end()) erase(s, it->second);
    // Also keeps the eviction loop from reaching an empty list: with no bytes held, a cost within
    // budget fits.
    if (cost > budget) return;
    while (s.bytes + cost > budget) erase(s, std::prev(s.lru.end()));
    s.lru.push_front(Entry{key, std::make_shared<const std::string>(std::move(body)), playerId, epoch, from, until});
    s.index.emplace(std::string_view(s.lru.front().key), s.lru.begin());
    s.bytes += cost;
}

void ReplyCache::Committed(const std::vector<int64_t>& players, bool all) {
    // The stamps first, then the count: a reader that sees the new count also sees the commit.
    const uint64_t stamp = commits.load(std::memory_order_relaxed) + 1;
    for (int64_t id : players) touched[static_cast<uint64_t>(id) % kStripes].store(stamp, std::memory_order_release);
    if (all) touchedAll.store(stamp, std::memory_order_release);
    commits.store(stamp, std::memory_order_release);
}

size_t ReplyCache::Bytes() const {
    size_t total = 0;
    for (const auto& s : shards) {
        std::lock_guard lock(s.mu);
        total += s.bytes;
    }
    return total;
}

}  // namespace Server::detail
