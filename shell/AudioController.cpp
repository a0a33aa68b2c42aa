/*
 * Starts the audio source on the same object if the saved setting allows it, and stops it on
 * request; a missing source is ignored.
 */
#include "shell/AudioController.h"

#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"

bool AudioController::SoundOn() { return Engine::PlayerPrefs::GetInt("Audio", 1) == 1; }

void AudioController::Start() {
    if (auto* source = GetComponent<Engine::AudioSource>(); source && SoundOn()) source->Play();
}

void AudioController::stopSoundIfPlaying() {
    if (auto* source = GetComponent<Engine::AudioSource>(); source && source->isPlaying()) source->Stop();
}
