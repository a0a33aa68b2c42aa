#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0..1, Filled images only
    int fillOrigin = 0;    // Horizontal: 0 left, 1 right; Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(const std::string& name) { sprite = Sprites::Get(name); }
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    void SetFillAmount(float f);  // clamped to 0..1
    // The part of the rectangle drawn with preserveAspect (the whole rectangle otherwise), local.
    Rect DrawRect() const;
    void SetNativeSize();  // sizeDelta = the sprite's size
    Vector2 PreferredSize() const override;
    const char* Kind() const override { return "Image"; }
};

// Shows a texture as it is (downloaded pictures, previews).
class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
    const char* Kind() const override { return "RawImage"; }
};

}  // namespace Engine
