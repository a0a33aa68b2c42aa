#pragma once
// Colours that keep a text readable where the game colours a label or its background at run time
// (a draw's colour): each frame they follow the colours they watch.
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

// The label is ink or white, whichever reads better on the background image.
class ReadableText : public Engine::Component {
public:
    Engine::Text* text = nullptr;
    Engine::Image* background = nullptr;

protected:
    void LateUpdate() override;
};

// The plate (an image just below the label) is light or dark, whichever the label reads better on,
// and as wide as the label's text and `padding` either side, on the side the label is aligned to.
class ContrastPlate : public Engine::Component {
public:
    Engine::Text* text = nullptr;
    Engine::Color light = Engine::Color::White();
    Engine::Color dark{0.06f, 0.09f, 0.24f, 1};
    float padding = 22;

protected:
    void LateUpdate() override;
};
