/*
 * Creates the panel's widgets as game objects with their components, and stacks entries down a
 * list. Rect and Fill make the objects, Box and Label put a graphic on them, and TextButton and
 * Switch combine these. EntryStack places rectangles by a running height and sizes the container
 * to match, so entries that change height have to be stacked again from Reset.
 */
#include "framework/measurement/adminpanel/PanelUi.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ZeltoAdminPanel::Scripts::Ui {

using namespace Engine;

Color Html(const char* text) {
    Color c = Color::White();
    Color::FromHtml(text, c);
    return c;
}

// A caller that changes the anchors afterwards has to set the position again, since it counts from
// the anchors.
GameObject* Rect(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    RectOf(go)->SetSizeDelta(size);
    RectOf(go)->SetAnchoredPosition(position);
    return go;
}

GameObject* Fill(const std::string& name, GameObject* parent, Insets in) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* r = RectOf(go);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({in.left, in.bottom});
    // Offsets count right and up from the parent's corners, hence the minus signs: insets of 20
    // left, 20 right and 100 at the top give a minimum of (20, 0) and a maximum of (-20, -100).
    r->SetOffsetMax({-in.right, -in.top});
    return go;
}

Image* Box(GameObject* at, Color color) {
    auto* image = at->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(GameObject* at, const std::string& text, int fontSize, TextAnchor alignment, Color color) {
    auto* t = at->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Button* TextButton(GameObject* at, const std::string& caption, int fontSize, Color color) {
    auto* image = Box(at, color);
    auto* button = at->AddComponent<Button>();
    button->targetGraphic = image;
    // The caption sits on a child and takes no raycasts, so taps land on the box that the button
    // uses as its target.
    Label(Fill("Caption", at), caption, fontSize, TextAnchor::MiddleCenter);
    return button;
}

Toggle* Switch(GameObject* at, const std::string& caption, int fontSize) {
    auto* image = Box(at, Unselected);
    auto* toggle = at->AddComponent<Toggle>();
    toggle->targetGraphic = image;
    auto* mark = Box(Fill("On", at, {8, 8, 0, 8}), Html("#00ff00ff"));
    // Replaces the stretched layout from Fill with a strip at the left edge, 24 wide and 16
    // shorter than the box. With a centred pivot it spans 8 to 32, clear of the caption, which
    // starts at 44.
    RectOf(mark->gameObject())->SetAnchors({0, 0}, {0, 1});
    RectOf(mark->gameObject())->SetSizeDelta({24, -16});
    RectOf(mark->gameObject())->SetAnchoredPosition({20, 0});
    mark->raycastTarget = false;
    toggle->graphic = mark->gameObject();
    Label(Fill("Caption", at, {44, 0, 8, 0}), caption, fontSize, TextAnchor::MiddleLeft);
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

ScrollList List(const std::string& name, GameObject* parent, Insets insets, bool withContent) {
    auto* viewport = Fill(name, parent, insets);
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->viewport = RectOf(viewport);
    if (!withContent) return {scroll, RectOf(viewport), nullptr};
    auto* content = GameObject::Create<RectTransform>("Content", viewport);
    auto* c = RectOf(content);
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, 0});
    c->SetAnchoredPosition({0, 0});
    scroll->content = c;
    return {scroll, RectOf(viewport), c};
}

void EntryStack::Add(RectTransform* entry, float height, bool grow) {
    entry->SetAnchors({0, 1}, {1, 1});
    entry->SetPivot({0.5f, 1});
    entry->SetSizeDelta({0, height});
    // The spacing goes between entries, not before the first. With spacing 8, heights of 40 and 60
    // land at 0 and -48, and used ends at 108.
    if (used > 0) used += spacing;
    entry->SetAnchoredPosition({0, -used});
    used += height;
    if (grow) Grow();
}

void EntryStack::Grow() {
    // An unchanged height is not set again, which spares a new layout of the entries.
    if (container && container->sizeDelta().y != used) container->SetSizeDelta({container->sizeDelta().x, used});
}

void EntryStack::Reset() {
    used = 0;
    if (container) container->SetSizeDelta({container->sizeDelta().x, 0});
}

float TextHeight(const Text& text) { return text.PreferredSize().y; }

Text* AddLine(EntryStack& stack, const std::string& name, const std::string& text, int fontSize, bool grow) {
    auto* go = GameObject::Create<RectTransform>(name, stack.Container() ? stack.Container()->gameObject() : nullptr);
    auto* label = Label(go, text, fontSize);
    RectOf(go)->SetAnchors({0, 1}, {1, 1});
    RectOf(go)->SetSizeDelta({0, 0});  // the container's width, for the wrapped height
    // Measured only after the anchors and width are set, because the wrapped height depends on the
    // width.
    stack.Add(RectOf(go), TextHeight(*label), grow);
    return label;
}

}  // namespace ZeltoAdminPanel::Scripts::Ui
