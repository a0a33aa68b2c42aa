/*
 * Gives a drum ball its face, its random place and its kicks from the propeller, and builds a ring
 * of edge points as a collider. setInfo must run before getReady, which writes the stored number
 * to the text. Kicks scale with the rotation held by the DrawAnimationController, so they grow as
 * the propeller speeds up.
 */
#include "draws/DrawBall.h"

#include "draws/DrawAnimationController.h"

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace Engine;

void DrawBall::setInfo(const std::string& numberBall, Color colorbg, const SpritePtr& bonus) {
    number = numberBall;
    if (bg) bg->color = colorbg;
    if (!bonus) return;
    if (numberText) numberText->gameObject()->SetActive(false);
    if (bonusIcon) {
        bonusIcon->sprite = bonus;
        bonusIcon->gameObject()->SetActive(true);
    }
}

// Picks a point in a diamond where |x| + |y| stays within 290, then lifts it by 144. For x = 200,
// y is drawn between -90 and 90, which gives 54 to 234.
void DrawBall::getReady() {
    if (numberText) numberText->SetText(number);
    Random& random = DrawAnimationController::instance ? DrawAnimationController::instance->random : Random::Shared();
    int x = random.Range(-290, 290);
    int y = random.Range(std::abs(x) - 290, 290 - std::abs(x));
    auto& p = transform()->localPosition;
    p = {static_cast<float>(x), static_cast<float>(y) + 144, p.z};
}

Vector2 DrawBall::Kick(Vector2 local, Vector2 point, float rotation) {
    Vector2 d{point.x - local.x, point.y - local.y};
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal points have no direction; the test avoids a division by zero and leaves this part
    // of the push at zero.
    if (length > 0) d = {d.x / length, d.y / length};
    Vector2 f{d.x * rotation * Strength, d.y * rotation * Strength};
    if (local.y < PushBelowY && local.x > PushRightOfX) f.y += rotation * Strength;
    return f;
}

void DrawBall::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->name() != PropellerName) return;
    if (collision.collider && collision.collider->isTrigger()) return;
    if (collision.otherCollider && collision.otherCollider->isTrigger()) return;
    ContactPoint2D points[MaxContacts];
    if (collision.GetContacts(points) == 0) return;
    auto* controller = DrawAnimationController::instance;
    auto* body = GetComponent<Rigidbody2D>();
    if (!controller || !body) return;
    float rotation = controller->getRotation();
    // With the propeller at rest the ball gets no impulse and loses its spin.
    if (rotation == 0) {
        body->SetAngularVelocity(0);
        return;
    }
    // The contact point in the container's space, beside the ball's local place.
    Transform* container = transform()->parent();
    Vector3 world{points[0].point.x, points[0].point.y, 0};
    Vector3 p = container ? container->InverseTransformPoint(world) : world;
    const Vector3& local = transform()->localPosition;
    body->AddForce(Kick({local.x, local.y}, {p.x, p.y}, rotation), ForceMode2D::Impulse);
    body->AddTorque(controller->random.Range(-0.5f, 0.5f), ForceMode2D::Impulse);
}

float GenerateCollider::RadiusFor(float radius, float aspect) {
    if (aspect < 0.48f) return radius + 25;
    if (aspect < 0.5f) return radius + 18;
    if (aspect == 0.5f) return radius + 15;
    return radius;
}

// Four edges at radius 10 give about (10, 0), (0, 10), (-10, 0) and (0, -10); the first point is
// not repeated.
std::vector<Vector2> GenerateCollider::Ring(int numEdges, float radius) {
    std::vector<Vector2> points;
    for (int i = 0; i < numEdges; ++i) {
        float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(numEdges);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

void GenerateCollider::Start() {
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // Overwrites the field, so running this twice could widen the ring twice.
    Radius = RadiusFor(Radius, aspect);
    auto* edge = GetComponent<EdgeCollider2D>();
    if (!edge) edge = gameObject()->AddComponent<EdgeCollider2D>();
    edge->SetClosed(false);
    edge->SetPoints(Ring(NumEdges, Radius));
}
