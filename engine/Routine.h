#pragma once
// Routines: C++20 coroutines run by the runtime on the main thread.
//
//   Engine::Routine Blink() {
//       while (true) { co_await Engine::WaitForSeconds(0.5); toggle(); }
//   }
//   StartRoutine(Blink());                 // a member coroutine
//   StartRoutine(MakeRoutine([this]() -> Engine::Routine { co_await Engine::NextFrame(); done(); }));
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

namespace detail {
struct RoutineState;
}

enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedUpdate, EndOfFrame, Until, While };

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine runs it to completion before the awaiting routine goes on.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() {
        if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
    }

private:
    void reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// Builds a wait awaitable; the runtime resumes the routine when the wait is over.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter WaitForSeconds(double s) { return {WaitKind::Seconds, s, {}}; }           // scaled time
inline WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::Realtime, s, {}}; }  // unscaled real time
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0, {}}; }
inline WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> p) { return {WaitKind::While, 0, std::move(p)}; }

// Runs a coroutine lambda, keeping the lambda (and its captures) alive inside the routine.
// A coroutine lambda started as a temporary, `StartRoutine([&]() -> Routine {...}())`, dies with
// the statement while its routine still runs: wrap it, `StartRoutine(MakeRoutine([&]() -> Routine {...}))`.
template <class F>
Routine MakeRoutine(F f) {
    co_await f();
}

}  // namespace Engine
