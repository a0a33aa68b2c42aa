/*
 * Drives the engine in simulated time and checks when waiting code runs: routines hosted on a
 * component, named invokes, fixed steps and callbacks posted to the main-thread queue. Game time
 * moves only when a test runs frames, and the default frame of 1/30 s is what the frame counts
 * rely on. Simulated frames run faster than real time, so work on another thread is announced as
 * an operation, which holds the frames until it ends or its deadline passes.
 */
#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace Engine;

namespace {
struct Host : Component {};

struct Routines : ::testing::Test {
    Runtime rt;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};
}  // namespace

TEST_F(Routines, WaitForSecondsFollowsScaledTime) {
    double resumedAt = -1;
    // A lambda's captures live in the closure, not in the coroutine frame, so the closure must
    // outlive the routine. Temporary lambdas therefore go through MakeRoutine, while named ones
    // such as inner and loop below are locals that stay alive while the frames run and are called
    // directly.
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        co_await WaitForSeconds(1.0);
        resumedAt = Time::time();
    }));
    // 29 frames of 1/30 s reach 0.967 s, just short of the wait; the 30th reaches 1.0. At half
    // scale each frame adds 1/60 s, hence 59 and one more below.
    rt.RunFrames(29);
    EXPECT_LT(resumedAt, 0);
    rt.Frame();
    EXPECT_NEAR(resumedAt, 1.0, 1e-6);

    Time::SetTimeScale(0.5f);
    resumedAt = -1;
    double started = Time::time();
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        co_await WaitForSeconds(1.0);
        resumedAt = Time::time();
    }));
    rt.RunFrames(59);
    EXPECT_LT(resumedAt, 0);
    rt.Frame();
    EXPECT_NEAR(resumedAt - started, 1.0, 1e-6);
}

TEST_F(Routines, RealtimeWaitIgnoresTimeScaleAndTimeAway) {
    bool done = false;
    Time::SetTimeScale(0);
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        co_await WaitForSecondsRealtime(0.5);
        done = true;
    }));
    rt.RunFrames(15);
    EXPECT_TRUE(done);

    done = false;
    Time::SetTimeScale(1);
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        co_await WaitForSecondsRealtime(100);
        done = true;
    }));
    double gameBefore = Time::time();
    rt.SimulateTimeAway(200);
    EXPECT_DOUBLE_EQ(Time::time(), gameBefore);  // the game clock stood still
    rt.Frame();
    EXPECT_TRUE(done);
}

TEST_F(Routines, RoutineRunsAtOnceToItsFirstWaitAndNextFrameResumesAfterUpdate) {
    std::vector<int> frames;
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        frames.push_back(Time::frameCount());
        co_await NextFrame();
        frames.push_back(Time::frameCount());
        co_await NextFrame();
        frames.push_back(Time::frameCount());
    }));
    EXPECT_EQ(frames, (std::vector<int>{0}));
    rt.RunFrames(3);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

TEST_F(Routines, NestedRoutinesAndPredicates) {
    std::vector<std::string> log;
    bool flag = false;
    auto inner = [&](int n) -> Routine {
        log.push_back("inner" + std::to_string(n));
        co_await WaitForSeconds(0.1);
        log.push_back("inner-done" + std::to_string(n));
    };
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        // Awaiting a routine runs it to its end before the outer one goes on, so inner2 comes only
        // after inner-done1.
        co_await inner(1);
        co_await inner(2);
        log.push_back("waiting");
        co_await WaitUntil([&] { return flag; });
        log.push_back("flag");
    }));
    rt.RunFor(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner1", "inner-done1", "inner2", "inner-done2", "waiting"}));
    flag = true;
    rt.Frame();
    EXPECT_EQ(log.back(), "flag");
}

TEST_F(Routines, DeactivationAndStopEndRoutines) {
    int ticks = 0;
    auto loop = [&]() -> Routine {
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    };
    auto h = host->StartRoutine(loop());
    rt.RunFrames(3);
    EXPECT_EQ(ticks, 3);
    // Deactivating ends the routine for good instead of pausing it; activating again does not
    // revive it, so a new one is started. Its single frame brings ticks from 3 to 4.
    host->gameObject()->SetActive(false);
    rt.RunFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(host->IsRoutineRunning(h));
    host->gameObject()->SetActive(true);
    h = host->StartRoutine(loop());
    rt.Frame();
    host->StopRoutine(h);
    rt.RunFrames(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(Routines, RoutineThatStopsItselfAndOneThatThrows) {
    int after = 0;
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        co_await NextFrame();
        // The running body carries on to its next co_await and is not resumed from there, so after
        // stays 0.
        host->StopAllRoutines();
        co_await NextFrame();
        ++after;
    }));
    host->StartRoutine(MakeRoutine([&]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad");
    }));
    rt.RunFrames(4);
    EXPECT_EQ(after, 0);
}

TEST_F(Routines, InvokeAndCancelByName) {
    int a = 0, b = 0;
    host->Invoke("A", 0.5, [&] { ++a; });
    host->Invoke("B", 0.5, [&] { ++b; });
    host->CancelInvoke("B");
    EXPECT_TRUE(host->IsInvoking("A"));
    rt.RunFor(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(host->IsInvoking("A"));
}

TEST_F(Routines, FixedStepsKeepPaceWithGameTime) {
    struct Stepper : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    rt.Frame();  // Start happens here, the first fixed step of this frame already ran
    rt.RunFor(1);
    // Fixed steps of 0.02 s make 50 in a second; the margin of 1 covers a step falling on the edge
    // of the run.
    EXPECT_NEAR(s->steps, 50, 1);
}

TEST(MainThreadQueue, OrderDelaysAndCrossThreadAppends) {
    Runtime rt;
    std::vector<int> order;
    auto& q = MainThreadQueue::Main();
    q.Post([&] { order.push_back(3); }, 0.5);
    q.Post([&] {
        order.push_back(1);
        // Posted while the queue is running, so it waits for the next frame; a callback that posts
        // itself again can't trap a frame.
        q.Post([&] { order.push_back(4); });
    });
    // The exception stays with this callback: the one posted after it still runs in the same
    // frame.
    q.Post([] { throw std::runtime_error("x"); });
    q.Post([&] { order.push_back(2); });
    rt.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    rt.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    rt.RunFor(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));

    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) q.Post([&] { ++sum; });
        });
    for (auto& t : threads) t.join();
    rt.Frame();
    EXPECT_EQ(sum, 8000);
}

TEST(MainThreadQueue, SimulatedFramesWaitForOperationsBegunEarlier) {
    Runtime rt;
    auto& q = MainThreadQueue::Main();
    bool replied = false;
    auto op = q.BeginOperation();
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The reply is posted before the operation ends; the other way round, the frame could stop
        // waiting and run before the reply was queued.
        q.Post([&] { replied = true; });
        q.EndOperation(op);
    });
    rt.Frame();  // waits for the worker, then runs its reply
    EXPECT_TRUE(replied);
    worker.join();
}

// A request the game starts on its return from time away is waited for as any other: its deadline
// counts from the return, not from the last frame before the time away.
TEST(MainThreadQueue, SimulatedFramesWaitForAnOperationBegunOnTheReturnFromTimeAway) {
    struct Returning : Component {
        std::function<void()> onReturn;
        void OnApplicationFocus(bool focus) override {
            if (focus && onReturn) onReturn();
        }
    };
    for (double away : {5.0, 60.0}) {
        SCOPED_TRACE(away);
        Runtime rt;
        auto* returning = GameObject::Create("returning")->AddComponent<Returning>();
        rt.Frame();
        auto& q = MainThreadQueue::Main();
        bool replied = false, timedOut = false;
        std::thread worker;
        // Runs inside SimulateTimeAway when focus returns. It must run once per pass: assigning to
        // worker while it is still joinable would end the program.
        returning->onReturn = [&] {
            auto op = q.BeginOperation(0.4);
            q.Post([&] { timedOut = !replied; }, 0.4, /*realtime=*/true);  // the caller's own time-out
            worker = std::thread([&q, op, &replied] {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                q.Post([&replied] { replied = true; });
                q.EndOperation(op);
            });
        };
        rt.SimulateTimeAway(away);
        // A simulated second passes in far less than the worker's 150 ms, so unless the frames
        // wait, the 0.4 s time-out would run first and set timedOut.
        rt.RunFor(1);
        worker.join();
        EXPECT_TRUE(replied);
        EXPECT_FALSE(timedOut) << "the reply landed before the caller's time-out";
    }
}

// A reply that never comes holds the simulated frames once, not on every frame (150 here), and the
// game runs on to its caller's own time-out.
TEST(MainThreadQueue, SimulatedFramesWaitForAnUnansweredOperationOnlyUntilItsTimeOut) {
    // A time-out of 0 means none, so the limit applies. With 0.4 and a limit of 3 the frames are
    // held about 0.4 s; after 5 s away that deadline is already past and they are barely held.
    // Holding each of the 150 frames for 0.4 s would take 60 s, far over heldAtMost.
    struct Case {
        const char* what;
        double timeout, limit, away;  // the call's time-out, the runtime's limit, time away after the call
        double heldAtLeast, heldAtMost;
    };
    const Case cases[] = {
        {"its own time-out", 0.4, 3, 0, 0.35, 1.4},
        {"none of its own: the runtime's limit", 0, 0.4, 0, 0.35, 1.4},
        {"its time-out passed while the game was away", 0.4, 3, 5, 0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeSettings settings;
        settings.operationWaitSeconds = c.limit;
        Runtime rt(settings);
        rt.Frame();
        auto& q = MainThreadQueue::Main();
        PendingOperation call(c.timeout);  // its worker never answers
        double callerTimeout = c.timeout > 0 ? c.timeout : 1;
        bool timedOut = false;
        q.Post([&] { timedOut = true; }, callerTimeout, /*realtime=*/true);
        if (c.away > 0) rt.SimulateTimeAway(c.away);
        auto start = std::chrono::steady_clock::now();
        rt.RunFor(5);
        double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(held, c.heldAtLeast);
        EXPECT_LT(held, c.heldAtMost);
        EXPECT_TRUE(timedOut);
        // Giving up the wait does not end the operation; it still counts as in flight.
        EXPECT_EQ(q.OperationsInFlight(), 1);
    }
}
