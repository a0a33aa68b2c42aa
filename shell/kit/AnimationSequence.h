#pragma once
// The enter and exit animations of screens, panels and popups: an ordered list of steps, each
// holding tweens of world position, anchored position, local scale or group alpha. A forward play
// (on enable, or DoSequence) runs the steps as authored; a backward play (the exit) runs them again
// with the start and end positions of plain steps exchanged. Every delay counts from the moment
// of the play, so the order of the animation is carried by the delays alone.
//
// The sequence interpolates nothing itself: each tween goes to the engine's tween facility, which
// sets a tween's start value at once, leaves it alone during the delay, stops the running tweens of
// its kind on its target when the delay ends, and reports its end once unless it is stopped. A play
// is complete when every one of its tweens has reported its end; a tween that cannot start (or is
// stopped) keeps its play from completing.
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

enum class TweenType { Scale = 0, Position = 1, AnchoredPositionAbsolute = 2, AnchoredPositionRelative = 3, Alpha = 4 };

class AnimationSequence : public Engine::Component {
public:
    // One tween entry. A new entry is all zero, a scale tween without a target. Every member has an
    // initializer, so a designated initializer may leave any of them out.
    struct TweenData {
        Engine::Ref<Engine::Transform> Target{};
        ::TweenType TweenType = ::TweenType::Scale;
        Engine::AnimationCurve Curve{};               // the ease over the tween; no keys: linear
        float Duration = 0;                           // seconds
        float Delay = 0;                              // seconds
        Engine::Vector3 StartingScale{}, EndScale{};  // Scale
        Engine::Vector2 StartPos{}, EndPos{};         // the position kinds
        float StartAlpha = 0, EndAlpha = 0;           // Alpha

        // An alpha tween to 1 over 0.25 s with a linear curve; the other values stay.
        void SetDefaults();
        void SetAlphaDefaults();  // EndAlpha 1
        bool isScaleTween() const { return TweenType == ::TweenType::Scale; }
        bool isPosTween() const;  // any of the three position kinds
        bool isAlphaTween() const { return TweenType == ::TweenType::Alpha; }
    };

    struct Step {
        bool Repeater = false;         // every entry applied to each of Targets in turn
        float Delay = 0;               // added to the delay of every tween of the step
        float DelayBetweenCycles = 0;  // a repeater's i-th target starts i times this later
        std::vector<Engine::Ref<Engine::Transform>> Targets{};
        std::vector<AnimationSequence::TweenData> TweenData{};

        int GetTweenCount() const;
    };

    // What a forward play captured of one target (scale is never captured).
    struct StartingState {
        Engine::Ref<Engine::Transform> Target;
        Engine::Vector3 Pos;          // world position, when not a UI rectangle
        Engine::Vector2 AnchoredPos;  // when a UI rectangle
        float Alpha = 0;              // its canvas group's, else 0
        bool IsUi = false;
    };

    // Set by the builders.
    bool _playOnEnable = false;
    bool _destroyOnComplete = false;  // destroy this object when a play completes
    bool _resetOnComplete = false;    // restore the starting states when a play completes
    bool _resetOnDisable = false;     // capture at each forward play, restored on disable
    std::vector<Step> _steps;
    Engine::EventList OnComplete;  // raised when a play completes

    int32_t tweensCompleted = 0;
    int32_t tweensToComplete = 0;
    std::vector<StartingState> startingStates;

    // How long after an exit call the object is deactivated, whatever its tweens do.
    static constexpr double ExitSeconds = 0.25;

    void DoSequence();            // plays forwards
    void DisableWithAnimation();  // plays backwards; deactivates the object 0.25 s later
    // The same as DisableWithAnimation; the screen machine's back step changes the screen itself.
    void ExitStateWithAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void _doSequence();
    void _doSequenceInverse();
    void startSteps(bool swapPositions);
    Engine::Routine RunTween(TweenData data);
    void DoScaleTween(const TweenData& data);
    void DoPositionTween(const TweenData& data);
    void DoAnchoredPositionTween(const TweenData& data);
    void DoAlpha(const TweenData& data);
    void play(Engine::Tween tween, const TweenData& data);
    void OnTweenFinish();
    void OnAllTweensFinished();
    std::vector<StartingState> GetStates() const;
    void LoadStates(const std::vector<StartingState>& states);
    Engine::Routine deactivateAfterExit();

    std::vector<Engine::TweenHandle> running;  // this sequence's tweens not yet ended
};
