/*
 * Switches screen panels between a shown and a hidden look in one step. SwitchTargetsToState skips
 * targets that are gone, and for the rest the list of visible states decides between ShowUI and
 * HideImmidieate. Both choose among canvas group, scale and anchors in the same order, so one
 * undoes the other.
 */
#include "framework/ui/UINavigationTarget.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Zelto::Modules::UI {

void UINavigationTarget::Awake() { takeParts(); }

void UINavigationTarget::takeParts() {
    // ShowUI and HideImmidieate also come here, so a call before Awake still finds the parts. The
    // lookup is not repeated even when it found nothing.
    if (partsTaken) return;
    partsTaken = true;
    rect = Engine::RectOf(gameObject());
    canvasGroup = GetComponent<Engine::CanvasGroup>();
}

bool UINavigationTarget::IsVisibleIn(GameState::GameState state) const {
    return std::find(visibleStates.begin(), visibleStates.end(), state) != visibleStates.end();
}

void UINavigationTarget::ShowUI() {
    takeParts();
    if (fadeInOut) {
        // Without a canvas group a fading panel stays as it is, with no fallback to scale or
        // anchors.
        if (!canvasGroup) return;
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
        canvasGroup->interactable = true;
    } else if (zoomInOut) {
        transform()->localScale = {1, 1, 1};
    } else if (rect) {
        rect->SetAnchors(anchoredMinVisible, anchoredMaxVisible);
    }
}

void UINavigationTarget::HideImmidieate() {
    takeParts();
    if (fadeInOut) {
        if (!canvasGroup) return;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
        canvasGroup->alpha = 0;
    } else if (zoomInOut) {
        transform()->localScale = {0, 0, 0};
    } else if (rect) {
        rect->SetAnchors(anchoredMinHidden, anchoredMaxHidden);
    }
}

void SwitchTargetsToState(const std::vector<Engine::Ref<UINavigationTarget>>& targets, GameState::GameState state) {
    for (const auto& ref : targets) {
        auto* target = ref.get();
        if (!target) continue;
        if (target->IsVisibleIn(state)) target->ShowUI();
        else target->HideImmidieate();
    }
}

}  // namespace Zelto::Modules::UI
