#pragma once
#include "engine/MainThreadQueue.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trevolo-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs the main-thread queue (real time) until done() holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    for (;;) {
        double now = std::chrono::duration<double>(clock::now() - start).count();
        Engine::MainThreadQueue::Main().RunDue(now, now);
        if (done()) return true;
        if (now > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Polls (without running the main-thread queue) until `done` holds or `limit` passes.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Whether resident-memory figures say anything about the code: not under ThreadSanitizer, whose
// shadow memory grows with every page the program touches.
#if defined(__SANITIZE_THREAD__)
constexpr bool kMemoryFiguresHold = false;
#else
constexpr bool kMemoryFiguresHold = true;
#endif

// The process's resident-memory high-water mark, lowered on construction to the memory resident
// now: Growth is then how far the peak rose above that (Linux).
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start = field("VmRSS:");
    }
    // Bytes the peak rose since construction.
    size_t Growth() const {
        size_t peak = field("VmHWM:");
        return peak > start ? peak - start : 0;
    }

private:
    static size_t field(const std::string& name) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == name) {
                size_t kb = 0;
                status >> kb;
                return kb * 1024;
            }
        return 0;
    }
    size_t start = 0;
};

// Texts added from any thread, taken in the order they came.
struct EventLog {
    void add(std::string e) {
        std::lock_guard lock(mu);
        events.push_back(std::move(e));
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mu);
        return std::exchange(events, {});
    }
    std::mutex mu;  // guards events and what a user adds beside them
    std::vector<std::string> events;
};

}  // namespace TestSupport
