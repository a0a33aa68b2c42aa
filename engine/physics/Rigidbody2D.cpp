/*
 * Keeps a body's settings in the component and mirrors them into its Box2D body while one exists.
 * Enabling makes the world create the body from the stored values; disabling destroys it and saves
 * its velocities for the next time. Setters therefore work with or without a body, but forces need
 * one and are dropped otherwise. Units and degrees are converted to metres and radians at this
 * border.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

namespace {
constexpr float kRadToDeg = 1.0f / Deg2Rad;
}

Rigidbody2D::~Rigidbody2D() {
    if (auto w = world.lock()) w->Remove(this);
}

void Rigidbody2D::OnEnable() {
    auto w = detail::PhysicsWorld::ForCurrentRuntime();
    world = w;
    w->Add(this);
}

void Rigidbody2D::OnDisable() {
    if (auto w = world.lock()) w->Remove(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    type = t;
    // Without a body the stored type is enough: the world reads it when it creates one.
    if (!body) return;
    body->SetType(t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                  : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody);
    // Box2D recomputes the mass from the fixtures when the type changes, so a mass set by hand
    // must be put back.
    if (auto w = world.lock()) w->ApplyMass(this);
}

float Rigidbody2D::mass() const {
    if (body && type == RigidbodyType2D::Dynamic) return body->GetMass();
    return bodyMass;
}
void Rigidbody2D::SetMass(float kg) {
    if (!(kg > 0)) return;
    bodyMass = kg;
    if (auto w = world.lock()) w->ApplyMass(this);
}
void Rigidbody2D::SetUseAutoMass(bool on) {
    autoMass = on;
    if (auto w = world.lock()) w->ApplyMass(this);
}
float Rigidbody2D::inertia() const {
    if (!body) return 0;
    b2Vec2 c = body->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; the parallel axis term moves it to the
    // centre of mass. With 2 kg centred 0.5 m away, 0.5 kg·m² comes off.
    return body->GetInertia() - body->GetMass() * b2Dot(c, c);
}
void Rigidbody2D::SetGravityScale(float s) {
    gravity = s;
    if (body) body->SetGravityScale(s);
}
void Rigidbody2D::SetDrag(float d) {
    linearDrag = d;
    if (body) body->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angDrag = d;
    if (body) body->SetAngularDamping(d);
}
void Rigidbody2D::SetFreezeRotation(bool on) {
    fixedRotation = on;
    if (body) body->SetFixedRotation(on);
}
void Rigidbody2D::SetBullet(bool on) {
    bullet = on;
    if (body) body->SetBullet(on);
}

Vector2 Rigidbody2D::velocity() const {
    auto w = world.lock();
    return body && w ? w->ToUnits(body->GetLinearVelocity()) : pendingVelocity;
}
void Rigidbody2D::SetVelocity(Vector2 v) {
    // Stored even with a body, though the world overwrites it with the body's real velocity when
    // the body is removed.
    pendingVelocity = v;
    if (auto w = world.lock(); w && body) body->SetLinearVelocity(w->ToMeters(v));
}
float Rigidbody2D::angularVelocity() const { return body ? body->GetAngularVelocity() * kRadToDeg : pendingAngular; }
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngular = degreesPerSecond;
    if (body) body->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}
Vector2 Rigidbody2D::position() const {
    auto w = world.lock();
    return body && w ? w->ToUnits(body->GetPosition()) : transform()->position().xy();
}
float Rigidbody2D::rotation() const { return body ? body->GetAngle() * kRadToDeg : transform()->rotationZ(); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    auto w = world.lock();
    if (!body || !w) return;
    w->BuildPending();  // colliders added since the last step give the body its mass
    b2Vec2 f(force.x, force.y);
    if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter(f, true);
    else body->ApplyForceToCenter(f, true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    auto w = world.lock();
    if (!body || !w) return;
    // The turn a torque causes depends on the inertia, which comes from the built shapes, so
    // waiting colliders are built first.
    w->BuildPending();
    if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(torque, true);
    else body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body && body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (body) body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (body) body->SetAwake(false);
}

}  // namespace Engine
