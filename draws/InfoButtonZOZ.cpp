#include "draws/InfoButtonZOZ.h"

#include "draws/GameRules.h"
#include "draws/LinesManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void InfoButtonZOZ::OnEnable() {
    const bool on = GameRules::instance && GameRules::instance->_rules && GameRules::instance->_rules->isZOZ &&
                    LinesManager::instance && LinesManager::instance->selectedDraw == ZOZDraw;
    if (auto* image = gameObject()->GetComponent<Engine::Image>()) image->SetEnabled(on);
    if (auto* button = gameObject()->GetComponent<Engine::Button>()) button->SetEnabled(on);
}
