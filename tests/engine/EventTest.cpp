/*
 * Checks that listeners can be added and removed while an event is being raised, and that a member
 * callback is removed by its object and method.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

using Engine::Event;

namespace {
struct Listener {
    std::vector<int>* log;
    int id;
    void On(int v) { log->push_back(id * 100 + v); }
};
}  // namespace

TEST(Event, ChangesDuringRaiseTakeEffectSafely) {
    Event<int> ev;
    std::vector<int> log;
    Event<int>::Handle second = 0;
    ev.Add([&](int v) {
        log.push_back(v);
        ev.Remove(second);                          // removed before it runs: not called
        ev.Add([&](int w) { log.push_back(-w); });  // added during the raise: next raise
    });
    second = ev.Add([&](int v) { log.push_back(v * 10); });
    ev.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    log.clear();
    // The callback added in the first raise now gives -2; the one added in this raise waits, and
    // removing the old handle again changes nothing.
    ev.Raise(2);
    EXPECT_EQ(log, (std::vector<int>{2, -2}));
}

TEST(Event, RemovesAnEqualMemberCallback) {
    Event<int> ev;
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    ev.Add(&a, &Listener::On);
    ev.Add(&b, &Listener::On);
    ev.Remove(&a, &Listener::On);
    ev.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{205}));
    EXPECT_EQ(ev.Count(), 1);
}
