#include "engine/Debug.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using Engine::Debug;
using Engine::LogType;

// Listeners come and go on one thread while others log: a listener kept throughout gets every
// line, and one removed before the logging ends gets no line written after its removal.
TEST(LogListeners, AddAndRemoveFromAnyThreadWhileOthersLog) {
    Engine::LogCapture quiet;  // keeps the lines out of the test output's way
    bool console = Debug::ConsoleOutput();
    Debug::SetConsoleOutput(false);
    std::atomic<int> kept{0}, churned{0};
    auto keptHandle = Debug::logMessageReceived().Add([&](const std::string& m, const std::string&, LogType) {
        if (m.starts_with("listener-test ")) ++kept;
    });
    constexpr int Threads = 4, Lines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < Lines; ++i) Debug::Log("listener-test " + std::to_string(i));
        });
    for (int i = 0; i < 200; ++i) {
        auto h = Debug::logMessageReceived().Add([&](const std::string&, const std::string&, LogType) { ++churned; });
        Debug::logMessageReceived().Remove(h);
    }
    for (auto& w : writers) w.join();
    int before = churned.load();
    Debug::Log("listener-test after");
    EXPECT_EQ(churned.load(), before);
    EXPECT_EQ(kept.load(), Threads * Lines + 1);
    Debug::logMessageReceived().Remove(keptHandle);
    Debug::Log("listener-test removed");
    EXPECT_EQ(kept.load(), Threads * Lines + 1);
    Debug::SetConsoleOutput(console);
}
