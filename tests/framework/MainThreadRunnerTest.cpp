#include "framework/core/ZeltoMainThreadRunner.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Engine;
using Zelto::Common::ZeltoMainThreadRunner;

namespace {
struct RunnerTest : ::testing::Test {
    Runtime rt;
    ZeltoMainThreadRunner* runner = GameObject::Create("Zelto")->AddComponent<ZeltoMainThreadRunner>();
    std::vector<int> order;
    void SetUp() override { rt.Frame(); }  // the runner has started
};
}  // namespace

TEST_F(RunnerTest, CallbacksRunOncePerFrameInInsertionOrderFromTheNextPass) {
    LogCapture log;
    runner->AddMainThreadCallback([&] { order.push_back(1); });
    runner->AddMainThreadCallback([] { throw std::runtime_error("boom"); });
    runner->AddMainThreadCallback(nullptr);
    runner->AddMainThreadCallback([&] {
        order.push_back(2);
        runner->AddMainThreadCallback([&] { order.push_back(4); });  // waits for the next pass
    });
    runner->AddMainThreadCallback([&] { order.push_back(3); });
    rt.Frame();  // taken in by this pass
    EXPECT_TRUE(order.empty());
    rt.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("boom"));
    rt.Frame();  // the nested one joined at the end of the last pass
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    rt.RunFrames(3);
    EXPECT_EQ(order.size(), 4u);  // each ran once, the throwing one too
    EXPECT_EQ(log.Count("boom"), 1);
    EXPECT_EQ(runner->PendingCallbacks(), 0u);
}

TEST_F(RunnerTest, DelaysCountScaledOrRealFrameTime) {
    double queuedAt = Time::realtimeSinceStartup();
    double ranAt = -1;
    runner->AddMainThreadCallback([&] { ranAt = Time::realtimeSinceStartup(); }, 0.5f);
    rt.RunUntil([&] { return ranAt >= 0; }, 2);
    EXPECT_GE(ranAt - queuedAt, 0.5 - 1e-6);
    EXPECT_LE(ranAt - queuedAt, 0.5 + 2.0 / 30 + 1e-6);

    // With the game clock stopped, only the real-time callback becomes due.
    Time::SetTimeScale(0);
    bool scaled = false, real = false;
    runner->AddMainThreadCallback([&] { scaled = true; }, 0.2f, true);
    runner->AddMainThreadCallback([&] { real = true; }, 0.2f, false);
    rt.RunFrames(20);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    rt.RunFrames(10);
    EXPECT_TRUE(scaled);
}

TEST_F(RunnerTest, AppendsFromManyThreadsAllRunOnTheMainThreadInPerThreadOrder) {
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    auto mainId = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                runner->AddMainThreadCallback([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    seen[t].push_back(i);
                });
        });
    // Frames run while the threads append; empty frames are fast, so the bound is the wall clock
    // (a loaded machine may run the threads late), not a number of frames.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        rt.Frame();
        bool done = true;
        for (auto& s : seen) done = done && static_cast<int>(s.size()) == kEach;
        if (done) break;
        if (std::chrono::steady_clock::now() > giveUp) {
            for (auto& th : threads) th.join();
            FAIL() << "the callbacks did not all run within 60 s";
        }
    }
    for (auto& th : threads) th.join();
    rt.RunFrames(2);
    EXPECT_EQ(offMain, 0);
    for (auto& s : seen) {
        ASSERT_EQ(static_cast<int>(s.size()), kEach);
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[i], i);
    }
}

TEST_F(RunnerTest, PauseFocusAndQuitRaiseEachChangeOnce) {
    std::vector<bool> changes;
    int quits = 0;
    runner->PauseStatusChanged.Add([&](bool p) { changes.push_back(p); });
    runner->ApplicationQuitting.Add([&] { ++quits; });

    rt.SetFocus(false);  // paused
    rt.SetPaused(true);  // same value: no second event
    EXPECT_TRUE(runner->IsPaused());
    rt.SetPaused(false);
    rt.SetFocus(true);  // not paused already
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    rt.Quit();  // not paused: paused first, then quitting
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(quits, 1);
}

TEST_F(RunnerTest, QuitWhilePausedOnlyRaisesQuitting) {
    std::vector<bool> changes;
    int quits = 0;
    rt.SetPaused(true);
    runner->PauseStatusChanged.Add([&](bool p) { changes.push_back(p); });
    runner->ApplicationQuitting.Add([&] { ++quits; });
    rt.Quit();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(quits, 1);
}

TEST_F(RunnerTest, DoAfterChecksFromTheCallingFrameAndRunsOnce) {
    int checks = 0, runs = 0;
    bool open = false;
    runner->DoAfter(
        [&] {
            ++checks;
            return open;
        },
        [&] { ++runs; });
    EXPECT_EQ(checks, 1);  // checked in the frame of the call
    rt.RunFrames(3);
    EXPECT_EQ(runs, 0);
    open = true;
    rt.RunFrames(3);
    EXPECT_EQ(runs, 1);
    int checksAtRun = checks;
    rt.RunFrames(3);
    EXPECT_EQ(checks, checksAtRun);

    int immediate = 0;
    runner->DoAfter([] { return true; }, [&] { ++immediate; });
    EXPECT_EQ(immediate, 1);
}
