#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ZeltoExternals {

// Listener list that can be changed and raised from any thread. Add and Remove replace the list
// with compare-and-swap; Raise calls the listeners of a snapshot outside any lock, so a listener
// may add or remove listeners (also itself). A listener removed while another thread raises may
// still be called once by that raise.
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

    void Clear() { list.store(std::make_shared<const List>()); }

    int Count() const { return static_cast<int>(list.load()->size()); }

    void Raise(Args... args) const {
        auto snapshot = list.load();
        for (const auto& e : *snapshot) (*e.fn)(args...);
    }

private:
    struct Entry {
        Handle id;
        std::shared_ptr<const Handler> fn;
    };
    using List = std::vector<Entry>;

    template <class F>
    void update(F change) {
        auto current = list.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            change(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
    std::atomic<Handle> nextId{0};
};

}  // namespace ZeltoExternals
