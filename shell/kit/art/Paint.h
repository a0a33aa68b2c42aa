#pragma once
// Drawing helpers of the art module. Pictures are drawn in a unit square ((0, 0) top left to (1, 1)
// lower right, y down) centred in the rectangle they are painted for.
#include "engine/Math.h"
#include "engine/ui/Sprite.h"

#include <cairo.h>
#include <functional>
#include <memory>

namespace Art::Paint {

using Drawing = std::function<void(cairo_t*)>;  // draws in the unit square

inline constexpr double Pi = 3.14159265358979323846;

// Scales and moves the context so that the unit square is the largest square centred in w x h,
// less `inset` (a fraction of its side) on every edge.
void EnterUnit(cairo_t* cr, double w, double h, double inset = 0);

void SetColor(cairo_t* cr, Engine::Color c, double alpha = 1);
Engine::Color Shade(Engine::Color c, float k);    // each channel times k (k < 1 darker)
Engine::Color Lighten(Engine::Color c, float k);  // k of the way towards white

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double x, double y, double r);
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry, double turnDegrees = 0);
// The current path filled in `fill` and outlined in `line` (width in unit-square units).
void FillAndStroke(cairo_t* cr, Engine::Color fill, Engine::Color line, double width);
// A five-pointed star centred on (x, y), one point up.
void StarPath(cairo_t* cr, double x, double y, double outer, double inner);

// A soft shadow of a rounded rectangle: layers growing by `spread` in all, dropped by `drop`.
void RoundedShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double drop,
                   double alpha);
// The drawing with a soft shadow of its own shape below and to the right of it.
void WithShadow(cairo_t* cr, const Drawing& drawing, double offset, double alpha);

// Text centred on (x, y), bold, at most `width` wide and `height` high, filled in `fill` over an
// outline of `outline` (none when its alpha is 0).
void CentredText(cairo_t* cr, const std::string& text, double x, double y, double width, double height,
                 Engine::Color fill, Engine::Color outline);

// A sprite of the given native size whose picture is `drawing` in the unit square, less `inset`.
Engine::SpritePtr UnitSprite(Drawing drawing, Engine::Vector2 size, Engine::Color base, double inset = 0,
                             float bleed = 0);

}  // namespace Art::Paint
