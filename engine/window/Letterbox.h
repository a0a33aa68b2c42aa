#pragma once
// Where the phone's screen sits in a desktop window: scaled to fit, aspect kept, centred, with
// bars on the two sides (or above and below) that the screen does not fill.
#include "engine/Math.h"

namespace Engine {

struct Letterbox {
    // The screen's picture in the window, whole window pixels (origin top left).
    int x = 0, y = 0, width = 0, height = 0;
    int screenWidth = 0, screenHeight = 0;

    static Letterbox Fit(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

    // A window point (pixels, origin top left) as a screen point (pixels, origin bottom left).
    Vector2 ToScreen(Vector2 window) const;
    // A screen point as a window point; the inverse of ToScreen.
    Vector2 ToWindow(Vector2 screen) const;
    // Whether a window point lies on the screen's picture (not on a bar).
    bool Contains(Vector2 window) const;
};

}  // namespace Engine
