#include "engine/DeviceClock.h"
#include "engine/Runtime.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct QuitCounter : Component {
    int* quits = nullptr;
    void OnApplicationQuit() override { ++*quits; }
};
}  // namespace

// On the real clock, frames run by RunFor and RunUntil keep the target frame rate: a console
// command such as `wait 1` beside a window lasts a second of game time, without spinning.
TEST(RealClock, RunForAndRunUntilKeepTheFrameRate) {
    Runtime rt(RuntimeSettings{.simulated = false, .targetFrameRate = 50});
    auto start = std::chrono::steady_clock::now();
    rt.RunFor(0.4);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Time::frameCount(), 20);
    EXPECT_GT(took, 0.36);
    EXPECT_LT(took, 1.0);
    EXPECT_GT(Time::time(), 0.34);

    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(rt.RunUntil([] { return false; }, 0.3));
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(took, 0.27);
    EXPECT_LT(Time::frameCount(), 20 + 20);  // about 15 frames, not thousands
}

// A quit command and the end of the real-clock loop both quit: components hear it once.
TEST(RealClock, QuitRunsOnce) {
    Runtime rt(RuntimeSettings{.simulated = false});
    int quits = 0;
    GameObject::Create("q")->AddComponent<QuitCounter>()->quits = &quits;
    int frames = 0;
    rt.RunRealtime([&] {
        if (++frames == 3) rt.Quit();
        return true;
    });
    EXPECT_EQ(quits, 1);
    rt.Quit();
    EXPECT_EQ(quits, 1);
}

// A pinned start on the real clock: the device clock reads the start and runs on in real time;
// the runtime leaves the system time behind it.
TEST(RealClock, APinnedStartRunsOnFromThere) {
    const int64_t start = 1799141400000;  // 2027-01-05T09:30:00Z
    {
        Runtime rt(RuntimeSettings{.simulated = false, .targetFrameRate = 50, .startUnixMs = start});
        int64_t first = DeviceClock::UtcNowMs();
        EXPECT_GE(first, start);
        EXPECT_LT(first, start + 500);
        rt.RunFor(0.3);
        EXPECT_GE(DeviceClock::UtcNowMs() - first, 280);
        EXPECT_LT(DeviceClock::UtcNowMs() - first, 2000);
    }
    using namespace std::chrono;
    int64_t system = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(DeviceClock::UtcNowMs()), static_cast<double>(system), 1000);
}
