#include "draws/InfoButtonZOZ.h"

#include "draws/GameRules.h"
#include "draws/LinesManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void InfoButtonZOZ::OnEnable() {
    const bool on = GameRules::instance && GameRules::instance->_rules && GameRules::instance->_rules->isZOZ &&
                    LinesManager::instance && LinesManager::instance->selectedDraw == ZOZDraw;
    if (auto* image = gameObject()->GetComponent<Engine::Image>()) image->SetEnabled(on);
    if (auto* button = gameObject()->GetComponent<Engine::Button>()) button->SetEnabled(on);
    // Its caption goes with it, so that an inert button is not seen at all.
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* caption = gameObject()->GetChild(i)->GetComponent<Engine::Text>()) caption->SetEnabled(on);
}
