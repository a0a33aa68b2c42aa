/*
 * Pointer clicks and direct calls to Press go through the same interactability test before onClick
 * is raised, so neither bypasses it.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace Engine
