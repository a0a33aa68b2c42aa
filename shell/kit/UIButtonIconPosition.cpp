/*
 * Moves an icon between two positions as the pointer goes down and up, with buttonPressed making
 * repeated events harmless.
 */
#include "shell/kit/UIButtonIconPosition.h"

using namespace Engine;

void UIButtonIconPosition::Start() {
    // Replaces any iconTransform already set; without an image that reference is kept.
    if (Image* image = iconImage.get()) iconTransform = RectOf(image->gameObject());
}

void UIButtonIconPosition::OnPointerDown(PointerEventData&) {
    if (!buttonPressed)
        if (RectTransform* icon = iconTransform.get()) icon->SetAnchoredPosition(anchoredPositionPressed);
    buttonPressed = true;
}

void UIButtonIconPosition::OnPointerUp(PointerEventData&) {
    if (buttonPressed)
        if (RectTransform* icon = iconTransform.get()) icon->SetAnchoredPosition(anchoredPositionNormal);
    buttonPressed = false;
}
