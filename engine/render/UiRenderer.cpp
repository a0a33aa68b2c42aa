/*
 * Paints the active canvases into one ARGB32 image with cairo, and hashes the same elements to
 * tell whether the picture has changed. Draw and the signatures both size the image first and then
 * call gather, which walks each canvas tree through collect, sorts the result by canvas key and
 * drops what cannot show. Draw then passes each item to drawItem, which sets its clips and matrix
 * and picks the routine for its type. The gathered lists hold plain pointers into the scene, so
 * they are refilled on each call and must not be used after the scene changes.
 */
#include "engine/render/UiRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <map>
#include <vector>

namespace Engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// How finely a fingerprint sees values: the step below which changes do not count (0: not seen).
struct Precision {
    // Each value is divided by its step and rounded: with a position step of 2 pixels, 100.4
    // becomes 50 and 101.2 becomes 51. Only position and alpha may be 0; color and fill are
    // divided by without a check.
    double color, fill, position, alpha;
    bool everything;  // also the fill shape, text style, raw-image source, clip rectangles, background
};

// A rectangle in the local space of m, which maps it to image pixels. parent is the index of the
// enclosing clip, or -1; it is pushed first, so following parents always leads to smaller indices
// and ends.
struct Clip {
    cairo_matrix_t m;
    Rect r;
    int parent;
};

// One thing to paint, with its state already inherited from the objects above it. alpha holds the
// canvas groups' product without the graphic's own colour alpha, clip is an index into clips or
// -1, and key is the sort key of the canvas it belongs to.
struct Item {
    const Graphic* g;  // null for an emitter's particles
    cairo_matrix_t m;
    float alpha;
    int clip;
    double key;
    const ParticleSystem* particles = nullptr;
};

// Cairo applies the last call first, so a point is scaled, then turned, then moved. With position
// (10, 0), a turn of 90 degrees and scale 2, the point (1, 0) goes to (2, 0), (0, 2) and finally
// (10, 2). Only the z angle counts.
cairo_matrix_t localMatrix(const Transform* t) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, t->localPosition.x, t->localPosition.y);
    if (t->localEulerAngles.z != 0) cairo_matrix_rotate(&m, t->localEulerAngles.z * Deg2Rad);
    cairo_matrix_scale(&m, t->localScale.x, t->localScale.y);
    return m;
}

// `inner` applied first, then `outer`.
cairo_matrix_t then(const cairo_matrix_t& inner, const cairo_matrix_t& outer) {
    cairo_matrix_t r;
    cairo_matrix_multiply(&r, &inner, &outer);
    return r;
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void roundedRect(cairo_t* cr, Rect r, float radius) {
    // Beyond half the shorter side the corner arcs would overlap: a radius of 15 on a 100 by 20
    // rectangle becomes 10.
    radius = std::min({radius, r.width / 2, r.height / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        return;
    }
    // Local space is y-up: corners counter-clockwise from the lower left.
    cairo_new_sub_path(cr);
    // cairo_arc first draws a line from the current point to its start, so the arcs bring the
    // bottom, right and top sides with them and closing the path adds the left one.
    cairo_arc(cr, r.x + radius, r.y + radius, radius, kPi, 1.5 * kPi);
    cairo_arc(cr, r.xMax() - radius, r.y + radius, radius, 1.5 * kPi, 2 * kPi);
    cairo_arc(cr, r.xMax() - radius, r.yMax() - radius, radius, 0, 0.5 * kPi);
    cairo_arc(cr, r.x + radius, r.yMax() - radius, radius, 0.5 * kPi, kPi);
    cairo_close_path(cr);
}

// Adds a unit circle under a stretched matrix. Path points are stored already transformed, so
// restoring the matrix before the fill keeps the oval. Width and height must be above zero: cairo
// cannot invert a flat matrix, and the error would stick to the context.
void ellipse(cairo_t* cr, Rect r) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
    cairo_scale(cr, r.width / 2, r.height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_matrix(cr, &saved);
}

// Clips to the part of r a filled image shows.
void clipFill(cairo_t* cr, Rect r, const Image& im) {
    float f = Clamp01(im.fillAmount);
    using M = Image::FillMethod;
    if (im.fillMethod == M::Horizontal) {
        float w = r.width * f;
        // Origin 1 fills from the right: a width of 200 at 0.25 shows the last 50 units.
        cairo_rectangle(cr, im.fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height);
    } else if (im.fillMethod == M::Vertical) {
        float h = r.height * f;
        cairo_rectangle(cr, r.x, im.fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h);
    } else {
        // A pie from a centre: the middle (360), an edge's midpoint (180) or a corner (90).
        int o = ((im.fillOrigin % 4) + 4) % 4;
        // The origin was wrapped into 0 to 3 so that it can index the tables below; -1 becomes 3.
        double cx = r.x + r.width / 2, cy = r.y + r.height / 2, start = 0, sweep = 0;
        if (im.fillMethod == M::Radial360) {
            static const double starts[4] = {-0.5 * kPi, 0, 0.5 * kPi, kPi};  // bottom, right, top, left
            start = starts[o];
            sweep = 2 * kPi;
        } else if (im.fillMethod == M::Radial180) {
            static const double inward[4] = {0.5 * kPi, 0, -0.5 * kPi, kPi};  // from bottom, left, top, right
            double mx[4] = {cx, r.x, cx, r.xMax()}, my[4] = {r.y, cy, r.yMax(), cy};
            cx = mx[o];
            cy = my[o];
            // The sweep starts along the edge, a quarter turn from the inward direction. From the
            // bottom, clockwise, it runs from 180 degrees down to 0, so a fill of 0.5 stops at 90
            // and shows the left half.
            start = inward[o] + (im.fillClockwise ? 0.5 * kPi : -0.5 * kPi);
            sweep = kPi;
        } else {
            static const double inward[4] = {0.25 * kPi, -0.25 * kPi, -0.75 * kPi, 0.75 * kPi};  // BL, TL, TR, BR
            double mx[4] = {r.x, r.x, r.xMax(), r.xMax()}, my[4] = {r.y, r.yMax(), r.yMax(), r.y};
            cx = mx[o];
            cy = my[o];
            // Half of the corner's right angle to either side of the diagonal. From the lower
            // left, clockwise, the sweep runs from 90 degrees down to 0.
            start = inward[o] + (im.fillClockwise ? 0.25 * kPi : -0.25 * kPi);
            sweep = 0.5 * kPi;
        }
        // No point of the rectangle is further than one diagonal from the centre, so at twice that
        // the arc stays outside and only the two straight edges cut the image.
        double radius = 2.0 * std::hypot(r.width, r.height);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + radius * std::cos(start), cy + radius * std::sin(start));
        // With y up, falling angles turn clockwise on the screen.
        if (im.fillClockwise) cairo_arc_negative(cr, cx, cy, radius, start, start - sweep * f);
        else cairo_arc(cr, cx, cy, radius, start, start + sweep * f);
        cairo_close_path(cr);
    }
    // The clip narrows whatever is already set and lasts until the cairo_restore in drawItem.
    cairo_clip(cr);
}

}  // namespace

struct UiRenderer::State {
    // surface draws straight into the pixels of image and cr draws on surface, so both must be
    // released before image is replaced.
    std::unique_ptr<Texture2D> image;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    cairo_font_face_t* faces[2] = {nullptr, nullptr};  // regular, bold
    double ascent[2] = {0, 0}, descent[2] = {0, 0};    // per unit of font size
    std::vector<Item> items;
    std::vector<Clip> clips;
    std::vector<const GameObject*> viewports;  // objects that clip what lies below them
    std::map<std::pair<const Texture2D*, uint32_t>, std::vector<uint32_t>> tinted;  // this draw only
    int drawn = 0;

    State() {
        for (int bold = 0; bold < 2; ++bold) {
            faces[bold] = cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                                     bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            // Font extents need a context, so a one-pixel surface serves for measuring. Taking
            // them at size 100 and dividing by 100 gives factors that drawText and drawLabel
            // multiply by their own size.
            cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* c = cairo_create(probe);
            cairo_set_font_face(c, faces[bold]);
            cairo_set_font_size(c, 100);
            cairo_font_extents_t fe;
            cairo_font_extents(c, &fe);
            ascent[bold] = fe.ascent / 100;
            descent[bold] = fe.descent / 100;
            cairo_destroy(c);
            cairo_surface_destroy(probe);
        }
    }
    ~State() {
        release();
        for (auto* f : faces) cairo_font_face_destroy(f);
    }
    // Clears both pointers, so it can run again, as it does from ensureSize and later from the
    // destructor.
    void release() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
        cr = nullptr;
        surface = nullptr;
    }
    void ensureSize(int w, int h) {
        if (image && image->width() == w && image->height() == h) return;
        // The old surface points into the pixels that the next line frees.
        release();
        image = std::make_unique<Texture2D>(w, h);
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->pixels().data()),
                                                      CAIRO_FORMAT_ARGB32, w, h, w * 4);
        cr = cairo_create(surface);
    }

    void gather();
    uint64_t fingerprint(const Precision& p);
    void collect(GameObject* g, const cairo_matrix_t& parent, float alpha, int clip, double key);
    bool visible(const Item& it) const;
    void drawItem(const Item& it);
    void drawImage(const Image& im, float alpha);
    void drawParticles(const ParticleSystem& ps, float alpha);
    void drawShape(const Sprite* sp, Rect r, Color tint);
    void drawVector(const VectorArt& art, Rect r, Color tint);
    void drawRawImage(const RawImage& im, float alpha);
    void drawText(const Text& tx, float alpha);
    void drawLabel(const std::string& label, Rect r, Color color);
    void showText(const std::string& text, double x, double baseline, bool bold, double size);
    void paintTexture(const Texture2D& tex, Rect source, Rect dest, Color tint);
};

// Adds g and its subtree to items, parent before children and children in order, which is the
// painting order within one canvas key. The parameters are copies, so what a component changes
// here reaches this object and its descendants but not its siblings.
void UiRenderer::State::collect(GameObject* g, const cairo_matrix_t& parent, float alpha, int clip, double key) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    Transform* t = g->transform();
    // A zero scale shows nothing and gives a matrix that cairo cannot invert, so the whole subtree
    // is left out.
    if (t->localScale.x == 0 || t->localScale.y == 0) return;
    cairo_matrix_t m = then(localMatrix(t), parent);
    const Graphic* graphic = nullptr;
    const ParticleSystem* emitter = nullptr;
    for (auto& owned : g->AllComponents()) {
        Component* c = owned.get();
        if (c == t || c->IsDestroyed()) continue;
        if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
            // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores
            // parent groups. Items are added after this loop, so the order of the components does
            // not matter.
            if (cg->enabled()) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            // A disabled canvas hides its whole subtree, not just its own graphic.
            if (!cv->enabled()) return;
            // The new key passes down to the children, and the sort in gather then moves them
            // together above or below the rest.
            if (cv->overrideSorting) key = cv->sortKey();
        } else if (auto* gr = dynamic_cast<Graphic*>(c)) {
            if (!graphic && gr->enabled()) graphic = gr;
        } else if (auto* sr = dynamic_cast<ScrollRect*>(c)) {
            // Noted before the children are visited, so a viewport below this object is already
            // known when the walk gets there.
            if (sr->enabled()) viewports.push_back(sr->viewport ? sr->viewport->gameObject() : g);
        } else if (auto* snap = dynamic_cast<HorizontalScrollSnap*>(c)) {
            if (snap->enabled()) viewports.push_back(g);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            if (!emitter && ps->enabled()) emitter = ps;
        }
    }
    if (auto* rt = dynamic_cast<RectTransform*>(t);
        rt && std::find(viewports.begin(), viewports.end(), g) != viewports.end()) {
        // The object's own graphic is pushed after this and so is clipped too. The previous clip
        // becomes the parent, which makes nested viewports intersect.
        clips.push_back({m, rt->rect(), clip});
        clip = static_cast<int>(clips.size()) - 1;
    }
    if (graphic) items.push_back({graphic, m, alpha, clip, key});
    // Pushed after the graphic, so an emitter's particles lie over the graphic on the same object
    // and under its children.
    if (emitter) items.push_back({nullptr, m, alpha, clip, key, emitter});
    for (int i = 0, n = g->childCount(); i < n; ++i) collect(g->GetChild(i), m, alpha, clip, key);
}

// Tells whether an item can leave a mark on the image. Clips are not looked at, so an element
// scrolled out of its viewport still counts, and particles are not tested against the screen
// edges.
bool UiRenderer::State::visible(const Item& it) const {
    if (it.alpha <= 0) return false;
    if (it.particles) return it.particles->particleCount() > 0;
    auto* rt = it.g->rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    // Written as a negated comparison so that a NaN size is rejected as well.
    if (!(r.width > 0) || !(r.height > 0)) return false;
    // The bounds start inside out and grow over the four transformed corners, so turned and
    // mirrored elements get a correct box.
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (auto [px, py] : {std::pair{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}}) {
        double x = px, y = py;
        cairo_matrix_transform_point(&it.m, &x, &y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Texts may run past their rectangle: a margin of one rectangle keeps them.
    double mx = dynamic_cast<const Text*>(it.g) ? (x1 - x0) : 0, my = dynamic_cast<const Text*>(it.g) ? (y1 - y0) : 0;
    // A text that is 100 pixels wide and ends at x = -50 is kept, since -50 + 100 is not below 0;
    // an image in the same place is dropped.
    return x1 + mx >= 0 && y1 + my >= 0 && x0 - mx <= image->width() && y0 - my <= image->height();
}

void UiRenderer::State::drawItem(const Item& it) {
    cairo_save(cr);
    // Each clip is laid down under its own matrix and cuts what the earlier ones left, so the
    // order does not matter and turned viewports work.
    for (int c = it.clip; c >= 0; c = clips[static_cast<size_t>(c)].parent) {
        const Clip& cl = clips[static_cast<size_t>(c)];
        cairo_set_matrix(cr, &cl.m);
        cairo_rectangle(cr, cl.r.x, cl.r.y, cl.r.width, cl.r.height);
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &it.m);
    // For particles g is null; each cast then gives null and the chain falls through to
    // drawParticles.
    if (auto* im = dynamic_cast<const Image*>(it.g)) drawImage(*im, it.alpha);
    else if (auto* tx = dynamic_cast<const Text*>(it.g)) drawText(*tx, it.alpha);
    else if (auto* raw = dynamic_cast<const RawImage*>(it.g)) drawRawImage(*raw, it.alpha);
    else if (it.particles) drawParticles(*it.particles, it.alpha);
    // Cairo clips can only shrink, so restoring the saved state is what gives the next item the
    // full image again.
    cairo_restore(cr);
    ++drawn;
}

void UiRenderer::State::drawImage(const Image& im, float alpha) {
    Rect r = im.DrawRect();
    Color tint = im.color;
    tint.a *= alpha;
    if (tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
    if (im.type == Image::Type::Filled) {
        if (im.fillAmount <= 0) return;
        // A full image needs no clip, so clipFill only sees amounts between 0 and 1.
        if (im.fillAmount < 1) clipFill(cr, r, im);
    }
    const Sprite* sp = im.sprite.get();
    if (!sp) {
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, tint.a);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
        return;
    }
    // Vector art goes first, then a real texture; the placeholder shape is the last resort.
    if (sp->vector) {
        drawVector(*sp->vector, r, tint);
        return;
    }
    if (!sp->isPlaceholder()) {
        paintTexture(*sp->texture, sp->textureRect, r, tint);
        return;
    }
    drawShape(sp, r, tint);
}

// A placeholder sprite: its shape in its colour times the tint, and its label.
void UiRenderer::State::drawShape(const Sprite* sp, Rect r, Color tint) {
    const PlaceholderArt& art = sp->art;
    Color fill = times(art.color, tint);
    // cornerRadius is a fraction of the shorter side: 0.25 on a 100 by 40 rectangle gives corners
    // of 10.
    if (art.shape == SpriteShape::Circle) ellipse(cr, r);
    else if (art.shape == SpriteShape::RoundedRectangle)
        roundedRect(cr, r, art.cornerRadius * std::min(r.width, r.height));
    else cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr);
    if (!art.label.empty()) {
        Color lc = art.labelColor;
        // The label keeps its own colour and takes only the fading from the tint.
        lc.a *= tint.a;
        drawLabel(art.label, r, lc);
    }
}

// Each particle centred on its position, turned by its rotation, at its size and colour.
void UiRenderer::State::drawParticles(const ParticleSystem& ps, float alpha) {
    const Sprite* sp = ps.settings.sprite.get();
    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    for (const Particle& p : ps.particles()) {
        float size = ps.SizeOf(p);
        Color c = ps.ColorOf(p);
        c.a *= alpha;
        if (size <= 0 || c.a <= 0) continue;
        // Starts again from the emitter's matrix; otherwise each particle would add its move and
        // turn to those before it.
        cairo_set_matrix(cr, &base);
        cairo_translate(cr, p.position.x, p.position.y);
        if (p.rotation != 0) cairo_rotate(cr, p.rotation * Deg2Rad);
        Rect r{-size / 2, -size / 2, size, size};
        // paintTexture leaves its clip behind, so without this pair a particle would be cut to the
        // rectangle of the one before.
        cairo_save(cr);
        if (!sp) {
            ellipse(cr, r);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            cairo_fill(cr);
        } else if (sp->vector) {
            drawVector(*sp->vector, r, c);
        } else if (sp->isPlaceholder()) {
            drawShape(sp, r, c);
        } else {
            paintTexture(*sp->texture, sp->textureRect, r, c);
        }
        cairo_restore(cr);
    }
    cairo_set_matrix(cr, &base);
}

// A drawn picture, painted at the size it takes on the screen (and its bleed around it), tinted.
void UiRenderer::State::drawVector(const VectorArt& art, Rect r, Color tint) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The lengths of the local x and y units on the image. A quarter turn at scale 2 still gives 2
    // for both, so a sprite 50 units wide is rastered 100 pixels wide however it is turned.
    const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    TexturePtr tex = art.Raster(static_cast<int>(std::ceil(r.width * sx)), static_cast<int>(std::ceil(r.height * sy)));
    if (!tex) return;
    // bleed is a fraction of the shorter side: 0.1 on 80 by 40 adds 4 units all round, and the
    // picture is painted into 88 by 48.
    const float pad = art.bleed() * std::min(r.width, r.height);
    paintTexture(*tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                 {r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad}, tint);
}

void UiRenderer::State::drawRawImage(const RawImage& im, float alpha) {
    // Not null here, because visible drops graphics that have no RectTransform.
    auto* rt = im.rectTransform();
    Rect r = rt->rect();
    Color tint = im.color;
    tint.a *= alpha;
    if (tint.a <= 0) return;
    if (!im.texture || im.texture->width() <= 0 || im.texture->height() <= 0) {
        cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, tint.a);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
        return;
    }
    float tw = static_cast<float>(im.texture->width()), th = static_cast<float>(im.texture->height());
    // uvRect is in fractions of the texture: a width of 0.5 on 256 pixels takes 128 of them.
    Rect source{im.uvRect.x * tw, im.uvRect.y * th, im.uvRect.width * tw, im.uvRect.height * th};
    paintTexture(*im.texture, source, r, tint);
}

// Stretches the source rectangle of tex, in pixels, over dest in local units. The clip it sets
// stays in force on return, so callers must have saved the cairo state.
void UiRenderer::State::paintTexture(const Texture2D& tex, Rect source, Rect dest, Color tint) {
    if (source.width <= 0 || source.height <= 0 || dest.width <= 0 || dest.height <= 0) return;
    int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0) return;
    // Cairo reads the texture's premultiplied ARGB32 pixels in place; a tinted copy when coloured.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(tex.pixels().data()));
    // Cairo can fade a whole paint but not multiply its colours, so a coloured tint needs changed
    // pixels. Alpha is left out of the key because it is applied while painting.
    if (tint.r < 1 || tint.g < 1 || tint.b < 1) {
        auto q = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
        uint32_t key = q(tint.r) << 16 | q(tint.g) << 8 | q(tint.b);
        auto& copy = tinted[{&tex, key}];
        // Empty means the entry has just been made. Later uses of this texture and tint in the
        // same draw take the finished copy.
        if (copy.empty()) {
            copy = tex.pixels();
            uint32_t mr = key >> 16, mg = (key >> 8) & 255, mb = key & 255;
            for (auto& p : copy) {
                // A channel of 200 under a tint of 128 gives 100. The factor is at most 1, so no
                // channel rises above its alpha and the pixels stay valid premultiplied values.
                uint32_t r = ((p >> 16) & 255) * mr / 255, g = ((p >> 8) & 255) * mg / 255, b = (p & 255) * mb / 255;
                p = (p & 0xFF000000u) | r << 16 | g << 8 | b;
            }
        }
        data = reinterpret_cast<unsigned char*>(copy.data());
    }
    cairo_surface_t* surf = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(surf);
    // Local (x, y-up) to texture pixels (u from the left, v from the top); the source rectangle's
    // origin is its lower-left corner.
    double ku = source.width / dest.width, kv = source.height / dest.height;
    cairo_matrix_t pm;
    // For a whole 100 by 100 texture on a 50 by 50 dest at the origin, both factors are 2: local
    // (0, 0) maps to pixel row 100, the bottom edge, and (0, 50) to row 0, the top.
    cairo_matrix_init(&pm, ku, 0, 0, -kv, source.x - dest.x * ku, h - source.y + dest.y * kv);
    cairo_pattern_set_matrix(pat, &pm);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, dest.x, dest.y, dest.width, dest.height);
    cairo_clip(cr);
    cairo_set_source(cr, pat);
    // Paint fills the whole clip, which is why dest was made the clip instead of being filled as a
    // path.
    cairo_paint_with_alpha(cr, tint.a);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(surf);
}

void UiRenderer::State::showText(const std::string& text, double x, double baseline, bool bold, double size) {
    // Local space is y-up; glyphs are drawn in a flipped frame at the baseline.
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, x, baseline);
    // The screen matrix already flips y, so glyphs would come out upside down without this second
    // flip.
    cairo_scale(cr, 1, -1);
    cairo_set_font_face(cr, faces[bold ? 1 : 0]);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_set_matrix(cr, &saved);
}

void UiRenderer::State::drawText(const Text& tx, float alpha) {
    if (tx.fontSize <= 0) return;
    auto pieces = tx.Layout();
    if (pieces.empty()) return;
    auto runs = tx.runs();
    bool boldAll = tx.fontStyle == FontStyle::Bold;
    double size = tx.fontSize;
    for (auto& p : pieces) {
        // Pieces of nothing but spaces leave no mark.
        if (p.text.find_first_not_of(' ') == std::string::npos) continue;
        // An index past the runs means no run styling, only the text's own.
        const TextRun* run = p.run < runs.size() ? &runs[p.run] : nullptr;
        bool bold = boldAll || (run && run->bold);
        Color c = tx.color;
        // The run replaces the colour but still fades with the text: 0.5 in both gives 0.25.
        if (run && run->hasColor) c = {run->color.r, run->color.g, run->color.b, run->color.a * tx.color.a};
        c.a *= alpha;
        if (c.a <= 0) continue;
        int b = bold ? 1 : 0;
        // The glyphs' height centred in the line box.
        double glyphs = (ascent[b] + descent[b]) * size;
        // yMax is the top of the line since y points up. With a line height of 24, size 20, ascent
        // 0.9 and descent 0.2, the glyphs take 22, leaving 1 above, and the baseline lies 1 + 18 =
        // 19 below the top.
        double baseline = p.box.yMax() - (Text::LineHeight(tx.fontSize) - glyphs) / 2 - ascent[b] * size;
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        showText(p.text, p.box.x, baseline, bold, size);
    }
}

void UiRenderer::State::drawLabel(const std::string& label, Rect r, Color color) {
    if (color.a <= 0) return;
    double perUnit = Text::MeasureWidth(label, 100, true) / 100.0;
    // The smaller of 40 percent of the height and the size at which the label fills 85 percent of
    // the width. On 100 by 50 a label of 5 per unit gets min(20, 17) = 17. A label with no width
    // uses the height alone and avoids dividing by zero.
    double size = std::min(r.height * 0.4, perUnit > 0 ? r.width * 0.85 / perUnit : r.height * 0.4);
    if (size < 1) return;
    double width = perUnit * size;
    double glyphs = (ascent[1] + descent[1]) * size;
    // Half the glyph height below the middle is the bottom of the glyphs; the descent lifts the
    // baseline from there.
    double baseline = r.y + r.height / 2 - glyphs / 2 + descent[1] * size;
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    showText(label, r.x + (r.width - width) / 2, baseline, true, size);
}

// Every visible element of every active root canvas, in drawing order.
void UiRenderer::State::gather() {
    items.clear();
    clips.clear();
    viewports.clear();
    // World space is the screen in pixels with y up; the image has y down.
    cairo_matrix_t screen;
    // Maps y to height - y, so the image must have its current size before gather runs.
    cairo_matrix_init(&screen, 1, 0, 0, -1, 0, image->height());
    for (Canvas* canvas : Canvas::RootsBottomToTop()) {
        canvas->Refresh();
        GameObject* root = canvas->gameObject();
        std::vector<const Transform*> above;
        for (GameObject* p = root->parent(); p; p = p->parent()) above.push_back(p->transform());
        cairo_matrix_t m = screen;
        // above lists the nearest parent first, so it is walked backwards to apply the outermost
        // transform nearest the screen.
        for (auto it = above.rbegin(); it != above.rend(); ++it) m = then(localMatrix(*it), m);
        // The alpha comes from the parent, because collect multiplies in the root's own group
        // itself.
        collect(root, m, CanvasGroup::EffectiveAlpha(root->parent()), -1, canvas->sortKey());
    }
    // The sort must be stable: items with equal keys keep their tree order, which puts children
    // over parents.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    // Only items are removed; clips keep their places, so the indices held by the remaining items
    // stay right.
    std::erase_if(items, [this](const Item& it) { return !visible(it); });
}

UiRenderer::UiRenderer() : s(std::make_unique<State>()) {}
UiRenderer::~UiRenderer() = default;

int UiRenderer::lastElementCount() const { return s->drawn; }

// The returned image belongs to the renderer: the next Draw paints over it, and a new screen size
// replaces it.
const Texture2D& UiRenderer::Draw() {
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    s->ensureSize(w, h);
    cairo_t* cr = s->cr;
    s->tinted.clear();
    s->drawn = 0;

    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    Color bg = Camera::main() ? Camera::main()->backgroundColor : Color::Black();
    // SOURCE overwrites the old pixels, alpha included. With OVER, a see-through background would
    // let the previous frame show.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, bg.r, bg.g, bg.b, bg.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    s->gather();
    for (auto& it : s->items) s->drawItem(it);
    // The pixels are read directly by callers, so cairo must first finish any drawing it still
    // holds back.
    cairo_surface_flush(s->surface);
    return *s->image;
}

// Without layout, moves and fades go unseen until an element enters or leaves the gathered list,
// for example by leaving the screen or reaching a group alpha of 0. With layout, positions count
// in steps of 2 pixels and alpha in steps of 1/32.
uint64_t UiRenderer::Signature(bool withLayout) {
    return s->fingerprint(withLayout ? Precision{1.0 / 64, 0.05, 2, 1.0 / 32, false}
                                     : Precision{1.0 / 64, 0.05, 0, 0, false});
}

// The fine version: colours and alpha to one part in 255 and positions to half a pixel, with
// particles and clips included.
uint64_t UiRenderer::FrameSignature() { return s->fingerprint(Precision{1.0 / 255, 1.0 / 1024, 0.5, 1.0 / 255, true}); }

// Hashes the gathered elements in drawing order, so the same elements stacked differently give
// another value. It regathers and thus replaces the lists of the last draw, but leaves the image's
// pixels alone unless the screen size has changed.
uint64_t UiRenderer::State::fingerprint(const Precision& p) {
    ensureSize(std::max(1, Screen::width()), std::max(1, Screen::height()));
    gather();
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixText = [&](const std::string& t) {
        mix(t.data(), t.size());
        // The zero byte marks the end, so "ab" then "c" does not hash like "a" then "bc".
        mix("\0", 1);
    };
    auto mixInt = [&](long v) { mix(&v, sizeof v); };
    auto q = [](double v, double step) { return static_cast<long>(std::lround(v / step)); };
    // Hashes the point in image pixels, so an element also counts as moved when only a parent or
    // its canvas moves.
    auto mixPoint = [&](const cairo_matrix_t& m, double x, double y) {
        cairo_matrix_transform_point(&m, &x, &y);
        mixInt(q(x, p.position));
        mixInt(q(y, p.position));
    };
    if (p.everything) {
        Color bg = Camera::main() ? Camera::main()->backgroundColor : Color::Black();
        for (float v : {bg.r, bg.g, bg.b, bg.a}) mixInt(q(v, p.color));
        for (auto& c : clips) {
            mixPoint(c.m, c.r.x, c.r.y);
            mixPoint(c.m, c.r.xMax(), c.r.yMax());
            mixInt(c.parent);
        }
    }
    for (auto& it : items) {
        if (it.particles) {
            // Moving particles change the frame, not what a snapshot waits for.
            if (!p.everything) continue;
            mixText("Particles");
            for (const Particle& pt : it.particles->particles()) {
                mixPoint(it.m, pt.position.x, pt.position.y);
                mixInt(q(pt.rotation, 1));
                mixInt(q(it.particles->SizeOf(pt), p.position));
                Color pc = it.particles->ColorOf(pt);
                for (float v : {pc.r, pc.g, pc.b, pc.a * it.alpha}) mixInt(q(v, p.color));
            }
            continue;
        }
        mixText(it.g->Kind());
        mixText(it.g->gameObject()->name());
        Color c = it.g->color;
        for (float v : {c.r, c.g, c.b}) mixInt(q(v, p.color));
        if (auto* im = dynamic_cast<const Image*>(it.g)) {
            mixText(im->spriteName());
            if (im->type == Image::Type::Filled) mixInt(q(im->fillAmount, p.fill));
            if (p.everything) {
                const Sprite* sp = im->sprite.get();  // the same name may be another picture
                // The address tells sprites apart within one run, so these values are not for
                // comparing between runs.
                mix(&sp, sizeof sp);
                for (int v : {static_cast<int>(im->type), static_cast<int>(im->fillMethod), im->fillOrigin,
                              int(im->fillClockwise), int(im->preserveAspect)})
                    mixInt(v);
            }
        } else if (auto* tx = dynamic_cast<const Text*>(it.g)) {
            mixText(tx->text);
            mixInt(tx->fontSize);
            if (p.everything) {
                for (int v : {static_cast<int>(tx->fontStyle), static_cast<int>(tx->alignment), int(tx->richText),
                              int(tx->wrap)})
                    mixInt(v);
                mixInt(q(tx->lineSpacing, 1.0 / 256));
            }
        } else if (auto* raw = dynamic_cast<const RawImage*>(it.g); raw && p.everything) {
            const Texture2D* t = raw->texture.get();
            mix(&t, sizeof t);
            for (float v : {raw->uvRect.x, raw->uvRect.y, raw->uvRect.width, raw->uvRect.height})
                mixInt(q(v, 1.0 / 4096));
        }
        if (p.position > 0) {
            // No null check is needed, since visible has already dropped graphics without a
            // RectTransform.
            Rect r = it.g->rectTransform()->rect();
            mixPoint(it.m, r.x, r.y);
            mixPoint(it.m, r.xMax(), r.yMax());
            if (p.everything) {
                mixPoint(it.m, r.x, r.yMax());  // with the other two: any turn or shear
                mixInt(it.clip);
            }
        }
        // Group alpha times the graphic's own, so a fade counts whichever of the two causes it.
        if (p.alpha > 0) mixInt(q(it.alpha * c.a, p.alpha));
    }
    return h;
}

}  // namespace Engine
