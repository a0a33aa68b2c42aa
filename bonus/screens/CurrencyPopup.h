#pragma once
// The one-time currency choice ("CurrencyPopup", built hidden): a title, the list of currency rows
// ("CurrencyList", filled by the currency controller from the row prefab) and the confirm button
// ("CurrencyPlay", off until a row is picked). Also the sprites of the flags and currency icons.
#include "engine/Object.h"

namespace Engine {
class Button;
}

struct CurrencyPopupParts {
    Engine::GameObject* popup = nullptr;
    Engine::GameObject* content = nullptr;  // the rows' parent
    Engine::Button* play = nullptr;
};
CurrencyPopupParts BuildCurrencyPopup(Engine::GameObject* parent);

// A row: a button with children "Flag" (image), "Text" (label) and "Selected" (the mark, hidden).
Engine::Prefab CurrencyRowPrefab();

// Registers the placeholder art of "FlagGBP", "FlagUSD", "PoundIcon" and "DollarIcon".
void RegisterCurrencySprites();
