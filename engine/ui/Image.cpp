/*
 * Works out an image's sizes from its sprite, falling back to the rectangle when there is no
 * sprite.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::SetFillAmount(float f) { fillAmount = Clamp01(f); }

Rect Image::DrawRect() const {
    auto* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteRatio = sprite->size.x / sprite->size.y;
    float rectRatio = r.width / r.height;
    // The wider shape is limited by width and centred vertically: a 200 by 100 sprite in a 100 by
    // 100 rectangle is drawn 50 high, 25 from the edge.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    float w = r.height * spriteRatio;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

void Image::SetNativeSize() {
    if (auto* rt = rectTransform(); rt && sprite) rt->SetSizeDelta(sprite->size);
}

Vector2 Image::PreferredSize() const { return sprite ? sprite->size : Graphic::PreferredSize(); }

}  // namespace Engine
