#pragma once
// Small helpers for the scene builders: rectangles, panels, labels and buttons laid out on the
// 1080 x 1920 reference canvas. Positions are the pivot's offset from the parent's centre unless
// anchors say otherwise; sizes are canvas units. Builders with more than three settings take a
// definition struct.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace Engine {
class ScrollRect;
}

namespace UiBuilder {

// Brand colours of the game's screens.
namespace Colors {
inline constexpr Engine::Color Navy{0.06f, 0.09f, 0.24f, 1};
inline constexpr Engine::Color Purple{0.33f, 0.16f, 0.55f, 1};
inline constexpr Engine::Color Gold{0.98f, 0.76f, 0.18f, 1};
inline constexpr Engine::Color Dim{0, 0, 0, 0.75f};
inline constexpr Engine::Color Panel{0.96f, 0.96f, 0.98f, 1};
inline constexpr Engine::Color Ink{0.12f, 0.12f, 0.16f, 1};
inline constexpr Engine::Color Red{0.85f, 0.22f, 0.25f, 1};
}  // namespace Colors

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white), by their
// relative luminance; text wants at least 4.5.
float Contrast(Engine::Color a, Engine::Color b);
// Ink or white, whichever reads better on the background.
Engine::Color ReadableOn(Engine::Color background);

// A rectangle of the given size centred on position (anchors at the parent's centre).
Engine::GameObject* Rect(const std::string& name, Engine::GameObject* parent, Engine::Vector2 position,
                         Engine::Vector2 size);
// A rectangle stretched over its parent.
Engine::GameObject* Stretch(const std::string& name, Engine::GameObject* parent);
// A full-screen image: a backdrop, or a blocker that takes every tap below it.
Engine::Image* Panel(const std::string& name, Engine::GameObject* parent, Engine::Color color);
// A sized image of one colour.
Engine::Image* Box(const std::string& name, Engine::GameObject* parent, Engine::Vector2 position, Engine::Vector2 size,
                   Engine::Color color);
// A scroll list's settings.
struct ScrollListDef {
    Engine::Vector2 position{};  // the view's offset from the parent's centre
    Engine::Vector2 size{};
    float spacing = 12;  // between rows, and above the first and below the last
    std::string content = "Content";
};
// A vertical scroll view whose content (named def.content) stacks its children from the top and
// grows with them.
Engine::ScrollRect* ScrollList(const std::string& name, Engine::GameObject* parent, const ScrollListDef& def);
// A label's settings. Every member has an initializer, so a designated initializer may leave any
// of them out.
struct LabelDef {
    std::string text{};
    Engine::Vector2 position{};  // the pivot's offset from the parent's centre
    Engine::Vector2 size{};
    int fontSize = 48;
    Engine::Color color = Engine::Color::White();
    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
};
// A label; it does not take taps.
Engine::Text* Label(const std::string& name, Engine::GameObject* parent, const LabelDef& def);
// A row of text for a ScrollList: a wrapping label 960 wide, from the top left, as high as its text.
Engine::GameObject* TextRow(const std::string& name, Engine::GameObject* parent, int fontSize, Engine::Color color);

// A button's settings.
struct ButtonDef {
    std::string caption{};       // centred, in the child "Label"
    Engine::Vector2 position{};  // the pivot's offset from the parent's centre
    Engine::Vector2 size{};
    Engine::Color color = Colors::Gold;
};
// A game button: the standard button with its press-and-bounce (BouncyBtn).
Engine::Button* Button(const std::string& name, Engine::GameObject* parent, const ButtonDef& def);

// The round grey "?" standing in for a player's picture, registered under `name` on first use.
Engine::SpritePtr PortraitPlaceholder(const std::string& name);

// The ease curve of the builders' enter animations: fast, then settling (t (2 - t)).
Engine::AnimationCurve EaseOut();

}  // namespace UiBuilder
