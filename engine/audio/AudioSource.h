#pragma once
// Audio sources: a playing source advances with unscaled time and stops at the end of its clip
// unless it loops. Its sound goes to the audio mixer (engine/audio/AudioMixer.h), which plays it
// only where an output is open (the window); elsewhere sources keep their state and sound nothing.
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    std::string name;
    float length = 0;    // seconds
    int sampleRate = 0;  // of Samples(); 0 for a silent clip

    // The clip's mono samples in [-1, 1]; null for a silent clip. A synthesized clip makes them on
    // the first call (so a run that never plays sound never makes them). Any thread.
    const std::vector<float>* Samples() const;

    static std::shared_ptr<const AudioClip> Create(std::string name, float lengthSeconds);  // silent
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, std::vector<float> samples);
    static std::shared_ptr<const AudioClip> Synthesized(std::string name, int sampleRate, float lengthSeconds,
                                                        std::function<std::vector<float>()> make);

private:
    mutable std::once_flag made;
    mutable std::vector<float> data;
    std::function<std::vector<float>()> make;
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

    ~AudioSource() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void silence();  // every voice of this source leaves the mixer
    bool playing = false, paused = false;
    float position = 0, oneShotLeft = 0;
    float sentVolume = -1;  // the volume the mixer has for the clip's voice
    uint64_t voice = 0;     // the clip's voice; one-shots take the following keys
    uint64_t nextOneShot = 0;
    std::vector<uint64_t> oneShots;
};

}  // namespace Engine
