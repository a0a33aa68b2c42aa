/*
 * Creates the objects for simple screens in layers: Rect makes the object, Box puts an image on it
 * and Label a text, Fill stretches a Box, and ButtonBox combines a Box, a button and a Label. The
 * functions other than Rect return the component, whose gameObject serves as parent for further
 * parts.
 */
#include "framework/ui/UIParts.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zelto::UI::Parts {

using namespace Engine;

GameObject* Rect(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* r = RectOf(go);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return go;
}

Image* Box(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color) {
    auto* image = Rect(name, parent, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* Fill(const std::string& name, GameObject* parent, Color color) {
    auto* image = Box(name, parent, {0, 0}, {0, 0}, color);
    auto* r = RectOf(image->gameObject());
    // With the anchors at the parent's corners, a zero size delta means exactly the parent's size.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    return image;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, Vector2 position, Vector2 size,
            int fontSize, Color color) {
    auto* t = Rect(name, parent, position, size)->AddComponent<Text>();
    t->alignment = TextAnchor::MiddleCenter;
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // Keeps a caption from catching the taps meant for the button's image beneath it.
    t->raycastTarget = false;
    return t;
}

Button* ButtonBox(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color,
                  const std::string& text, int fontSize, Text** caption) {
    auto* image = Box(name, parent, position, size, color);
    auto* b = image->gameObject()->AddComponent<Button>();
    b->targetGraphic = image;
    // The caption leaves a margin of 10 at the left and right and 5 above and below: a button of
    // 200 by 60 gets a label of 180 by 50.
    auto* made =
        Label("Label", image->gameObject(), text, {0, 0}, {size.x - 20, size.y - 10}, fontSize, Color::White());
    if (caption) *caption = made;
    return b;
}

}  // namespace Zelto::UI::Parts
