/*
 * Compares the time of each page opening with the previous one and asks LinesManager for fresh
 * state after a long gap.
 */
#include "draws/DrawsPageRefresh.h"

#include "draws/LinesManager.h"

#include "engine/Runtime.h"

// Starts the count at creation, so a first opening soon afterwards doesn't reload.
void DrawsPageRefresh::Awake() { timer = Engine::Time::fixedTime(); }

void DrawsPageRefresh::OnEnable() {
    double now = Engine::Time::fixedTime();
    if (now - timer >= reloadSeconds && LinesManager::instance) LinesManager::instance->getState();
    timer = now;
}
