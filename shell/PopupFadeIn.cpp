/*
 * Builds popup panels that carry a canvas group and the fade component, which plays its fade from
 * transparent on each enable and does nothing without a group.
 */
#include "shell/PopupFadeIn.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/UiBuilder.h"

using namespace Engine;

GameObject* PopupFadeIn::Panel(const std::string& name, GameObject* parent, Color color) {
    auto* panel = UiBuilder::Panel(name, parent, color)->gameObject();
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<PopupFadeIn>();
    return panel;
}

void PopupFadeIn::OnEnable() {
    auto* group = GetComponent<CanvasGroup>();
    if (!group) return;
    Tween::Fade(group, 1, FadeSeconds).From(0).Play();
}
