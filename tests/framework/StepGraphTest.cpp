/*
 * Runs small graphs of initialization steps and checks the order in which their own work starts
 * and when they count as initialized. Running a step first runs its dependencies, and its own work
 * starts once all of them are initialized. A step may finish inside its work or later from any
 * thread, but completion passes through the main thread queue, so frames must run before it shows.
 * The probe steps write their names into one shared list, which the fixture empties before each
 * test.
 */
#include "framework/core/MainThreadDispatch.h"
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/ZeltoMainThreadRunner.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;

namespace {
// Shared by all probe steps, so it has to be cleared wherever a new graph is to be checked from
// the start.
std::vector<std::string> work;  // own work started, in order

// A step whose own work is recorded; it finishes at once, or when Finish is called (any thread).
struct ProbeStep : SDKInitializationStep {
    // When true, the step stays open after its work has started until Finish is called.
    bool manual;
    ProbeStep(std::string name, std::vector<StepPtr> deps = {}, bool manual = false)
        : SDKInitializationStep(std::move(name), std::move(deps)), manual(manual) {}
    // The name is recorded before finalizing, so the list shows when work started and not when it
    // was completed.
    void InternalStep() override {
        work.push_back(name());
        if (!manual) FinalizeStep();
    }
    void Finish() { FinalizeStep(); }
};
using Probe = std::shared_ptr<ProbeStep>;
Probe step(std::string name, std::vector<SDKInitializationStep::StepPtr> deps = {}, bool manual = false) {
    return std::make_shared<ProbeStep>(std::move(name), std::move(deps), manual);
}

struct StepGraph : ::testing::Test {
    // Members are built in this order, so the runtime exists before the runner's GameObject is
    // created.
    Runtime rt;
    ZeltoMainThreadRunner* runner = GameObject::Create("Zelto")->AddComponent<ZeltoMainThreadRunner>();
    void SetUp() override {
        work.clear();
        SetRootMainThreadQueue(runner->Queue());
        // One frame lets the new component come to life before a test queues anything.
        rt.Frame();
    }
    // Runs before the fixture's members are destroyed, so the root queue is let go while the
    // runner still exists.
    void TearDown() override { SetRootMainThreadQueue(nullptr); }
};

// The handler shares ownership of the counter, so the counter lives as long as either needs it.
void countRaises(SDKInitializationStep& s, std::shared_ptr<int> n) {
    s.Initialized.Add([n] { ++*n; });
}
}  // namespace

TEST_F(StepGraph, StepWithoutDependenciesWorksInsideRunAndFinishesOnALaterPass) {
    auto s = step("Solo");
    s->Run();
    EXPECT_EQ(work, (std::vector<std::string>{"Solo"}));
    // The step has already finalized itself inside Run, yet it only counts as initialized after
    // the queue has been worked off.
    EXPECT_FALSE(s->IsInitialized());
    rt.RunFrames(2);
    EXPECT_TRUE(s->IsInitialized());
}

TEST_F(StepGraph, DiamondRunsSharedDependencyOnceAndParentsAfterTheirDependencies) {
    auto c = step("C");
    auto a = step("A", {c});
    auto b = step("B", {c});
    auto root = step("Root", {a, b});
    auto raises = std::make_shared<int>(0);
    for (auto* s : {c.get(), a.get(), b.get(), root.get()}) countRaises(*s, raises);

    root->Run();
    rt.RunUntil([&] { return root->IsInitialized(); }, 5);
    // Dependencies start in the order they were listed, and C is not repeated for B.
    EXPECT_EQ(work, (std::vector<std::string>{"C", "A", "B", "Root"}));
    EXPECT_EQ(*raises, 4);  // each step raised once
    rt.RunFrames(5);
    EXPECT_EQ(*raises, 4);
    // What is left on C is the handler added by countRaises.
    EXPECT_EQ(c->Initialized.Count(), 1);  // the parents' handlers removed themselves
}

TEST_F(StepGraph, ParentWaitsForTheLastOfTwoDependenciesInEitherOrder) {
    for (bool firstA : {true, false}) {
        work.clear();
        auto a = step("A", {}, true);
        auto b = step("B", {}, true);
        auto root = step("Root", {a, b});
        root->Run();
        (firstA ? a : b)->Finish();
        // One dependency is still open, so no number of frames may start the root.
        rt.RunFrames(3);
        EXPECT_EQ(work, (std::vector<std::string>{"A", "B"})) << firstA;
        (firstA ? b : a)->Finish();
        rt.RunUntil([&] { return root->IsInitialized(); }, 2);
        EXPECT_EQ(work, (std::vector<std::string>{"A", "B", "Root"})) << firstA;
    }
}

TEST_F(StepGraph, AlreadyFinishedDependencyIsNotWaitedFor) {
    auto dep = step("Dep");
    dep->Run();
    rt.RunFrames(2);
    ASSERT_TRUE(dep->IsInitialized());
    LogCapture log;
    auto parent = step("Parent", {dep});
    parent->Run();
    // With its dependency done the parent does not wait for a frame: its work starts within Run.
    EXPECT_EQ(work, (std::vector<std::string>{"Dep", "Parent"}));  // own work inside Run
    EXPECT_TRUE(log.Contains("[INITIALIZER] Parent already initialized"));
    // The parent added no handler to a step that will not raise again.
    EXPECT_EQ(dep->Initialized.Count(), 0);
}

TEST_F(StepGraph, SecondRunStartsNothingAndEveryParentIsNotified) {
    auto shared = step("Shared", {}, true);
    auto p1 = step("P1", {shared});
    auto p2 = step("P2", {shared});
    p1->Run();
    // The shared step is already running, so this adds a second waiting parent and does not start
    // the work again.
    p2->Run();
    shared->Run();
    EXPECT_EQ(work, (std::vector<std::string>{"Shared"}));
    shared->Finish();
    shared->Finish();  // a service calling back twice finishes once
    auto raises = std::make_shared<int>(0);
    // Added after both Finish calls but before a frame, so the raise is still to come and is
    // counted exactly once.
    countRaises(*shared, raises);
    rt.RunFrames(4);
    EXPECT_TRUE(p1->IsInitialized());
    EXPECT_TRUE(p2->IsInitialized());
    EXPECT_EQ(*raises, 1);
    EXPECT_EQ(work, (std::vector<std::string>{"Shared", "P1", "P2"}));
}

TEST_F(StepGraph, StepFinishedFromAnotherThreadCompletesOnTheMainThread) {
    auto dep = step("Worker", {}, true);
    auto root = step("Root", {dep});
    auto mainId = std::this_thread::get_id();
    std::thread::id raisedOn;
    dep->Initialized.Add([&] { raisedOn = std::this_thread::get_id(); });
    root->Run();
    std::thread([&] { dep->Finish(); }).join();
    // The thread has been joined, so Finish is over; only the missing frame keeps the step from
    // being initialized.
    EXPECT_FALSE(dep->IsInitialized());
    rt.RunUntil([&] { return root->IsInitialized(); }, 2);
    EXPECT_TRUE(root->IsInitialized());
    EXPECT_EQ(raisedOn, mainId);
}

TEST_F(StepGraph, WaitingStepsNamesTheStepsDoingTheirOwnWork) {
    auto stuck = step("Stuck", {}, true);
    auto quick = step("Quick");
    auto mid = step("Mid", {stuck, quick});
    auto root = step("Root", {mid});
    EXPECT_TRUE(SDKInitializationStep::WaitingSteps(*root).empty());  // not run yet
    root->Run();
    rt.RunFrames(3);
    auto waiting = SDKInitializationStep::WaitingSteps(*root);
    // Mid and Root are left out because they wait for others, and Quick because it has finished.
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]->name(), "Stuck");
    stuck->Finish();
    rt.RunUntil([&] { return root->IsInitialized(); }, 2);
    EXPECT_TRUE(SDKInitializationStep::WaitingSteps(*root).empty());
}
