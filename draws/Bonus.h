#pragma once
// A symbol button of the picker: toggles its symbol through the picker, shows whether it is picked,
// and follows every RandomNumbersEvent from its first wake to its destruction.
#include "shell/kit/EventCallbacks.h"

#include "wire/draws/BonusType.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
}

class Bonus : public Engine::Component {
public:
    BonusType _type = BonusType::Paw;
    Engine::Image* _icon = nullptr;
    Engine::Image* _bg = nullptr;
    Engine::SpritePtr _bgInactive, _bgActive;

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
