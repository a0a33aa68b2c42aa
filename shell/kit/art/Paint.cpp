/*
 * Supplies the cairo steps that the pictures are composed of. RoundedRect, Circle, Ellipse and
 * StarPath only add to the current path, and the caller fills or strokes it; the shadow, text and
 * FillAndStroke helpers paint at once. UnitSprite ties a drawing to a sprite, calling EnterUnit
 * first so that the drawing can work in a unit square.
 */
#include "shell/kit/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <string>

using Engine::Color;

namespace Art::Paint {

// Maps 0 to 1 onto the largest centred square, less the inset on each edge. For 300 x 150 and an
// inset of 0.04 the origin moves to (81, 6) and one unit is 138. An inset of 0.5 would scale by
// zero, which cairo rejects.
void EnterUnit(cairo_t* cr, double w, double h, double inset) {
    const double side = std::min(w, h);
    cairo_translate(cr, (w - side) / 2 + side * inset, (h - side) / 2 + side * inset);
    cairo_scale(cr, side * (1 - 2 * inset), side * (1 - 2 * inset));
}

void SetColor(cairo_t* cr, Color c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Moves each channel the fraction k of its way to 1: 0.2 with k 0.5 becomes 0.6. Alpha is kept.
Color Lighten(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half of the shorter side, so opposite corners never overlap, and raises
    // a negative one to 0.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Starts apart from any current point, since cairo_arc would otherwise draw a line from there
    // to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double turnDegrees) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turnDegrees * Pi / 180);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_close_path(cr);
    // Restored before the caller strokes, so the uneven scale shapes the path but not the line's
    // width. Neither radius may be 0, as cairo rejects such a scale.
    cairo_restore(cr);
}

void FillAndStroke(cairo_t* cr, Color fill, Color line, double width) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, line);
    cairo_stroke(cr);
}

void StarPath(cairo_t* cr, double x, double y, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternating between the two radii, with the first outer one
        // straight up.
        const double r = i % 2 ? inner : outer, a = -Pi / 2 + i * Pi / 5;
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void RoundedShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double drop,
                   double alpha) {
    constexpr int Layers = 8;
    for (int i = Layers; i >= 1; --i) {
        const double grow = spread * i / Layers;
        RoundedRect(cr, x - grow, y - grow + drop, w + 2 * grow, h + 2 * grow, r + grow);
        // The layers overlap more towards the middle, which makes the edge soft. With alpha 0.5
        // the outermost band is about 0.06 dark and the area under all eight about 0.40, less than
        // alpha itself.
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / Layers);
        cairo_fill(cr);
    }
}

void WithShadow(cairo_t* cr, const Drawing& drawing, double offset, double alpha) {
    // The drawing runs once into a group, which then serves both as the mask for the shadow and as
    // the picture on top.
    cairo_push_group(cr);
    drawing(cr);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    // The shape's own alpha, a few times around the offset, as a soft dark mask.
    const double around[][2] = {{1, 1}, {0.6, 1.3}, {1.3, 0.6}, {1.4, 1.4}};
    for (const auto& d : around) {
        cairo_save(cr);
        cairo_translate(cr, offset * d[0], offset * d[1]);
        // Four copies overlap: with alpha 0.5 each adds 0.2, and where all of them meet the shadow
        // is about 0.59 dark.
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / 2.5);
        cairo_mask(cr, shape);
        cairo_restore(cr);
    }
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    cairo_pattern_destroy(shape);
}

void CentredText(cairo_t* cr, const std::string& text, double x, double y, double width, double height, Color fill,
                 Color outline) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 1);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Empty or blank text has no ink to measure, and the divisions below need sizes above zero.
    if (ext.width <= 0 || ext.height <= 0) {
        cairo_restore(cr);
        return;
    }
    // The text was measured at size 1, so these ratios are font sizes. Ink 2 wide and 0.8 high in
    // a box of 0.4 x 0.42 gives 0.2, limited by the width.
    const double size = std::min(width / ext.width, height / ext.height);
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the visible ink; the bearings remove the gap between the text's origin and the ink's
    // upper left corner.
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outline.a > 0) {
        SetColor(cr, outline);
        cairo_set_line_width(cr, size * 0.14);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Stroked before the fill, which covers the inner half of the line and leaves 0.07 of the
        // font size showing around the letters.
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

Engine::SpritePtr UnitSprite(Drawing drawing, Engine::Vector2 size, Color base, double inset, float bleed) {
    auto art = std::make_shared<Engine::VectorArt>(
        [drawing = std::move(drawing), inset](cairo_t* cr, double w, double h) {
            EnterUnit(cr, w, h, inset);
            drawing(cr);
        },
        bleed, base);
    return Engine::Sprite::Drawn(std::move(art), size);
}

}  // namespace Art::Paint
