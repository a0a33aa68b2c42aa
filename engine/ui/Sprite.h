#pragma once
// Sprites: named placeholder art (a solid or rounded shape with a colour and a label, so every
// screen is legible without art files), pictures drawn by code at any size, and pictures decoded
// from PNG or JPEG bytes.
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;  // cairo's drawing context (<cairo.h>)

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

// A picture drawn by code at the size it is shown: `paint` draws with cairo in a user space where
// the picture's rectangle runs from (0, 0) at its top left to (width, height) at its lower right,
// in pixels. The picture may reach `bleed` times the rectangle's shorter side beyond each edge (a
// soft shadow). Paintings are kept per size (sides rounded up to whole steps of 4 pixels, the last
// sizes asked, up to a count and a number of pixels), so a picture shown at one size is painted once.
class VectorArt {
public:
    using Paint = std::function<void(cairo_t* cr, double width, double height)>;
    explicit VectorArt(Paint paint, float bleed = 0, Color baseColor = Color::White());

    float bleed() const { return margin; }
    // The colour most of the picture shows before a tint: what a text laid on it is read against.
    Color baseColor() const { return base; }
    // The picture painted for a rectangle of at least width x height pixels, with its bleed around
    // it; null for an empty size.
    TexturePtr Raster(int width, int height) const;
    // How many paintings have been made (each size once while it stays kept).
    int paintings() const;

    static constexpr int SizeStep = 4;
    static constexpr int KeptSizes = 12;
    static constexpr size_t KeptPixels = size_t{4} << 20;  // 16 MiB; the newest painting is always kept
    static constexpr int MaxSide = 4096;

private:
    struct Kept {
        int width, height;
        TexturePtr texture;
    };
    Paint paint;
    float margin;
    Color base;
    mutable std::mutex mu;
    mutable std::list<Kept> kept;  // the most recently used first
    mutable int painted = 0;
};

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
    TexturePtr texture;                       // set for decoded pictures
    Rect textureRect;                         // the part of the texture shown (pixels, origin bottom left)
    std::shared_ptr<const VectorArt> vector;  // set for drawn pictures
    PlaceholderArt art;                       // used when there is neither a texture nor a drawing

    bool isPlaceholder() const { return !texture && !vector; }
    // A sprite showing the given part of a texture (the whole texture when rect is empty).
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot, std::string name = "");
    // A sprite drawn by code, of the given native size.
    static std::shared_ptr<Sprite> Drawn(std::shared_ptr<const VectorArt> art, Vector2 size, std::string name = "");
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
