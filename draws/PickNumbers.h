#pragma once
// The number picker: fills the selected draw's next line with five different numbers (1-48, as the
// two-digit texts of the number buttons) and two different symbols, by tapping or at random, and
// submits it to "Trevolo-addLine". Under the rules' ad rules an interstitial may come first; a line
// is never lost to an ad that does not come. On success the reply replaces the draw's lines, the
// submit animation plays and the next empty line opens, or the out-of-lines or all-lines-added
// popup. VIP players fill every empty slot at random in one run (auto lines) and keep up to five
// lucky lines on the device ("LuckyLines").
//
// The component lives on an object that stays active (its routines outlive the picker's screen);
// the screen parts are scene references.
#include "wire/draws/BonusType.h"
#include "wire/draws/LineRules.h"
#include "wire/draws/PickNumbersRecords.h"

#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

class Line;
namespace Engine {
class CanvasGroup;
class Image;
class State;
}  // namespace Engine

class PickNumbers : public Engine::Component {
public:
    using SaveLineRequest = PickNumbersRecords::SaveLineRequest;
    using SaveLineResponse = PickNumbersRecords::SaveLineResponse;

    // A stored lucky line: five numbers and two symbol names (stored second symbol first).
    struct LuckyLine {
        std::vector<int> numbers;
        std::vector<std::string> bonus;
    };
    struct LuckyLines {
        std::vector<LuckyLine> lines;  // at most 5, in the order they were stored
    };

    static inline PickNumbers* instance = nullptr;
    static constexpr const char* AlreadyInError = "line is already in the state";
    static constexpr const char* LuckyLinesKey = "LuckyLines";
    static constexpr int MaxLuckyLines = 5;

    // The line in progress.
    std::vector<std::string> _currentNumbers;             // "01" to "48", in picking order
    std::vector<BonusType> _currentBonus;                 // in picking order
    bool randomized = false;                              // the random fill was used for this line
    bool autolines = false;                               // an auto-line run is in progress
    bool nextLine = false;                                // the run may go on to its next line
    bool linesLoaded = false;                             // more slots arrived while the submit animation waits
    LuckyLines luckyLines;                                // as loaded last
    Engine::Random random{Engine::CryptoRandom::Next()};  // the random fill's numbers (tests seed it)

    // Settings.
    std::string saveLineFunction = "Trevolo-addLine";

    // Scene references (any may be unset).
    Line* _line = nullptr;          // the picker's own row
    Engine::SpritePtr _gradientBg;  // cell background of a picked item
    Engine::SpritePtr _whiteBg;     // cell background of an empty item
    Engine::FontStyle _inactiveFont = Engine::FontStyle::Normal;
    Engine::FontStyle _activeFont = Engine::FontStyle::Bold;
    Engine::GameObject* _submitButton = nullptr;
    Engine::State* PickNumbersScreen = nullptr;
    Engine::CanvasGroup* submittedLineText = nullptr;  // the line-submitted message
    Engine::Image* fade = nullptr;                     // the overlay's dimming image; its parent is the overlay
    Engine::Image* lineLoading = nullptr;              // spinner in the row; its parent shows while saving
    Engine::Image* checkMark = nullptr;                // the check mark of the submit animation
    Engine::GameObject* backbuttonBlocker = nullptr;
    // Lucky lines panel.
    Engine::GameObject* MyLuckyLinesContainer = nullptr;  // the panel body; its parent is the panel
    Engine::Text* LuckyLinesSaveLine_number1 = nullptr;
    Engine::Text* LuckyLinesSaveLine_number2 = nullptr;
    Engine::Text* LuckyLinesSaveLine_number3 = nullptr;
    Engine::Text* LuckyLinesSaveLine_number4 = nullptr;
    Engine::Text* LuckyLinesSaveLine_number5 = nullptr;
    Engine::Image* LuckyLinesSaveLine_bonus1 = nullptr;
    Engine::Image* LuckyLinesSaveLine_bonus2 = nullptr;
    Engine::GameObject* LuckyLinesScrollContainer = nullptr;  // parent of the listed rows
    Engine::Prefab luckyLineTemplate;

    // Opens the picker's screen.
    void goToState();
    void reset();
    // reset, then a RandomNumbersEvent with the empty lists (every button unpicked).
    void resetAll();
    bool numberPressed(const std::string& number);
    bool bonusPressed(BonusType type);
    void randomize();
    void saveLine();
    void AutoLines();
    void linesAdded() { linesLoaded = true; }
    // Stops the submit animation, the ad wait and an auto-line run; clears the overlay.
    void dontWantLines();
    void toggleBlocker(bool show);
    bool lineFull() const {
        return _currentNumbers.size() == LineRules::Numbers && _currentBonus.size() == LineRules::Symbols;
    }
    // The picker's screen is the one shown.
    bool isShowing() const;
    // A line shows no loading of its own: the loading popup covers the wait.
    void showLoadingInsideLine() {}

    // Lucky lines.
    void LuckyLinesPressed();
    void getLuckyLines();
    void saveLuckyLine();
    void deleteLuckyLine(int number);
    void luckyLineSelected(int number);
    void hideLuckyLines();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void refreshLineNumbers();
    void refreshLineBonus();
    void checkIfLineFull();
    void loadAdsIfNeeded();
    // The interstitial gate's rule: ads shown, adRules.interstitialBetween, and the line number
    // listed in the threshold's set.
    bool interstitialBefore(int lineNumber) const;
    void saveLineToServer();
    void showInterstitialThenSave();
    void OnSaveLineReturned(const std::optional<std::string>& error, const SaveLineResponse& reply);
    void applyReply(const SaveLineResponse& reply);
    void clearOverlay();
    void showSpinner(bool on);
    void endAutoLines();
    // The line in progress, as sets, is one of the draw's lines.
    bool alreadyInDraw() const;
    void writeLuckyLines() const;
    // The line in progress, whole, is one of the stored lucky lines.
    bool lineIsLucky() const;
    // Shows the lucky-lines panel's parts for the stored lines (with the line in progress to save
    // when canSave) and gives the panel's height.
    float showLuckyPanelParts(bool canSave);
    // The stored lines as rows of the panel's list, made anew.
    void listLuckyLines();
    Engine::Routine waitforAd();
    Engine::Routine lineAnimation();
    Engine::Routine SaveAutoLines(int n);

    Engine::RoutineHandle adWait = 0, animation = 0, autoRun = 0;
    std::optional<SaveLineResponse> lastAutoReply;  // the run's last good reply
};

JSON_RECORD(PickNumbers::LuckyLine, numbers, bonus)
JSON_RECORD(PickNumbers::LuckyLines, lines)
