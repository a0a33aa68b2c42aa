#pragma once
// The admin panel's building blocks: plain rectangles, boxes, labels, buttons, switches, scroll
// lists and the stacking of entries in a list.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace Engine

namespace ZeltoAdminPanel::Scripts::Ui {

// "#RRGGBB[AA]" or a colour name; white for any other text.
Engine::Color Html(const char* text);

inline constexpr Engine::Color Background{0.06f, 0.06f, 0.07f, 0.94f};
inline constexpr Engine::Color Selected{0x29 / 255.0f, 0x29 / 255.0f, 0x29 / 255.0f, 1};    // "#292929"
inline constexpr Engine::Color Unselected{0x15 / 255.0f, 0x15 / 255.0f, 0x15 / 255.0f, 1};  // "#151515"
inline constexpr Engine::Color Ink{0.92f, 0.92f, 0.92f, 1};

// Insets from the parent's edges, in canvas units.
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

Engine::GameObject* Rect(const std::string& name, Engine::GameObject* parent, Engine::Vector2 position,
                         Engine::Vector2 size);
// Stretched over the parent, within the insets.
Engine::GameObject* Fill(const std::string& name, Engine::GameObject* parent, Insets insets = {});
Engine::Image* Box(Engine::GameObject* at, Engine::Color color);
Engine::Text* Label(Engine::GameObject* at, const std::string& text, int fontSize,
                    Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft, Engine::Color color = Ink);
// A box with a centred caption that takes taps.
Engine::Button* TextButton(Engine::GameObject* at, const std::string& caption, int fontSize, Engine::Color color);
// A box that flips on a tap, its caption beside a mark shown while on; starts off.
Engine::Toggle* Switch(Engine::GameObject* at, const std::string& caption, int fontSize);

// A vertical scroll view within the insets: the viewport and its content, anchored at the top.
struct ScrollList {
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* viewport = nullptr;
    Engine::RectTransform* content = nullptr;
};
// Without content the caller sets the scroll view's content itself.
ScrollList List(const std::string& name, Engine::GameObject* parent, Insets insets, bool withContent = true);

// Stacks entries downward in a container: each new one below the previous with the spacing,
// stretched to the container's width; the container grows by its height.
class EntryStack {
public:
    explicit EntryStack(Engine::RectTransform* container = nullptr, float spacing = 8)
        : container(container), spacing(spacing) {}

    // Places the entry below the last one with its height; without `grow` the container keeps its
    // size until Grow (a container's resize lays all its entries out again: once for many entries).
    void Add(Engine::RectTransform* entry, float height, bool grow = true);
    void Grow();
    // Empties the stack (the entries are left as they are).
    void Reset();
    float Height() const { return used; }
    Engine::RectTransform* Container() const { return container; }

private:
    Engine::RectTransform* container;
    float spacing;
    float used = 0;
};

// A label entry in a list: a text object stretched to the list's width, as high as its text.
Engine::Text* AddLine(EntryStack& stack, const std::string& name, const std::string& text, int fontSize,
                      bool grow = true);
// The height a label's text takes at its current width.
float TextHeight(const Engine::Text& text);

}  // namespace ZeltoAdminPanel::Scripts::Ui
