#pragma once
// The picking page's content: the picker's own row with its spinner and the line-submitted message,
// Random and the lucky-lines button, 48 number buttons "01" to "48", the 8 symbol buttons, the
// submit button, the overlay that holds the page while a line is saved, and the lucky-lines panel.
#include "engine/Object.h"

class PickNumbers;

// Builds it on page (the 1080 x 1560 picking page) and sets the picker's scene references.
void BuildPickNumbersScreen(Engine::GameObject* page, PickNumbers* picker);
