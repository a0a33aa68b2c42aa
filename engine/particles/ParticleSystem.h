#pragma once
// Particle emitters: while playing (for `duration` seconds of scaled time, or for good when looping)
// an emitter sends out particles at `emissionRate` a second (plus a `burst` at each Play) from a
// rectangle around its object's position; each particle flies with its start velocity under
// `gravity`, turns, changes colour and size over its lifetime and dies at its end. Particles live
// in the object's local space (reference pixels, y up) and are drawn by the UI renderer in the
// object's place among its siblings, as a picture (`sprite`) or a disc of their colour. Random
// choices come from a generator seeded with `randomSeed` at each Play, so a play repeats exactly.
// Stopping, or deactivating the object, stops the emission and clears the particles; once the
// duration is over, the emitted particles live out their lifetimes.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace Engine {

struct ParticleSettings {
    float emissionRate = 10;   // particles a second while playing
    int burst = 0;             // particles sent out at once at each Play
    int maxParticles = 200;    // alive at once; emission waits below it
    float lifetime = 2;        // seconds
    float lifetimeSpread = 0;  // seconds either side of lifetime
    float startSpeed = 200;    // reference pixels a second
    float speedSpread = 0;     // either side of startSpeed
    float direction = -90;     // degrees counter-clockwise from +x: -90 is straight down
    float spread = 0;          // degrees either side of direction
    Vector2 gravity{0, 0};     // reference pixels a second squared, y up
    Vector2 emitArea{0, 0};    // width and height of the rectangle, centred on the object, particles start in
    float startRotation = 0, rotationSpread = 0;                   // degrees
    float angularVelocity = 0, angularSpread = 0;                  // degrees a second
    float startSize = 32, endSize = 32;                            // reference pixels, over the lifetime
    Color startColor = Color::White(), endColor = Color::White();  // multiplied with the sprite
    SpritePtr sprite;                                              // a particle's picture; null: a disc of its colour
    uint64_t randomSeed = 1;
};

struct Particle {
    Vector2 position, velocity;                                       // local, reference pixels (a second)
    float rotation = 0, angularVelocity = 0;                          // degrees (a second)
    float age = 0, lifetime = 1;                                      // seconds
    float life() const { return lifetime > 0 ? age / lifetime : 1; }  // 0 at birth, 1 at death
};

class ParticleSystem : public Component {
public:
    float duration = 1;  // seconds
    bool loop = false;
    bool playOnAwake = false;  // plays each time the object becomes active
    ParticleSettings settings;

    void Play();
    void Play(float seconds) {
        duration = seconds;
        Play();
    }
    void Stop();                                // stops emitting and clears the particles
    void Pause();                               // freezes emission and particles
    bool isPlaying() const { return playing; }  // emitting
    bool isPaused() const { return paused; }
    bool isStopped() const { return !playing && !paused; }
    float time() const { return elapsed; }

    const std::vector<Particle>& particles() const { return alive; }
    int particleCount() const { return static_cast<int>(alive.size()); }
    // A particle's colour and size at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void emit();
    void advance(float dt);
    bool playing = false, paused = false;
    float elapsed = 0, owed = 0;  // owed: the fraction of a particle the rate has accrued
    std::vector<Particle> alive;
    Random random;
};

}  // namespace Engine
