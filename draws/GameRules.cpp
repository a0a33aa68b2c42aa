#include "draws/GameRules.h"

void GameRules::Awake() { instance = this; }

void GameRules::OnDestroy() {
    if (instance == this) instance = nullptr;
}
