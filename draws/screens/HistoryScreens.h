#pragma once
// The screens of past draws and winners: the history page (on a side-menu page), the winners
// gallery (on the WINNERS tab) and the ZOZ information page (on the side menu's ZOZ page).
#include "engine/Object.h"

#include <string>

class DrawResults;
class WinnersGalleryController;
class ZOZInfoController;

// The history page's header, paging buttons, winning-line rows and markers on page (1080 x 1560).
DrawResults* BuildHistoryPage(Engine::GameObject* page);

// The gallery's count, loading marker and cards on tab; the controller on managers (awake from the
// start, so that it hears the start-up checks).
WinnersGalleryController* BuildWinnersGallery(Engine::GameObject* tab, Engine::GameObject* managers);

// One winner card (1000 x 150); the template picture is "Winners/profileTemplate".
Engine::GameObject* BuildWinnerCard(Engine::GameObject* parent);

// The page's scroll view and text templates; "ZOZInfo.csv" from contentURL.
ZOZInfoController* BuildZOZInfoPage(Engine::GameObject* page, const std::string& contentURL);
