// Cost of one physics step of a drum: 56 balls in an edge ring, stirred by a turning propeller.
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Pushed away from the propeller on every touch, as the draw's balls are.
struct Stirred : Component, PhysicsCallbacks2D {
    Rigidbody2D* rb = nullptr;
    void Awake() override { rb = GetComponent<Rigidbody2D>(); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (c.gameObject->name() != "Propeller" || c.contacts.empty()) return;
        Vector2 d = c.contacts[0].point - transform()->position().xy();
        float len = d.Magnitude();
        if (len > 0) rb->AddForce(d * (-4.0f / len), ForceMode2D::Impulse);
        rb->AddTorque(0.25f, ForceMode2D::Impulse);
    }
};

struct Drum {
    Runtime rt;
    GameObject* propeller = nullptr;
    Drum() {
        auto* drum = GameObject::Create("Drum");
        std::vector<Vector2> pts;
        const int edges = 64;
        for (int i = 0; i < edges; ++i) {
            float a = 6.2831855f * static_cast<float>(i) / edges;
            pts.push_back({290 * std::cos(a), 290 * std::sin(a)});
        }
        drum->AddComponent<EdgeCollider2D>()->SetPoints(pts);
        propeller = GameObject::Create("Propeller", drum);
        propeller->transform()->localPosition = {0, -150, 0};
        propeller->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        propeller->AddComponent<BoxCollider2D>()->SetSize({300, 20});
        for (int i = 0; i < 56; ++i) {
            auto* ball = GameObject::Create(std::string("Ball ").append(std::to_string(i)), drum);
            int x = (i * 37) % 400 - 200, y = (i * 53) % 200;
            ball->transform()->localPosition = {static_cast<float>(x), static_cast<float>(y), 0};
            ball->AddComponent<Rigidbody2D>();
            ball->AddComponent<CircleCollider2D>()->SetRadius(27);
            ball->AddComponent<Stirred>();
        }
        for (int i = 0; i < 100; ++i) Step();
    }
    void Step() {
        propeller->transform()->localEulerAngles.z += 12;
        Physics2D::Simulate(0.02f);
    }
};

}  // namespace

static void BM_DrumStep56Balls(benchmark::State& state) {
    Drum drum;
    for (auto _ : state) drum.Step();
}
BENCHMARK(BM_DrumStep56Balls)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
