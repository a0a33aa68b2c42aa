#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
// The bytes of a function or member-function pointer: equal for the same operation.
using CallableKey = std::array<unsigned char, 16>;
template <class M>
CallableKey KeyOf(M m) {
    static_assert(sizeof(M) <= sizeof(CallableKey));
    CallableKey k{};
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
}
}  // namespace detail

// Multicast listener list. Listeners run in the order they were added. A listener removed
// during a raise is not called afterwards; one added during a raise runs from the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler h) { return add(std::move(h), nullptr, {}); }

    // A member listener; it can be removed again by the same target and method.
    template <class T>
    Handle Add(T* target, void (T::*method)(Args...)) {
        return add([target, method](Args... a) { (target->*method)(a...); }, target, detail::KeyOf(method));
    }

    void Remove(Handle h) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if ((*it)->id == h) {
                (*it)->alive = false;
                entries.erase(it);
                return;
            }
    }

    // Removes the last added listener equal to (target, method), as removing "an equal callback".
    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        auto k = detail::KeyOf(method);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if ((*it)->target == target && (*it)->key == k) {
                (*it)->alive = false;
                entries.erase(std::next(it).base());
                return;
            }
    }

    // Removes every listener bound to target.
    void RemoveTarget(const void* target) {
        for (auto it = entries.begin(); it != entries.end();)
            if ((*it)->target == target) {
                (*it)->alive = false;
                it = entries.erase(it);
            } else ++it;
    }

    void Clear() {
        for (auto& e : entries) e->alive = false;
        entries.clear();
    }

    int Count() const { return static_cast<int>(entries.size()); }
    bool Empty() const { return entries.empty(); }

    void Raise(Args... args) const {
        if (entries.empty()) return;
        if (entries.size() == 1) {  // common case: no snapshot needed
            auto e = entries.front();
            e->fn(args...);
            return;
        }
        auto snapshot = entries;
        for (auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }

private:
    using Key = detail::CallableKey;
    struct Entry {
        Handle id;
        Handler fn;
        const void* target;
        Key key;
        bool alive = true;
    };
    Handle add(Handler h, const void* target, Key key) {
        auto e = std::make_shared<Entry>(Entry{++nextId, std::move(h), target, key});
        entries.push_back(e);
        return e->id;
    }
    std::vector<std::shared_ptr<Entry>> entries;
    Handle nextId = 0;
};

// A scene-bound ordered list of callables without arguments.
class EventList {
public:
    void Add(std::function<void()> fn) { fns.push_back(std::move(fn)); }
    void Clear() { fns.clear(); }
    int Count() const { return static_cast<int>(fns.size()); }
    void Invoke() const {
        auto copy = fns;
        for (auto& f : copy)
            if (f) f();
    }

private:
    std::vector<std::function<void()>> fns;
};

}  // namespace Engine
