/*
 * Plays one clip at a time on a game object and changes clips by rules. The Add calls collect
 * states, parameters and transitions; the playing state is an index into the states plus the time
 * spent in it, and enter() makes a found state the current one. LateUpdate adds time, puts the
 * transitions to holds() in the order they were added, then either enters the first usable match
 * or samples the current clip.
 */
#include "engine/anim/Animator.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

namespace Engine {

Animator& Animator::AddState(std::string name, AnimationClip clip, float stateSpeed) {
    // Has to come before the name is moved into the new state below.
    if (states.empty() && defaultState.empty()) defaultState = name;
    int at = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) at = static_cast<int>(i);
    State s{std::move(name), std::move(clip), stateSpeed};
    // Replacing a state of the same name in place keeps the indices of the others, so current
    // stays valid.
    if (at >= 0) states[at] = std::move(s);
    else states.push_back(std::move(s));
    // An animator enabled before its default state existed has entered nothing, so adding that
    // state starts it here.
    if (current < 0 && isActiveAndEnabled()) enter(findState(defaultState));
    return *this;
}

Animator& Animator::SetDefaultState(std::string name) {
    defaultState = std::move(name);
    return *this;
}

Animator& Animator::AddParameter(std::string name, AnimatorParameterType type, bool defaultValue) {
    // Name and type together identify a parameter: a repeated pair keeps its present value, while
    // a Bool and a Trigger may share a name.
    if (findParameter(name, type)) return *this;
    parameters.push_back({std::move(name), type, type == AnimatorParameterType::Bool && defaultValue});
    return *this;
}

Animator& Animator::AddTransition(AnimatorTransition t) {
    transitions.push_back(std::move(t));
    return *this;
}

const Animator::State* Animator::findState(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const Animator::Parameter* Animator::findParameter(std::string_view name, AnimatorParameterType type) const {
    for (auto& p : parameters)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

Animator::Parameter* Animator::findParameter(std::string_view name, AnimatorParameterType type, bool warn) {
    auto* p = const_cast<Parameter*>(std::as_const(*this).findParameter(name, type));
    if (!p && warn) Debug::LogWarning("Animator parameter '" + std::string(name) + "' does not exist.");
    return p;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = findParameter(name, AnimatorParameterType::Trigger, true)) p->value = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = findParameter(name, AnimatorParameterType::Trigger, true)) p->value = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = findParameter(name, AnimatorParameterType::Bool, true)) p->value = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = findParameter(name, AnimatorParameterType::Bool);
    return p && p->value;
}
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return findParameter(name, type) != nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0 || current < 0) return {};
    const State& s = states[current];
    float len = s.clip.length();
    return {s.name, len > 0 ? stateTime / len : 1, len, s.clip.wrapMode() == WrapMode::Loop};
}

void Animator::enter(const State* s) {
    if (!s) return;
    // Kept as an index, because a pointer would dangle once the vector of states grows.
    current = static_cast<int>(s - states.data());
    stateTime = 0;
    std::string name = s->name;  // listeners may add states
    OnStateEnter.Raise(name);
    // Looks the state up again by index, since s may be stale after the listeners have run.
    if (current >= 0) states[current].clip.Sample(gameObject(), 0);
}

void Animator::OnEnable() {
    current = -1;
    enter(findState(defaultState));
}

bool Animator::holds(const AnimatorTransition& t) const {
    const State& s = states[current];
    // An empty from matches whichever state is current except the target itself, so such a
    // transition does not restart its own state over and over.
    if (t.from.empty() ? t.to == s.name : t.from != s.name) return false;
    float len = s.clip.length();
    // A clip without length counts as finished at once. With a 2 s clip and 1 s played this gives
    // 0.5, which is too early for an exitTime of 1.
    float normalized = len > 0 ? stateTime / len : 1;
    if ((t.hasExitTime || t.conditions.empty()) && normalized < t.exitTime) return false;
    for (auto& c : t.conditions) {
        if (auto* trig = findParameter(c.parameter, AnimatorParameterType::Trigger)) {
            if (!trig->value) return false;
        } else if (auto* b = findParameter(c.parameter, AnimatorParameterType::Bool)) {
            if (b->value != c.value) return false;
        } else {
            return false;
        }
    }
    return true;
}

void Animator::LateUpdate() {
    if (current < 0) return;
    stateTime += Time::deltaTime() * speed * states[current].speed;
    for (const auto& t : transitions) {
        if (!holds(t)) continue;
        const State* next = findState(t.to);
        // A target that names no state is passed over before its triggers are consumed, and later
        // transitions still get their chance.
        if (!next) continue;
        for (auto& c : t.conditions)
            if (auto* trig = findParameter(c.parameter, AnimatorParameterType::Trigger, false)) trig->value = false;
        std::string left = states[current].name;
        OnStateExit.Raise(left);
        enter(next);
        return;  // the entered state was sampled at its start
    }
    states[current].clip.Sample(gameObject(), stateTime);
}

}  // namespace Engine
