#pragma once
// The game's pictures, drawn with cairo paths at whatever size they are shown (engine VectorArt,
// painted once per size): the eight symbols, the coin, the token, ticks and arrows, the discs of
// number cells and balls, panels and cards with rounded corners and a soft shadow, and the draws'
// badges. Each call makes a sprite; the builders register it under the names their screens use, so
// what the console lists stays as it was. White parts take the colour of the image that shows them.
#include "wire/draws/BonusType.h"

#include "engine/Math.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace Art {

enum class SymbolLook {
    Plain,    // the symbol alone, in its colours (a black tint shows its silhouette)
    Shadowed  // the symbol raised on a soft shadow
};
enum class Season { Normal, Christmas };  // Christmas adds a sprig of holly

Engine::SpritePtr Symbol(BonusType type, SymbolLook look, Season season = Season::Normal);
// A symbol not picked yet: a question mark on a pale disc.
Engine::SpritePtr UnknownSymbol(Season season = Season::Normal);

// A gold coin with a star, or with `mark` (a currency sign) when given.
Engine::SpritePtr Coin(const std::string& mark = "");
Engine::SpritePtr Token();
// A white disc with the tick cut out of it.
Engine::SpritePtr Tick();
enum class Direction { Left, Right, Up, Down };
// A white arrowhead pointing that way.
Engine::SpritePtr Arrow(Direction direction);

// A disc shaded towards its rim (number cells, balls), white or, with `light` below 1, that grey:
// tinted with a draw's colour, a disc of light 0.55 is deep enough for white text on every draw.
Engine::SpritePtr Disc(float light = 1);
// A rectangle whose corners are rounded by `corner` times its shorter side, white or grey as
// `light` says; with a shadow, a soft one falls below it.
Engine::SpritePtr Panel(float corner, bool shadow, float light = 1);
// The light of a deep cell: white text reads on it whatever draw colour tints it.
inline constexpr float DeepLight = 0.55f;
// A draw's card: a rounded rectangle in that colour, lighter at the top, with a soft shadow.
Engine::SpritePtr Card(Engine::Color color);
// A draw's badge: a rounded plate in the draw's colour with a white rim and the label in white.
Engine::SpritePtr Badge(const std::string& label, Engine::Color color);

}  // namespace Art
