#pragma once
// A screen panel switched by game state, and the catalogue item a built panel came from.
#include "framework/core/modules/gamemod/ZeltoContentItem.h"
#include "framework/core/modules/gamestate/IGameStateManager.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimationCurve.h"

#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Zelto::Modules::UI {

// Shown and hidden at once: by its canvas group (fadeInOut), else by its scale (zoomInOut), else by
// moving its anchors between the visible and the hidden pair.
class UINavigationTarget : public Engine::Component {
public:
    std::vector<GameState::GameState> visibleStates;
    Engine::Vector2 anchoredMaxVisible{1, 1};
    Engine::Vector2 anchoredMaxHidden{1, 1};
    Engine::Vector2 anchoredMinVisible{0, 0};
    Engine::Vector2 anchoredMinHidden{0, 0};
    bool fadeInOut = false;
    bool zoomInOut = false;
    Engine::AnimationCurve easeCurve;  // for the designer; not used

    bool IsVisibleIn(GameState::GameState state) const;
    void ShowUI();
    void HideImmidieate();
    void HideUI() { HideImmidieate(); }

protected:
    void Awake() override;

private:
    void takeParts();  // the rectangle and canvas group of this object, once

    Engine::RectTransform* rect = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    bool partsTaken = false;
};

// ShowUI on every target whose visible states hold the state, HideImmidieate on the others, in order.
void SwitchTargetsToState(const std::vector<Engine::Ref<UINavigationTarget>>& targets, GameState::GameState state);

class UIPanelInfo : public Engine::Component {
public:
    GameMod::ConstContentItemPtr contentItem;
};

}  // namespace Zelto::Modules::UI
