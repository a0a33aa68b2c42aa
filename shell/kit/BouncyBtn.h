#pragma once
// The press-and-bounce of the game's buttons, one press at a time across the whole game. A press
// shrinks the button to 0.9 in 0.1 s (linear); the release bounces it back to 1 in 0.2 s along
// _bounceBackCurve, overshooting to about 1.07. With an enabled standard button on the object, that
// button delivers the click at the moment of the click and this only animates; without one (or
// with its component disabled) the click is raised here when the bounce-back ends.
//
// The press lock is taken by an accepted press and freed when a bounce-back ends, and also when the
// button holding it is disabled or destroyed, when its bounce-back is stopped before its end, or
// when its release is ignored because its standard button has become non-interactable (a press
// left without its release puts the button back to its rest size).
#include "engine/Object.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

class BouncyBtn : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    static constexpr float PressedScale = 0.9f;
    static constexpr float PressSeconds = 0.1f;
    static constexpr float BounceSeconds = 0.2f;

    // The click action bound on the scene. When the standard button of the object has listeners by
    // the time this wakes, its click event serves instead (the same list, listeners added later too).
    Engine::UiEvent<> _onClick;
    bool _disableRaycastTargetOnChildren = true;
    Engine::AnimationCurve _bounceBackCurve = DefaultBounceBackCurve();
    Engine::TweenHandle _currentAnimation;
    static inline bool _canPressAbtn = true;  // the press lock, one for the game
    bool _isEligibleForClick = false;
    Engine::Ref<Engine::Button> _existingBtn;

    // Six keys with zero tangents: 0, up to 1.68, down to 0.67, 1.16, 1.0, 1.
    static Engine::AnimationCurve DefaultBounceBackCurve();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

protected:
    // Switches the texts below off as raycast targets, finds the standard button and takes over its
    // click event when listeners are bound to it by then.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool interactable() const;
    void bounceEnded(bool click);
    void raiseClick();
    static void releaseLock();
    // The holder's press will get no release that counts: back to rest, the lock freed.
    void abandonPress();
    // Frees a lock whose holder's bounce-back was stopped before its end.
    static void freeStaleLock();

    static inline const BouncyBtn* lockHolder = nullptr;
    bool takesButtonsClick = false;  // _onClick is the standard button's click event
    bool bouncing = false;           // the bounce-back is under way
};
