/*
 * Fits the screen's picture into a window and converts points between the two, flipping y because
 * the window counts down and the screen up.
 */
#include "engine/window/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Letterbox Letterbox::Fit(int ww, int wh, int sw, int sh) {
    Letterbox b;
    b.screenWidth = std::max(1, sw);
    b.screenHeight = std::max(1, sh);
    ww = std::max(1, ww);
    wh = std::max(1, wh);
    // The tighter axis decides: an 800x600 window and a 400x800 screen give min(2, 0.75), so a
    // 300x600 picture at x 250, y 0.
    double scale = std::min(static_cast<double>(ww) / b.screenWidth, static_cast<double>(wh) / b.screenHeight);
    b.width = std::clamp(static_cast<int>(std::lround(b.screenWidth * scale)), 1, ww);
    b.height = std::clamp(static_cast<int>(std::lround(b.screenHeight * scale)), 1, wh);
    b.x = (ww - b.width) / 2;
    b.y = (wh - b.height) / 2;
    return b;
}

Vector2 Letterbox::ToScreen(Vector2 w) const {
    if (width <= 0 || height <= 0) return {};
    // Not clamped: a point on a bar gives a position outside the screen.
    float sx = (w.x - x) * screenWidth / static_cast<float>(width);
    float sy = (w.y - y) * screenHeight / static_cast<float>(height);
    return {sx, screenHeight - sy};
}

Vector2 Letterbox::ToWindow(Vector2 s) const {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    return {x + s.x * width / static_cast<float>(screenWidth),
            y + (screenHeight - s.y) * height / static_cast<float>(screenHeight)};
}

bool Letterbox::Contains(Vector2 w) const { return w.x >= x && w.x < x + width && w.y >= y && w.y < y + height; }

}  // namespace Engine
