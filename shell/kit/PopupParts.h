#pragma once
// The parts the game's popups are made of: a dimmed popup with its window, message, buttons and logo.
#include "shell/kit/UiBuilder.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace PopupParts {

struct Window {
    Engine::GameObject* popup;  // "<name>", built inactive; fades in when it opens
    Engine::GameObject* body;   // "<name>Window"
};

// The window of a popup: a rounded panel with a soft shadow ("Popups/Window").
Engine::SpritePtr WindowArt();
// A dimmed popup with a window of the given height and, unless empty, a title at its top.
Window PopupWindow(const std::string& name, Engine::GameObject* parent, float height, const std::string& title);
Engine::Text* Message(const std::string& name, Engine::GameObject* body, const std::string& text, float y);
Engine::Button* WindowButton(const std::string& name, Engine::GameObject* body, const std::string& caption, float y,
                             Engine::Color color = UiBuilder::Colors::Gold);
// A button that closes its popup.
Engine::Button* CloseButton(const std::string& name, Engine::GameObject* body, Engine::GameObject* popup,
                            const std::string& caption, float y);
Engine::Image* Logo(const std::string& name, Engine::GameObject* body, float y);

}  // namespace PopupParts
