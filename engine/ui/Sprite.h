#pragma once
// Sprites: named placeholder art (a solid or rounded shape with a colour and a label, so every
// screen is legible without art files) and pictures decoded from PNG or JPEG bytes.
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A decoded picture: premultiplied ARGB32 pixels, rows top to bottom.
class Texture2D {
public:
    Texture2D(int width, int height);
    int width() const { return w; }
    int height() const { return h; }
    const std::vector<uint32_t>& pixels() const { return px; }
    std::vector<uint32_t>& pixels() { return px; }
    uint32_t GetPixel(int x, int y) const;  // x from the left, y from the top; 0 outside
    // Decodes PNG or JPEG bytes; null (and a logged warning) when they are neither.
    static std::shared_ptr<Texture2D> LoadImage(std::string_view bytes);

private:
    int w, h;
    std::vector<uint32_t> px;
};
using TexturePtr = std::shared_ptr<Texture2D>;

enum class SpriteShape { Rectangle, RoundedRectangle, Circle };

// How a placeholder sprite looks.
struct PlaceholderArt {
    SpriteShape shape = SpriteShape::RoundedRectangle;
    Color color{0.55f, 0.55f, 0.6f, 1};
    std::string label;  // drawn centred; empty: none
    Color labelColor = Color::White();
    float cornerRadius = 0.15f;  // fraction of the shorter side (RoundedRectangle)
};

class Sprite {
public:
    std::string name;
    Vector2 size{100, 100};     // pixels
    Vector2 pivot{0.5f, 0.5f};  // normalised
    float pixelsPerUnit = 100;
    TexturePtr texture;  // set for decoded pictures
    Rect textureRect;    // the part of the texture shown (pixels, origin bottom left)
    PlaceholderArt art;  // used when there is no texture

    bool isPlaceholder() const { return !texture; }
    // A sprite showing the given part of a texture (the whole texture when rect is empty).
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot, std::string name = "");
};
using SpritePtr = std::shared_ptr<const Sprite>;

// The named sprites of the game.
class Sprites {
public:
    static void Register(const std::string& name, PlaceholderArt art, Vector2 size = {100, 100});
    static void Register(const std::string& name, SpritePtr sprite);
    static bool Has(const std::string& name);
    // The sprite of that name; an unregistered name gets (and keeps) a grey placeholder labelled
    // with the name. An empty name gives null.
    static SpritePtr Get(const std::string& name);
    static void Clear();
};

}  // namespace Engine
