#pragma once
// What the audio sources play, mixed into one mono stream of float samples for an output device.
// The main thread starts and stops voices; the device's thread pulls samples with Mix. While no
// output is open (headless, tests) every call is dropped at once, so sources only keep their state.
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

class AudioMixer {
public:
    static AudioMixer& Instance();

    // By the front-end that plays sound: samples are asked for at this rate from now on.
    void Open(int sampleRate);
    void Close();  // stops every voice
    bool isOpen() const;
    int sampleRate() const;

    // Main thread. A voice is the key of one playing sound (an audio source, or one of its one-shots).
    void Start(uint64_t voice, AudioClipPtr clip, bool loop, float volume, double fromSeconds = 0);
    void Stop(uint64_t voice);
    void SetPaused(uint64_t voice, bool paused);
    void SetVolume(uint64_t voice, float volume);
    int voiceCount() const;  // voices still sounding

    // Any thread: the next `frames` samples of the mix (silence where nothing plays), each in
    // [-1, 1]. A voice that reaches its clip's end stops unless it loops.
    void Mix(float* out, int frames);

private:
    struct Voice {
        uint64_t id;
        AudioClipPtr clip;
        const std::vector<float>* samples;
        double position;  // in clip samples
        double step;      // clip samples per output sample
        float volume;
        bool loop, paused;
    };
    Voice* find(uint64_t voice);
    mutable std::mutex lock;
    std::vector<Voice> voices;
    int rate = 0;
};

}  // namespace Engine
