#pragma once
// The developers' admin panel in its least form: a canvas above every other one ("AdminPanelCanvas",
// the engine resource the root object instantiates for a debug platform login) with the panel's
// hidden parent. The first panel made stays, across scene loads too; a later one destroys itself.
#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace ZeltoAdminPanel::Scripts {

class AdminPanelController : public Engine::Component {
public:
    static constexpr const char* ResourceName = "AdminPanelCanvas";
    static constexpr int SortingOrder = 1000;

    // The one admin panel of the run; null while none has been made.
    static inline AdminPanelController* Instance = nullptr;

    Engine::Ref<Engine::GameObject> AdminPanelParent;  // hidden
    Engine::Ref<Engine::Canvas> AdminPanelCanvas;

    // The panel's resource, registered under ResourceName unless a game registered its own.
    static const Engine::Prefab& CanvasResource();
    // Builds the panel under parent (null: a root object) and returns it.
    static Engine::GameObject* Build(Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ZeltoAdminPanel::Scripts
