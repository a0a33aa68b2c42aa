/*
 * Smooths the frame time in Update, writes it out in LateUpdate, and handles dragging and toggling
 * of the counter. _fpsEnabled follows the text's enabled state, so a hidden counter cannot be
 * dragged.
 */
#include "shell/kit/FPSCounter.h"

#include "framework/measurement/AdminPanelController.h"

#include "engine/Format.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"

using namespace Engine;
using ZeltoAdminPanel::Scripts::AdminPanelController;

std::string FPSCounter::CounterText(float deltaTime) {
    const double fps = deltaTime > 0 ? 1.0 / deltaTime : 0.0;
    return Format::Fixed(deltaTime * 1000.0, 1) + " ms (" + Format::Fixed(fps, 0) + " fps)";
}

// Moves a tenth of the gap each frame: at 0.020 s, one 0.030 s frame gives 0.021, so a single
// spike barely shows.
void FPSCounter::Update() { _deltaTime += (Time::unscaledDeltaTime() - _deltaTime) * 0.1f; }

void FPSCounter::LateUpdate() {
    if (Text* text = _fpsCounterText.get()) text->text = CounterText(_deltaTime);
}

void FPSCounter::OnDrag(PointerEventData& e) {
    if (!_fpsEnabled) return;
    RectTransform* parent = _fpsCounterParentRectangle.get();
    AdminPanelController* panel = AdminPanelController::Instance;
    Canvas* canvas = panel ? panel->AdminPanelCanvas.get() : nullptr;
    if (!parent || !canvas || canvas->scaleFactor() <= 0) return;
    // Converts screen pixels to canvas units: at scale factor 2, a 10 pixel drag moves the
    // rectangle by 5.
    parent->SetAnchoredPosition(parent->anchoredPosition() + e.delta / canvas->scaleFactor());
}

void FPSCounter::OnFpsCounterClicked() {
    Text* text = _fpsCounterText.get();
    if (!text) return;
    text->SetEnabled(!text->enabled());
    _fpsEnabled = text->enabled();
}
