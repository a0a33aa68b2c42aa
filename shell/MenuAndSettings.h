#pragma once
// The side menu: the player's game id (copied to the clipboard on request, with a notice for 2 s)
// and the version, the link entries, and the pages of the menu's machine (information and terms,
// winning combinations, the ZOZ page, settings). A page opened from a popup puts the popups under
// the pages until its own back button closes the menu again.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace Engine {
class Canvas;
class State;
class Text;
}  // namespace Engine
class BottomBarController;

class MenuAndSettings : public Engine::Component {
public:
    static inline MenuAndSettings* instance = nullptr;

    // Scene.
    Engine::Text* gameID = nullptr;
    Engine::Text* gameVersion = nullptr;
    Engine::State* Information = nullptr;
    Engine::State* TC = nullptr;
    Engine::State* Combos = nullptr;
    Engine::State* ZOZInfo = nullptr;
    Engine::Canvas* popupsCanvas = nullptr;  // its sorting order stands for the popup camera's
    Engine::GameObject* singlePageBackButton = nullptr;
    Engine::GameObject* pickNumbersScreen = nullptr;
    Engine::GameObject* linesScreen = nullptr;
    Engine::GameObject* _copiedPopup = nullptr;  // with a canvas group
    BottomBarController* bottomBarController = nullptr;

    // Link addresses (settings).
    std::string facebookPage = "https://www.facebook.com/trevologame";
    std::string instagramPage = "https://www.instagram.com/halvogames";
    std::string twitterPage = "https://twitter.com/halvogames";
    std::string privacyPolicyPage = "https://halvo.games/privacy";
    std::string moreGamesPage = "https://play.google.com/store/apps/dev?id=halvo";

    static constexpr int PopupsUnderPages = -3;
    static constexpr double CopiedShownSeconds = 1.5;
    static constexpr double CopiedFadeSeconds = 0.5;

    bool fromPopup = false;

    void FbClicked();
    void InstaClicked();
    void TwitterClicked();
    void PrivacyPolicy();
    void MoreGamesClicked();
    void showTC();
    void showTCsFromPopup();
    void showCombos();
    void showCombosFromPopup();
    void showZOZInfoFromPopup();
    void TcsFromRules();
    void backFromSinglePage();
    void showBottomBar();
    void copyIdToClipboard();

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void OnEnable() override;
    void OnDisable() override;  // the copy notice goes with the menu

private:
    void linkClicked(const std::string& which, const std::string& address);
    void openFromPopup();
    void openPage(Engine::State* first, Engine::State* page);
    Engine::Routine pageRoutine(Engine::State* first, Engine::State* page);
    Engine::Routine copiedNotice();

    int popupsSorting = 0;  // the popups canvas's own order while it is under the pages
};
