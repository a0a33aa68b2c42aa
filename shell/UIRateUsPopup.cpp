/*
 * Sets the popup pieces to full scale as they are created, skipping unassigned ones, and opens the
 * store page when the player accepts.
 */
#include "shell/UIRateUsPopup.h"

#include "engine/Device.h"

namespace {
void Rest(Engine::Transform* t) {
    if (t) t->localScale = {1, 1, 1};
}
}  // namespace

void UIRateUsPopupAnimations::Awake() {
    for (auto* t : {iconTransform, yesButtonTransform, noButtonTransform}) Rest(t);
}

void UIRateUsFeeedbackPopupAnimations::Awake() {
    for (auto* t : {iconTransform, okButtonTransform}) Rest(t);
}

void UIRateUsPopup::OnRateUsAccepted() { Engine::Device::OpenURL(storePage); }
