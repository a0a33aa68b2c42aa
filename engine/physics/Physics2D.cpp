/*
 * Forwards static calls to the current runtime's physics world. Settings are read from and written
 * to the world that ForCurrentRuntime returns, while ray casts, syncing and manual stepping ask
 * for an existing one and report a miss or do nothing when there is none.
 */
#include "engine/physics/Physics2D.h"

#include "engine/Debug.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>

namespace Engine {

using detail::PhysicsWorld;

Vector2 Physics2D::gravity() {
    auto g = PhysicsWorld::ForCurrentRuntime()->world.GetGravity();
    return {g.x, g.y};
}
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld::ForCurrentRuntime()->world.SetGravity({g.x, g.y}); }

float Physics2D::unitsPerMeter() { return PhysicsWorld::ForCurrentRuntime()->unitsPerMeter; }
void Physics2D::SetUnitsPerMeter(float units) {
    auto w = PhysicsWorld::ForCurrentRuntime();
    // The negated test also refuses NaN, which a plain units <= 0 would let through.
    if (!(units > 0)) return;
    // Bodies and fixtures already hold metres worked out with the old factor, so a new one would
    // misplace them.
    if (!w->Empty()) {
        Debug::LogWarning("[PHYSICS] units per metre can only change while the world is empty");
        return;
    }
    w->unitsPerMeter = units;
}

bool Physics2D::queriesHitTriggers() { return PhysicsWorld::ForCurrentRuntime()->hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsWorld::ForCurrentRuntime()->hitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::ForCurrentRuntime()->startInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { PhysicsWorld::ForCurrentRuntime()->startInColliders = on; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    auto w = PhysicsWorld::Existing();
    return w ? w->Raycast(origin, direction, distance) : RaycastHit2D{};
}

void Physics2D::SyncTransforms() {
    if (auto w = PhysicsWorld::Existing()) w->Sync();
}

void Physics2D::Simulate(float seconds) {
    if (auto w = PhysicsWorld::Existing()) w->Step(seconds);
}

}  // namespace Engine
