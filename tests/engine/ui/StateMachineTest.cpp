/*
 * Checks the order in which a state machine leaves one screen and enters the next, by comparing
 * one shared list of events. Probes on the screens note when their objects go on and off, the
 * states and the machine add their enter and exit signals, and a subclass notes each requested
 * change. The machine starts on the first frame and enters its default state then, unless a screen
 * was asked for earlier. Tests run that frame, clear the list, and look at what a single change
 * adds.
 */
#include "engine/ui/StateMachine.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Shared by the probes, the lambdas and the machine, which gives one order across them. It
// outlives a test, so the fixture empties it at the start.
std::vector<std::string> events;

struct ScreenProbe : Component {
    void OnEnable() override { events.push_back(name() + ".OnEnable"); }
    void OnDisable() override { events.push_back(name() + ".OnDisable"); }
};

// Records every change it sees, as a subclass of the machine does.
struct LoggingMachine : StateMachine {
    // Logs before calling the base, so the request stands ahead of the exits and entries it
    // causes. A change that bypassed this override would lack its "change" line. The state must
    // not be null, as its name is read.
    State* ChangeState(State* s) override {
        events.push_back("change " + s->name());
        return StateMachine::ChangeState(s);
    }
};

struct StateMachines : ::testing::Test {
    Runtime rt;
    LoggingMachine* machine = nullptr;
    State *home = nullptr, *lines = nullptr;
    void SetUp() override {
        events.clear();
        auto* root = GameObject::Create("Screens");
        machine = root->AddComponent<LoggingMachine>();
        home = add("Home");
        lines = add("Lines");
        // Set before any frame has run, which is early enough, because the machine reads it when
        // it starts.
        machine->defaultState = home;
        machine->onStateEntered.Add([](State* s) { events.push_back("entered " + s->name()); });
        machine->onStateExited.Add([](State* s) { events.push_back("exited " + s->name()); });
    }
    State* add(const char* name) {
        // Screens are child objects of the machine, and the state list checked in the last test
        // holds such children.
        auto* go = GameObject::Create(name, machine->gameObject());
        go->AddComponent<ScreenProbe>();
        auto* s = go->AddComponent<State>();
        s->onEnter.Add([s] { events.push_back(s->name() + ".onEnter"); });
        s->onExit.Add([s] { events.push_back(s->name() + ".onExit"); });
        return s;
    }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(StateMachines, StartsInTheDefaultStateThroughTheVirtualChange) {
    events.clear();
    rt.Frame();
    // Lines is switched off before the default state is entered. Home was active already, so it
    // gets no OnEnable, yet its enter signals still fire.
    EXPECT_EQ(events, (V{"Lines.OnDisable", "change Home", "Home.onEnter", "entered Home"}));
    EXPECT_EQ(machine->currentState, home);
    EXPECT_FALSE(lines->gameObject()->activeSelf());
}

TEST_F(StateMachines, ChangeExitsTheCurrentStateBeforeEnteringTheNewOne) {
    rt.Frame();
    events.clear();
    EXPECT_EQ(machine->ChangeState(lines), lines);
    // The object goes off before its exit signal and on before its enter signal, so an onEnter
    // listener finds the screen already active. The machine's own signal follows the state's in
    // both halves.
    EXPECT_EQ(events, (V{"change Lines", "Home.OnDisable", "Home.onExit", "exited Home", "Lines.OnEnable",
                         "Lines.onEnter", "entered Lines"}));
    EXPECT_EQ(machine->currentState, lines);
    EXPECT_FALSE(home->gameObject()->activeSelf());

    // A screen's own request goes through the same virtual change.
    events.clear();
    home->ChangeState();
    EXPECT_EQ(events.front(), "change Home");
    EXPECT_EQ(machine->currentState, home);
    EXPECT_TRUE(home->gameObject()->activeSelf());
}

// Asking for the current state isn't skipped: it is left and entered again in full, and must end
// up active.
TEST_F(StateMachines, ChangingToTheCurrentStateLeavesItShown) {
    rt.Frame();
    events.clear();
    machine->ChangeState(home);
    EXPECT_EQ(machine->currentState, home);
    EXPECT_TRUE(home->gameObject()->activeInHierarchy());
    EXPECT_EQ(events, (V{"change Home", "Home.OnDisable", "Home.onExit", "exited Home", "Home.OnEnable", "Home.onEnter",
                         "entered Home"}));
}

TEST_F(StateMachines, StartingLeavesTheScreensOfANestedMachineAndAScreenEnteredBefore) {
    // Lines holds a machine of its own with two pages; the outer machine starts last.
    auto* inner = GameObject::Create("Pages", lines->gameObject())->AddComponent<StateMachine>();
    auto* first = GameObject::Create("First", inner->gameObject())->AddComponent<State>();
    auto* second = GameObject::Create("Second", inner->gameObject())->AddComponent<State>();
    inner->defaultState = first;
    lines->ChangeState();  // asked for before the machine started
    rt.Frame();
    // The earlier request wins over the default state, which is Home.
    EXPECT_EQ(machine->currentState, lines);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_TRUE(lines->gameObject()->activeInHierarchy());
    // The nested machine's pages lie deeper under Lines and must not be collected here, or the
    // outer start would switch them off along with the unused screens.
    EXPECT_EQ(machine->states, (std::vector<State*>{home, lines}));
    EXPECT_TRUE(first->gameObject()->activeInHierarchy()) << "a nested machine's screen is its own";
    // The inner machine did start in the same frame, going to its own default and hiding its other
    // page.
    EXPECT_FALSE(second->gameObject()->activeSelf());
}
