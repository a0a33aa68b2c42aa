#pragma once
// The popups of the line road on the popup host: line added, all lines added, out of lines (buy
// slots with tokens or for an ad, or close), already in, and the VIP popup. Each is a dimmed screen
// with a window that fades in; built inactive, their labels filled by the host.
#include "engine/Object.h"

class PopupsManager;

// Builds the popups under parent, bottom to top, and sets the host's references.
void BuildLinePopups(Engine::GameObject* parent, PopupsManager* host);
