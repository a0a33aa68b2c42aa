#pragma once

namespace Engine {

// Where content sits in its rectangle (texts, layout groups).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal (0 left .. 1 right) and vertical (0 top .. 1 bottom) fraction of an anchor.
inline float AnchorFractionX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorFractionY(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace Engine
