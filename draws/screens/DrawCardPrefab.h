#pragma once
// The draw card template of the draws list (1000 x 420 canvas units) and the placeholder art of
// the draws' logos and backgrounds.
#include "engine/Object.h"

namespace DrawCardPrefab {

inline constexpr float Width = 1000;
inline constexpr float Height = 420;

// Builds one card under parent; its Draw component is filled by LinesManager::SetDraws.
Engine::GameObject* Build(Engine::GameObject* parent);

// Registers the draws' sprites ("Draws/logoTwohours", "Draws/bgSixhours", ...) once.
void RegisterArt();

}  // namespace DrawCardPrefab
