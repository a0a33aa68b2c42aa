/*
 * Recomputes colours in LateUpdate, after the frame's Update calls: ReadableText tints a label to
 * suit its background, ContrastPlate tints and sizes a plate to suit its label. Both keep the
 * alpha of what they recolour.
 */
#include "shell/kit/ReadableColors.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace Engine;

namespace {
// What an image shows before its alpha: its colour times a drawn sprite's main colour.
Color Shown(const Image& image) {
    Color c = image.color;
    if (image.sprite && image.sprite->vector) {
        const Color base = image.sprite->vector->baseColor();
        c = {c.r * base.r, c.g * base.g, c.b * base.b, c.a};
    }
    return c;
}

bool AlignedRight(TextAnchor a) {
    return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}
bool AlignedLeft(TextAnchor a) {
    return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft;
}
}  // namespace

void ReadableText::LateUpdate() {
    if (!text || !background) return;
    Color c = UiBuilder::ReadableOn(Shown(*background));
    c.a = text->color.a;
    text->color = c;
}

void ContrastPlate::LateUpdate() {
    auto* plate = GetComponent<Image>();
    if (!text || !plate) return;
    // Equal contrast goes to the light colour.
    Color c = UiBuilder::Contrast(text->color, light) >= UiBuilder::Contrast(text->color, dark) ? light : dark;
    c.a = plate->color.a;
    plate->color = c;
    auto* label = text->rectTransform();
    auto* rect = RectOf(gameObject());
    if (!label || !rect) return;
    // The label's own width caps the measured text. A 150 wide text in a 400 wide label with
    // padding 22 gives a plate of 150 + 44 = 194.
    const float width = std::min(label->sizeDelta().x, Text::MeasureWidth(text->shownText(), text->fontSize,
                                                                          text->fontStyle == FontStyle::Bold)) +
                        2 * padding;
    Vector2 at = label->anchoredPosition();
    // With those numbers and centred pivots, right alignment shifts the plate by 200 - 97 + 22 =
    // 125. Its right edge lands at 222, one padding beyond the label's edge at 200; left alignment
    // mirrors this.
    if (AlignedRight(text->alignment)) at.x += label->sizeDelta().x / 2 - width / 2 + padding;
    else if (AlignedLeft(text->alignment)) at.x -= label->sizeDelta().x / 2 - width / 2 + padding;
    rect->SetSizeDelta({width, rect->sizeDelta().y});
    rect->SetAnchoredPosition(at);
}
