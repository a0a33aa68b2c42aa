#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ZeltoExternals {

// Listener list that can be changed and raised from any thread. Add and Remove replace the list
// (copy on write; the lock covers only the pointer); Raise calls the listeners of a snapshot
// outside any lock, so a listener may add or remove listeners (also itself). A listener removed
// while another thread raises may still be called once by that raise.
template <class... Args>
class ConcurrentEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler handler) {
        Handle id = nextId.fetch_add(1) + 1;
        auto fn = std::make_shared<const Handler>(std::move(handler));
        update([&](List& l) { l.push_back({id, fn}); });
        return id;
    }

    void Remove(Handle handle) {
        update([&](List& l) { std::erase_if(l, [&](const Entry& e) { return e.id == handle; }); });
    }

    void Clear() {
        std::lock_guard writing(writer);
        auto empty = std::make_shared<const List>();
        std::lock_guard lock(mutex);
        list.swap(empty);
    }

    int Count() const { return static_cast<int>(snapshot()->size()); }

    void Raise(Args... args) const {
        auto listeners = snapshot();
        for (const auto& e : *listeners) (*e.fn)(args...);
    }

private:
    struct Entry {
        Handle id;
        std::shared_ptr<const Handler> fn;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> snapshot() const {
        std::lock_guard lock(mutex);
        return list;
    }

    // Writers are serialised by their own lock, so none loses another's change; the old list is
    // released outside the pointer's lock.
    template <class F>
    void update(F change) {
        std::lock_guard writing(writer);
        auto next = std::make_shared<List>(*snapshot());
        change(*next);
        std::shared_ptr<const List> replacement = std::move(next);
        std::lock_guard lock(mutex);
        list.swap(replacement);
    }

    mutable std::mutex mutex;  // guards `list` (the pointer only)
    std::mutex writer;
    std::shared_ptr<const List> list = std::make_shared<const List>();
    std::atomic<Handle> nextId{0};
};

}  // namespace ZeltoExternals
