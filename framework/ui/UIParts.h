#pragma once
// Building blocks of the framework's own screens and templates: rectangles, boxes, labels and
// buttons placed by position and size in their parent.
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Zelto::UI::Parts {

inline constexpr Engine::Color Ink{0.1f, 0.1f, 0.15f, 1};

// A rectangle of that size centred at position (anchors at the parent's centre).
Engine::GameObject* Rect(const std::string& name, Engine::GameObject* parent, Engine::Vector2 position,
                         Engine::Vector2 size);
Engine::Image* Box(const std::string& name, Engine::GameObject* parent, Engine::Vector2 position, Engine::Vector2 size,
                   Engine::Color color);
// A box stretched over the whole parent.
Engine::Image* Fill(const std::string& name, Engine::GameObject* parent, Engine::Color color);
// Centred text that takes no taps.
Engine::Text* Label(const std::string& name, Engine::GameObject* parent, const std::string& text,
                    Engine::Vector2 position, Engine::Vector2 size, int fontSize, Engine::Color color = Ink);
// A box with a button and a white caption "Label" filling it; the caption through `caption` when given.
Engine::Button* ButtonBox(const std::string& name, Engine::GameObject* parent, Engine::Vector2 position,
                          Engine::Vector2 size, Engine::Color color, const std::string& text, int fontSize,
                          Engine::Text** caption = nullptr);

}  // namespace Zelto::UI::Parts
