#pragma once
// Particle emitters keep their playing state without drawing: a played emitter is playing for its
// duration (scaled time) unless it loops, until stopped.
#include "engine/Object.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    float duration = 1;  // seconds
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Play(float seconds) {
        duration = seconds;
        Play();
    }
    void Stop();
    void Pause();
    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }
    bool isStopped() const { return !playing && !paused; }
    float time() const { return elapsed; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool playing = false, paused = false;
    float elapsed = 0;
};

}  // namespace Engine
