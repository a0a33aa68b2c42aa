#include "engine/audio/AudioSource.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), std::max(0.0f, length)});
}

void AudioSource::Play() {
    if (!clip) return;
    playing = isActiveAndEnabled();
    paused = false;
    position = 0;
}

void AudioSource::Stop() {
    playing = paused = false;
    position = 0;
    oneShotLeft = 0;
}

void AudioSource::Pause() {
    if (playing) {
        playing = false;
        paused = true;
    }
}

void AudioSource::UnPause() {
    if (paused) {
        paused = false;
        playing = true;
    }
}

void AudioSource::PlayOneShot(AudioClipPtr c) {
    if (!c || !isActiveAndEnabled()) return;
    oneShotLeft = std::max(oneShotLeft, c->length);
    playing = true;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!playing) return;
    float dt = Time::unscaledDeltaTime();
    oneShotLeft = std::max(0.0f, oneShotLeft - dt);
    if (clip && clip->length > 0 && position < clip->length) {
        position += dt;
        if (position >= clip->length) {
            if (loop) position = std::fmod(position, clip->length);
            else position = clip->length;
        }
    }
    bool clipRunning = clip && (loop || position < clip->length);
    if (!clipRunning && oneShotLeft <= 0) Stop();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
