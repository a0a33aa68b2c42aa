#pragma once
// The screen state machine: one screen state active at a time. Every change goes through the
// virtual ChangeState, so a subclass sees (and may reshape) each one, including the entry of the
// default state and a state's own request to become current.
#include "engine/Event.h"
#include "engine/Object.h"

#include <vector>

namespace Engine {

class StateMachine;

// A screen: the object it sits on is shown while it is the current state.
class State : public Component {
public:
    EventList onEnter;                // raised after the screen becomes current
    EventList onExit;                 // raised after the screen is switched off
    StateMachine* machine = nullptr;  // null: the nearest machine above

    // Asks the machine to make this screen current.
    void ChangeState();
    StateMachine* Machine() const;
};

class StateMachine : public Component {
public:
    std::vector<State*> states;     // empty: the State components below this object
    State* defaultState = nullptr;  // entered when the machine starts
    State* currentState = nullptr;

    Event<State*> onStateEntered;  // after a state's own entered list
    Event<State*> onStateExited;   // after a state's own exited list

    // Exits the current state (its object is switched off, its exited list and onStateExited
    // are raised), then enters newState (its object is switched on, it becomes current, its
    // entered list and onStateEntered are raised). Returns newState.
    virtual State* ChangeState(State* newState);

protected:
    // Gathers its states (not those of a machine nested in one), switches every state but the
    // current one (the default unless one was entered before) off and enters the default when none is.
    void Start() override;
};

}  // namespace Engine
