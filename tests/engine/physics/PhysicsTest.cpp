/*
 * Builds small scenes of balls, boxes and rings, lets the 2D physics run and checks where things
 * end up, which callbacks came and what rays hit. Positions and velocities are in world units, 100
 * to the metre by default, while forces, masses and gravity are in SI units, so many expected
 * values carry a factor of 100. Time passes either through the fixture's Runtime, which does 50
 * fixed steps a second, or through direct calls of Simulate where a test needs single steps.
 * Physics settings are global, but each test has its own Runtime and with it a new world.
 */
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The object gets a Rigidbody2D and falls unless a test changes its type or the gravity. box()
// below adds a collider alone, which makes a fixed obstacle until a test gives it a body.
GameObject* ball(const std::string& name, Vector2 at, float radius = 30, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = {at.x, at.y, 0};
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
}
GameObject* box(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = {at.x, at.y, 0};
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}
GameObject* ring(float radius, int points, bool closed) {
    auto* go = GameObject::Create("Drum");
    std::vector<Vector2> pts;
    for (int i = 0; i < points; ++i) {
        // Spreads the points evenly over a full turn without repeating the first. An open chain
        // therefore lacks the segment from the last point back to the first, just below the
        // positive x axis.
        float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(points);
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    auto* edge = go->AddComponent<EdgeCollider2D>();
    edge->SetPoints(pts);
    edge->SetClosed(closed);
    return go;
}
// The position in the world, unlike localPosition, which the helpers above set relative to the
// parent.
Vector2 pos(GameObject* go) { return go->transform()->position().xy(); }

struct Physics : ::testing::Test {
    Runtime rt;
};

// Records every contact callback as "Kind:OtherName".
struct Recorder : Component, PhysicsCallbacks2D {
    std::vector<std::string> log;
    // Copies, so that a test can look at a contact after the callback has returned.
    std::vector<Collision2D> enters;
    std::function<void(const Collision2D&)> onEnter;
    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back("Enter:" + c.gameObject->name());
        enters.push_back(c);
        // The hook comes after the entry and the copy are stored, since it may deactivate or
        // destroy the objects involved.
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override { log.push_back("Stay:" + c.gameObject->name()); }
    void OnCollisionExit2D(const Collision2D& c) override { log.push_back("Exit:" + c.gameObject->name()); }
    void OnTriggerEnter2D(Collider2D* o) override { log.push_back("TriggerEnter:" + o->gameObject()->name()); }
    void OnTriggerExit2D(Collider2D* o) override { log.push_back("TriggerExit:" + o->gameObject()->name()); }
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

}  // namespace

TEST_F(Physics, BallsStayInsideARingOnEitherSideOfTheWall) {
    // Inside a closed ring, an open chain with a one-segment gap (as the drum's wall), and a fast
    // throw at the wall from inside; a ball resting on the ring from outside stays outside.
    ring(290, 60, true);
    auto* slow = ball("slow", {0, 144});
    auto* fast = ball("fast", {0, 0});
    // About 3162 units/s, or 63 units in a step of 0.02 s. That is more than the ball's diameter
    // of 60, so checking for overlap after each step alone could miss the wall.
    fast->GetComponent<Rigidbody2D>()->SetVelocity({3000, 1000});
    auto* outside = ball("outside", {0, 400});
    rt.RunFor(10);
    // A ball of radius 30 inside the ring can have its centre at most 260 from the middle, and one
    // outside at least 320; one unit is left for the solver's tolerance.
    EXPECT_LT(pos(slow).Magnitude(), 290 - 30 + 1);
    EXPECT_LT(pos(fast).Magnitude(), 290 - 30 + 1);
    EXPECT_GT(pos(outside).Magnitude(), 290 + 30 - 1);
}

TEST_F(Physics, DrumShapedOpenChainHoldsItsBalls) {
    // Forty points leave a gap of 2 * 290 * sin(4.5°), about 45.5 units. The balls are 50 across
    // and cannot slip through.
    ring(290, 40, false);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 20; ++i) {
        // The centres start about 20 apart although the balls are 50 wide, so they overlap and the
        // solver has to push them apart without forcing any through the wall.
        float x = -200.0f + 20.0f * static_cast<float>(i), y = 100.0f + 5.0f * static_cast<float>(i % 3);
        balls.push_back(ball(std::string("b").append(std::to_string(i)), {x, y}, 25));
    }
    for (auto* b : balls)
        b->GetComponent<Rigidbody2D>()->AddForce({(b == balls[0]) ? 8.0f : 2.0f, 1}, ForceMode2D::Impulse);
    rt.RunFor(10);
    for (auto* b : balls) EXPECT_LT(pos(b).Magnitude(), 290.0f) << b->name();
}

TEST_F(Physics, GravityFallsInWorldUnitsAtOneHundredPerMetre) {
    auto* b = ball("b", {0, 0});
    rt.RunFor(1);  // 50 fixed steps
    auto* rb = b->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->velocity().y, -981, 1);
    // Fifty steps add up to 19.62 * 0.02 * (1 + 2 + ... + 50) = 500.3 units, against 490.5 for the
    // exact fall; the tolerance of 15 covers the difference.
    EXPECT_NEAR(pos(b).y, -0.5f * 981, 15);  // semi-implicit Euler runs a little ahead of the exact fall
    EXPECT_FLOAT_EQ(pos(b).y, rb->position().y);

    // Both calls are needed for the ball to stand still: without gravity it would keep the speed
    // it already has.
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    float y = pos(b).y;
    rt.RunFor(1);
    EXPECT_FLOAT_EQ(pos(b).y, y);
}

TEST_F(Physics, ImpulseForceAndTorqueChangeVelocityAndSpin) {
    // Without gravity the velocities below come from the applied forces alone; the angular drag is
    // cleared for the same reason.
    Physics2D::SetGravity({0, 0});
    auto* b = ball("b", {0, 0}, 50);
    auto* rb = b->GetComponent<Rigidbody2D>();
    rb->SetMass(2);
    rb->SetAngularDrag(0);

    rb->AddForce({4, 0}, ForceMode2D::Impulse);  // 4 N·s on 2 kg: 2 m/s
    // An impulse changes the velocity at once, before any step. A plain force, as below, acts
    // during the next step.
    EXPECT_NEAR(rb->velocity().x, 200, 1e-3);
    rb->AddForce({0, 10});  // 10 N for one step of 0.02 s: 0.1 m/s
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().y, 10, 1e-3);
    EXPECT_NEAR(pos(b).x, 4, 1e-3);  // 200 units/s for 0.02 s

    // A disc of 2 kg and radius 0.5 m: I = m r² / 2 = 0.25 kg·m².
    EXPECT_NEAR(rb->inertia(), 0.25f, 1e-4);
    rb->AddTorque(0.5f, ForceMode2D::Impulse);  // 2 rad/s
    float expected = 2.0f / Deg2Rad;
    EXPECT_NEAR(rb->angularVelocity(), expected, 1e-2);
    rb->AddTorque(-0.5f);  // -0.5 N·m for 0.02 s: -0.04 rad/s
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(rb->angularVelocity(), (2.0f - 0.04f) / Deg2Rad, 1e-2);
    // The step turns the body with the speed it has after the torque: 1.96 rad/s for 0.02 s is
    // 0.0392 rad, about 2.25 degrees.
    EXPECT_NEAR(b->transform()->rotationZ(), (2.0f - 0.04f) * 0.02f / Deg2Rad, 1e-2);

    rb->SetAngularVelocity(0);
    EXPECT_EQ(rb->angularVelocity(), 0);
}

TEST_F(Physics, AutoMassComesFromAreaAndDensity) {
    auto* b = ball("b", {0, 0}, 50);
    auto* rb = b->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->mass(), 1);
    b->GetComponent<CircleCollider2D>()->SetDensity(2);
    rb->SetUseAutoMass(true);
    Physics2D::SyncTransforms();
    // A density of 2 on a disc of radius 0.5 m gives 2 * π * 0.25, about 1.57 kg, in place of the
    // default mass of 1.
    EXPECT_NEAR(rb->mass(), 2 * 3.14159265f * 0.25f, 1e-4);
}

TEST_F(Physics, KinematicAndStaticBodies) {
    auto* kin = ball("kin", {0, 0});
    auto* still = ball("still", {500, 0});
    kin->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    kin->GetComponent<Rigidbody2D>()->SetVelocity({100, 0});
    still->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    // The kinematic ball follows its velocity and ignores gravity; the static one must not move at
    // all, so its position is compared exactly.
    rt.RunFor(1);
    EXPECT_NEAR(pos(kin).x, 100, 0.5);
    EXPECT_NEAR(pos(kin).y, 0, 1e-3);
    EXPECT_EQ(pos(still), (Vector2{500, 0}));
}

TEST(PhysicsMaterial, BouncinessDecidesTheRebound) {
    // Dropped from 200 units above a floor: an elastic pair bounces back up, a dead pair stays down.
    struct Case {
        float bounciness;
        bool rebounds;
    };
    for (auto c : {Case{1, true}, Case{0, false}}) {
        // A Runtime for each case, so the second starts without the first one's floor and ball.
        Runtime rt;
        // The floor's top is at y = 0. The ball below starts with its centre at 230 and its lowest
        // point at 200.
        auto* floor = box("floor", {0, -20}, {1000, 40});
        auto* b = ball("b", {0, 230});
        // Both surfaces get the same bounciness, so the outcome does not rest on how two different
        // values are combined.
        floor->GetComponent<BoxCollider2D>()->SetSharedMaterial({0.4f, c.bounciness});
        b->GetComponent<CircleCollider2D>()->SetSharedMaterial({0.4f, c.bounciness});
        float highest = 0;
        rt.RunFor(0.6);  // landed by now
        for (int i = 0; i < 30; ++i) {
            rt.Frame();
            highest = std::max(highest, pos(b).y);
        }
        // A ball lying on the floor has its centre near 30 and an elastic one climbs back towards
        // 230; 150 tells them clearly apart.
        EXPECT_EQ(highest > 150, c.rebounds) << c.bounciness << " reached " << highest;
    }
}

TEST_F(Physics, KinematicBodyMovedByItsTransformPushesWhatItMeets) {
    Physics2D::SetGravity({0, 0});
    auto* paddle = box("Paddle", {0, 0}, {20, 200});
    auto* rb = paddle->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // The ball's left edge is at 20 and the paddle's right edge at 10, so the paddle meets it
    // after two of the ten steps.
    auto* b = ball("b", {40, 0}, 20);
    for (int i = 0; i < 10; ++i) {
        paddle->transform()->localPosition.x += 5;  // 250 units/s at 50 steps per second
        Physics2D::Simulate(0.02f);
    }
    EXPECT_EQ(pos(paddle).x, 50);
    EXPECT_EQ(rb->velocity(), (Vector2{0, 0}));  // its own velocity is left as it was
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().x, 250, 30);
    // The paddle's centre at 50, its half width of 10 and the ball's radius of 20 put the ball at
    // 80 or beyond, less one unit of tolerance.
    EXPECT_GT(pos(b).x, 50 + 10 + 20 - 1);

    paddle->transform()->localPosition = {5000, 0, 0};  // a jump teleports, sweeping nothing along
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(pos(paddle).x, 5000);
    // Carried along at the speed of the jump, the ball would be thousands of units away; it has
    // merely drifted on from about 80.
    EXPECT_LT(pos(b).x, 200);
}

TEST_F(Physics, CollisionCallbacksNameTheOtherObjectWithContactPoints) {
    auto* floor = box("Floor", {0, -20}, {1000, 40});
    // Away from the floor's centre, so that the contact point's x of 100 shows that contacts are
    // given in world coordinates.
    auto* b = ball("Ball", {100, 100});
    auto* onBall = b->AddComponent<Recorder>();
    auto* onFloor = floor->AddComponent<Recorder>();
    rt.RunFor(1.5);

    ASSERT_EQ(onBall->count("Enter:Floor"), 1);
    EXPECT_EQ(onFloor->count("Enter:Ball"), 1);
    EXPECT_GT(onBall->count("Stay:Floor"), 0);
    EXPECT_EQ(onBall->log.front(), "Enter:Floor");

    const Collision2D& hit = onBall->enters.front();
    // In the ball's report `collider` and `rigidbody` belong to the object that was hit, and the
    // "other" pair to the ball itself. The floor has no body, hence the null.
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(hit.otherCollider, b->GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, b->GetComponent<Rigidbody2D>());
    // The ball falls 70 units before touching, which gives sqrt(2 * 981 * 70), about 370 units/s.
    EXPECT_GT(hit.relativeVelocity.y, 300);  // seen from the falling ball the floor comes up
    ASSERT_GE(hit.contactCount(), 1);
    ContactPoint2D pts[10];
    int n = hit.GetContacts(pts);
    ASSERT_GE(n, 1);
    EXPECT_NEAR(pts[0].point.x, 100, 1);
    EXPECT_NEAR(pts[0].point.y, 0, 2);
    EXPECT_NEAR(pts[0].normal.y, 1, 1e-3);  // pushes the ball up, away from the floor
    EXPECT_NEAR(onFloor->enters.front().contacts.at(0).normal.y, -1, 1e-3);

    b->SetActive(false);
    // The exit arrives during SetActive, without another step, and must not be repeated by the
    // steps that follow.
    EXPECT_EQ(onFloor->log.back(), "Exit:Ball");
    onFloor->log.clear();
    rt.RunFor(0.5);
    EXPECT_TRUE(onFloor->log.empty());
}

TEST_F(Physics, TriggersReportEnterAndExitWithoutBlocking) {
    auto* gate = box("Gate", {0, 0}, {200, 20});
    gate->GetComponent<Collider2D>()->SetIsTrigger(true);
    auto* b = ball("Ball", {0, 200}, 20);
    auto* rec = b->AddComponent<Recorder>();
    rt.RunFor(2);
    EXPECT_LT(pos(b).y, -300);
    // The whole log is compared: one enter, one exit and no collision entries, so the gate did not
    // act as an obstacle.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
}

TEST_F(Physics, CallbacksMayDeactivateOrDestroyObjects) {
    // A ball that switches the floor off on touching it gets its exit at once and falls on;
    // a second one destroys itself on contact.
    auto* floor = box("Floor", {0, -20}, {1000, 40});
    auto* b = ball("Ball", {0, 100});
    auto* rec = b->AddComponent<Recorder>();
    rec->onEnter = [&](const Collision2D& c) { c.gameObject->SetActive(false); };
    // Both balls start at the same height and reach the floor in the same step, so objects are
    // switched off and destroyed while that step's contacts are still being reported.
    auto* other = ball("Other", {300, 100});
    auto* rec2 = other->AddComponent<Recorder>();
    rec2->onEnter = [&](const Collision2D&) { DestroyImmediate(other); };
    rt.RunFor(1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"Enter:Floor", "Exit:Floor"}));
    EXPECT_LT(pos(b).y, -100);
    (void)floor;
}

TEST_F(Physics, RaycastReturnsTheFirstColliderAlongTheRay) {
    // Each box is 20 wide and 100 high, so the left faces are at 90, 190 and 290. A ray from 150
    // meets mid after 40 units, and one coming from 500 meets far's right face at 310 after 190.
    auto* near = box("near", {100, 0}, {20, 100});
    box("mid", {200, 0}, {20, 100});
    auto* far = box("far", {300, 0}, {20, 100});
    far->GetComponent<Collider2D>()->SetIsTrigger(true);

    struct Case {
        Vector2 origin, dir;
        float distance;
        const char* hit;
        float at;
    };
    for (auto c :
         {Case{{0, 0}, {1, 0}, INFINITY, "near", 90},
          Case{{0, 0}, {5, 0}, 100, "near", 90},  // direction need not be unit length
          Case{{0, 0}, {1, 0}, 80, nullptr, 0},   // too short
          Case{{150, 0}, {1, 0}, INFINITY, "mid", 40}, Case{{100, 0}, {1, 0}, INFINITY, "near", 0},  // starts inside
          Case{{250, 0}, {1, 0}, INFINITY, "far", 40},                                               // triggers are hit
          Case{{0, 80}, {1, 0}, INFINITY, nullptr, 0},                                               // passes above
          Case{{500, 0}, {-1, 0}, INFINITY, "far", 190}}) {
        auto hit = Physics2D::Raycast(c.origin, c.dir, c.distance);
        // A case without a name expects a miss, so there is no hit whose fields could be compared.
        if (!c.hit) {
            EXPECT_FALSE(hit) << c.origin.x << "," << c.origin.y;
            continue;
        }
        ASSERT_TRUE(hit) << c.hit;
        EXPECT_EQ(hit.transform->gameObject()->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.at, 0.01) << c.hit;
    }
    auto hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_NEAR(hit.point.x, 90, 0.01);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);

    Physics2D::SetQueriesHitTriggers(false);
    // Beyond x = 250 there is just the trigger, so with triggers left out the ray finds nothing.
    EXPECT_FALSE(Physics2D::Raycast({250, 0}, {1, 0}));
    Physics2D::SetQueriesStartInColliders(false);
    // The ray starts inside near, which is now skipped, so mid is the first hit. Both settings
    // stay in force for the rest of this test.
    EXPECT_EQ(Physics2D::Raycast({100, 0}, {1, 0}).transform->gameObject()->name(), "mid");

    // Moving an object this frame moves its collider for the next query.
    near->transform()->localPosition = {100, 500, 0};
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).transform->gameObject()->name(), "mid");
    // A direction of zero length hits nothing.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(Physics, BodiesFollowTransformsAndShapesFollowScale) {
    // A zone scaled by its parent and moved by its transform, as a falling block is.
    auto* world = GameObject::Create("world");
    world->transform()->localScale = {100, 100, 1};
    auto* zone = box("zone", {0, 2}, {1, 2}, world);
    zone->transform()->localScale = {1, 0.5f, 1};  // 100 x 100 units, centred at (0, 200)
    // The zone reaches from y = 150 to 250, so this ray at 220 meets its left side at x = -50 and
    // the next one at 260 passes above. At full scale it reaches from 100 to 300 and the same ray
    // hits.
    auto hit = Physics2D::Raycast({-300, 220}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -50, 0.01);
    EXPECT_FALSE(Physics2D::Raycast({-300, 260}, {1, 0}));
    zone->transform()->localScale = {1, 1, 1};  // now 200 high
    EXPECT_TRUE(Physics2D::Raycast({-300, 260}, {1, 0}));

    // A dynamic body teleports with its transform and a child collider rides along.
    Physics2D::SetGravity({0, 0});
    auto* body = GameObject::Create("body");
    body->AddComponent<Rigidbody2D>();
    auto* arm = box("arm", {50, 0}, {20, 20}, body);
    rt.Frame();
    body->transform()->localPosition = {1000, 0, 0};
    // The hit names the arm as its transform, since that object holds the collider, but the
    // parent's body as its rigidbody. The arm's left face is at 1000 + 50 - 10 = 1040.
    EXPECT_EQ(Physics2D::Raycast({900, 0}, {1, 0}).transform, arm->transform());
    EXPECT_NEAR(Physics2D::Raycast({900, 0}, {1, 0}).point.x, 1040, 0.01);
    EXPECT_EQ(Physics2D::Raycast({900, 0}, {1, 0}).rigidbody, body->GetComponent<Rigidbody2D>());
    // Spinning about the centre of mass (the arm's centre): the object's origin swings round it.
    auto* rb = body->GetComponent<Rigidbody2D>();
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    rt.RunFor(1);
    EXPECT_NEAR(body->transform()->rotationZ(), 90, 0.5);
    // The body's origin lies 50 to the left of the pivot at (1050, 0). A quarter turn
    // counterclockwise takes it to 50 below, at (1050, -50), while the arm stays in place.
    EXPECT_NEAR(body->transform()->position().x, 1050, 0.5);
    EXPECT_NEAR(body->transform()->position().y, -50, 0.5);
    Vector2 armAt = pos(arm);
    EXPECT_NEAR(armAt.x, 1050, 0.5);
    EXPECT_NEAR(armAt.y, 0, 0.5);
    EXPECT_EQ(Physics2D::Raycast({1050, -200}, {0, 1}).transform, arm->transform());

    // Switching the body off leaves its collider as a static one where it is.
    rb->SetEnabled(false);
    auto h = Physics2D::Raycast({1050, 200}, {0, -1});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.rigidbody, nullptr);
    EXPECT_EQ(h.transform, arm->transform());
    EXPECT_NEAR(h.point.y, 10, 0.5);
}

TEST_F(Physics, UnitsPerMetreChangesOnlyAnEmptyWorld) {
    // Has to come before the first body is made. Once the ball exists, the second call below
    // changes nothing and the value stays 50.
    Physics2D::SetUnitsPerMeter(50);
    EXPECT_EQ(Physics2D::unitsPerMeter(), 50);
    auto* b = ball("b", {0, 0});
    rt.RunFor(1);
    // The same 9.81 m/s come to 490.5 units/s at 50 units to the metre.
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().y, -9.81f * 50, 1);
    Physics2D::SetUnitsPerMeter(100);
    EXPECT_EQ(Physics2D::unitsPerMeter(), 50);
}

TEST(PhysicsWorld, SettingsAndBodiesStartOverWithEachRuntime) {
    {
        Runtime rt;
        // Without gravity the ball stays at the origin, right in the path of the ray below, which
        // would hit it if the body outlived its Runtime.
        Physics2D::SetGravity({0, 0});
        ball("b", {0, 0});
        rt.RunFor(0.5);
    }
    Runtime rt;
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
    EXPECT_FALSE(Physics2D::Raycast({-100, 0}, {1, 0}));
}
