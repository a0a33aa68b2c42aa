#pragma once
// A number button of the picker: toggles its number through the picker, shows whether it is picked,
// and follows every RandomNumbersEvent (random fills, resets, lucky lines) from its first wake to its
// destruction.
#include "shell/kit/EventCallbacks.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>

namespace Engine {
class Image;
}

class Number : public Engine::Component {
public:
    std::string _number;                  // its two-digit text, "01" to "48"
    Engine::Text* _numberText = nullptr;  // may be absent
    Engine::Image* _bg = nullptr;         // may be absent
    Engine::SpritePtr _bgInactive, _bgActive;
    Engine::FontStyle _inactiveFont = Engine::FontStyle::Normal;
    Engine::FontStyle _activeFont = Engine::FontStyle::Bold;

    void Pressed();
    void ReactToRandom(EventCallbacks::RandomNumbersEvent& e);
    void ShowActive();
    void ShowInactive();
    bool active() const { return isActive; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isActive = false;
};
