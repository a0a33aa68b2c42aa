#pragma once
// Draws the UI as the screen shows it: every active root canvas, bottom to top, onto an image of
// the screen's size (Screen::width() x Screen::height()), with cairo.
//
// What is drawn: images (sprite, colour, preserve aspect, horizontal, vertical and radial fills;
// placeholder sprites as their solid, rounded or round shape with the label centred), raw images,
// texts (DejaVu Sans; alignment, size, colour, bold, rich-text colours), each multiplied by the
// alpha of the canvas groups above, placed by the objects' positions, scales and rotations, and
// clipped by the viewports of scroll views (a ScrollRect's viewport, or its own rectangle, and
// a HorizontalScrollSnap's rectangle). Override-sorting canvases draw by their sorting order.
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <memory>

namespace Engine {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the screen now; the image stays valid (and is reused) until the next Draw.
    const Texture2D& Draw();
    // Elements (images and texts) drawn by the last Draw.
    int lastElementCount() const;
    // A fingerprint of what Draw would show now, without drawing: the visible elements in drawing
    // order with their kinds, names, texts, sprites and colours; withLayout adds their places on
    // the screen (to 2 pixels) and their alpha (to 1/32).
    uint64_t Signature(bool withLayout);
    // A fingerprint fine enough that any change Draw would show changes it (a window redraws only
    // when it does): Signature(true) to half a pixel and 1/255 of colour and alpha, plus fill
    // shapes, text styles, raw-image sources, scroll-view clips and the camera's background.
    uint64_t FrameSignature();

private:
    struct State;
    std::unique_ptr<State> s;
};

}  // namespace Engine
