/*
 * Carries a press from pointer-down through the shrink tween to the bounce-back, whose completion
 * raises the click and then frees the press lock. The lock is two statics, _canPressAbtn and
 * lockHolder, which all instances share and which change together.
 */
#include "shell/kit/BouncyBtn.h"

#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"

using namespace Engine;

// Values are fractions of the way from pressed to rest scale: 1.68126 gives 0.9 + 0.1 × 1.68 =
// 1.068, and 0.666737 dips to about 0.967. The last key must stay at 1, or the button would not
// settle at its rest size.
AnimationCurve BouncyBtn::DefaultBounceBackCurve() {
    return AnimationCurve(
        {{0, 0}, {0.278777f, 1.68126f}, {0.618924f, 0.666737f}, {0.784361f, 1.16271f}, {0.891726f, 0.999298f}, {1, 1}});
}

void BouncyBtn::Awake() {
    if (_disableRaycastTargetOnChildren)
        for (Text* text : gameObject()->GetComponentsInChildren<Text>()) text->raycastTarget = false;
    _existingBtn = GetComponent<Button>();
    takesButtonsClick = _existingBtn && _existingBtn->onClick.listenerCount() > 0;
}

bool BouncyBtn::interactable() const {
    const Button* button = _existingBtn.get();
    return !button || button->interactable;
}

void BouncyBtn::OnPointerDown(PointerEventData&) {
    freeStaleLock();
    if (!_canPressAbtn || !interactable()) return;
    _canPressAbtn = false;
    lockHolder = this;
    _isEligibleForClick = true;
    _currentAnimation = Tween::Scale(transform(), PressedScale, PressSeconds).Ease(Ease::Linear()).Play();
}

void BouncyBtn::OnPointerUp(PointerEventData& e) {
    if (!interactable()) {
        if (lockHolder == this) abandonPress();
        return;
    }
    bool over = false;
    // The raycast may hit a child such as an image, so its parents are climbed until this object
    // is found.
    for (GameObject* g = e.pointerCurrentRaycast.gameObject; g && !over; g = g->parent()) over = g == gameObject();
    // Who delivers the click is settled now: an enabled standard button delivers it at this release,
    // and gets no second one at the bounce's end when its handler makes it non-interactable.
    const Button* button = _existingBtn.get();
    const bool click = over && (!button || !button->enabled());
    // Released after 0.05 s, a shrink from 1 stands at 0.95; it is stopped so that two tweens
    // never drive the scale at once.
    if (_currentAnimation.IsRunning()) _currentAnimation.Kill();
    bouncing = true;
    Ref<BouncyBtn> self(this);
    _currentAnimation = Tween::Scale(transform(), 1.0f, BounceSeconds)
                            .Ease(Ease::Curve(_bounceBackCurve))
                            .OnComplete([self, click] {
                                if (self) self->bounceEnded(click);
                            })
                            .Play();
}

void BouncyBtn::bounceEnded(bool click) {
    bouncing = false;
    // A click handler may destroy this object, so the member write at the end is guarded;
    // releaseLock is static and needs no instance.
    Ref<BouncyBtn> self(this);
    if (click && _isEligibleForClick) raiseClick();
    releaseLock();
    if (self) _isEligibleForClick = true;
}

void BouncyBtn::raiseClick() {
    if (!takesButtonsClick) {
        _onClick.Invoke();
    } else if (Button* button = _existingBtn.get()) {
        button->onClick.Invoke();
    }
}

void BouncyBtn::releaseLock() {
    _canPressAbtn = true;
    lockHolder = nullptr;
}

void BouncyBtn::freeStaleLock() {
    // Still bouncing with no running tween means the completion callback never came. A button
    // merely held down has bouncing false, so its lock stays even after the shrink has ended.
    if (!_canPressAbtn && lockHolder && lockHolder->bouncing && !lockHolder->_currentAnimation.IsRunning())
        releaseLock();
}

void BouncyBtn::abandonPress() {
    // A bounce under way is left alone because its tween already leads to 1.
    if (!bouncing) {
        _currentAnimation.Kill();
        transform()->localScale = {1, 1, 1};
    }
    releaseLock();
}

void BouncyBtn::OnDisable() {
    if (lockHolder == this) abandonPress();
}

void BouncyBtn::OnDestroy() {
    // lockHolder is a raw pointer and would dangle after this.
    if (lockHolder == this) releaseLock();
}
