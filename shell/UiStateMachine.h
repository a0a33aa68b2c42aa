#pragma once
// The game's screen state machine: every change is logged as a transition in the event log and
// pushes the screen left onto a back history (except the changes a back step makes). Between the
// card picker and the scratch-card screen the screens slide instead of cutting. A back step of the
// settings machine plays the current screen's exit (its AnimationSequence) and changes the screen
// settingsBackDelay later.
#include "engine/Routine.h"
#include "engine/ui/StateMachine.h"

#include <vector>

class UiStateMachine : public Engine::StateMachine {
public:
    std::vector<Engine::State*> _stateHistory;  // screens to return to, most recent last
    bool writeToHistory = true;
    bool isAnimating = false;               // a delayed back step is under way
    Engine::State* _scratching = nullptr;   // the scratch-card screen
    Engine::State* _cardsPicker = nullptr;  // the card picker
    bool isSettings = false;                // drives the menu and settings pages

    // Settings.
    float slideSeconds = 0.4f;
    float slideDistance = 800;
    double settingsBackDelay = 0.25;

    Engine::State* ChangeState(Engine::State* newState) override;
    void GoBack();

    // The event-log location of a screen object's name.
    static std::string LocationFor(const std::string& screenName);

private:
    Engine::Routine delayedBack();
    void popInto();
};
