/*
 * Compares the device's safe area with the last applied one every frame and rewrites the anchors
 * only when they differ.
 */
#include "shell/kit/SafeAreaRectangle.h"

#include "engine/Device.h"

using namespace Engine;

void SafeAreaRectangle::Awake() {
    rect = RectOf(gameObject());
    // rect must be set first: DoSafeAreaUpdate records the area even without a rectangle, so the
    // anchors would then wait for the next change.
    applyIfChanged();
}

void SafeAreaRectangle::Update() { applyIfChanged(); }

void SafeAreaRectangle::applyIfChanged() {
    if (Device::safeArea() != _lastSafeArea) DoSafeAreaUpdate();
}

void SafeAreaRectangle::DoSafeAreaUpdate() {
    Rect area = Device::safeArea();
    if (RectTransform* r = rect.get()) {
        const float w = static_cast<float>(Device::screenWidth());
        const float h = static_cast<float>(Device::screenHeight());
        Vector2 min = _adjustBottom ? Vector2{area.x, area.y} : Vector2{0, 0};
        Vector2 max{area.x + area.width, area.y + area.height};
        // On a 2000 pixel high screen, an area from y 100 with height 1800 gives vertical anchors
        // 0.05 and 0.95.
        r->SetAnchors({min.x / w, min.y / h}, {max.x / w, max.y / h});
    }
    _lastSafeArea = area;
}
