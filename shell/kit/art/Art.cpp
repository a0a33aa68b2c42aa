/*
 * Describes pictures as drawing callbacks and wraps them in vector sprites. Coin, token, tick,
 * arrow and disc go through UnitSprite and use coordinates from 0 to 1, while panels, cards and
 * badges go through Whole and get the real width and height, so their corners keep their shape on
 * long rectangles. The callbacks run after the function has returned, so they capture their
 * settings by value. In both spaces y grows downwards, and later shapes cover earlier ones.
 */
#include "shell/kit/art/Art.h"

#include "shell/kit/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <memory>

using Engine::Color;
using namespace Art::Paint;

namespace {

constexpr float ShadowSpread = 0.05f;  // of a panel's shorter side, beyond each edge

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// A picture drawn over the whole rectangle (not a unit square), with a bleed for its shadow.
Engine::SpritePtr Whole(Engine::VectorArt::Paint paint, Engine::Vector2 size, Color base, float bleed) {
    // Nothing is scaled here: the callback must work out its own measures from the width and
    // height it receives.
    return Engine::Sprite::Drawn(std::make_shared<Engine::VectorArt>(std::move(paint), bleed, base), size);
}

}  // namespace

namespace Art {

Engine::SpritePtr Coin(const std::string& mark) {
    return UnitSprite(
        [mark](cairo_t* cr) {
            const Color rim = Rgb(214, 148, 20), dark = Rgb(150, 96, 8);
            Circle(cr, 0.5, 0.5, 0.47);
            FillAndStroke(cr, rim, dark, 0.04);
            cairo_pattern_t* face = cairo_pattern_create_linear(0.2, 0.15, 0.8, 0.85);
            cairo_pattern_add_color_stop_rgb(face, 0, 1, 0.92, 0.45);
            cairo_pattern_add_color_stop_rgb(face, 1, 0.96, 0.70, 0.12);
            Circle(cr, 0.5, 0.5, 0.37);
            cairo_set_source(cr, face);
            cairo_fill(cr);
            // Gives up only this function's reference; the context holds its own for as long as
            // the pattern is its source.
            cairo_pattern_destroy(face);
            if (mark.empty()) {
                StarPath(cr, 0.5, 0.52, 0.24, 0.1);
                FillAndStroke(cr, rim, dark, 0.025);
            } else {
                // An outline with zero alpha tells CentredText to leave the outline out.
                CentredText(cr, mark, 0.5, 0.5, 0.4, 0.42, dark, {0, 0, 0, 0});
            }
            // A highlight along the upper left, at radius 0.42 between the face (0.37) and the
            // coin's edge (0.47). The path is empty at this point, so the arc starts without a
            // line leading to it.
            cairo_arc(cr, 0.5, 0.5, 0.42, 3.6, 4.6);
            cairo_set_line_width(cr, 0.04);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColor(cr, Color::White(), 0.7);
            cairo_stroke(cr);
        },
        {64, 64}, Rgb(250, 190, 50));
}

Engine::SpritePtr Token() {
    return UnitSprite(
        [](cairo_t* cr) {
            const Color purple = Rgb(120, 60, 190), dark = Rgb(60, 24, 110), gold = Rgb(250, 196, 46);
            Circle(cr, 0.5, 0.5, 0.47);
            FillAndStroke(cr, purple, dark, 0.04);
            // The chip's edge marks.
            for (int i = 0; i < 8; ++i) {
                // Eight marks 45 degrees apart. Each covers radii 0.34 to 0.44, clear of the gold
                // disc inside and the dark edge outside.
                const double a = i * Pi / 4;
                cairo_save(cr);
                cairo_translate(cr, 0.5 + 0.39 * std::cos(a), 0.5 + 0.39 * std::sin(a));
                cairo_rotate(cr, a);
                cairo_rectangle(cr, -0.05, -0.035, 0.1, 0.07);
                // The path keeps the position and turn it was built with, so the transform can be
                // restored before filling and does not pile up over the loop.
                cairo_restore(cr);
                SetColor(cr, Color::White());
                cairo_fill(cr);
            }
            Circle(cr, 0.5, 0.5, 0.28);
            FillAndStroke(cr, gold, Rgb(170, 110, 10), 0.03);
            CentredText(cr, "T", 0.5, 0.5, 0.3, 0.3, dark, {0, 0, 0, 0});
        },
        {64, 64}, Rgb(120, 60, 190));
}

Engine::SpritePtr Tick() {
    return UnitSprite(
        [](cairo_t* cr) {
            Circle(cr, 0.5, 0.5, 0.48);
            SetColor(cr, Color::White());
            cairo_fill(cr);
            // From here strokes erase to transparency whatever the source colour, so the tick
            // shows what lies behind the sprite. Anything painted after this in the callback would
            // erase as well.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_move_to(cr, 0.26, 0.52);
            cairo_line_to(cr, 0.43, 0.69);
            cairo_line_to(cr, 0.75, 0.34);
            cairo_set_line_width(cr, 0.13);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        },
        {64, 64}, Color::White());
}

Engine::SpritePtr Arrow(Direction direction) {
    // Indexed by Direction, so the order must match the enum. The arrowhead below points right;
    // with y downwards a positive angle turns clockwise, so -Pi / 2 points it up.
    const double turn[] = {Pi, 0, -Pi / 2, Pi / 2};  // left, right, up, down
    const double a = turn[static_cast<int>(direction)];
    return UnitSprite(
        [a](cairo_t* cr) {
            cairo_translate(cr, 0.5, 0.5);
            cairo_rotate(cr, a);
            cairo_move_to(cr, -0.28, -0.34);
            cairo_line_to(cr, 0.34, 0);
            cairo_line_to(cr, -0.28, 0.34);
            cairo_close_path(cr);
            // Stroking the outline in the fill's colour with round joins thickens the triangle by
            // 0.08 on each side and rounds its corners.
            cairo_set_line_width(cr, 0.16);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColor(cr, Color::White());
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        },
        {64, 64}, Color::White(), 0.04);
}

Engine::SpritePtr Disc(float light) {
    // Only the highlight needs a cap: light 1 gives 1, 0.97 and 0.82 from highlight to rim, and
    // light 0.55 gives about 0.8, 0.53 and 0.45.
    const double top = std::min(1.0, light + 0.25), mid = light * 0.97, rim = light * 0.82;
    return UnitSprite(
        [top, mid, rim](cairo_t* cr) {
            // The inner circle sits up and to the left of the centre, which places the highlight
            // there and makes the disc look round.
            cairo_pattern_t* shade = cairo_pattern_create_radial(0.38, 0.34, 0.05, 0.5, 0.5, 0.5);
            cairo_pattern_add_color_stop_rgb(shade, 0, top, top, top);
            cairo_pattern_add_color_stop_rgb(shade, 0.7, mid, mid, mid);
            cairo_pattern_add_color_stop_rgb(shade, 1, rim, rim, rim * 1.02);
            Circle(cr, 0.5, 0.5, 0.485);
            cairo_set_source(cr, shade);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(shade);
            cairo_set_line_width(cr, 0.025);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
            cairo_stroke(cr);
        },
        {100, 100}, Color{light, light, light, 1});
}

Engine::SpritePtr Panel(float corner, bool shadow, float light) {
    const Color fill{light, light, light, 1};
    return Whole(
        [corner, shadow, fill](cairo_t* cr, double w, double h) {
            // Corners follow the shorter side: 0.1 on a 400 x 200 panel gives a radius of 20.
            // RoundedRect limits it to half that side, so 0.5 or more gives fully round ends.
            const double side = std::min(w, h), r = corner * side;
            if (shadow) RoundedShadow(cr, 0, 0, w, h, r, ShadowSpread * side, ShadowSpread * side * 0.35, 0.5);
            RoundedRect(cr, 0, 0, w, h, r);
            SetColor(cr, fill);
            cairo_fill(cr);
        },
        {200, 200}, fill, shadow ? ShadowSpread : 0);
}

Engine::SpritePtr Card(Color color) {
    return Whole(
        [color](cairo_t* cr, double w, double h) {
            // At 1000 x 420 the radius is 58.8, and the shadow spreads 21 and drops by 7.35.
            const double side = std::min(w, h), r = 0.14 * side;
            RoundedShadow(cr, 0, 0, w, h, r, ShadowSpread * side, ShadowSpread * side * 0.35, 0.55);
            cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
            const Color top = Lighten(color, 0.12f), bottom = Shade(color, 0.8f);
            cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
            RoundedRect(cr, 0, 0, w, h, r);
            cairo_set_source(cr, fill);
            cairo_fill(cr);
            cairo_pattern_destroy(fill);
            // A thin light rim.
            RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1.5);
            cairo_set_line_width(cr, 3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
            cairo_stroke(cr);
        },
        {1000, 420}, color, ShadowSpread);
}

Engine::SpritePtr Badge(const std::string& label, Color color) {
    return Whole(
        [label, color](cairo_t* cr, double w, double h) {
            // At 300 x 150 the radius is 42 and rim is 9; the line, gloss, star and label below
            // are placed from these and the height, so they scale together.
            const double r = 0.28 * std::min(w, h), rim = 0.06 * h;
            cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
            const Color top = Lighten(color, 0.2f), bottom = Shade(color, 0.72f);
            cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
            RoundedRect(cr, 0, 0, w, h, r);
            cairo_set_source(cr, fill);
            cairo_fill(cr);
            cairo_pattern_destroy(fill);
            // Taking the inset off the radius as well keeps the line's corners parallel to the
            // plate's.
            RoundedRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, r - rim);
            cairo_set_line_width(cr, rim * 0.7);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_stroke(cr);
            // A gloss over the upper half.
            RoundedRect(cr, 2 * rim, 1.6 * rim, w - 4 * rim, h * 0.36, r * 0.6);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
            cairo_fill(cr);
            // A small star on the rim's upper edge.
            StarPath(cr, w / 2, rim * 0.9, 0.1 * h, 0.045 * h);
            SetColor(cr, Rgb(255, 214, 60));
            cairo_fill(cr);
            // Painted last, over the gloss. The label is scaled to fit 246 x 75 on a 300 x 150
            // badge, so a long one gets smaller letters instead of running over the rim.
            CentredText(cr, label, w / 2, h * 0.53, w - 6 * rim, h * 0.5, Color::White(), Shade(color, 0.35f));
        },
        {300, 150}, color, 0);
}

}  // namespace Art
