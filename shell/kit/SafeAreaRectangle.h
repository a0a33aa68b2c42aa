#pragma once
// Fits its own UI rectangle to the device's safe area (Engine::Device::safeArea(), in screen
// pixels): once when created, then whenever the safe area changes. Under a root canvas the anchors
// are fractions of the screen. Without _adjustBottom the rectangle keeps the screen's bottom edge.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

class SafeAreaRectangle : public Engine::Component {
public:
    bool _adjustBottom = true;
    Engine::Rect _lastSafeArea{};  // the area last applied; zero when made

    // Applies the current safe area.
    void DoSafeAreaUpdate();

protected:
    void Awake() override;
    void Update() override;

private:
    void applyIfChanged();
    Engine::Ref<Engine::RectTransform> rect;
};
