#pragma once
// The draw show's popup (1080 x 1920 canvas units, built inactive as the lowest popup of the
// popups' canvas, which carries the DrawAnimationController): the draw's logo, the seven reveal slots, the outgoing
// ball, the drum (ring wall of radius 330, a kinematic propeller bar of 500 x 36 turning once in
// 1.5 s at full speed, its motion effect), the 56-ball container 144 units below the drum's centre,
// the lines panel and the continue button. Balls: radius 28, 1 kg, bounciness 0.5, drag 0.5.
#include "engine/Object.h"

class DrawAnimationController;

namespace DrawShowPopup {

inline constexpr float DrumRadius = 330;
inline constexpr int DrumEdges = 64;
inline constexpr float BallRadius = 28;
inline constexpr float PropellerLength = 500;
inline constexpr float TurnSeconds = 1.5f;  // one turn at full speed

// Builds the show under parent (the popups' canvas, which stays active); returns its controller.
DrawAnimationController* Build(Engine::GameObject* parent);
// One drum ball of look 1, 2 or 3.
Engine::GameObject* BuildBall(Engine::GameObject* parent, int look);

}  // namespace DrawShowPopup
