#pragma once
// The popups that end a draw show, on the popup host: the results popup (drawn numbers and symbols,
// the draw date, logo and summary background, winning lines, the best line's row, lucky number,
// biggest win, accuracy, and "CONTINUE" to the win popup), the no-win popup, the cash, tokens,
// tokens-multiply and jackpot win popups, and the coin shower above them. Each win popup's window
// ("<Popup>Window") has a close button ("<Popup>CloseButton") and room for its claim controls.
// Built inactive, their labels filled by the host.
#include "engine/Object.h"

class PopupsManager;

// Builds the popups under parent, bottom to top, and sets the host's references.
void BuildResultsPopups(Engine::GameObject* parent, PopupsManager* host);
