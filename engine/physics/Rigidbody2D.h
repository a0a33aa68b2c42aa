#pragma once
// A body of the 2D physics world on this object. Its colliders are the Collider2D components on the
// object and on its children (down to the next body). Units as in engine/physics/Physics2D.h.
#include "engine/Object.h"

#include <memory>

class b2Body;

namespace Engine {

namespace detail {
class PhysicsWorld;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
    Force,    // applied over the next step: N (or N·m for torque)
    Impulse,  // applied at once: N·s (or N·m·s)
};

// The body follows its transform: moving the object (or a parent) teleports the body at the next
// step or ray cast (a kinematic body moved less than 2 m, or turned less than 90 degrees, since the
// last step is driven there by velocity during the step instead, so that it pushes what it meets);
// after each step the transform of an awake dynamic or kinematic body is set to where the
// simulation put it.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type == RigidbodyType2D::Kinematic; }

    float mass() const;      // kg; 1 by default
    void SetMass(float kg);  // used unless useAutoMass
    bool useAutoMass() const { return autoMass; }
    void SetUseAutoMass(bool on);  // mass from the colliders' areas and densities
    float inertia() const;         // kg·m² about the centre of mass
    float gravityScale() const { return gravity; }
    void SetGravityScale(float scale);
    float drag() const { return linearDrag; }  // linear damping, 1/s
    void SetDrag(float d);
    float angularDrag() const { return angDrag; }  // 0.05 by default
    void SetAngularDrag(float d);
    bool freezeRotation() const { return fixedRotation; }
    void SetFreezeRotation(bool on);
    bool isBullet() const { return bullet; }  // continuous collision against other moving bodies
    void SetBullet(bool on);

    Vector2 velocity() const;  // world units per second
    void SetVelocity(Vector2 unitsPerSecond);
    float angularVelocity() const;  // degrees per second, counter-clockwise positive
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const;  // the body's world position, world units
    float rotation() const;    // degrees

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);  // at the centre of mass
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    std::weak_ptr<detail::PhysicsWorld> world;
    b2Body* body = nullptr;
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float bodyMass = 1, gravity = 1, linearDrag = 0, angDrag = 0.05f;
    bool autoMass = false, fixedRotation = false, bullet = false;
    Vector2 pendingVelocity;  // kept while there is no body
    float pendingAngular = 0;
    Vector2 syncedPosition;  // the transform's pose when last synced
    float syncedRotation = 0;
    bool synced = false;
    Vector2 stepStartVelocity;  // velocity when the last step began
    bool driven = false;        // kinematic, moved by velocity towards its transform this step
    Vector2 ownVelocity;        // the velocities it had before (m/s, rad/s), given back after the step
    float ownAngular = 0;
};

}  // namespace Engine
