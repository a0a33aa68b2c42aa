#include "engine/particles/ParticleSystem.h"

#include "engine/Runtime.h"

namespace Engine {

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    if (!paused) elapsed = 0;
    playing = true;
    paused = false;
}

void ParticleSystem::Stop() {
    playing = paused = false;
    elapsed = 0;
}

void ParticleSystem::Pause() {
    if (playing) {
        playing = false;
        paused = true;
    }
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing) return;
    elapsed += Time::deltaTime();
    if (!loop && elapsed >= duration) Stop();
}

void ParticleSystem::OnDisable() { Stop(); }

}  // namespace Engine
