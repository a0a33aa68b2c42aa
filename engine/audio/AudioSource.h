#pragma once
// Audio sources keep their playing state without sounding: a playing source advances with unscaled
// time and stops at the end of its clip unless it loops.
#include "engine/Object.h"

#include <memory>
#include <string>

namespace Engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds);
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1;

    void Play();  // from the start
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClipPtr clip);  // counts as playing until that clip ends
    bool isPlaying() const { return playing; }
    float time() const { return position; }  // seconds into the clip

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool playing = false, paused = false;
    float position = 0, oneShotLeft = 0;
};

}  // namespace Engine
