/*
 * Simulates particles: Play seeds the generator and emits the burst, then each Update moves the
 * living particles and emits what the rate owes. The playing flag controls emission and paused
 * freezes everything; with both false, particles already emitted still live out their time.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    // Resuming keeps the particles, elapsed time and random sequence; otherwise Play starts over
    // from the seed.
    if (paused) {
        paused = false;
        playing = true;
        return;
    }
    elapsed = 0;
    owed = 0;
    alive.clear();
    random.Seed(settings.randomSeed);
    playing = true;
    for (int i = 0; i < settings.burst; ++i) emit();
}

void ParticleSystem::Stop() {
    playing = paused = false;
    elapsed = 0;
    owed = 0;
    alive.clear();
}

void ParticleSystem::Pause() {
    if (playing) {
        playing = false;
        paused = true;
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::emit() {
    const ParticleSettings& s = settings;
    // At the cap the particle is dropped, yet Update still deducts it from owed, so no backlog
    // builds up.
    if (static_cast<int>(alive.size()) >= s.maxParticles) return;
    // A zero spread draws no random number, so turning one on shifts what later draws get.
    auto either = [this](float spread) { return spread > 0 ? random.Range(-spread, spread) : 0.0f; };
    Particle p;
    p.position = {either(s.emitArea.x / 2), either(s.emitArea.y / 2)};
    float angle = (s.direction + either(s.spread)) * Deg2Rad;
    float speed = std::max(0.0f, s.startSpeed + either(s.speedSpread));
    p.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
    p.rotation = s.startRotation + either(s.rotationSpread);
    p.angularVelocity = s.angularVelocity + either(s.angularSpread);
    p.lifetime = std::max(0.01f, s.lifetime + either(s.lifetimeSpread));
    alive.push_back(p);
}

void ParticleSystem::advance(float dt) {
    for (auto& p : alive) {
        p.age += dt;
        // Velocity is updated first, so the position step uses the new velocity.
        p.velocity = p.velocity + settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(alive, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() {
    if (paused) return;
    float dt = Time::deltaTime();
    // Runs before emission, so new particles do not age until the next update.
    advance(dt);
    if (!playing) return;
    // Counts only the part of the frame before duration ends, so it must read elapsed before dt is
    // added. With duration 2, elapsed 1.75 and dt 0.5, it emits for 0.25 seconds; a rate of 10
    // adds 2.5 to owed.
    float emitting = loop ? dt : std::clamp(duration - elapsed, 0.0f, dt);
    elapsed += dt;
    owed += std::max(0.0f, settings.emissionRate) * emitting;
    // The fraction left in owed carries into the next frame, so low rates still emit.
    for (; owed >= 1; owed -= 1) emit();
    if (!loop && elapsed >= duration) {
        playing = false;  // the emitted ones live out their lifetimes
        owed = 0;
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = Clamp01(p.life());
    const Color &a = settings.startColor, &b = settings.endColor;
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return std::max(0.0f, lerp(settings.startSize, settings.endSize, Clamp01(p.life())));
}

}  // namespace Engine
