/*
 * Looks the colour up again on every enable; with no LinesManager or no image, the present colour
 * stays.
 */
#include "draws/ColorForDraw.h"

#include "draws/DrawsAssets.h"
#include "draws/LinesManager.h"

#include "engine/ui/Image.h"

void ColorForDraw::OnEnable() {
    Engine::Image* target = image ? image : GetComponent<Engine::Image>();
    if (target && LinesManager::instance)
        target->color = DrawsAssets::getDrawColor(LinesManager::instance->getCurrentDraw());
}
