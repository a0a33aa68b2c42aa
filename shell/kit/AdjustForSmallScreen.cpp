/*
 * Measures the camera once and resizes on wider screens: 1080x1920 gives 0.5625 and is adjusted,
 * 1080x2400 gives 0.45 and is left alone.
 */
#include "shell/kit/AdjustForSmallScreen.h"

using namespace Engine;

void AdjustForSmallScreen::Awake() {
    const Camera* camera = _camera.get();
    // A height of zero would make the division below meaningless.
    if (!camera || camera->pixelHeight() <= 0) return;
    if (static_cast<float>(camera->pixelWidth()) / static_cast<float>(camera->pixelHeight()) <= AspectThreshold) return;
    if (RectTransform* footer = _footer.get()) footer->SetSizeDelta({footer->sizeDelta().x, FooterHeight});
    if (RectTransform* picker = _picker.get()) picker->SetOffsetMin({picker->offsetMin().x, PickerBottom});
}
