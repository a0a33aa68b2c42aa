#include "shell/PopupFadeIn.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;

void PopupFadeIn::OnEnable() {
    auto* group = GetComponent<CanvasGroup>();
    if (!group) return;
    Tween::Fade(group, 1, FadeSeconds).From(0).Play();
}
