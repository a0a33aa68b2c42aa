#pragma once
// Canvases: the roots of UI trees. A root canvas covers the screen: its rectangle is the screen
// size divided by its scale factor, centred on the screen, scaled by the scale factor, so world
// coordinates below it are screen pixels (origin bottom left, y up).
#include "engine/Object.h"

#include <vector>

namespace Engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The device screen in pixels (1080 x 1920 portrait unless set).
struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);  // also resets the safe area to the full screen
    static Rect safeArea();                      // pixels, origin bottom left
    static void SetSafeArea(Rect area);
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;  // ScreenSpaceCamera: its depth orders the canvas
    int sortingOrder = 0;           // higher draws (and takes taps) above lower
    bool overrideSorting = false;   // a nested canvas with its own sorting order

    float scaleFactor() const { return scale; }
    void SetScaleFactor(float s);  // ignored while an enabled canvas scaler drives it
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The sorting order that applies to this canvas's elements (the nearest overriding one).
    int effectiveSortingOrder() const;
    // Rank among all canvases: overlay above camera canvases (by camera depth), then sorting order.
    double sortKey() const;

    // Lays the root rectangle out for the current screen and scale, taking the scale from an
    // enabled canvas scaler on the object (done every frame).
    void Refresh();

    // Every enabled canvas, in creation order.
    static const std::vector<Canvas*>& All();
    // Root canvases sorted bottom to top.
    static std::vector<Canvas*> RootsBottomToTop();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float scale = 1;
};

// Scales a root canvas with the screen size against a reference resolution.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 width, 1 height, between: log-interpolated
    float referencePixelsPerUnit = 100;
    float scaleFactor = 1;  // ConstantPixelSize

    // The scale factor this scaler gives for a screen of the given size.
    float ComputeScale(float screenWidth, float screenHeight) const;
    void Apply();  // sets the canvas's scale factor now

protected:
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
};

// Makes the object a root UI canvas with a scaler (reference 1080 x 1920, match width).
GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr);

}  // namespace Engine
