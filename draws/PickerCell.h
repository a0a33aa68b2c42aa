#pragma once
// What the picker's number and symbol buttons share: a press toggles the button's item through the
// picker, every RandomNumbersEvent (random fills, resets, lucky lines) from the first wake to the
// destruction sets it from the picker's lists, and the button shows whether it is picked.
#include "shell/kit/EventCallbacks.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

class PickNumbers;
namespace Engine {
class Image;
}

class PickerCell : public Engine::Component {
public:
    Engine::Image* _bg = nullptr;  // may be absent
    Engine::SpritePtr _bgInactive, _bgActive;

    void Pressed();
    void ReactToRandom(EventCallbacks::RandomNumbersEvent& e);
    void ShowActive();
    void ShowInactive();
    bool active() const { return isActive; }

protected:
    void Awake() override;
    void OnDestroy() override;

    // The picker's answer to a press: whether the item is picked now.
    virtual bool toggle(PickNumbers& picker) const = 0;
    virtual bool pickedIn(const EventCallbacks::RandomNumbersEvent& e) const = 0;
    virtual Engine::Color activeTint() const = 0;  // of the background while picked
    // The item itself (its text or its icon), picked or not.
    virtual void showItem(bool picked) = 0;

private:
    bool isActive = false;
    void show(bool picked);
};
