#pragma once
// The line row template (1000 x 140 canvas units): "LINE n", five number cells and two symbol
// cells, each with an "Outline" child, the check mark, the prize labels, and the clips "LineHide"
// and "LineAppear". Also the lucky-lines row template and the cells' placeholder art.
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

class Line;

namespace LinePrefab {

inline constexpr float Width = 1000;
inline constexpr float Height = 140;

// Builds one row under parent, set as an empty line; tapping it opens the picker when it is empty.
Engine::GameObject* Build(Engine::GameObject* parent);
// The same row without the tap (the picker's own row).
Line* BuildRow(const std::string& name, Engine::GameObject* parent);
// One row of the lucky-lines panel (900 x 90): tapping it selects the line, its "X" deletes it.
Engine::GameObject* BuildLuckyLine(Engine::GameObject* parent);

// The cells' sprites: "Lines/whiteBg", "Lines/gradientBg", "Lines/correctNumber",
// "Lines/correctBonus", "Lines/check".
Engine::SpritePtr WhiteBg();
Engine::SpritePtr GradientBg();
void RegisterArt();

}  // namespace LinePrefab
