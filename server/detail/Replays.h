#pragma once
// Internal: signed writes already answered, by signature, while a copy could still be accepted.
// The last replies are kept to answer a copy with; older copies are only known to have run.
// Guarded by the caller (the backend's writer lock).
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace Server::detail {

template <class Reply>
class Replays {
public:
    static constexpr size_t KeptReplies = 4096;

    // Forgets what can no longer be replayed at `now`.
    void Expire(int64_t now) {
        while (!order.empty() && order.front().first < now) {
            entries.erase(order.front().second);
            order.pop_front();
        }
    }
    // Seen: the entry (its reply when still kept); null when not seen.
    const std::optional<Reply>* Find(const std::string& key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    void Put(const std::string& key, int64_t until, Reply reply) {
        auto [it, fresh] = entries.try_emplace(key, std::move(reply));
        if (!fresh) return;
        order.emplace_back(until, key);  // requests arrive in about their time order
        replies.push_back(key);
        if (replies.size() > KeptReplies) {
            auto old = entries.find(replies.front());
            if (old != entries.end()) old->second.reset();
            replies.pop_front();
        }
    }

private:
    std::unordered_map<std::string, std::optional<Reply>> entries;
    std::deque<std::pair<int64_t, std::string>> order;  // (until, key), oldest first
    std::deque<std::string> replies;                    // keys whose reply is kept, oldest first
};

}  // namespace Server::detail
