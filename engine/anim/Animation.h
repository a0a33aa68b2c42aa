#pragma once
// The clip animation component: named clips played on its object, one at a time. Clips advance
// in LateUpdate on scaled game time; Play shows the clip's first pose at once.
#include "engine/Object.h"
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One clip of an Animation and where it is in its playing.
struct AnimationState {
    AnimationClip clip;
    float time = 0;   // seconds since it was played (times its speed)
    float speed = 1;  // playback speed; 0 holds the pose
    bool playing = false;

    const std::string& name() const { return clip.name(); }
    float length() const { return clip.length(); }
    float normalizedTime() const { return clip.length() > 0 ? time / clip.length() : 1; }
};

class Animation : public Component {
public:
    // Play the default clip each time the object is enabled (or, enabled without clips, as soon as
    // the default clip is added).
    bool playAutomatically = true;

    // Adds a clip (replacing one of the same name); the first clip added is the default one.
    void AddClip(AnimationClip clip);
    void SetDefaultClip(std::string_view name);
    const AnimationClip* clip() const;  // the default clip, or null
    const AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states.size()); }
    AnimationState* operator[](std::string_view name);  // null when there is no such clip

    // Plays the default (or named) clip from its start and stops the others; false without it.
    bool Play();
    bool Play(std::string_view name);
    void Stop();  // every clip; the pose stays as it is
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    AnimationState* find(std::string_view name) const;
    std::vector<std::unique_ptr<AnimationState>> states;
    std::string defaultClip;
    bool autoPlayPending = false;
};

}  // namespace Engine
