#pragma once
// What the physics tells components about contacts. Units: world units (the UI tree's units).
#include "engine/Math.h"

#include <span>
#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;         // world position of the contact
    Vector2 normal;        // unit, pointing from the other collider towards the receiving one
    float separation = 0;  // negative when overlapping, in world units
};

// One collision as seen by one of the two objects.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other object's collider
    Collider2D* otherCollider = nullptr;    // the receiving object's own collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null for a static collider)
    Rigidbody2D* otherRigidbody = nullptr;  // the receiving collider's body
    GameObject* gameObject = nullptr;       // the other object
    Transform* transform = nullptr;         // the other object's transform
    Vector2 relativeVelocity;               // other body's velocity minus ours (on entry: as they met), units/s
    std::vector<ContactPoint2D> contacts;   // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Copies up to out.size() contact points into out; returns how many were copied.
    int GetContacts(std::span<ContactPoint2D> out) const;
    ContactPoint2D GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

// Implemented by components that want contact callbacks, next to Engine::Component:
//   class DrawBall : public Engine::Component, public Engine::PhysicsCallbacks2D { ... };
// Called after the physics step, on the main thread, for active and enabled components of the
// collider's object (and of its body's object when the collider sits on a child). Contacts need
// a dynamic body on at least one side.
class PhysicsCallbacks2D {
public:
    virtual ~PhysicsCallbacks2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}  // every step while touching and awake
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace Engine
