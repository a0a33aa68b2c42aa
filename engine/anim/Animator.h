#pragma once
// The animator form of clip animation: states (each a clip) joined by transitions that fire on
// triggers, on bools or at a state's end, driven by parameters the game sets. One layer (0).
// Advances in LateUpdate on scaled game time: the state's time moves on, then the first
// transition whose conditions hold fires (one per frame), then the current state is sampled.
//
//   auto* a = go->AddComponent<Animator>();
//   a->AddParameter("PlayBadgeAnimation", AnimatorParameterType::Bool)
//       .AddState("Idle", idleClip).AddState("Pulse", pulseClip)
//       .AddTransition({"Idle", "Pulse", {{"PlayBadgeAnimation", true}}})
//       .AddTransition({"Pulse", "Idle", {{"PlayBadgeAnimation", false}}});
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/anim/AnimationClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

// A trigger condition holds while the trigger is set (firing the transition consumes it); a bool
// condition holds while the bool equals `value`.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorTransition {
    std::string from;  // "" = from any state (never to itself)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;                   // also wait until the state's normalised time
    float exitTime = 1;                         //   reaches exitTime (a transition without
                                                //   conditions always waits for it)
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // time in the state over its clip's length; goes past 1 as it plays on
    float length = 0;          // the clip's length in seconds
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    float speed = 1;  // playback speed of every state

    // The first state added is the default one, entered each time the animator is enabled
    // (parameters keep their values).
    Animator& AddState(std::string name, AnimationClip clip, float speed = 1);
    Animator& SetDefaultState(std::string name);
    Animator& AddParameter(std::string name, AnimatorParameterType type, bool defaultValue = false);
    Animator& AddTransition(AnimatorTransition transition);

    // Parameters; an unknown name (or one of the other type) is logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;  // layer 0; empty without states

    // Raised with the state's name when the animator enters or leaves a state.
    Event<const std::string&> OnStateEnter;
    Event<const std::string&> OnStateExit;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
        float speed;
    };
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        bool value;
    };
    const State* findState(std::string_view name) const;
    Parameter* findParameter(std::string_view name, AnimatorParameterType type, bool warn);
    const Parameter* findParameter(std::string_view name, AnimatorParameterType type) const;
    bool holds(const AnimatorTransition& t) const;
    void enter(const State* s);

    std::vector<State> states;
    std::vector<Parameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    int current = -1;  // index into states
    float stateTime = 0;
};

}  // namespace Engine
