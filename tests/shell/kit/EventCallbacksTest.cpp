// The typed event bus: one-shot events, per-class listener lists in registration order, equality of
// listeners, changes during a dispatch and errors raised by listeners.
#include "shell/kit/EventCallbacks.h"

#include <gtest/gtest.h>

using namespace EventCallbacks;
using Calls = std::vector<std::string>;

namespace {

// Fires typed events at small listeners and compares the strings they append to this shared log,
// which shows who was called, in what order and with what data. Listener lists are static per
// event class, so they outlast a test: Receiver undoes its own ListenTimer registrations when
// destroyed, and the tests remove the others by hand. SetUp empties the log and TearDown checks
// that two of the lists are empty again.
Calls calls;

// A listening component: registers its operations as it is told and unregisters them when it goes.
struct Receiver {
    std::string name;
    std::vector<std::function<void()>> undo;
    explicit Receiver(std::string n) : name(std::move(n)) {}
    // Runs the undo steps newest first, matching the bus, which removes the last equal
    // registration.
    ~Receiver() {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    }
    void OnTimer(TimerEvent& e) { calls.push_back(name + ":" + e._timeString); }
    void OnOtherTimer(TimerEvent& e) { calls.push_back(name + ":other:" + e._timeString); }
    void OnRandom(RandomNumbersEvent& e) {
        calls.push_back(name + ":" + std::to_string(e._currentNumbers.size()) + "/" +
                        std::to_string(e._currentBonus.size()));
    }
    void OnEntity(EntityCompleteEvent&) { calls.push_back(name + ":entity"); }
    // The listener holds this object's address, so a Receiver must stay where it is while
    // registered. The undo step builds a new, equal listener instead of keeping the first.
    void ListenTimer() {
        TimerEvent::RegisterListener({this, &Receiver::OnTimer});
        undo.push_back([this] { TimerEvent::UnregisterListener({this, &Receiver::OnTimer}); });
    }
};

class Bus : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Runs after the test body's locals are destroyed, so a Receiver has already unregistered; a
    // count left over means a listener pointing at a dead object.
    void TearDown() override {
        EXPECT_EQ(TimerEvent::ListenerCount(), 0);
        EXPECT_EQ(RandomNumbersEvent::ListenerCount(), 0);
    }
};

TEST_F(Bus, AnEventFiresOnceAndARefireRaisesWithoutCallingAnyone) {
    TimerEvent lonely("00:00:01");
    EXPECT_NO_THROW(lonely.FireEvent());  // no listener: only marked fired
    EXPECT_TRUE(lonely.hasFired);

    Receiver a("a");
    // Registered before the refire, so the empty log proves that the refire raised before calling
    // anyone.
    a.ListenTimer();
    try {
        lonely.FireEvent();
        FAIL() << "a refire must raise";
    } catch (const EventRefiredError& e) {
        EXPECT_STREQ(e.what(), "This event has already fired, to prevent infinite loops you can't refire an event");
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(lonely.hasFired);
}

TEST_F(Bus, ListenersRunInRegistrationOrderPerEventClass) {
    Receiver a("a"), b("b");
    a.ListenTimer();
    b.ListenTimer();
    a.ListenTimer();  // twice: called twice
    RandomNumbersEvent::RegisterListener({&b, &Receiver::OnRandom});
    TimerEvent("01:02:03").FireEvent();
    EXPECT_EQ(calls, (Calls{"a:01:02:03", "b:01:02:03", "a:01:02:03"}));

    calls.clear();
    std::vector<std::string> numbers;
    std::vector<BonusType> bonus;
    // Built while both lists are empty, yet the listener sees 3 and 1: the event refers to the
    // lists, which must therefore outlive it.
    RandomNumbersEvent picks(numbers, bonus);
    numbers = {"01", "17", "48"};  // the picker's own lists, as they are at the dispatch
    bonus = {BonusType::Star};
    picks.FireEvent();
    EXPECT_EQ(calls, (Calls{"b:3/1"}));
    // Receiver's undo list covers only ListenTimer, so this one is removed by hand.
    RandomNumbersEvent::UnregisterListener({&b, &Receiver::OnRandom});
}

TEST_F(Bus, UnregisteringRemovesTheLastEqualRegistrationOnly) {
    Receiver a("a"), b("b"), stranger("s");
    TimerEvent::RegisterListener({&a, &Receiver::OnTimer});
    TimerEvent::RegisterListener({&b, &Receiver::OnTimer});
    TimerEvent::RegisterListener({&a, &Receiver::OnTimer});
    TimerEvent::UnregisterListener({&b, &Receiver::OnOtherTimer});    // another operation: not equal
    TimerEvent::UnregisterListener({&stranger, &Receiver::OnTimer});  // never registered
    TimerEvent("t").FireEvent();
    EXPECT_EQ(calls, (Calls{"a:t", "b:t", "a:t"}));

    calls.clear();
    // Order tells which of the two went: removing the first would leave b before a.
    TimerEvent::UnregisterListener({&a, &Receiver::OnTimer});  // made afresh: equal; the last one goes
    TimerEvent("u").FireEvent();
    EXPECT_EQ(calls, (Calls{"a:u", "b:u"}));
    TimerEvent::UnregisterListener({&a, &Receiver::OnTimer});
    TimerEvent::UnregisterListener({&b, &Receiver::OnTimer});
}

// Listeners that change the list while a dispatch runs.
struct Changer {
    Receiver* victim = nullptr;
    Receiver* newcomer = nullptr;
    void OnTimer(TimerEvent& e) {
        calls.push_back("changer:" + e._timeString);
        if (victim) TimerEvent::UnregisterListener({victim, &Receiver::OnTimer});
        if (newcomer) TimerEvent::RegisterListener({newcomer, &Receiver::OnTimer});
        // Cleared so that the second event changes nothing more.
        victim = newcomer = nullptr;
    }
};

TEST_F(Bus, ChangesDuringADispatchCountFromTheNextEvent) {
    Receiver late("late"), removed("removed");
    Changer changer{&removed, &late};
    TimerEvent::RegisterListener({&changer, &Changer::OnTimer});
    TimerEvent::RegisterListener({&removed, &Receiver::OnTimer});
    TimerEvent("1").FireEvent();
    // A listener removed mid-dispatch is still called in that dispatch, so it must stay alive
    // until the dispatch ends.
    EXPECT_EQ(calls, (Calls{"changer:1", "removed:1"}));
    calls.clear();
    TimerEvent("2").FireEvent();
    EXPECT_EQ(calls, (Calls{"changer:2", "late:2"}));
    TimerEvent::UnregisterListener({&changer, &Changer::OnTimer});
    TimerEvent::UnregisterListener({&late, &Receiver::OnTimer});
}

void Thrower(EntityCompleteEvent&) { throw std::runtime_error("listener failed"); }

TEST_F(Bus, AListenersErrorReachesTheFirerAndStopsTheDispatch) {
    Receiver after("after");
    // Registered first, so the error comes before the other listener's turn.
    EntityCompleteEvent::RegisterListener(&Thrower);
    EntityCompleteEvent::RegisterListener({&after, &Receiver::OnEntity});
    EntityCompleteEvent done;
    EXPECT_THROW(done.FireEvent(), std::runtime_error);
    // An event whose dispatch was cut short still counts as fired.
    EXPECT_TRUE(done.hasFired);
    EXPECT_TRUE(calls.empty());
    EntityCompleteEvent::UnregisterListener(&Thrower);
    EntityCompleteEvent::UnregisterListener({&after, &Receiver::OnEntity});
    // TearDown does not look at this class's list.
    EXPECT_EQ(EntityCompleteEvent::ListenerCount(), 0);
}

}  // namespace
