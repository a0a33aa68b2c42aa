#pragma once
// Checks of what a screen shows, read from the live UI tree in the order the renderer draws it:
// texts whose letters overlap, and texts too faint against what lies under them.
#include "shell/kit/UiBuilder.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace ScreenChecks {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

// A visible graphic in drawing order: its rectangle on the screen (axis-aligned bounds), the
// clip of the scroll views above it, its alpha through the canvas groups.
struct Drawn {
    const Engine::Graphic* graphic;
    Rect rect;
    Rect clip;
    float alpha;
    double key;
};

// Maps a point of a rectangle's local space to the world (the screen, y up).
struct Placement {
    Vector2 origin, across, up;  // the lower-left corner and the two sides
    Rect local;
    Vector2 operator()(Vector2 p) const {
        const float u = (p.x - local.x) / local.width, v = (p.y - local.y) / local.height;
        return {origin.x + u * across.x + v * up.x, origin.y + u * across.y + v * up.y};
    }
};

inline Placement PlacementOf(const Engine::RectTransform* rt) {
    Engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    return {{c[0].x, c[0].y}, {c[3].x - c[0].x, c[3].y - c[0].y}, {c[1].x - c[0].x, c[1].y - c[0].y}, rt->rect()};
}

inline Rect Bounds(const Placement& at, Rect r) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 p : {Vector2{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}}) {
        Vector2 w = at(p);
        x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace detail {
inline void collect(const Engine::GameObject* g, Rect clip, double key, std::vector<Drawn>& out) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    const auto* t = g->transform();
    if (t->localScale.x == 0 || t->localScale.y == 0) return;
    if (auto* canvas = g->GetComponent<Engine::Canvas>()) {
        if (!canvas->enabled()) return;
        if (canvas->overrideSorting) key = canvas->sortKey();
    }
    auto* rt = dynamic_cast<const Engine::RectTransform*>(t);
    for (auto* graphic : g->GetComponents<Engine::Graphic>()) {
        if (!graphic->enabled() || !rt) continue;
        const float alpha = Engine::CanvasGroup::EffectiveAlpha(g);
        const Rect r = Bounds(PlacementOf(rt), rt->rect());
        if (alpha > 0 && graphic->color.a > 0 && r.width > 0 && r.height > 0)
            out.push_back({graphic, r, clip, alpha, key});
        break;  // the renderer draws one graphic per object
    }
    if (rt)
        for (auto* scroll : g->GetComponents<Engine::ScrollRect>())
            if (scroll->enabled()) {
                const auto* view = scroll->viewport ? scroll->viewport : rt;
                clip = Intersect(clip, Bounds(PlacementOf(view), view->rect()));
            }
    for (int i = 0, n = g->childCount(); i < n; ++i) collect(g->GetChild(i), clip, key, out);
}
}  // namespace detail

// Every visible graphic of the screen, in drawing order, clipped to the screen.
inline std::vector<Drawn> DrawnGraphics() {
    std::vector<Drawn> out;
    const Rect screen{0, 0, static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    for (auto* canvas : Engine::Canvas::RootsBottomToTop())
        detail::collect(canvas->gameObject(), screen, canvas->sortKey(), out);
    std::stable_sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) { return a.key < b.key; });
    std::erase_if(out, [](const Drawn& d) { return Intersect(d.rect, d.clip).width <= 0; });
    return out;
}

// The colour an image shows before its alpha: its colour times its sprite's main colour.
inline Color ShownColor(const Engine::Image& image) {
    Color c = image.color;
    const Engine::Sprite* sprite = image.sprite.get();
    if (!sprite) return c;
    Color base = sprite->vector ? sprite->vector->baseColor() : sprite->art.color;
    if (sprite->texture) {
        double r = 0, g = 0, b = 0, a = 0;
        for (uint32_t p : sprite->texture->pixels()) {
            r += (p >> 16) & 255, g += (p >> 8) & 255, b += p & 255, a += p >> 24;
        }
        base = a > 0 ? Color{float(r / a), float(g / a), float(b / a), 1} : Color{0, 0, 0, 0};
    }
    return {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a};
}

inline Color Over(Color under, Color over, float alpha) {
    const float a = std::clamp(over.a * alpha, 0.0f, 1.0f);
    return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a, 1};
}

// An image covers a point when the point lies in its (clipped) rectangle.
inline bool Covers(const Drawn& d, Vector2 p) { return Intersect(d.rect, d.clip).Contains(p); }

// The colour under a point just before drawing item `before`: the camera's background with every
// earlier image over it.
inline Color BackgroundAt(const std::vector<Drawn>& drawn, size_t before, Vector2 p) {
    Color bg = Engine::Camera::main() ? Engine::Camera::main()->backgroundColor : Color::Black();
    bg.a = 1;
    for (size_t i = 0; i < before; ++i)
        if (auto* image = dynamic_cast<const Engine::Image*>(drawn[i].graphic); image && Covers(drawn[i], p))
            bg = Over(bg, ShownColor(*image), drawn[i].alpha);
    return bg;
}

// True when an image drawn after `first` and before `last` covers the point with at least `alpha`:
// what `first` shows there lies under it.
inline bool HiddenBetween(const std::vector<Drawn>& drawn, size_t first, size_t last, Vector2 p, float alpha) {
    for (size_t i = first + 1; i < last && i < drawn.size(); ++i)
        if (auto* image = dynamic_cast<const Engine::Image*>(drawn[i].graphic);
            image && Covers(drawn[i], p) && ShownColor(*image).a * drawn[i].alpha >= alpha)
            return true;
    return false;
}

// A text lies on another only across something opaque; a see-through cover leaves both to be read.
inline constexpr float Opaque = 0.95f;
// A text under a dimming cover of at least this alpha is not meant to be read.
inline constexpr float Dimmed = 0.5f;

// The letters of a text on the screen: each laid-out piece's width, and the middle of its line
// box as high as capitals and descenders reach (0.8 of the font size).
struct Ink {
    size_t item;
    const Engine::Text* text;
    std::string piece;
    Rect box;
    Color color;
};

inline std::vector<Ink> InkOf(const std::vector<Drawn>& drawn) {
    std::vector<Ink> out;
    for (size_t i = 0; i < drawn.size(); ++i) {
        auto* text = dynamic_cast<const Engine::Text*>(drawn[i].graphic);
        if (!text || text->fontSize <= 0) continue;
        const Placement at = PlacementOf(text->rectTransform());
        const auto runs = text->runs();
        for (const auto& piece : text->Layout()) {
            if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
            const float half = 0.4f * text->fontSize, mid = piece.box.y + piece.box.height / 2;
            Rect box = Intersect(Bounds(at, {piece.box.x, mid - half, piece.box.width, 2 * half}), drawn[i].clip);
            if (box.width <= 0 || box.height <= 0) continue;
            Color c = text->color;
            if (piece.run < runs.size() && runs[piece.run].hasColor) c = runs[piece.run].color;
            out.push_back({i, text, piece.text, box, c});
        }
    }
    return out;
}

inline std::string Describe(const Ink& ink) { return ink.text->gameObject()->Path() + " \"" + ink.piece + "\""; }

// Pairs of texts whose letters overlap with nothing opaque drawn between them to hide the lower one.
inline std::vector<std::string> Overlaps(const std::vector<Drawn>& drawn) {
    std::vector<std::string> out;
    const auto ink = InkOf(drawn);
    for (size_t a = 0; a < ink.size(); ++a)
        for (size_t b = a + 1; b < ink.size(); ++b) {
            if (ink[a].text == ink[b].text) continue;
            const Rect both = Intersect(ink[a].box, ink[b].box);
            if (both.width < 2 || both.height < 2) continue;
            if (HiddenBetween(drawn, ink[a].item, ink[b].item, both.center(), Opaque)) continue;
            if (HiddenBetween(drawn, ink[b].item, drawn.size(), both.center(), Dimmed)) continue;  // both covered
            out.push_back(Describe(ink[a]) + " and " + Describe(ink[b]));
        }
    return out;
}

// Texts cut by an opaque image drawn over part of their letters (a control over a title). A text
// wholly under a later layer (a popup's dim) is not to be read and is left out; an image is meant
// to cut texts when its path ends with an entry of `meant`, or lies below one ending in "/".
inline std::vector<std::string> CutTexts(const std::vector<Drawn>& drawn, const std::vector<std::string>& meant) {
    auto isMeant = [&](const std::string& path) {
        return std::any_of(meant.begin(), meant.end(), [&](const std::string& m) {
            return m.ends_with('/') ? path.find(m) != std::string::npos : path.ends_with(m);
        });
    };
    std::vector<std::string> out;
    for (const auto& ink : InkOf(drawn)) {
        struct Over {
            size_t item;
            float alpha;
            Rect cut;
        };
        std::vector<Over> over;
        bool underLayer = false;
        for (size_t i = ink.item + 1; i < drawn.size() && !underLayer; ++i) {
            auto* image = dynamic_cast<const Engine::Image*>(drawn[i].graphic);
            if (!image) continue;
            const float alpha = ShownColor(*image).a * drawn[i].alpha;
            const Rect cut = Intersect(Intersect(drawn[i].rect, drawn[i].clip), ink.box);
            const bool whole = cut.width >= ink.box.width - 1 && cut.height >= ink.box.height - 1;
            underLayer = whole && alpha >= Dimmed;
            if (!whole && alpha >= Opaque && cut.width >= 2 && cut.height >= 2) over.push_back({i, alpha, cut});
        }
        if (underLayer) continue;
        for (const Over& o : over) {
            const std::string path = drawn[o.item].graphic->gameObject()->Path();
            if (isMeant(path)) continue;
            out.push_back(Describe(ink) + " under " + path);
            break;
        }
    }
    return out;
}

inline std::string Hex(Color c) {
    char buf[8];
    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", q(c.r), q(c.g), q(c.b));
    return buf;
}

// Texts on top of the screen (nothing later hides their middle) that read below `minimum` against
// what lies under their middle; texts faded by a group (greyed out, or mid-fade) are left out.
inline std::vector<std::string> LowContrast(const std::vector<Drawn>& drawn, float minimum) {
    std::vector<std::string> out;
    for (const auto& ink : InkOf(drawn)) {
        if (drawn[ink.item].alpha < 0.99f) continue;
        const Vector2 middle = ink.box.center();
        if (HiddenBetween(drawn, ink.item, drawn.size(), middle, Dimmed)) continue;
        const Color under = BackgroundAt(drawn, ink.item, middle);
        const Color letters = Over(under, ink.color, 1);
        const float ratio = UiBuilder::Contrast(letters, under);
        if (ratio >= minimum) continue;
        char figure[16];
        std::snprintf(figure, sizeof figure, "%.2f", ratio);
        out.push_back(Describe(ink) + " " + Hex(letters) + " on " + Hex(under) + ": " + figure + ":1");
    }
    return out;
}

}  // namespace ScreenChecks
