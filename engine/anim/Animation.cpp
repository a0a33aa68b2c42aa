/*
 * Plays clips by keeping one state per clip name and writing the playing clip's pose to the
 * object. `Play` marks one state as playing and samples it at 0, then `LateUpdate` advances and
 * samples it until a `Once` clip reaches its end. Enabling the object starts the default clip, or
 * leaves a pending flag that `AddClip` resolves.
 */
#include "engine/anim/Animation.h"

#include "engine/Runtime.h"

namespace Engine {

AnimationState* Animation::find(std::string_view name) const {
    for (auto& s : states)
        if (s->name() == name) return s.get();
    return nullptr;
}

void Animation::AddClip(AnimationClip c) {
    if (auto* s = find(c.name())) {
        // Only the clip and time change, so the state keeps its speed and playing flag, and
        // pointers to it stay valid.
        s->clip = std::move(c);
        s->time = 0;
        return;
    }
    // A default chosen earlier through `SetDefaultClip` is kept, even if its clip has yet to be
    // added.
    if (states.empty() && defaultClip.empty()) defaultClip = c.name();
    auto s = std::make_unique<AnimationState>();
    s->clip = std::move(c);
    // States are held by pointer, so those handed out by `operator[]` survive growth of the
    // vector.
    states.push_back(std::move(s));
    // Enabled before it had its default clip (made by AddComponent, then given clips).
    if (autoPlayPending && states.back()->name() == defaultClip) {
        autoPlayPending = false;
        Play();
    }
}

void Animation::SetDefaultClip(std::string_view name) { defaultClip = name; }

const AnimationClip* Animation::clip() const { return GetClip(defaultClip); }

const AnimationClip* Animation::GetClip(std::string_view name) const {
    auto* s = find(name);
    return s ? &s->clip : nullptr;
}

AnimationState* Animation::operator[](std::string_view name) { return find(name); }

bool Animation::Play() { return Play(defaultClip); }

bool Animation::Play(std::string_view name) {
    AnimationState* s = find(name);
    if (!s) return false;
    for (auto& o : states) o->playing = false;
    s->playing = true;
    s->time = 0;
    s->clip.Sample(gameObject(), 0);
    return true;
}

void Animation::Stop() {
    for (auto& s : states) {
        s->playing = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (auto* s = find(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    for (auto& s : states)
        if (s->playing) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    auto* s = find(name);
    return s && s->playing;
}

void Animation::OnEnable() {
    if (playAutomatically) autoPlayPending = !Play();
}

void Animation::OnDisable() {
    autoPlayPending = false;
    Stop();
}

void Animation::LateUpdate() {
    float dt = Time::deltaTime();
    for (auto& s : states) {
        if (!s->playing) continue;
        s->time += dt * s->speed;
        const AnimationClip& c = s->clip;
        // Tested on the raw time, as sampling clamps it. With length 0.25, a step from 0.24 to
        // 0.27 ends the clip, yet the pose is sampled at exactly 0.25. Played backwards, the end
        // is 0.
        bool ended = c.wrapMode() == WrapMode::Once && (s->speed >= 0 ? s->time >= c.length() : s->time <= 0);
        c.Sample(gameObject(), s->time);
        if (ended) s->playing = false;
    }
}

}  // namespace Engine
