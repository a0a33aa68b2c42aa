#pragma once
// The host of every game popup: the modal loading popup, the common error popup, the intro shown
// when a login starts, and the popups of the line road (line added, all lines added, out of lines,
// already in, VIP), and the popups that end a draw show (results, no win, then the jackpot, cash or
// tokens win popup with the coin shower). The panels are laid out in the scene; this component fills
// their labels and switches them on and off.
#include "draws/Line.h"

#include "wire/draws/LineRules.h"

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

// A scored draw as the results popups show it, its art and the best line's row made by the caller.
struct ScoredDraw {
    std::vector<int> drawn{};                       // the drawn numbers
    std::vector<Engine::SpritePtr> drawnSymbols{};  // the drawn symbols, shadowed
    int64_t shownDate = 0;                          // DrawsAssets::ShownDate of the stored date
    Engine::SpritePtr logo{};                       // the draw's logo and summary background at that date;
    Engine::SpritePtr summaryBG{};                  // null: the popup keeps its own
    Engine::Color colour{};                         // the draw's colour at that date
    int winningLines = 0;
    int luckyNumber = 0;
    int luckyNumberTimes = 0;
    int accuracy = 0;
    int biggestWin = 0;
    bool isBiggestWinMoney = false;
    std::optional<int> jackpot{};  // the rules' jackpot of the draw, for the share text
    int jackpotWinners = 0;        // 0: the draw's jackpot is not shared
    std::optional<ScoredLine> bestLine{};
};

class PopupsManager : public Engine::Component {
public:
    static inline PopupsManager* instance = nullptr;  // the last one woken

    static constexpr const char* DefaultLoadingText = "LOADING TREVOLO...";
    // The error popup's wording ("ErrorWindow/ErrorMessage"): for a call the backend refused, and
    // for everything else (no answer).
    static constexpr const char* RefusedErrorText = "Something went wrong.\nPlease try again later.";
    static constexpr const char* ConnectionErrorText =
        "Something went wrong.\nPlease check your connection and try again.";

    // Set in the scene.
    Engine::Ref<Engine::GameObject> loadingPopup;  // covers the screen and takes every tap below it
    Engine::Ref<Engine::GameObject> loadingText;   // label object with one text component
    Engine::Ref<Engine::GameObject> loadingBG;     // the loading popup's dark background
    Engine::Ref<Engine::GameObject> errorPopup;    // wording and close button are the panel's own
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
    // Results.
    Engine::Ref<Engine::GameObject> resultsPopup;
    Engine::Text* results_date = nullptr;
    std::array<Engine::Text*, LineRules::Numbers> results_number{};  // results_number1 ... results_number5
    Engine::Image* results_bonus1 = nullptr;
    Engine::Image* results_bonus2 = nullptr;
    Engine::Text* results_numberLines = nullptr;
    Line* results_bestLine = nullptr;
    Engine::Image* resultsDrawLogo = nullptr;
    Engine::Text* results_luckyNumber = nullptr;
    Engine::Text* results_luckyNumberAmount = nullptr;
    Engine::Image* results_luckyNumberImage = nullptr;
    Engine::Text* results_biggestWin = nullptr;
    Engine::Image* results_biggestWinIcon = nullptr;
    Engine::Text* results_accuracy = nullptr;
    Engine::Image* results_summaryBG = nullptr;
    // No win.
    Engine::Ref<Engine::GameObject> resultsNoWinPopup;
    std::array<Engine::Text*, LineRules::Numbers> resultsNoWin_number{};
    Engine::Image* resultsNoWin_bonus1 = nullptr;
    Engine::Image* resultsNoWin_bonus2 = nullptr;
    Engine::Image* resultsNoWinDrawLogo = nullptr;
    // Wins.
    Engine::Ref<Engine::GameObject> moneyWinPopup;
    Engine::Text* moneyWin_amount = nullptr;
    Engine::Ref<Engine::GameObject> tokensWinPopup;
    Engine::Text* tokensWin_amount = nullptr;
    Engine::Ref<Engine::GameObject> tokensWinMultiplyPopup;
    Engine::Text* tokensWinMultiply_amount = nullptr;
    Engine::Ref<Engine::GameObject> jackpotWinPopup;
    Engine::Text* jackpotWin_amountCash = nullptr;
    Engine::Text* jackpotWin_amountPlayers = nullptr;
    Engine::Text* claimCash_amount = nullptr;  // the cash claim's amount label
    Engine::Ref<Engine::GameObject> coinDrop;  // the coin shower
    Engine::Ref<Engine::GameObject> coinHome;  // where the shower falls without a win popup
    std::function<void()> startReelAnimation;  // starts the multiplier reel, where the scene has one
    // Sprites.
    Engine::SpritePtr tokensIcon;
    Engine::SpritePtr gradientBg;  // a matched cell of the best line
    Engine::SpritePtr whiteBg;     // the cell the best line is reset to

    static constexpr double CoinDropSeconds = 5;

    // The share text of the last results popup, with the draw's jackpot when the rules list it.
    std::string shareString;
    // The jackpot winners given to the last results popup (0: not shared); used once by ContinueResults.
    int _jackpotWinners = 0;
    // How to win: the four cash prizes and the tick for not showing it again.
    Engine::Ref<Engine::GameObject> howToWinPopup;
    std::array<Engine::Text*, 4> howToWin_prizes{};
    Engine::Ref<Engine::GameObject> howToWin_check;
    Engine::Ref<Engine::GameObject> loginPopup;
    Engine::Ref<Engine::GameObject> rateUsPopup;

    // The line-added titles, used in pairs by index.
    static constexpr std::array<const char*, 4> titles1 = {"YOU'RE IN", "ANOTHER LINE", "DONE!", "GOT IT."};
    static constexpr std::array<const char*, 4> titles2 = {"THE DRAW!", "ADDED!", "GOOD LUCK!", "LINE ADDED!"};
    Engine::Random random{Engine::CryptoRandom::Next()};  // picks the title pair

    // The label shows when asked for or when the text is not the default; the dark background
    // only when asked for. Not counted: one hideLoading ends any number of shows.
    void showLoading(bool showText, const std::string& textToShow);
    void hideLoading();
    void showLoadingNoText();    // showLoading(false, DefaultLoadingText)
    void showLoadingWithText();  // showLoading(true, DefaultLoadingText)
    using ErrorHandle = uint64_t;
    // Takes the loading popup down, shows the error popup and records "Error_Popup_Shown"; its
    // wording tells a call the backend refused (shown from that reply's dispatch) from one left
    // without an answer. onClose (a failed step's retry) runs when the player closes the popup with
    // its button.
    ErrorHandle showError(std::function<void()> onClose = {});
    // The failure behind a handle is over: its onClose is dropped, and the popup closes unless
    // another shown error still holds it.
    void withdrawError(ErrorHandle handle);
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

    // The drawn numbers and symbols, the shown date with its logo, background and colour, the lucky
    // number, accuracy, biggest win and the best line's row with its drawn cells on gradientBg (an
    // empty row without a best line); the share text. Logs the draw's name + "_Results_Popup".
    void showResults(const ScoredDraw& results);
    // The drawn numbers and symbols and the logo. Logs the draw's name + "_Results_No_Win_Popup".
    void showResultsNoWin(const ScoredDraw& results);
    // From the stored winnings: the jackpot popup (when the last results carried winners, which are
    // then spent), else cash, else tokens, in place of the results popup; the coin shower always.
    void ContinueResults();
    void showCoinDrop();

    // Shares a screenshot with shareString through the ShareScript beside the host; records
    // "Win_Shared" at the current draw.
    void shareResults();
    // Never while the tutorial runs. Unless "HowToWin" is set: the four cash prizes of the rules
    // (0 where the rules have none), and the popup 0.3 s later unless the out-of-lines popup is up by
    // then. Logs the draw's name + "_How_To_Win" in every case but the tutorial.
    void showHowToWin();
    void hideHowToWin();  // stores "HowToWin" = 1 when the tick shows
    void toggleHowToWinCheck();
    void showLogin();
    void showRateUs() {}  // asked for by the lines header; the popup opens from its own control
    // The ZOZ popups open from nothing: the ZOZ page is reached from the side menu and the lines page.
    void showZOZPopupFirstTime() {}
    void showZOZPopup() {}
    // Opens the install link; the rate-us popup hides 1 s later.
    void RatePressed();
    void quit();  // ends the application

    static constexpr double HowToWinDelay = 0.3;
    static constexpr double RateUsHideDelay = 1;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine introThenLoading();
    Engine::Routine coinShower();
    static void fillDrawn(const std::array<Engine::Text*, LineRules::Numbers>& labels, Engine::Image* bonus1,
                          Engine::Image* bonus2, const ScoredDraw& results);
    void fillFigures(const ScoredDraw& results);
    void fillBestLine(const std::optional<ScoredLine>& best);

    Engine::RoutineHandle coinRun = 0;
    Engine::Routine howToWinLater();
    Engine::Routine hideRateUsLater();

    std::map<ErrorHandle, std::function<void()>> shownErrors;  // until the popup closes
    ErrorHandle nextHandle = 1;
};
