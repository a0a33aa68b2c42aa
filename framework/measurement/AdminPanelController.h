#pragma once
// The developers' admin panel: a canvas above every other one ("AdminPanelCanvas", the engine
// resource the root object instantiates for a debug platform login) with a floating button that
// shows and hides the panel, and the panel's tabs: the platform's analytics events, the log, the
// remote-config values, the ad networks and the player models. It only reads. The first panel
// made stays, across scene loads too; a later one destroys itself.
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace ZeltoAdminPanel::Scripts {

class TabsController;

class AdminPanelController : public Engine::Component {
public:
    static constexpr const char* ResourceName = "AdminPanelCanvas";
    static constexpr int SortingOrder = 1000;

    // The one admin panel of the run; null while none has been made.
    static inline AdminPanelController* Instance = nullptr;

    Engine::Ref<Engine::GameObject> AdminPanelParent;  // hidden until the button is pressed
    Engine::Ref<Engine::Canvas> AdminPanelCanvas;
    Engine::Ref<TabsController> Tabs;

    // The panel's resource, registered under ResourceName unless a game registered its own.
    static const Engine::Prefab& CanvasResource();
    // Builds the panel under parent (null: a root object) and returns it.
    static Engine::GameObject* Build(Engine::GameObject* parent);

    // A handler a control can be bound to; it does nothing.
    void Crash(int) {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The floating button: a press shows or hides the panel, a drag moves the button by the drag's
// delta over the panel canvas's scale factor.
class AdminPanelToggleBehaviour : public Engine::Component,
                                  public Engine::IPointerClickHandler,
                                  public Engine::IDragHandler {
public:
    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
};

}  // namespace ZeltoAdminPanel::Scripts
