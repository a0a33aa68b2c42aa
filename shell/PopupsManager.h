#pragma once
// The host of every game popup: the modal loading popup, the common error popup, the intro shown
// when a login starts, and the popups of the line road (line added, all lines added, out of lines,
// already in, VIP). The panels are laid out in the scene; this component fills their labels and
// switches them on and off.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

class PopupsManager : public Engine::Component {
public:
    static inline PopupsManager* instance = nullptr;   // the last one woken

    static constexpr const char* DefaultLoadingText = "LOADING TREVOLO...";

    // Set in the scene.
    Engine::Ref<Engine::GameObject> loadingPopup;   // covers the screen and takes every tap below it
    Engine::Ref<Engine::GameObject> loadingText;    // label object with one text component
    Engine::Ref<Engine::GameObject> loadingBG;      // the loading popup's dark background
    Engine::Ref<Engine::GameObject> errorPopup;     // wording and close button are the panel's own
    Engine::Ref<Engine::GameObject> introPopup;
    // Line added.
    Engine::Ref<Engine::GameObject> newLinePopup;
    Engine::Image* newLineDrawLogo = nullptr;
    Engine::Text* newLine_emptylines = nullptr;
    Engine::Text* newLine_text1 = nullptr;
    Engine::Text* newLine_text2 = nullptr;
    // All lines added.
    Engine::Ref<Engine::GameObject> allLinesPopup;
    Engine::Image* allLinesDrawLogo = nullptr;
    // Out of lines.
    Engine::Ref<Engine::GameObject> outOfLinesPopup;
    Engine::Button* _outOfLinesTokensButton = nullptr;
    Engine::CanvasGroup* _outOfLinesTokensCanvas = nullptr;
    Engine::Ref<Engine::GameObject> alreadyInPopup;
    Engine::Ref<Engine::GameObject> vipPopup;
    // How to win: the four cash prizes and the tick for not showing it again.
    Engine::Ref<Engine::GameObject> howToWinPopup;
    std::array<Engine::Text*, 4> howToWin_prizes{};
    Engine::Ref<Engine::GameObject> howToWin_check;
    Engine::Ref<Engine::GameObject> loginPopup;
    Engine::Ref<Engine::GameObject> rateUsPopup;

    std::string shareString;   // the share text of the last results popup

    // The line-added titles, used in pairs by index.
    static constexpr std::array<const char*, 4> titles1 = {"YOU'RE IN", "ANOTHER LINE", "DONE!", "GOT IT."};
    static constexpr std::array<const char*, 4> titles2 = {"THE DRAW!", "ADDED!", "GOOD LUCK!", "LINE ADDED!"};
    Engine::Random random{Engine::CryptoRandom::Next()};   // picks the title pair

    // The label shows when asked for or when the text is not the default; the dark background
    // only when asked for. Not counted: one hideLoading ends any number of shows.
    void showLoading(bool showText, const std::string& textToShow);
    void hideLoading();
    void showLoadingNoText();      // showLoading(false, DefaultLoadingText)
    void showLoadingWithText();    // showLoading(true, DefaultLoadingText)
    using ErrorTicket = uint64_t;
    // Takes the loading popup down, shows the error popup and records "Error_Popup_Shown". onClose
    // (a failed step's retry) runs when the player closes the popup with its button.
    ErrorTicket showError(std::function<void()> onClose = {});
    // The failure behind a ticket is over: its onClose is dropped, and the popup closes unless
    // another shown error still holds it.
    void withdrawError(ErrorTicket ticket);
    // The popup's button: closes it and runs the onClose of every error it showed.
    void closeError();
    // The intro for 1.3 s, then the loading popup with its text unless the lobby is ready by then.
    void showIntroAndLoading();

    static constexpr double IntroSeconds = 1.3;

    // A random title pair and the free slots left; with no free slot the out-of-lines popup (below
    // the rules' maximum) or the all-lines-added popup. Logs the draw's name + "_Line_Submitted".
    void showLineAddedPopup();
    // Preloads ads; the token button greyed (opacity 0.5) and inert below the lines' cost. Logs the
    // draw's name + "_Out_Of_Lines_Popup".
    void OutOfLines();
    void showAllLinesAddedPopup();
    void hideOutOfLines();
    void showAlreadyIn();
    void showVIP();

    // Shares a screenshot with shareString through the ShareScript beside the host; records
    // "Win_Shared" at the current draw.
    void shareResults();
    // Never while the tutorial runs. Unless "HowToWin" is set: the four cash prizes of the rules
    // (0 where the rules have none), and the popup 0.3 s later unless the out-of-lines popup is up by
    // then. Logs the draw's name + "_How_To_Win" in every case but the tutorial.
    void showHowToWin();
    void hideHowToWin();            // stores "HowToWin" = 1 when the tick shows
    void toggleHowToWinCheck();
    void showLogin();
    void showRateUs() {}            // asked for by the lines header; the popup opens from its own control
    // Opens the install link; the rate-us popup hides 1 s later.
    void RatePressed();
    void quit();                    // ends the application

    static constexpr double HowToWinDelay = 0.3;
    static constexpr double RateUsHideDelay = 1;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine introThenLoading();
    Engine::Routine howToWinLater();
    Engine::Routine hideRateUsLater();

    std::map<ErrorTicket, std::function<void()>> shownErrors;   // until the popup closes
    ErrorTicket nextTicket = 1;
};
