/*
 * Keeps one screen shown by leaving the old state completely before entering the new one. Start
 * collects the states, hides the others and enters the default through the same ChangeState.
 */
#include "engine/ui/StateMachine.h"

namespace Engine {

// The search starts at the parent, so a machine on the state's own object is not found.
StateMachine* State::Machine() const {
    if (machine) return machine;
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* m = g->GetComponent<StateMachine>()) return m;
    return nullptr;
}

void State::ChangeState() {
    if (auto* m = Machine()) m->ChangeState(this);
}

// currentState still names the old state while the exit events run. Passing the current state
// again exits and re-enters it.
State* StateMachine::ChangeState(State* newState) {
    if (!newState) return nullptr;
    Ref<State> next(newState);
    if (State* old = currentState) {
        Ref<State> leaving(old);
        old->gameObject()->SetActive(false);
        if (leaving) old->onExit.Invoke();
        if (leaving) onStateExited.Raise(old);
    }
    if (!next) return nullptr;
    newState->gameObject()->SetActive(true);
    currentState = newState;
    newState->onEnter.Invoke();
    if (next) onStateEntered.Raise(newState);
    return newState;
}

void StateMachine::Start() {
    // The screens of this machine, not those of a machine nested in one of them.
    if (states.empty())
        for (State* s : gameObject()->GetComponentsInChildren<State>(true))
            if (s->Machine() == this) states.push_back(s);
    // A screen entered before the machine started stays.
    State* shown = currentState ? currentState : defaultState;
    // A state on the machine's own object is skipped, since switching that off would switch off
    // the machine too.
    for (State* s : states)
        if (s && s != shown && s->gameObject() != gameObject()) s->gameObject()->SetActive(false);
    if (defaultState && !currentState) ChangeState(defaultState);
}

}  // namespace Engine
