#pragma once
// 2D physics settings and queries of the current runtime's world (settings start at their
// defaults with every runtime).
//
// Units: places, lengths and motion are in world units, the units of the UI tree (positions, sizes,
// radii, velocities in units/s, angular velocities in degrees/s, ray distances, contact points).
// The simulation runs in metres: unitsPerMeter world units (100 by default) make one metre, so a
// drum of radius 290 units is 2.9 m across the middle. Dynamics are in SI: mass in kg, gravity in
// m/s², force in N, impulse in N·s, torque in N·m (angular impulse in N·m·s). An impulse of 4 N·s on
// a body of the default 1 kg so changes its velocity by 4 m/s, 400 units/s.
//
// The world is stepped at Time::fixedDeltaTime (0.02 s by default) in each fixed step of the frame
// loop, after FixedUpdate; contact callbacks run right after the step.
#include "engine/Math.h"

#include <limits>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct PhysicsMaterial2D {
    float friction = 0.4f;  // Coulomb friction, usually 0 ... 1
    float bounciness = 0;   // restitution, 0 (no bounce) ... 1 (elastic)
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector2 point;       // world units
    Vector2 normal;      // surface normal at the hit
    float distance = 0;  // from the origin, world units
    float fraction = 0;  // distance / the ray's length
    explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
    static Vector2 gravity();  // m/s², (0, -9.81) by default
    static void SetGravity(Vector2 metersPerSecond2);
    static float unitsPerMeter();  // 100 by default
    // Takes effect only while the world holds no body or collider (logs a warning otherwise).
    static void SetUnitsPerMeter(float units);
    static bool queriesHitTriggers();  // ray casts report trigger colliders (true)
    static void SetQueriesHitTriggers(bool on);
    static bool queriesStartInColliders();  // a ray starting inside a collider hits it at distance 0 (true)
    static void SetQueriesStartInColliders(bool on);

    // The first collider along the ray from origin in direction, up to distance world units.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity());
    // Pushes transform changes to the bodies now (ray casts and steps do this themselves).
    static void SyncTransforms();
    // Steps the world by seconds at once, outside the frame loop (benchmarks, tools).
    static void Simulate(float seconds);
};

}  // namespace Engine
