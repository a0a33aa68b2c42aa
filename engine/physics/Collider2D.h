#pragma once
// The shape of an object in the 2D physics world. It belongs to the nearest Rigidbody2D on its
// object or a parent; without one it is a static collider placed by its own transform. Shapes
// follow the object's world scale. Units as in engine/physics/Physics2D.h.
#include "engine/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class Rigidbody2D;
namespace detail {
class PhysicsWorld;
struct ShapeBuilder;
}  // namespace detail

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return trigger; }  // reports overlaps, no collision response
    void SetIsTrigger(bool on);
    Vector2 offset() const { return shapeOffset; }  // local units
    void SetOffset(Vector2 localOffset);
    float density() const { return shapeDensity; }  // kg/m², used by bodies with useAutoMass
    void SetDensity(float kgPerSquareMeter);
    PhysicsMaterial2D sharedMaterial() const { return material; }
    void SetSharedMaterial(PhysicsMaterial2D m);

    Rigidbody2D* attachedRigidbody() const { return body.get(); }
    bool IsTouching(const Collider2D* other) const;  // a contact with other exists now

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    void MarkDirty();  // the shape is rebuilt before the next step or query
    virtual void BuildShape(detail::ShapeBuilder& builder) const = 0;

private:
    friend class detail::PhysicsWorld;
    std::weak_ptr<detail::PhysicsWorld> world;
    std::vector<b2Fixture*> fixtures;
    b2Body* ownBody = nullptr;  // static body of a collider without a rigidbody
    Ref<Rigidbody2D> body;
    uint64_t id = 0;  // registration order: fixes the order of callbacks
    bool trigger = false, dirty = true, registered = false;
    Vector2 shapeOffset;
    float shapeDensity = 1;
    PhysicsMaterial2D material;
    Vector3 builtScale;     // world scale the fixtures were built for
    Vector2 builtLocalPos;  // pose in the body's frame (child colliders)
    float builtLocalRot = 0;
    Vector2 syncedPosition;  // own static body: the transform's pose when last synced
    float syncedRotation = 0;
};

}  // namespace Engine
