/*
 * Wraps the base state machine's change with event logging, a back history and a slide between two
 * particular screens. Forward changes enter through ChangeState, which records the screen being
 * left; GoBack takes the last one off and sends it through the same ChangeState with recording
 * off. The settings machine puts a delay in between so that the exit animation can be seen.
 */
#include "shell/UiStateMachine.h"

#include "backend/AWS.h"
#include "draws/LinesManager.h"

#include "shell/kit/AnimationSequence.h"
#include "shell/kit/StateTransition.h"

#include "engine/Debug.h"

using Engine::State;

// The two draw screens are logged under the current draw's name, with a fallback name when there
// is no LinesManager; names not listed here pass through unchanged.
std::string UiStateMachine::LocationFor(const std::string& screenName) {
    auto drawName = [] {
        return LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : LinesManager::DrawLogName("");
    };
    if (screenName == "My Lines") return drawName() + "_Lines";
    if (screenName == "Pick Numbers") return drawName() + "_Picking";
    if (screenName == "Empty") return "Menu";
    return screenName;
}

State* UiStateMachine::ChangeState(State* newState) {
    if (!newState) return nullptr;
    if (AWS::Instance) AWS::Instance->RecordTransition(LocationFor(newState->gameObject()->name()));
    State* current = currentState;
    // The first screen has nothing to leave, so it adds no history and does not slide.
    if (!current) return StateMachine::ChangeState(newState);
    // Activated before the base change, so both screens are visible during a slide.
    newState->gameObject()->SetActive(true);
    if (writeToHistory && newState != current) _stateHistory.push_back(current);
    const bool scratchSlide =
        (current == _cardsPicker && newState == _scratching) || (current == _scratching && newState == _cardsPicker);
    if (scratchSlide && _cardsPicker && _scratching) {
        if (auto* leaving = current->GetComponent<StateTransition>())
            leaving->Animate({0, 0, 0}, {-slideDistance, 0, 0}, slideSeconds, {});
        if (auto* coming = newState->GetComponent<StateTransition>()) {
            Engine::Ref<State> next(newState);
            Engine::Ref<UiStateMachine> self(this);
            // The base change waits for the slide to end, so currentState is still the old screen
            // until then, although newState has already been returned. Both refs are tested
            // because either object may be gone by that time.
            coming->Animate({slideDistance, 0, 0}, {0, 0, 0}, slideSeconds, [self, next] {
                if (self && next) self->StateMachine::ChangeState(next.get());
            });
        } else {
            StateMachine::ChangeState(newState);
        }
        return newState;
    }
    if (auto* transition = newState->GetComponent<StateTransition>()) transition->ResetObj();
    return StateMachine::ChangeState(newState);
}

void UiStateMachine::GoBack() {
    // A second press during the delay would otherwise take two screens off the history.
    if (isAnimating) return;
    if (_stateHistory.empty()) {
        Engine::Debug::Log("NO MORE HISTORY");
        return;
    }
    if (isSettings) {
        // The current screen plays its exit while the change waits.
        if (currentState)
            if (auto* exit = currentState->GetComponent<AnimationSequence>()) exit->ExitStateWithAnimation();
        StartRoutine(delayedBack());
        return;
    }
    popInto();
}

void UiStateMachine::popInto() {
    if (_stateHistory.empty()) return;
    State* previous = _stateHistory.back();
    _stateHistory.pop_back();
    // With recording on, the screen being left would be pushed and the next back step would return
    // to it. ChangeState pushes before any slide begins, so the flag can be restored right after
    // the call.
    writeToHistory = false;
    ChangeState(previous);
    writeToHistory = true;
}

Engine::Routine UiStateMachine::delayedBack() {
    isAnimating = true;
    // By default this equals AnimationSequence::ExitSeconds, 0.25, so the change falls due as the
    // exit deactivates the old screen. Keep the two in step.
    co_await Engine::WaitForSeconds(settingsBackDelay);
    popInto();
    isAnimating = false;
}
