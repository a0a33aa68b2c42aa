#pragma once
#include "engine/Object.h"

class PopupsManager;

// The canvas of the game's popups ("PopupsCanvas", above the screens) with the popup host on it:
// intro, the line road's popups, the results and win popups, loading and error popups, bottom to top.
PopupsManager* BuildPopupsCanvas(int sortingOrder);
