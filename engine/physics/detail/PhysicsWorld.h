#pragma once
// The Box2D world behind the physics components of one runtime (engine-internal).
#include "engine/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <memory>
#include <span>
#include <vector>

namespace Engine::detail {

// Turns a collider's local geometry into Box2D shapes in its body's frame (metres).
struct ShapeBuilder {
    const Transform* collider = nullptr;
    Vector2 framePosition;   // the body's world position, world units
    float frameRadians = 0;  // the body's world rotation
    float unitsPerMeter = 100;
    std::vector<std::unique_ptr<b2Shape>> shapes;

    b2Vec2 ToBody(Vector2 local) const;
    float Scale() const;  // larger absolute world scale of x and y
    void AddCircle(Vector2 localCenter, float localRadius);
    void AddPolygon(std::span<const Vector2> localPoints);
    void AddChain(std::span<const Vector2> localPoints, bool loop);
};

class PhysicsWorld {
public:
    // The world of the current runtime, created with its fixed-step hook on first use; the hook
    // owns it, so it goes when the runtime goes.
    static std::shared_ptr<PhysicsWorld> ForCurrentRuntime();
    static std::shared_ptr<PhysicsWorld> Existing();  // null when the current runtime has none

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World world;
    float unitsPerMeter = 100;
    bool hitTriggers = true, startInColliders = true;
    bool Empty() const { return bodies.empty() && colliders.empty(); }

    void Add(Rigidbody2D* rb);
    void Remove(Rigidbody2D* rb);
    void Add(Collider2D* c);
    void Remove(Collider2D* c, bool reportExits);
    void MarkDirty() { anyDirty = true; }
    void ApplyMass(Rigidbody2D* rb);
    b2Vec2 ToMeters(Vector2 v) const { return {v.x / unitsPerMeter, v.y / unitsPerMeter}; }
    Vector2 ToUnits(b2Vec2 v) const { return {v.x * unitsPerMeter, v.y * unitsPerMeter}; }

    // Builds changed colliders and moves bodies to their transforms. Given the coming step's
    // length, a kinematic body moved by its transform is driven there by velocity instead, so
    // that it pushes what it meets.
    void Sync(float stepSeconds = 0);
    void BuildPending() {
        if (anyDirty) Sync();
    }
    void Step(float seconds);  // sync, step, transforms from bodies, contact callbacks
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance);
    bool Touching(const Collider2D* a, const Collider2D* b) const;

private:
    struct Pair {
        uint64_t ka = 0, kb = 0;  // collider ids, ka < kb
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        uint32_t first = 0, count = 0;  // contact points in the snapshot's list
    };
    // Collider pairs in contact, sorted by key; contact normals point from b towards a.
    struct Snapshot {
        std::vector<Pair> pairs;
        std::vector<ContactPoint2D> points;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        Pair pair;
        Ref<Collider2D> a, b;
    };

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    Snapshot touching, previous, scratch;
    std::vector<Event> events;
    std::vector<std::unique_ptr<Collision2D>> collisions;  // one per nesting level of callbacks
    int depth = 0;
    uint64_t nextId = 0;
    bool anyDirty = false, attachmentsDirty = false, stepping = false;

    void build(Collider2D* c);
    void destroyFixtures(Collider2D* c);
    Rigidbody2D* findBody(const Collider2D* c) const;
    void pushTransforms(float stepSeconds);
    void pullTransforms();
    void snapshot(Snapshot& out);
    void report(const Event& e, bool removing = false);
    void notify(Kind kind, Collider2D* self, Collider2D* other, bool trigger, std::span<const ContactPoint2D> points,
                bool flip);
};

}  // namespace Engine::detail
