/*
 * Keeps the playing state of a source by its own clock and mirrors it to the mixer. The mixer
 * reports nothing back, so Update counts the clip position and the remaining one-shot time itself
 * and calls Stop when both have run out. The clip's voice key is created on the first Play and
 * then reused, while one-shots get a fresh key each time.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Runtime.h"
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine {

namespace {
uint64_t newVoice() {
    // Counting starts at 1 because a voice of 0 means that a source has none yet.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

const std::vector<float>* AudioClip::Samples() const {
    if (sampleRate <= 0) return nullptr;
    // call_once makes threads that ask at the same time wait for a single run of make. Without a
    // make function the data given at creation stays as it is.
    std::call_once(made, [this] {
        if (make) data = make();
    });
    return data.empty() ? nullptr : &data;
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::max(0.0f, length);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(0, sampleRate);
    // Needs the sample count, so it comes before the move below: 44100 samples at 22050 Hz last 2
    // s.
    clip->length = clip->sampleRate > 0 ? static_cast<float>(samples.size()) / clip->sampleRate : 0;
    clip->data = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Synthesized(std::string name, int sampleRate, float length,
                                                        std::function<std::vector<float>()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(0, sampleRate);
    // The length is taken from the caller, as the samples to measure do not exist yet.
    clip->length = std::max(0.0f, length);
    clip->make = std::move(make);
    return clip;
}

// The mixer shares ownership of the clip, so a looping voice would go on sounding after its source
// is gone.
AudioSource::~AudioSource() { silence(); }

void AudioSource::silence() {
    auto& mixer = AudioMixer::Instance();
    if (voice) mixer.Stop(voice);
    for (uint64_t v : oneShots) mixer.Stop(v);
    oneShots.clear();
    sentVolume = -1;
}

void AudioSource::Play() {
    if (!clip) return;
    playing = isActiveAndEnabled();
    paused = false;
    position = 0;
    // Reusing the key lets Start replace the sound already playing instead of adding a second one.
    if (!voice) voice = newVoice();
    sentVolume = mute ? 0 : volume;
    if (playing) AudioMixer::Instance().Start(voice, clip, loop, sentVolume);
    else AudioMixer::Instance().Stop(voice);
}

void AudioSource::Stop() {
    playing = paused = false;
    position = 0;
    oneShotLeft = 0;
    silence();
}

void AudioSource::Pause() {
    if (playing) {
        playing = false;
        paused = true;
        if (voice) AudioMixer::Instance().SetPaused(voice, true);
    }
}

void AudioSource::UnPause() {
    if (paused) {
        paused = false;
        playing = true;
        if (voice) AudioMixer::Instance().SetPaused(voice, false);
    }
}

void AudioSource::PlayOneShot(AudioClipPtr c) {
    if (!c || !isActiveAndEnabled()) return;
    // Overlapping one-shots count until the longest has ended: with 3 s left, a new 1 s clip
    // leaves the value at 3.
    oneShotLeft = std::max(oneShotLeft, c->length);
    playing = true;
    uint64_t v = newVoice();
    oneShots.push_back(v);
    AudioMixer::Instance().Start(v, std::move(c), false, mute ? 0 : volume);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!playing) return;
    float dt = Time::unscaledDeltaTime();
    oneShotLeft = std::max(0.0f, oneShotLeft - dt);
    if (oneShotLeft <= 0) oneShots.clear();  // ended in the mixer too
    if (clip && clip->length > 0 && position < clip->length) {
        position += dt;
        if (position >= clip->length) {
            // Carries the overshoot into the next round: in a 2 s clip, 1.9 plus a step of 0.3
            // gives 2.2, which becomes 0.2.
            if (loop) position = std::fmod(position, clip->length);
            else position = clip->length;
        }
    }
    // Fields such as mute and volume are public and can change without a call, so they are
    // compared here and the mixer is told only of a difference.
    if (float v = mute ? 0 : volume; voice && v != sentVolume) {
        sentVolume = v;
        AudioMixer::Instance().SetVolume(voice, v);
    }
    // A looping clip never counts as ended, and a one-shot with time left keeps the source playing
    // past the end of its clip.
    bool clipRunning = clip && (loop || position < clip->length);
    if (!clipRunning && oneShotLeft <= 0) Stop();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
