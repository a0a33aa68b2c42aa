/*
 * Assembles the panel while it is inactive, gives it a canvas group and a play-on-enable sequence,
 * and activates it once the steps are filled in.
 */
#include "shell/kit/PopupFadeIn.h"

#include "shell/kit/AnimationSequence.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/CanvasGroup.h"

using namespace Engine;

GameObject* PopupFadeIn::Panel(const std::string& name, GameObject* parent, Color color) {
    auto* panel = UiBuilder::Panel(name, parent, color)->gameObject();
    panel->SetActive(false);  // so that the entrance is set before the panel's first enable
    panel->AddComponent<CanvasGroup>();
    auto* entrance = panel->AddComponent<AnimationSequence>();
    entrance->_playOnEnable = true;
    entrance->_steps = {{.TweenData = {{.Target = panel->transform(),
                                        .TweenType = TweenType::Alpha,
                                        .Curve = UiBuilder::EaseOut(),
                                        .Duration = FadeSeconds,
                                        .StartAlpha = 0,
                                        .EndAlpha = 1}}}};
    // The panel is returned active, so a caller that wants it closed at first must deactivate it,
    // as PopupParts::PopupWindow does.
    panel->SetActive(true);
    return panel;
}
