// The lucky-lines side of the picker: up to five lines kept on the device under "LuckyLines", the
// panel that lists them, stores the line in progress and loads a stored line back.
#include "bonus/VIPController.h"
#include "draws/BonusSprites.h"
#include "draws/Line.h"
#include "draws/LuckyLineScript.h"
#include "draws/PickNumbers.h"
#include "shell/PopupsManager.h"

#include "shell/kit/EventCallbacks.h"

#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdlib>

namespace {
void ShowChild(Engine::GameObject* parent, const char* name, bool on) {
    if (!parent) return;
    if (auto* child = parent->FindChild(name)) child->SetActive(on);
}
}  // namespace

// Starts from an empty list, so a missing key or text that does not parse leaves no lucky lines
// rather than the previous ones. Lines are kept in stored order until MaxLuckyLines is reached;
// later ones are dropped.
void PickNumbers::getLuckyLines() {
    luckyLines = {};
    if (!Engine::PlayerPrefs::HasKey(LuckyLinesKey)) return;
    LuckyLines stored;
    if (!Engine::Json::FromJson(Engine::PlayerPrefs::GetString(LuckyLinesKey), stored)) return;
    // Only whole lines count: five numbers and two symbols.
    for (auto& l : stored.lines)
        if (l.numbers.size() == LineRules::Numbers && l.bonus.size() == LineRules::Symbols &&
            luckyLines.lines.size() < MaxLuckyLines)
            luckyLines.lines.push_back(std::move(l));
}

void PickNumbers::writeLuckyLines() const {
    Engine::PlayerPrefs::SetString(LuckyLinesKey, Engine::Json::ToJson(luckyLines));
}

// Opens the panel for a VIP and also redraws it after a save or a delete. It reads the list from
// the device again each time, so a change must be written before this is called.
void PickNumbers::LuckyLinesPressed() {
    if (!(VIPController::instance && VIPController::instance->isVIP)) {
        if (PopupsManager::instance) PopupsManager::instance->showVIP();
        return;
    }
    getLuckyLines();
    // showLuckyPanelParts mostly switches parts on, so whatever an earlier opening left visible
    // has to be hidden first.
    for (const char* name : {"No Lines", "No Lines Short", "All lines", "Save", "SaveLine"})
        ShowChild(MyLuckyLinesContainer, name, false);
    // Saving is offered only for a full line that is not stored yet. lineIsLucky compares with
    // luckyLines, which is why the list is loaded above.
    const float height = showLuckyPanelParts(lineFull() && !lineIsLucky());
    listLuckyLines();
    if (MyLuckyLinesContainer) {
        if (auto* rect = Engine::RectOf(MyLuckyLinesContainer)) rect->SetSizeDelta({rect->sizeDelta().x, height});
        if (auto* panel = MyLuckyLinesContainer->parent()) panel->SetActive(true);
    }
}

// Scores one point for each stored number and symbol found among the picks; a stored line matches
// when all its cells score. The order of picking does not matter, and numbers are compared by
// value, so the pick "07" matches a stored 7.
bool PickNumbers::lineIsLucky() const {
    if (!lineFull()) return false;
    std::vector<std::string> names;
    for (BonusType b : _currentBonus) names.push_back(BonusTypes::Name(b));
    for (const auto& l : luckyLines.lines) {
        int score = 0;
        for (int n : l.numbers)
            score += std::any_of(_currentNumbers.begin(), _currentNumbers.end(),
                                 [n](const std::string& c) { return std::atoi(c.c_str()) == n; });
        for (const auto& b : l.bonus) score += std::find(names.begin(), names.end(), b) != names.end();
        if (score == LineRules::Cells) return true;
    }
    return false;
}

// Switches on the parts that suit the list and returns the panel height. With two stored lines
// that is 350 + 200 = 550 when the line can be saved and 300 + 200 = 500 when it cannot. canSave
// must imply a full line, because the preview reads every pick by index.
float PickNumbers::showLuckyPanelParts(bool canSave) {
    const int count = static_cast<int>(luckyLines.lines.size());
    if (canSave) {
        Engine::Text* preview[] = {LuckyLinesSaveLine_number1, LuckyLinesSaveLine_number2, LuckyLinesSaveLine_number3,
                                   LuckyLinesSaveLine_number4, LuckyLinesSaveLine_number5};
        for (size_t i = 0; i < LineRules::Numbers; ++i)
            if (preview[i]) preview[i]->SetText(_currentNumbers[i]);
        if (LuckyLinesSaveLine_bonus1) LuckyLinesSaveLine_bonus1->sprite = BonusSprites::Shadowed(_currentBonus[0]);
        if (LuckyLinesSaveLine_bonus2) LuckyLinesSaveLine_bonus2->sprite = BonusSprites::Shadowed(_currentBonus[1]);
        ShowChild(MyLuckyLinesContainer, "Save", true);
        ShowChild(MyLuckyLinesContainer, "SaveLine", true);
        if (count >= 0 && count <= 4) return 350 + 100.0f * static_cast<float>(count);
        // A full list has no room for another line, so the save parts switched on just above are
        // hidden again.
        if (count == 5) {
            ShowChild(MyLuckyLinesContainer, "All lines", true);
            ShowChild(MyLuckyLinesContainer, "Save", false);
            ShowChild(MyLuckyLinesContainer, "SaveLine", false);
            return 800;
        }
    } else if (count == 0) {
        ShowChild(MyLuckyLinesContainer, "No Lines", true);
        return 350;
    } else if (count <= 4) {
        ShowChild(MyLuckyLinesContainer, "No Lines Short", true);
        return 300 + 100.0f * static_cast<float>(count);
    } else if (count == 5) {
        ShowChild(MyLuckyLinesContainer, "All lines", true);
        return 800;
    }
    return 600;
}

void PickNumbers::listLuckyLines() {
    if (!LuckyLinesScrollContainer) return;
    // Goes from the last child to the first, so removing one cannot shift the index of those still
    // to be visited.
    for (int i = LuckyLinesScrollContainer->childCount() - 1; i >= 0; --i)
        Engine::Destroy(LuckyLinesScrollContainer->GetChild(i));
    if (!luckyLineTemplate) return;
    for (int i = 0; i < static_cast<int>(luckyLines.lines.size()); ++i) {
        Engine::GameObject* row = Engine::Instantiate(luckyLineTemplate, LuckyLinesScrollContainer);
        auto* t = row->transform();
        t->localEulerAngles = Engine::Vector3::Zero();
        // The loop index becomes the row's handle for selecting and deleting, so rows must be
        // built in the order of luckyLines.
        if (auto* script = row->GetComponent<LuckyLineScript>())
            script->setAllInfo(i, luckyLines.lines[i].numbers, luckyLines.lines[i].bonus);
        t->localPosition = {t->localPosition.x, t->localPosition.y, 0};
    }
}

// Reloads the stored list before appending, so the line is added to what the device holds. When
// the list is already full the new line is left out, but the list is still written and the panel
// redrawn.
void PickNumbers::saveLuckyLine() {
    if (!lineFull()) return;
    getLuckyLines();
    LuckyLine line;
    for (const auto& n : _currentNumbers) line.numbers.push_back(std::atoi(n.c_str()));
    line.bonus = {BonusTypes::Name(_currentBonus[1]), BonusTypes::Name(_currentBonus[0])};
    if (luckyLines.lines.size() < MaxLuckyLines) luckyLines.lines.push_back(std::move(line));
    writeLuckyLines();
    LuckyLinesPressed();
}

// An index outside the list is ignored. Erasing moves the later lines down by one, so the rows'
// old indices no longer fit and the panel is listed again from the text just written.
void PickNumbers::deleteLuckyLine(int number) {
    if (number < 0 || number >= static_cast<int>(luckyLines.lines.size())) return;
    luckyLines.lines.erase(luckyLines.lines.begin() + number);
    writeLuckyLines();
    LuckyLinesPressed();
}

void PickNumbers::luckyLineSelected(int number) {
    if (number < 0 || number >= static_cast<int>(luckyLines.lines.size())) return;
    const LuckyLine& line = luckyLines.lines[number];
    _currentNumbers.clear();
    // Picks are two-digit text, and Number finds itself in them by comparing text: 7 has to come
    // back as "07".
    for (int n : line.numbers) _currentNumbers.push_back(Engine::Format::TwoDigits(n));
    _currentBonus.clear();
    for (const auto& b : line.bonus) _currentBonus.push_back(BonusSprites::getBonusTypeFromString(b));
    hideLuckyLines();
    // Lets the picker's buttons match the loaded picks; the two refreshes below redraw only the
    // line's own row and the submit button.
    EventCallbacks::RandomNumbersEvent(_currentNumbers, _currentBonus).FireEvent();
    refreshLineNumbers();
    refreshLineBonus();
}

void PickNumbers::hideLuckyLines() {
    if (MyLuckyLinesContainer)
        if (auto* panel = MyLuckyLinesContainer->parent()) panel->SetActive(false);
}
