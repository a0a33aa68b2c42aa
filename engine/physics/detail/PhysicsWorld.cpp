/*
 * Runs the 2D simulation of one runtime on a Box2D world and keeps it in line with the transforms.
 * Components register here; Sync pushes moved transforms to the bodies and rebuilds changed
 * colliders, then Step simulates, writes the results back to the transforms and takes a snapshot
 * of the touching pairs. Comparing that snapshot with the previous one yields the enter, stay and
 * exit events, which are sent once the simulation is done. Ray casts sync first too, but without
 * driving kinematic bodies. Box2D works in metres and radians, the components in world units and
 * degrees.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/Debug.h"
#include "engine/detail/PerRuntime.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine::detail {

namespace {

constexpr float kPoseTolerance = 1e-3f;  // world units and degrees: below this a pose has not moved
// Absolute for scales up to 1, relative above that; see nearScale.
constexpr float kScaleTolerance = 1e-6f;
// Keeps the ray's end point finite when the caller passes infinity.
constexpr float kRayLimit = 1e6f;  // world units cast by an unbounded ray

Vector2 rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Brings an angle into (-180, 180]: 270 becomes -90, -340 becomes 20 and -180 becomes 180. fmod
// keeps the sign, hence a correction on both sides.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

bool near(Vector2 a, Vector2 b, float tol) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }

// Ignores z, which has no part in a 2D shape. At a scale of 100 a difference of 0.0001 still
// counts as equal, so rounding does not cause rebuilds.
bool nearScale(Vector3 a, Vector3 b) {
    auto close = [](float x, float y) { return std::fabs(x - y) <= kScaleTolerance * std::max(1.0f, std::fabs(y)); };
    return close(a.x, b.x) && close(a.y, b.y);
}

// Drops points closer than Box2D's weld distance to their predecessor (and, for a loop, to the first).
std::vector<b2Vec2> weld(std::vector<b2Vec2> pts, bool loop) {
    std::vector<b2Vec2> out;
    // Compared as squares to save the roots. With Box2D's usual slop of 0.005 m, points up to
    // 0.00505 m apart merge, about half a unit at 100 units a metre.
    const float minSq = (b2_linearSlop * 1.01f) * (b2_linearSlop * 1.01f);
    for (auto& p : pts)
        if (out.empty() || b2DistanceSquared(out.back(), p) > minSq) out.push_back(p);
    // Points are dropped from the end, so the first one keeps its place as the start of the loop.
    if (loop)
        while (out.size() > 1 && b2DistanceSquared(out.back(), out.front()) <= minSq) out.pop_back();
    return out;
}

b2BodyType toBox2d(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// The pointer is the one build() stores in each fixture it creates.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace

// ---- shapes ----

b2Vec2 ShapeBuilder::ToBody(Vector2 local) const {
    // The transform applies scale, rotation and parents; only the body's position and rotation are
    // then undone, so the scale ends up in the shape. With a body at (100, 0) turned 90 degrees,
    // the world point (100, 200) becomes (200, 0) in its frame, or (2, 0) m at 100 units a metre.
    Vector2 world = collider->TransformPoint(Vector3(local.x, local.y, 0)).xy();
    Vector2 inFrame = rotate(world - framePosition, -frameRadians);
    return {inFrame.x / unitsPerMeter, inFrame.y / unitsPerMeter};
}

float ShapeBuilder::Scale() const {
    Vector3 s = collider->lossyScale();
    // Box2D circles cannot be stretched into ellipses, so one factor has to do; a mirrored axis
    // counts by its size.
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

void ShapeBuilder::AddCircle(Vector2 localCenter, float localRadius) {
    float radius = localRadius * Scale() / unitsPerMeter;
    // A zero, negative or NaN radius adds no shape, which leaves the collider without a fixture.
    if (!(radius > 0)) return;
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = ToBody(localCenter);
    shape->m_radius = radius;
    shapes.push_back(std::move(shape));
}

void ShapeBuilder::AddPolygon(std::span<const Vector2> localPoints) {
    if (localPoints.size() < 3 || localPoints.size() > b2_maxPolygonVertices) return;
    std::vector<b2Vec2> pts;
    for (auto p : localPoints) pts.push_back(ToBody(p));
    pts = weld(std::move(pts), true);
    // Twice the signed area by the shoelace sum. The sign is dropped below because a mirrored
    // scale reverses the order of the corners.
    float area2 = 0;
    for (size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    // Box2D cannot build a polygon from fewer than three distinct points or from points nearly on
    // a line. With a slop of 0.005 m the limit is an area of 0.0001 m², one square unit at 100
    // units a metre.
    if (pts.size() < 3 || std::fabs(area2) <= 8 * b2_linearSlop * b2_linearSlop) {
        Debug::LogWarning("[PHYSICS] collider '" + collider->gameObject()->name() + "' is too small to collide");
        return;
    }
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(pts.data(), static_cast<int32>(pts.size()));
    shapes.push_back(std::move(shape));
}

void ShapeBuilder::AddChain(std::span<const Vector2> localPoints, bool loop) {
    std::vector<b2Vec2> pts;
    for (auto p : localPoints) pts.push_back(ToBody(p));
    pts = weld(std::move(pts), loop);
    // Counted after welding: a loop whose points shrink to two would only run over the same
    // segment twice.
    if (pts.size() < (loop ? 3u : 2u)) return;
    // Box2D chains collide on one face only: each segment is a two-sided edge of its own.
    size_t segments = loop ? pts.size() : pts.size() - 1;
    // Four points make three edges when open and four when closed; the modulo leads the last edge
    // back to the first point.
    for (size_t i = 0; i < segments; ++i) {
        auto shape = std::make_unique<b2EdgeShape>();
        shape->SetTwoSided(pts[i], pts[(i + 1) % pts.size()]);
        shapes.push_back(std::move(shape));
    }
}

// ---- the world of the runtime ----

std::shared_ptr<PhysicsWorld> PhysicsWorld::ForCurrentRuntime() {
    // The callback handed over here steps the world in the FixedStep phase.
    return PerRuntime<PhysicsWorld>::Get(HookPhase::FixedStep, [](PhysicsWorld& w) { w.Step(Time::fixedDeltaTime()); });
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::Existing() { return PerRuntime<PhysicsWorld>::Existing(); }

PhysicsWorld::PhysicsWorld() : world(b2Vec2(0, -9.81f)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not reach into it.
    for (auto* rb : bodies) rb->body = nullptr;
    for (auto* c : colliders) {
        // The Box2D world frees its bodies and fixtures itself, so the pointers are just dropped.
        c->fixtures.clear();
        c->ownBody = nullptr;
        c->registered = false;
    }
}

// ---- registration ----

void PhysicsWorld::Add(Rigidbody2D* rb) {
    b2BodyDef def;
    def.type = toBox2d(rb->type);
    Transform* t = rb->transform();
    def.position = ToMeters(t->position().xy());
    def.angle = t->rotationZ() * Deg2Rad;
    def.gravityScale = rb->gravity;
    def.linearDamping = rb->linearDrag;
    def.angularDamping = rb->angDrag;
    def.fixedRotation = rb->fixedRotation;
    def.bullet = rb->bullet;
    // Velocities set before there was a body, or saved when the last one was removed, carry over
    // to the new one.
    def.linearVelocity = ToMeters(rb->pendingVelocity);
    def.angularVelocity = rb->pendingAngular * Deg2Rad;
    rb->body = world.CreateBody(&def);
    // Records the starting pose, so that the next sync does not take it for a move and teleport
    // the body.
    rb->syncedPosition = t->position().xy();
    rb->syncedRotation = t->rotationZ();
    rb->synced = true;
    bodies.push_back(rb);
    ApplyMass(rb);
    // Colliders on this object or its children may now belong to this body, so the next sync looks
    // up their owners again.
    attachmentsDirty = anyDirty = true;
}

void PhysicsWorld::Remove(Rigidbody2D* rb) {
    if (!rb->body) return;
    // Destroying a body frees its fixtures, so colliders must let go of theirs first or keep
    // dangling pointers. Marked dirty, they are rebuilt on another body or as static ones at the
    // next sync.
    for (auto* c : colliders)
        if (!c->fixtures.empty() && c->fixtures.front()->GetBody() == rb->body) {
            destroyFixtures(c);
            c->body = nullptr;
            c->dirty = true;
        }
    // Must be read before the body is destroyed; this is what lets a disabled body resume its
    // motion.
    rb->pendingVelocity = ToUnits(rb->body->GetLinearVelocity());
    rb->pendingAngular = rb->body->GetAngularVelocity() / Deg2Rad;
    world.DestroyBody(rb->body);
    rb->body = nullptr;
    std::erase(bodies, rb);
    attachmentsDirty = anyDirty = true;
}

void PhysicsWorld::Add(Collider2D* c) {
    // Each registration takes a new number, so a collider that is disabled and enabled again moves
    // to the end of the callback order.
    c->id = ++nextId;
    c->registered = true;
    c->dirty = true;
    colliders.push_back(c);
    anyDirty = true;
}

void PhysicsWorld::Remove(Collider2D* c, bool reportExits) {
    if (!c->registered) return;
    std::vector<Event> ended;
    // The pairs leave the snapshot at once, so the next step cannot report their exits again. The
    // points stay where they are, since the other pairs refer to them by index.
    std::erase_if(touching.pairs, [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        ended.push_back({Kind::Exit, p, p.a, p.b});
        return true;
    });
    destroyFixtures(c);
    if (c->ownBody) world.DestroyBody(c->ownBody);
    c->ownBody = nullptr;
    c->body = nullptr;
    c->registered = false;
    std::erase(colliders, c);
    // Reported last, when the collider is fully out of the world and the lists are consistent,
    // because a callback may change the world itself.
    if (reportExits)
        for (auto& e : ended) report(e, true);
}

void PhysicsWorld::destroyFixtures(Collider2D* c) {
    // Asks the fixture for its body, as the collider's own reference to a rigidbody may no longer
    // match.
    for (auto* f : c->fixtures) f->GetBody()->DestroyFixture(f);
    c->fixtures.clear();
}

// Walks from the collider's object up through its parents and takes the first rigidbody that has a
// Box2D body, so disabled ones are passed over.
Rigidbody2D* PhysicsWorld::findBody(const Collider2D* c) const {
    for (GameObject* g = c->gameObject(); g; g = g->parent())
        for (auto& comp : g->AllComponents())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body) return rb;
    return nullptr;
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' areas and densities, so that repeated calls do not scale an
    // already scaled inertia.
    b->ResetMassData();
    if (rb->autoMass) return;
    b2MassData md;
    b->GetMassData(&md);
    // Box2D divides by the mass, hence the small floor.
    float mass = std::max(rb->bodyMass, 1e-4f);
    float offsetSq = b2Dot(md.center, md.center);
    // Only the inertia about the centre of mass scales with the mass; the parallel axis term is
    // taken off and added back for the new mass. If the shapes give 4 kg centred 0.5 m out with
    // inertia 3, the central part is 3 - 1 = 2. For 1 kg it becomes 0.5, and 0.5 + 0.25 = 0.75 is
    // set.
    float centralInertia = md.I - md.mass * offsetSq;
    float ratio = md.mass > 0 ? mass / md.mass : 0;
    md.I = centralInertia * ratio + mass * offsetSq;
    md.mass = mass;
    b->SetMassData(&md);
}

void PhysicsWorld::build(Collider2D* c) {
    destroyFixtures(c);
    Rigidbody2D* rb = findBody(c);
    Transform* frame = rb ? rb->transform() : c->transform();
    b2Body* target;
    if (rb) {
        // A collider that had a static body of its own moves over to the rigidbody, so the old
        // body would stay behind empty.
        if (c->ownBody) world.DestroyBody(c->ownBody);
        c->ownBody = nullptr;
        target = rb->body;
    } else {
        if (!c->ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToMeters(frame->position().xy());
            def.angle = frame->rotationZ() * Deg2Rad;
            c->ownBody = world.CreateBody(&def);
            c->syncedPosition = frame->position().xy();
            c->syncedRotation = frame->rotationZ();
        }
        target = c->ownBody;
    }
    ShapeBuilder sb;
    sb.collider = c->transform();
    // Shapes are laid out relative to the transform, not the Box2D body, which may still lag
    // behind it while a kinematic body is being driven.
    sb.framePosition = frame->position().xy();
    sb.frameRadians = frame->rotationZ() * Deg2Rad;
    sb.unitsPerMeter = unitsPerMeter;
    c->BuildShape(sb);
    for (auto& shape : sb.shapes) {
        b2FixtureDef def;
        def.shape = shape.get();
        def.density = c->shapeDensity;
        def.friction = c->material.friction;
        def.restitution = c->material.bounciness;
        def.isSensor = c->trigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        // Box2D clones the shape, so the builder's copies can go at the end of this function.
        c->fixtures.push_back(target->CreateFixture(&def));
    }
    c->body = rb;
    c->builtScale = c->transform()->lossyScale();
    // For a collider on a child, remembers where it sat relative to the body; Sync compares
    // against this to notice that it moved on its own.
    if (rb && frame != c->transform()) {
        c->builtLocalPos = rotate(c->transform()->position().xy() - sb.framePosition, -sb.frameRadians);
        c->builtLocalRot = c->transform()->rotationZ() - frame->rotationZ();
    }
    c->dirty = false;
    // Adding fixtures makes Box2D recompute the mass from densities, which would discard a mass
    // set by hand.
    if (rb) ApplyMass(rb);
}

// ---- stepping ----

void PhysicsWorld::pushTransforms(float stepSeconds) {
    for (auto* rb : bodies) {
        Transform* t = rb->transform();
        Vector2 p = t->position().xy();
        float r = t->rotationZ();
        // Exact comparison works because pullTransforms stores the very values the transform
        // returns after a step; a difference means that something else moved the object.
        if (rb->synced && p == rb->syncedPosition && r == rb->syncedRotation) continue;
        b2Body* b = rb->body;
        rb->syncedPosition = p;
        rb->syncedRotation = r;
        rb->synced = true;
        if (stepSeconds > 0 && rb->type == RigidbodyType2D::Kinematic) {
            b2Vec2 move = ToMeters(p) - b->GetPosition();
            // Takes the short way round: from 350 to 10 degrees is a turn of 20, not -340.
            float turn = wrapDegrees(r - b->GetAngle() / Deg2Rad) * Deg2Rad;
            // Moves Box2D would clip in one step are jumps: those teleport.
            if (move.Length() < b2_maxTranslation && std::fabs(turn) < b2_maxRotation) {
                // Saved once per drive, so that a driving velocity is not mistaken for the body's
                // own.
                if (!rb->driven) {
                    rb->ownVelocity = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
                    rb->ownAngular = b->GetAngularVelocity();
                }
                rb->driven = true;
                // The speed that covers the distance in exactly this step: 0.1 m in 0.02 s gives 5
                // m/s.
                b->SetLinearVelocity((1.0f / stepSeconds) * move);
                b->SetAngularVelocity(turn / stepSeconds);
                continue;
            }
        }
        b->SetTransform(ToMeters(p), r * Deg2Rad);
        // Moving a body does not wake it in Box2D; left asleep, it could hang in the air at its
        // new place.
        if (rb->type != RigidbodyType2D::Static) b->SetAwake(true);
    }
}

void PhysicsWorld::Sync(float stepSeconds) {
    pushTransforms(stepSeconds);
    bool checkAttachment = attachmentsDirty;
    // Cleared before the loop, with the attachment flag kept in a local for the checks below.
    attachmentsDirty = anyDirty = false;
    for (auto* c : colliders) {
        Transform* t = c->transform();
        bool rebuild = c->dirty || !nearScale(t->lossyScale(), c->builtScale);
        // Walking up the parents for each collider is costly, so it is done only after a rigidbody
        // was added or removed.
        if (!rebuild && checkAttachment) rebuild = findBody(c) != c->body.get();
        if (!rebuild && c->body && c->body->transform() != t) {
            // Measured in the body's frame, so moving the whole object changes nothing here, while
            // shifting the child within it forces a rebuild. The tolerance absorbs rounding from
            // the transforms.
            Transform* frame = c->body->transform();
            float rad = frame->rotationZ() * Deg2Rad;
            Vector2 local = rotate(t->position().xy() - frame->position().xy(), -rad);
            float rot = t->rotationZ() - frame->rotationZ();
            rebuild =
                !near(local, c->builtLocalPos, kPoseTolerance) || std::fabs(rot - c->builtLocalRot) > kPoseTolerance;
        }
        if (rebuild) {
            build(c);
        } else if (c->ownBody) {
            Vector2 p = t->position().xy();
            float r = t->rotationZ();
            // A static collider that was merely moved or turned keeps its fixtures; placing its
            // body anew is enough.
            if (p != c->syncedPosition || r != c->syncedRotation) {
                c->ownBody->SetTransform(ToMeters(p), r * Deg2Rad);
                c->syncedPosition = p;
                c->syncedRotation = r;
            }
        }
    }
}

void PhysicsWorld::pullTransforms() {
    for (auto* rb : bodies) {
        b2Body* b = rb->body;
        if (rb->driven) {
            // Already where its transform says; it keeps the velocities it was given.
            rb->driven = false;
            b->SetLinearVelocity({rb->ownVelocity.x, rb->ownVelocity.y});
            b->SetAngularVelocity(rb->ownAngular);
            continue;
        }
        // Sleeping bodies have not moved, so their transforms need no writing.
        if (rb->type == RigidbodyType2D::Static || !b->IsAwake()) continue;
        Transform* t = rb->transform();
        Vector3 now = t->position();
        Vector2 p = ToUnits(b->GetPosition());
        // The simulation knows nothing of depth, so z stays as the transform had it.
        t->SetPosition({p.x, p.y, now.z});
        t->SetRotationZ(wrapDegrees(b->GetAngle() / Deg2Rad));
        // Read back rather than copied from p: rounding inside the transform would otherwise look
        // like a move at the next sync.
        rb->syncedPosition = t->position().xy();
        rb->syncedRotation = t->rotationZ();
    }
}

void PhysicsWorld::snapshot(Snapshot& out) {
    out.pairs.clear();
    out.points.clear();
    auto& entries = scratch.pairs;
    auto& entryPoints = scratch.points;
    entries.clear();
    entryPoints.clear();
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) {
        // Box2D also lists contacts whose bounding boxes merely overlap; those do not count as
        // touching.
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        Collider2D* ca = colliderOf(k->GetFixtureA());
        Collider2D* cb = colliderOf(k->GetFixtureB());
        if (!ca || !cb || ca == cb) continue;
        // Which fixture Box2D calls A is arbitrary, so the lower id goes first. The same two
        // colliders then have the same key in each snapshot.
        bool aFirst = ca->id < cb->id;
        Pair p;
        p.a = aFirst ? ca : cb;
        p.b = aFirst ? cb : ca;
        p.ka = p.a->id;
        p.kb = p.b->id;
        p.trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
        p.first = static_cast<uint32_t>(entryPoints.size());
        // Sensors produce no contact points, so trigger pairs carry none.
        if (!p.trigger) {
            b2WorldManifold wm;
            k->GetWorldManifold(&wm);
            // Box2D's normal points from fixture A to fixture B; ours points towards p.a.
            b2Vec2 n = aFirst ? -wm.normal : wm.normal;
            int count = k->GetManifold()->pointCount;
            for (int i = 0; i < count; ++i)
                entryPoints.push_back({ToUnits(wm.points[i]), {n.x, n.y}, wm.separations[i] * unitsPerMeter});
            p.count = static_cast<uint32_t>(count);
        }
        entries.push_back(p);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Pair& x, const Pair& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; });
    // One pair per two colliders (an edge chain or a body of several shapes makes several contacts).
    for (auto& e : entries) {
        if (out.pairs.empty() || out.pairs.back().ka != e.ka || out.pairs.back().kb != e.kb) {
            out.pairs.push_back(e);
            // The index so far pointed into the scratch list, in contact order. Copying the points
            // pair by pair makes each pair one unbroken range: two contacts with 2 and 1 points
            // become one pair with a count of 3.
            out.pairs.back().first = static_cast<uint32_t>(out.points.size());
            out.pairs.back().count = 0;
        }
        out.points.insert(out.points.end(), entryPoints.begin() + e.first, entryPoints.begin() + e.first + e.count);
        out.pairs.back().count += e.count;
    }
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0)) return;
    // Callbacks run while the snapshot and its points are in use, and a nested step would replace
    // them.
    if (stepping) {
        Debug::LogWarning("[PHYSICS] the world cannot step from inside a contact callback");
        return;
    }
    stepping = true;
    Sync(seconds);
    // Taken after Sync, so it includes driving velocities, and before the solver changes anything;
    // enter events report these as the speeds at which the bodies met.
    for (auto* rb : bodies) rb->stepStartVelocity = ToUnits(rb->body->GetLinearVelocity());
    // 8 velocity and 3 position iterations: more make stacks and contacts stiffer but cost time.
    world.Step(seconds, 8, 3);
    pullTransforms();

    // Swapping keeps the buffers of both snapshots for reuse; snapshot() then overwrites the older
    // one.
    std::swap(previous, touching);
    snapshot(touching);
    // A pair new in this step enters, one still touching stays, one gone exits; in key order.
    events.clear();
    // Must match the sort order in snapshot(), as the merge below relies on both lists being
    // sorted this way.
    auto less = [](const Pair& x, const Pair& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; };
    auto awake = [](const Collider2D* c) {
        // A collider in the fresh snapshot has at least one fixture, or it could not be touching.
        b2Body* b = c->fixtures.front()->GetBody();
        return b->IsAwake() && b->GetType() != b2_staticBody;
    };
    const auto& before = previous.pairs;
    const auto& now = touching.pairs;
    // Walks both sorted lists in step. With pairs (1,2) and (1,3) before and (1,3) and (2,4) now,
    // it yields exit (1,2), stay (1,3) and enter (2,4).
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && less(before[i], now[j]))) {
            events.push_back({Kind::Exit, before[i], before[i].a, before[i].b});
            ++i;
        } else if (i == before.size() || less(now[j], before[i])) {
            events.push_back({Kind::Enter, now[j], now[j].a, now[j].b});
            ++j;
        } else {
            // Pairs at rest stay in the snapshot but send nothing, so they do not enter again when
            // a body wakes.
            if (awake(now[j].a) || awake(now[j].b)) events.push_back({Kind::Stay, now[j], now[j].a, now[j].b});
            ++i;
            ++j;
        }
    }
    // Callbacks may add or remove colliders: the event list is kept aside while they run.
    auto running = std::move(events);
    for (auto& e : running) report(e);
    running.clear();
    // Hands the emptied buffer back, so that the next step need not allocate.
    events = std::move(running);
    stepping = false;
}

// ---- callbacks ----

void PhysicsWorld::report(const Event& e, bool removing) {
    if (!e.a || !e.b) return;
    // A collider removed by an earlier callback of this step has already reported its exits.
    if (!removing && (!e.a->registered || !e.b->registered)) return;
    std::span<const ContactPoint2D> points;
    // An exiting pair comes from the older snapshot, so its indices would not fit the points of
    // the current one.
    if (e.kind != Kind::Exit && e.pair.count > 0)
        points = std::span<const ContactPoint2D>(touching.points).subspan(e.pair.first, e.pair.count);
    notify(e.kind, e.pair.a, e.pair.b, e.pair.trigger, points, false);
    // Tests both again, since the first side's callbacks may have destroyed a collider. Stored
    // normals point towards the pair's first collider, so the second side gets them reversed.
    if (e.a && e.b) notify(e.kind, e.pair.b, e.pair.a, e.pair.trigger, points, true);
}

void PhysicsWorld::notify(Kind kind, Collider2D* self, Collider2D* other, bool trigger,
                          std::span<const ContactPoint2D> points, bool flip) {
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (auto* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
        targets[1] = rb->gameObject();

    // Listeners are collected before any is called, because a callback may add or remove
    // components; the reference shows whether each is still there when its turn comes.
    struct Listener {
        Ref<Component> ref;
        PhysicsCallbacks2D* cb;
    };
    std::vector<Listener> listeners;
    Collision2D* col = nullptr;
    Ref<Collider2D> otherRef(other);
    for (GameObject* go : targets) {
        if (!go) continue;
        listeners.clear();
        for (auto& comp : go->AllComponents())
            if (auto* cb = dynamic_cast<PhysicsCallbacks2D*>(comp.get())) listeners.push_back({comp.get(), cb});
        if (listeners.empty()) continue;
        // Filled on the first target that has listeners and shared with the second; triggers pass
        // just the other collider and need none.
        if (!trigger && !col) {
            // A callback that disables a collider causes exits inside this call. Each level of
            // nesting has its own Collision2D, so the one the outer listeners are reading is not
            // overwritten.
            if (collisions.size() <= static_cast<size_t>(depth)) collisions.push_back(std::make_unique<Collision2D>());
            col = collisions[static_cast<size_t>(depth)].get();
            col->collider = other;
            col->otherCollider = self;
            col->rigidbody = other->attachedRigidbody();
            col->otherRigidbody = self->attachedRigidbody();
            col->gameObject = other->gameObject();
            col->transform = other->transform();
            // On entry, the velocities the bodies came in with (before the step resolved the contact).
            auto velocity = [&](Rigidbody2D* rb) {
                if (!rb || !rb->body) return Vector2{};
                return kind == Kind::Enter ? rb->stepStartVelocity : ToUnits(rb->body->GetLinearVelocity());
            };
            // If the other body moves at (300, 0) and ours at (-100, 0), this is (400, 0). A side
            // without a body counts as standing still.
            col->relativeVelocity = velocity(col->rigidbody) - velocity(col->otherRigidbody);
            col->contacts.assign(points.begin(), points.end());
            if (flip)
                for (auto& cp : col->contacts) cp.normal = {-cp.normal.x, -cp.normal.y};
        }
        ++depth;
        for (auto& [ref, cb] : listeners) {
            // Checked before each call, as an earlier listener may have disabled this one or
            // destroyed the other collider.
            if (!ref || !ref->isActiveAndEnabled() || !otherRef) continue;
            try {
                if (trigger) {
                    if (kind == Kind::Enter) cb->OnTriggerEnter2D(other);
                    else if (kind == Kind::Stay) cb->OnTriggerStay2D(other);
                    else cb->OnTriggerExit2D(other);
                } else {
                    if (kind == Kind::Enter) cb->OnCollisionEnter2D(*col);
                    else if (kind == Kind::Stay) cb->OnCollisionStay2D(*col);
                    else cb->OnCollisionExit2D(*col);
                }
            } catch (const std::exception& e) {
                // Exceptions end here, so the remaining listeners still run and Step reaches the
                // line that clears its stepping flag.
                Debug::LogException(std::string("contact callback of '") + go->name() + "' threw: " + e.what());
            } catch (...) {
                Debug::LogException("contact callback of '" + go->name() + "' threw");
            }
        }
        --depth;
    }
}

bool PhysicsWorld::Touching(const Collider2D* a, const Collider2D* b) const {
    // Answers from the last step's snapshot, so moving a collider has no effect on it until the
    // world steps again.
    for (auto& p : touching.pairs)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return true;
    return false;
}

// ---- queries ----

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance) {
    RaycastHit2D hit;
    float len = direction.Magnitude();
    // A zero or NaN direction and a negative or NaN distance count as a miss.
    if (!(len > 0) || std::isnan(distance) || distance < 0) return hit;
    // Without a step length, moved kinematic bodies jump to their transforms, so the ray meets the
    // objects where they are now.
    Sync();
    Vector2 dir = direction / len;
    // Fractions refer to this length: an unbounded ray that hits after 500 units reports 0.0005.
    float reach = std::min(distance, kRayLimit);
    b2Vec2 p1 = ToMeters(origin);

    auto accept = [&](b2Fixture* f) { return colliderOf(f) && (hitTriggers || !f->IsSensor()); };
    auto fill = [&](Collider2D* c, Vector2 point, Vector2 normal, float fraction) {
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.transform = c->transform();
        hit.point = point;
        hit.normal = normal;
        hit.fraction = fraction;
        hit.distance = fraction * reach;
    };

    if (startInColliders) {
        struct Inside : b2QueryCallback {
            b2Vec2 p;
            const decltype(accept)* ok;
            Collider2D* found = nullptr;
            bool ReportFixture(b2Fixture* f) override {
                // Where several colliders cover the origin, the one registered first wins,
                // whatever order Box2D visits them in. Edges enclose no area and so do not count
                // here.
                if ((*ok)(f) && f->TestPoint(p) && (!found || colliderOf(f)->id < found->id)) found = colliderOf(f);
                return true;
            }
        } inside;
        inside.p = p1;
        inside.ok = &accept;
        b2AABB box;
        // The tiny box merely gathers candidates; TestPoint makes the exact decision.
        box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
        box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
        world.QueryAABB(&inside, box);
        if (inside.found) {
            // There is no surface at the origin, so the normal points back along the ray.
            fill(inside.found, origin, {-dir.x, -dir.y}, 0);
            return hit;
        }
    }
    // A ray of length 0 can still find a collider around its origin above, but Box2D cannot cast
    // it.
    if (!(reach > 0)) return hit;

    struct Nearest : b2RayCastCallback {
        const decltype(accept)* ok;
        b2Fixture* fixture = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& pt, const b2Vec2& n, float fr) override {
            if (!(*ok)(f)) return -1;  // ignore and go on
            // Box2D reports hits in no particular order, but each accepted one shortens the ray,
            // so the last one stored is the nearest.
            fixture = f;
            point = pt;
            normal = n;
            fraction = fr;
            return fr;  // clip the ray to this hit
        }
    } nearest;
    nearest.ok = &accept;
    world.RayCast(&nearest, p1, ToMeters(origin + dir * reach));
    if (nearest.fixture)
        fill(colliderOf(nearest.fixture), ToUnits(nearest.point), {nearest.normal.x, nearest.normal.y},
             nearest.fraction);
    return hit;
}

}  // namespace Engine::detail
