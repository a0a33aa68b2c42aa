/*
 * Ties a collider to its runtime's physics world while it is enabled. Setters store the value and
 * mark the shape dirty, so several changes in a row cost one rebuild at the next sync.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

Collider2D::~Collider2D() {
    // No exit callbacks from here: they would hand listeners a collider that is half destroyed.
    if (auto w = world.lock()) w->Remove(this, false);
}

void Collider2D::OnEnable() {
    auto w = detail::PhysicsWorld::ForCurrentRuntime();
    world = w;
    w->Add(this);
}

void Collider2D::OnDisable() {
    if (auto w = world.lock()) w->Remove(this, true);
}

void Collider2D::MarkDirty() {
    dirty = true;
    if (auto w = world.lock()) w->MarkDirty();
}

void Collider2D::SetIsTrigger(bool on) {
    trigger = on;
    MarkDirty();
}
void Collider2D::SetOffset(Vector2 o) {
    shapeOffset = o;
    MarkDirty();
}
void Collider2D::SetDensity(float d) {
    shapeDensity = d;
    MarkDirty();
}
void Collider2D::SetSharedMaterial(PhysicsMaterial2D m) {
    material = m;
    MarkDirty();
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    auto w = world.lock();
    return w && w->Touching(this, other);
}

}  // namespace Engine
