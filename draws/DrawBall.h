#pragma once
// One ball of the draw show's drum: its label, colour and symbol icon, its start place, and the
// propeller's kick each time a collision with the propeller begins.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class DrawBall : public Engine::Component, public Engine::PhysicsCallbacks2D {
public:
    static constexpr const char* PropellerName = "Propeller";
    static constexpr float Strength = 4;      // N·s at full speed
    static constexpr float PushBelowY = 147;  // the extra upward push, below this local y ...
    static constexpr float PushRightOfX = 0;  // ... and right of this local x
    static constexpr int MaxContacts = 10;

    std::string number;  // the label
    Engine::Text* numberText = nullptr;
    Engine::Image* bg = nullptr;
    Engine::Image* bonusIcon = nullptr;

    void setInfo(const std::string& numberBall, Engine::Color colorbg, const Engine::SpritePtr& bonus);
    // A random place in the diamond centred 144 units above the container's origin.
    void getReady();

    // The impulse a contact at `point` gives a ball at `local`, both in the container's space, at
    // propeller speed `rotation` (> 0).
    static Engine::Vector2 Kick(Engine::Vector2 local, Engine::Vector2 point, float rotation);

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

protected:
    void Start() override { getReady(); }
};

// The drum's wall: an open chain of `NumEdges` points on a ring of `Radius` on the object's edge
// collider, widened on narrow screens.
class GenerateCollider : public Engine::Component {
public:
    int NumEdges = 64;
    float Radius = 330;

    // The radius for a screen of this aspect (width / height).
    static float RadiusFor(float radius, float aspect);
    static std::vector<Engine::Vector2> Ring(int numEdges, float radius);

protected:
    void Start() override;
};

// Marks the drum's gravity object; it does nothing.
class GravityController : public Engine::Component {};
