// The eight symbols, each in the unit square.
#include "shell/kit/art/Art.h"
#include "shell/kit/art/Paint.h"

#include <cmath>

using Engine::Color;
using namespace Art::Paint;

namespace {

// As a fraction of the unit square's side, this is about 3.2 units in a symbol drawn 92 units
// wide. Cairo centres a stroke on its path, so half of it, 0.0175, lies outside the shape.
constexpr double Line = 0.035;  // the outline around each part

// Takes channels from 0 to 255 and returns an opaque colour with channels from 0 to 1, so 150
// becomes about 0.59. The float divisor keeps this from being an integer division, and nothing is
// clamped.
Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

void Paw(cairo_t* cr) {
    const Color fill = Rgb(150, 88, 44), line = Rgb(92, 50, 20);
    // The pad: wide at the bottom, a soft triangle of three curves.
    cairo_move_to(cr, 0.5, 0.46);
    // A curve starts where the previous one ended. The right half is mirrored about x = 0.5 on the
    // left (0.76 against 0.24), so an edit to one side needs the same edit on the other.
    cairo_curve_to(cr, 0.66, 0.46, 0.80, 0.66, 0.76, 0.80);
    cairo_curve_to(cr, 0.72, 0.93, 0.58, 0.88, 0.5, 0.88);
    cairo_curve_to(cr, 0.42, 0.88, 0.28, 0.93, 0.24, 0.80);
    cairo_curve_to(cr, 0.20, 0.66, 0.34, 0.46, 0.5, 0.46);
    cairo_close_path(cr);
    FillAndStroke(cr, fill, line, Line);
    // Centre x, centre y and turn in degrees. The toes come in mirrored pairs: 0.17 and 0.83 add
    // up to 1, and their turns are -25 and 25.
    const double toes[][3] = {{0.17, 0.42, -25}, {0.36, 0.22, -8}, {0.64, 0.22, 8}, {0.83, 0.42, 25}};
    for (const auto& t : toes) {
        Ellipse(cr, t[0], t[1], 0.095, 0.125, t[2]);
        FillAndStroke(cr, fill, line, Line);
    }
}

void Tree(cairo_t* cr) {
    const Color green = Rgb(34, 150, 66), dark = Rgb(14, 88, 36);
    // The trunk is painted first. It starts at y = 0.76 and the lowest tier reaches down to 0.80,
    // so the foliage hides the trunk's top edge.
    cairo_rectangle(cr, 0.44, 0.76, 0.12, 0.18);
    FillAndStroke(cr, Rgb(130, 80, 40), Rgb(80, 45, 20), Line);
    // Listed from the bottom tier up, because later tiers must cover the tips of earlier ones: the
    // middle tier's base at 0.62 lies over the lowest tip at 0.40.
    const double tiers[][3] = {{0.40, 0.80, 0.38}, {0.24, 0.62, 0.30}, {0.06, 0.42, 0.21}};  // top, base, half width
    for (const auto& t : tiers) {
        cairo_move_to(cr, 0.5, t[0]);
        cairo_line_to(cr, 0.5 + t[2], t[1]);
        // Both control points sit 0.04 below the base, which makes it sag by 0.03 at the middle.
        // For the lowest tier the curve runs from x = 0.88 to 0.12 with controls at 0.652 and
        // 0.348.
        cairo_curve_to(cr, 0.5 + t[2] * 0.4, t[1] + 0.04, 0.5 - t[2] * 0.4, t[1] + 0.04, 0.5 - t[2], t[1]);
        cairo_close_path(cr);
        FillAndStroke(cr, green, dark, Line);
    }
}

void Car(cairo_t* cr) {
    const Color red = Rgb(220, 40, 40), dark = Rgb(120, 15, 15), glass = Rgb(170, 220, 250);
    // The cabin goes down to 0.50 and the body painted next starts at 0.48, so the body covers the
    // cabin's bottom outline.
    cairo_move_to(cr, 0.24, 0.50);
    cairo_line_to(cr, 0.35, 0.30);
    cairo_line_to(cr, 0.66, 0.30);
    cairo_line_to(cr, 0.80, 0.50);
    cairo_close_path(cr);
    FillAndStroke(cr, red, dark, Line);
    RoundedRect(cr, 0.05, 0.48, 0.90, 0.24, 0.08);
    FillAndStroke(cr, red, dark, Line);
    // The two windows: lower left, upper left, upper right, lower right.
    const double windows[][8] = {{0.31, 0.48, 0.38, 0.35, 0.49, 0.35, 0.49, 0.48},
                                 {0.53, 0.48, 0.53, 0.35, 0.63, 0.35, 0.73, 0.48}};
    for (const auto& w : windows) {
        cairo_move_to(cr, w[0], w[1]);
        // The corners are stored as x, y pairs; k takes 2, 4 and 6, which reads the three corners
        // left after the starting one.
        for (int k = 2; k < 8; k += 2) cairo_line_to(cr, w[k], w[k + 1]);
        cairo_close_path(cr);
        FillAndStroke(cr, glass, dark, Line * 0.7);
    }
    Circle(cr, 0.89, 0.56, 0.035);
    SetColor(cr, Rgb(255, 230, 120));
    cairo_fill(cr);
    // The wheels come last because they overlap the body: they span y from 0.63 to 0.85, while the
    // body ends at 0.72.
    for (double x : {0.27, 0.73}) {
        Circle(cr, x, 0.74, 0.11);
        FillAndStroke(cr, Rgb(40, 40, 48), Rgb(15, 15, 20), Line);
        Circle(cr, x, 0.74, 0.045);
        SetColor(cr, Rgb(200, 200, 210));
        cairo_fill(cr);
    }
}

void Bear(cairo_t* cr) {
    const Color fur = Rgb(160, 100, 50), dark = Rgb(90, 52, 22), tan = Rgb(236, 196, 140), ink = Rgb(40, 24, 14);
    // Ears before head: the head's circle overlaps them and hides their inner edges.
    for (double x : {0.22, 0.78}) {
        Circle(cr, x, 0.24, 0.14);
        FillAndStroke(cr, fur, dark, Line);
        Circle(cr, x, 0.24, 0.07);
        SetColor(cr, tan);
        cairo_fill(cr);
    }
    Circle(cr, 0.5, 0.56, 0.38);
    FillAndStroke(cr, fur, dark, Line);
    Ellipse(cr, 0.5, 0.70, 0.19, 0.14);
    FillAndStroke(cr, tan, dark, Line * 0.6);
    Ellipse(cr, 0.5, 0.64, 0.075, 0.055);
    SetColor(cr, ink);
    cairo_fill(cr);
    for (double x : {0.36, 0.64}) {
        Circle(cr, x, 0.48, 0.05);
        SetColor(cr, ink);
        cairo_fill(cr);
        // The glint is shifted the same way in both eyes, up and to the right, so the light seems
        // to come from one side.
        Circle(cr, x + 0.015, 0.465, 0.015);
        SetColor(cr, Color::White());
        cairo_fill(cr);
    }
    // The mouth is an open path that is stroked and not filled, so it sets its own width and round
    // ends. Nothing restores them, and they stay set on the context after this drawing.
    cairo_move_to(cr, 0.44, 0.75);
    cairo_curve_to(cr, 0.47, 0.79, 0.53, 0.79, 0.56, 0.75);
    cairo_set_line_width(cr, 0.025);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, ink);
    cairo_stroke(cr);
}

void Crown(cairo_t* cr) {
    const Color gold = Rgb(250, 196, 46), dark = Rgb(170, 110, 10);
    cairo_move_to(cr, 0.16, 0.72);
    cairo_line_to(cr, 0.10, 0.30);
    cairo_line_to(cr, 0.32, 0.50);
    cairo_line_to(cr, 0.5, 0.20);
    cairo_line_to(cr, 0.68, 0.50);
    cairo_line_to(cr, 0.90, 0.30);
    cairo_line_to(cr, 0.84, 0.72);
    cairo_close_path(cr);
    FillAndStroke(cr, gold, dark, Line);
    // The band covers the lower edge of the points, which lies at 0.72 inside its span from 0.68
    // to 0.84. The jewels below are centred on the band at 0.76.
    RoundedRect(cr, 0.14, 0.68, 0.72, 0.16, 0.03);
    FillAndStroke(cr, gold, dark, Line);
    for (const auto& tip : {std::pair{0.10, 0.28}, std::pair{0.5, 0.17}, std::pair{0.90, 0.28}}) {
        Circle(cr, tip.first, tip.second, 0.055);
        FillAndStroke(cr, gold, dark, Line * 0.8);
    }
    Circle(cr, 0.5, 0.76, 0.05);
    FillAndStroke(cr, Rgb(220, 30, 60), Rgb(120, 10, 30), Line * 0.6);
    for (double x : {0.29, 0.71}) {
        Circle(cr, x, 0.76, 0.038);
        FillAndStroke(cr, Rgb(40, 120, 230), Rgb(15, 50, 120), Line * 0.6);
    }
}

void Star(cairo_t* cr) {
    // The centre is below 0.5 because a star with one point up reaches further up than down. With
    // radius 0.46 it spans y from 0.08 to about 0.91, which leaves nearly equal margins.
    StarPath(cr, 0.5, 0.54, 0.46, 0.2);
    FillAndStroke(cr, Rgb(255, 208, 40), Rgb(214, 120, 10), Line);
    // A small white star at 55% opacity, up and left of the centre, serves as a highlight and has
    // no outline.
    StarPath(cr, 0.44, 0.46, 0.12, 0.05);
    SetColor(cr, Color::White(), 0.55);
    cairo_fill(cr);
}

void Dolphin(cairo_t* cr) {
    const Color blue = Rgb(40, 140, 220), dark = Rgb(12, 70, 130);
    // The dorsal fin, then the body from the beak over the back to the flukes and under the belly.
    cairo_move_to(cr, 0.40, 0.26);
    cairo_curve_to(cr, 0.41, 0.16, 0.45, 0.09, 0.53, 0.06);
    cairo_curve_to(cr, 0.52, 0.13, 0.53, 0.19, 0.57, 0.24);
    cairo_close_path(cr);
    FillAndStroke(cr, blue, dark, Line);
    // The flipper, like the dorsal fin, is painted before the body so that the body covers the
    // edge where it is attached.
    cairo_move_to(cr, 0.58, 0.46);
    cairo_line_to(cr, 0.52, 0.62);
    cairo_line_to(cr, 0.68, 0.48);
    cairo_close_path(cr);
    FillAndStroke(cr, blue, dark, Line);
    cairo_move_to(cr, 0.96, 0.50);
    cairo_curve_to(cr, 0.88, 0.30, 0.64, 0.19, 0.44, 0.23);
    cairo_curve_to(cr, 0.30, 0.26, 0.22, 0.42, 0.20, 0.60);
    cairo_line_to(cr, 0.05, 0.60);
    cairo_curve_to(cr, 0.12, 0.66, 0.15, 0.72, 0.11, 0.86);
    cairo_line_to(cr, 0.27, 0.68);
    cairo_curve_to(cr, 0.36, 0.50, 0.54, 0.43, 0.72, 0.47);
    cairo_curve_to(cr, 0.82, 0.49, 0.90, 0.53, 0.96, 0.50);
    cairo_close_path(cr);
    FillAndStroke(cr, blue, dark, Line);
    // The pale belly along the lower curve.
    cairo_move_to(cr, 0.30, 0.62);
    cairo_curve_to(cr, 0.40, 0.49, 0.56, 0.44, 0.72, 0.47);
    cairo_curve_to(cr, 0.80, 0.49, 0.88, 0.52, 0.93, 0.51);
    cairo_curve_to(cr, 0.80, 0.44, 0.56, 0.37, 0.30, 0.62);
    cairo_close_path(cr);
    SetColor(cr, Rgb(190, 228, 250));
    cairo_fill(cr);
    Circle(cr, 0.80, 0.39, 0.025);
    SetColor(cr, Rgb(10, 30, 60));
    cairo_fill(cr);
}

void Plane(cairo_t* cr) {
    const Color body = Rgb(70, 110, 170), dark = Rgb(25, 45, 85);
    // The plane is drawn nose up and turned 45 degrees about the centre of the square. Cairo
    // applies the last transform to the points first: centre to origin, turn, and back. With y
    // down a positive angle turns clockwise, so the nose at (0.5, 0.07) lands near (0.80, 0.20).
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, Pi / 4);
    cairo_translate(cr, -0.5, -0.5);
    cairo_move_to(cr, 0.5, 0.38);
    cairo_line_to(cr, 0.04, 0.60);
    cairo_line_to(cr, 0.04, 0.67);
    cairo_line_to(cr, 0.5, 0.56);
    cairo_line_to(cr, 0.96, 0.67);
    cairo_line_to(cr, 0.96, 0.60);
    cairo_close_path(cr);
    FillAndStroke(cr, body, dark, Line);
    cairo_move_to(cr, 0.5, 0.80);
    cairo_line_to(cr, 0.30, 0.91);
    cairo_line_to(cr, 0.30, 0.96);
    cairo_line_to(cr, 0.5, 0.90);
    cairo_line_to(cr, 0.70, 0.96);
    cairo_line_to(cr, 0.70, 0.91);
    cairo_close_path(cr);
    FillAndStroke(cr, body, dark, Line);
    // The fuselage follows the wings and the tailplane to cover the middle where their halves
    // meet.
    Ellipse(cr, 0.5, 0.52, 0.075, 0.45);
    FillAndStroke(cr, Rgb(230, 236, 245), dark, Line);
    Ellipse(cr, 0.5, 0.17, 0.04, 0.07);
    SetColor(cr, Rgb(120, 190, 240));
    cairo_fill(cr);
    // Without the restore, a sprig of holly drawn afterwards would be turned along with the plane.
    cairo_restore(cr);
}

// Draws a sprig over the lower right corner, so it has to run after the symbol it decorates. Two
// leaves come first, then three berries over the place where they meet; the outlines are thinner
// than Line because the parts are small.
void Holly(cairo_t* cr) {
    const Color leaf = Rgb(20, 120, 50), dark = Rgb(8, 60, 24);
    Ellipse(cr, 0.77, 0.86, 0.12, 0.05, -30);
    FillAndStroke(cr, leaf, dark, 0.02);
    Ellipse(cr, 0.91, 0.80, 0.12, 0.05, -75);
    FillAndStroke(cr, leaf, dark, 0.02);
    for (const auto& b : {std::pair{0.84, 0.80}, std::pair{0.89, 0.87}, std::pair{0.81, 0.89}}) {
        Circle(cr, b.first, b.second, 0.035);
        FillAndStroke(cr, Rgb(220, 20, 30), Rgb(120, 0, 10), 0.015);
    }
}

// Indexed by the integer value of BonusType, so the order must match that enum. Too many entries
// fail to compile, but too few leave null pointers that Symbol would call.
void (*const Drawings[BonusTypes::Count])(cairo_t*) = {Paw, Tree, Car, Bear, Crown, Star, Dolphin, Plane};

}  // namespace

namespace Art {

Engine::SpritePtr Symbol(BonusType type, SymbolLook look, Season season) {
    const int i = static_cast<int>(type);
    // The check protects the table lookup. A value outside it gets the placeholder, which ignores
    // the look but keeps the season.
    if (i < 0 || i >= BonusTypes::Count) return UnknownSymbol(season);
    // The index and season are captured by value, so the drawing does not depend on this call's
    // parameters. Holly is part of the drawing, which gives it a share in the shadow as well.
    auto drawing = [i, season](cairo_t* cr) {
        Drawings[i](cr);
        if (season == Season::Christmas) Holly(cr);
    };
    // An inset of 0.04 leaves 92 of the 100 units for the picture. The shadowed look takes 0.06
    // and so 88 units, which leaves more room for a shadow shifted by 0.035.
    if (look == SymbolLook::Plain) return UnitSprite(drawing, {100, 100}, Color::White(), 0.04);
    return UnitSprite([drawing](cairo_t* cr) { WithShadow(cr, drawing, 0.035, 0.6); }, {100, 100}, Color::White(),
                      0.06);
}

Engine::SpritePtr UnknownSymbol(Season season) {
    return UnitSprite(
        [season](cairo_t* cr) {
            // The radius plus half the outline is 0.4775, which stays within the square's half
            // side of 0.5, so this sprite needs no inset.
            Circle(cr, 0.5, 0.5, 0.46);
            FillAndStroke(cr, Rgb(220, 222, 230), Rgb(160, 164, 178), Line);
            CentredText(cr, "?", 0.5, 0.5, 0.5, 0.5, Rgb(110, 114, 130), {0, 0, 0, 0});
            if (season == Season::Christmas) Holly(cr);
        },
        {100, 100}, Rgb(220, 222, 230));
}

}  // namespace Art
