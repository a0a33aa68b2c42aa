/*
 * Assembles UI objects in layers: Rect and Stretch create bare rectangles, Box and Panel add an
 * image to them, and the lists, labels and buttons are composed from those. The object builders
 * create new objects under the given parent and return a pointer for further setup. The colour
 * helpers choose a caption colour that stands out from its button.
 */
#include "shell/kit/UiBuilder.h"

#include "shell/kit/BouncyBtn.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace UiBuilder {

// Each channel is made linear before weighting, because luminance adds up in light, not in stored
// values. The lighter colour goes on top, so the order of arguments does not matter; alpha is
// ignored. The 0.05 terms keep the divisor above zero and give 1.05 / 0.05 = 21 for white and
// black.
float Contrast(Color a, Color b) {
    auto luminance = [](Color c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ReadableOn(Color background) {
    // A tie goes to Ink. On Gold, Ink reaches a contrast of about 10 and white only about 1.6, so
    // Ink wins.
    return Contrast(Colors::Ink, background) >= Contrast(Color::White(), background) ? Colors::Ink : Color::White();
}

GameObject* Rect(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* r = RectOf(go);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return go;
}

GameObject* Stretch(const std::string& name, GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* r = RectOf(go);
    r->SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners the size is relative to the parent, so 0 means exactly
    // as large, also after the parent is resized.
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
    return go;
}

Image* Panel(const std::string& name, GameObject* parent, Color color) {
    auto* image = Stretch(name, parent)->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* Box(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color) {
    auto* image = Rect(name, parent, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

ScrollRect* ScrollList(const std::string& name, GameObject* parent, const ScrollListDef& def) {
    auto* view = Box(name, parent, def.position, def.size, Color{1, 1, 1, 0.06f});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = Rect(def.content, view->gameObject(), {0, 0}, {0, 0});
    auto* rect = RectOf(content);
    // Anchored along the view's top edge with the pivot on it, the content takes the view's width
    // and extends downwards as its height grows.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = def.spacing;
    // Padding is a whole number, so a spacing of 12.5 pads by 12 while the rows stay 12.5 apart.
    layout->padding.top = static_cast<int>(def.spacing);
    layout->padding.bottom = static_cast<int>(def.spacing);
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = rect;
    return scroll;
}

Text* Label(const std::string& name, GameObject* parent, const LabelDef& def) {
    auto* label = Rect(name, parent, def.position, def.size)->AddComponent<Text>();
    label->text = def.text;
    label->fontSize = def.fontSize;
    label->color = def.color;
    label->alignment = def.alignment;
    // Lets a tap on a caption reach the image beneath it, which is what a button needs.
    label->raycastTarget = false;
    return label;
}

GameObject* TextRow(const std::string& name, GameObject* parent, int fontSize, Color color) {
    auto* label = Label(name, parent,
                        {.size = {960, 60}, .fontSize = fontSize, .color = color, .alignment = TextAnchor::UpperLeft});
    label->wrap = true;
    // Only the height is fitted; the width stays at 960, so longer text wraps into more lines and
    // makes the row taller.
    label->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return label->gameObject();
}

Engine::Button* Button(const std::string& name, GameObject* parent, const ButtonDef& def) {
    auto* image = Box(name, parent, def.position, def.size, def.color);
    auto* button = image->gameObject()->AddComponent<Engine::Button>();
    button->targetGraphic = image;
    Label("Label", image->gameObject(),
          {.text = def.caption, .size = def.size, .fontSize = 52, .color = ReadableOn(def.color)});
    image->gameObject()->AddComponent<BouncyBtn>();
    return button;
}

SpritePtr PortraitPlaceholder(const std::string& name) {
    // The first registration under a name stays: later calls, or a name already registered
    // elsewhere, return the existing sprite.
    if (!Sprites::Has(name))
        Sprites::Register(name, {.shape = SpriteShape::Circle, .color = Color{0.55f, 0.55f, 0.6f, 1}, .label = "?"},
                          {120, 120});
    return Sprites::Get(name);
}

// The first key leaves with slope 2 and the last arrives with slope 0, which makes the cubic
// collapse to t (2 - t): halfway through, the value is already 0.75.
AnimationCurve EaseOut() { return AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}); }

}  // namespace UiBuilder
