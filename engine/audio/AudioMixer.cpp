/*
 * Adds up the playing voices into one mono block of samples. Start turns a clip into a voice with
 * a read position and a step that converts the clip's sample rate to the output's; Mix moves those
 * positions on and removes voices that have ended. One mutex guards the voices and the rate, and a
 * rate of 0 means closed.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixer& AudioMixer::Instance() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Open(int sampleRate) {
    std::lock_guard<std::mutex> g(lock);
    // At least 1, because 0 is the mark of a closed mixer.
    rate = std::max(1, sampleRate);
}

void AudioMixer::Close() {
    std::lock_guard<std::mutex> g(lock);
    rate = 0;
    voices.clear();
}

bool AudioMixer::isOpen() const {
    std::lock_guard<std::mutex> g(lock);
    return rate > 0;
}

int AudioMixer::sampleRate() const {
    std::lock_guard<std::mutex> g(lock);
    return rate;
}

AudioMixer::Voice* AudioMixer::find(uint64_t voice) {
    for (auto& v : voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void AudioMixer::Start(uint64_t voice, AudioClipPtr clip, bool loop, float volume, double fromSeconds) {
    // isOpen() takes the mutex itself, so it has to be called before this method locks it.
    if (!clip || !isOpen()) return;
    // The samples are made outside the lock: a synthesized clip is made on its first play.
    const std::vector<float>* samples = clip->Samples();
    std::lock_guard<std::mutex> g(lock);
    // The old voice with this key goes first, so starting again replaces it, even when the new
    // clip turns out to have no samples.
    std::erase_if(voices, [voice](const Voice& v) { return v.id == voice; });
    // The rate is tested again because the mixer may have been closed while the samples were being
    // made.
    if (!samples || samples->empty() || rate <= 0) return;
    double step = static_cast<double>(clip->sampleRate) / rate;
    // For a 22050 Hz clip on a 44100 Hz output the step is 0.5, and starting at 2 s gives 2 *
    // 44100 * 0.5 = 44100 clip samples. The voice shares ownership of the clip, which keeps the
    // samples pointer valid.
    voices.push_back({voice, std::move(clip), samples, std::max(0.0, fromSeconds) * rate * step, step,
                      std::clamp(volume, 0.0f, 1.0f), loop, false});
}

void AudioMixer::Stop(uint64_t voice) {
    std::lock_guard<std::mutex> g(lock);
    std::erase_if(voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetPaused(uint64_t voice, bool paused) {
    std::lock_guard<std::mutex> g(lock);
    if (auto* v = find(voice)) v->paused = paused;
}

void AudioMixer::SetVolume(uint64_t voice, float volume) {
    std::lock_guard<std::mutex> g(lock);
    if (auto* v = find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

int AudioMixer::voiceCount() const {
    std::lock_guard<std::mutex> g(lock);
    return static_cast<int>(voices.size());
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + std::max(0, frames), 0.0f);
    std::lock_guard<std::mutex> g(lock);
    for (auto& v : voices) {
        if (v.paused || v.volume <= 0) continue;
        const auto& s = *v.samples;
        double n = static_cast<double>(s.size());
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) break;
                // The remainder is kept so that the loop stays in time: with 100 samples, position
                // 100.5 becomes 0.5.
                v.position = std::fmod(v.position, n);
            }
            // Linear interpolation between neighbouring clip samples.
            size_t k = static_cast<size_t>(v.position);
            double f = v.position - static_cast<double>(k);
            // The last sample blends towards the first one in a loop and towards silence
            // otherwise.
            float a = s[k], b = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
            out[i] += v.volume * static_cast<float>(a + (b - a) * f);
            v.position += v.step;
        }
    }
    std::erase_if(voices,
                  [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.samples->size()); });
    // Limited only after the sum is complete: two voices at 0.8 make 1.6, which leaves here as 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace Engine
