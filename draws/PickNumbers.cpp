/*
 * Holds the line being picked and takes it from the first tap to a saved row. Taps and random
 * fills change the two pick lists, after which the refresh methods redraw the row and show the
 * submit button once the line is full. saveLine may put an interstitial in front; saveLineToServer
 * then sends the picks, and OnSaveLineReturned hands the returned lines to LinesManager. An
 * auto-line run sends its lines through the same path one at a time, with autolines, nextLine and
 * lastAutoReply linking its routine to the reply handler.
 */
#include "draws/PickNumbers.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "bonus/VIPController.h"
#include "draws/BonusSprites.h"
#include "draws/GameRules.h"
#include "draws/Line.h"
#include "draws/LinesManager.h"
#include "shell/OnboardingController.h"
#include "shell/PopupsManager.h"

#include "shell/kit/EventCallbacks.h"

#include "wire/draws/LineRules.h"

#include "engine/Format.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"

#include <algorithm>
#include <cstdlib>

using Engine::Color;
using EventCallbacks::RandomNumbersEvent;

namespace {
constexpr Color Grey{0.55f, 0.55f, 0.6f, 1};
constexpr float SlideDistance = 750;

LinesManager* Lines() { return LinesManager::instance; }
PopupsManager* Popups() { return PopupsManager::instance; }

// One more than the lines LinesManager holds, so it moves on only once a reply has been applied.
int NextLineNumber() { return Lines() ? Lines()->getNextLineNumber() : 1; }

bool IsVIP() { return VIPController::instance && VIPController::instance->isVIP; }

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

void SetLocalX(Engine::Transform* t, float x) { t->localPosition = {x, t->localPosition.y, t->localPosition.z}; }
}  // namespace

void PickNumbers::Awake() { instance = this; }

void PickNumbers::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool PickNumbers::isShowing() const {
    return PickNumbersScreen && PickNumbersScreen->gameObject()->activeInHierarchy();
}

void PickNumbers::goToState() {
    if (PickNumbersScreen) PickNumbersScreen->ChangeState();
}

// ---- the line in progress ----

void PickNumbers::reset() {
    _currentBonus.clear();
    _currentNumbers.clear();
    if (_line) {
        _line->setVisible();
        _line->setLineNumber(NextLineNumber());
    }
    refreshLineNumbers();
    refreshLineBonus();
    randomized = false;
    loadAdsIfNeeded();
    if (_line) _line->SetActive(false);
}

// reset redraws only the line's row; the event with both lists empty also tells the picker's
// buttons that nothing is picked.
void PickNumbers::resetAll() {
    reset();
    RandomNumbersEvent(_currentNumbers, _currentBonus).FireEvent();
}

// Returns whether the number is picked after the tap. A second tap removes it and closes the gap,
// so tapping "12" in 05, 12, 30 leaves 05, 30; a new number on a full set is refused with false.
bool PickNumbers::numberPressed(const std::string& number) {
    auto it = std::find(_currentNumbers.begin(), _currentNumbers.end(), number);
    if (it != _currentNumbers.end()) {
        _currentNumbers.erase(it);
        refreshLineNumbers();
        return false;
    }
    if (_currentNumbers.size() >= LineRules::Numbers) return false;
    _currentNumbers.push_back(number);
    refreshLineNumbers();
    return true;
}

bool PickNumbers::bonusPressed(BonusType type) {
    auto it = std::find(_currentBonus.begin(), _currentBonus.end(), type);
    if (it != _currentBonus.end()) {
        _currentBonus.erase(it);
        refreshLineBonus();
        return false;
    }
    if (_currentBonus.size() >= LineRules::Symbols) return false;
    _currentBonus.push_back(type);
    refreshLineBonus();
    return true;
}

// Fills the cells in the order of picking and outlines the first empty one. With three numbers
// picked, cells 4 and 5 show "?" and only cell 4 is outlined; a full set has no outline.
void PickNumbers::refreshLineNumbers() {
    if (_line) {
        _line->resetOutlines();
        const std::string draw = Lines() ? Lines()->selectedDraw : std::string();
        const size_t picked = _currentNumbers.size();
        for (size_t k = 0; k < LineRules::Numbers; ++k) {
            const int position = static_cast<int>(k) + 1;
            if (k < picked) {
                _line->setNumber(position, _currentNumbers[k], Color::White(), _gradientBg, draw, &_activeFont, 0);
            } else {
                _line->setNumber(position, "?", Grey, _whiteBg, "", &_inactiveFont, 0);
                if (k == picked) _line->showOutline(position);
            }
        }
    }
    checkIfLineFull();
}

void PickNumbers::refreshLineBonus() {
    if (_line) {
        _line->resetOutlinesBonus();
        const size_t picked = _currentBonus.size();
        for (size_t k = 0; k < LineRules::Symbols; ++k) {
            const int position = static_cast<int>(k) + 1;
            if (k < picked) {
                _line->setBonus(position, BonusSprites::Shadowed(_currentBonus[k]), _gradientBg, true, false);
            } else {
                _line->setBonusInactive(position, _whiteBg);
                if (k == picked) _line->showOutlineBonus(position);
            }
        }
    }
    checkIfLineFull();
}

// Both refreshes end here, so the button follows whichever pick list changed last.
void PickNumbers::checkIfLineFull() {
    if (_submitButton) _submitButton->SetActive(lineFull());
}

void PickNumbers::randomize() {
    randomized = true;
    // A full line is replaced as a whole, while a partial one keeps its picks and only the empty
    // cells are drawn. Clearing here is also what makes repeated calls produce new lines.
    if (lineFull()) {
        _currentNumbers.clear();
        _currentBonus.clear();
    }
    while (_currentNumbers.size() < LineRules::Numbers) {
        // The upper bound is exclusive, so the + 1 lets HighestNumber itself come up. A number
        // already picked is simply drawn again.
        std::string n = Engine::Format::TwoDigits(random.Range(1, LineRules::HighestNumber + 1));
        if (std::find(_currentNumbers.begin(), _currentNumbers.end(), n) == _currentNumbers.end())
            _currentNumbers.push_back(std::move(n));
    }
    while (_currentBonus.size() < LineRules::Symbols) {
        auto t = static_cast<BonusType>(random.Range(0, BonusTypes::Count));
        if (std::find(_currentBonus.begin(), _currentBonus.end(), t) == _currentBonus.end()) _currentBonus.push_back(t);
    }
    RandomNumbersEvent(_currentNumbers, _currentBonus).FireEvent();
    refreshLineNumbers();
    refreshLineBonus();
}

// ---- submitting ----

bool PickNumbers::interstitialBefore(int lineNumber) const {
    if (VIPController::instance && !VIPController::instance->showAds) return false;
    if (!GameRules::instance || !GameRules::instance->_rules) return false;
    const GameRulesResponse& r = *GameRules::instance->_rules;
    // This switch is read from adRules for both sets, even when the line number falls under
    // adRulesAfterThreshold.
    if (!r.adRules.interstitialBetween) return false;
    const AdRules& set = lineNumber < r.linesThreshold ? r.adRules : r.adRulesAfterThreshold;
    return std::find(set.linesWithAds.begin(), set.linesWithAds.end(), lineNumber) != set.linesWithAds.end();
}

// Starts loading while the player is still picking, so that an ad can be ready by the time
// saveLine asks for it.
void PickNumbers::loadAdsIfNeeded() {
    if (interstitialBefore(NextLineNumber()) && AdController::Instance)
        AdController::Instance->LoadAds(true, true, true);
}

void PickNumbers::showSpinner(bool on) {
    if (!lineLoading) return;
    // Coloured at each showing because the selected draw can differ from the last time.
    if (on) lineLoading->color = LinesManager::selectedDrawColor();
    if (auto* parent = lineLoading->gameObject()->parent()) parent->SetActive(on);
}

void PickNumbers::saveLine() {
    // An auto-line run is covered by the loading popup, so only a single line darkens the picker,
    // hides the submit button against a second tap and blocks the back button.
    if (!autolines) {
        if (fade) {
            if (auto* overlay = fade->gameObject()->parent()) overlay->SetActive(true);
            Engine::Tween::Fade(fade, 0.5f, 0.5f).Play();
        }
        showSpinner(true);
        if (_submitButton) _submitButton->SetActive(false);
        if (backbuttonBlocker) backbuttonBlocker->SetActive(true);
    }
    if (interstitialBefore(NextLineNumber())) {
        AdController* ads = AdController::Instance;
        if (ads && ads->IsInterstitialAdReady()) {
            showInterstitialThenSave();
            return;
        }
        // With no ad ready, one is requested and the save is left to waitforAd, so saveLine
        // returns before anything has been sent.
        if (ads) ads->RequestInterstitialAd();
        adWait = StartRoutine(waitforAd());
        return;
    }
    saveLineToServer();
}

// A line is never lost to the ad: a failed interstitial saves it as a dismissed one does.
void PickNumbers::showInterstitialThenSave() {
    // The ad can outlast the picker, so the callbacks hold a Ref and test it before touching the
    // object.
    Engine::Ref<PickNumbers> self(this);
    AdController::Instance->ShowInterstitialAd(
        [self] {
            if (!self) return;
            self->saveLineToServer();
            if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
        },
        [self] {
            if (self) self->saveLineToServer();
        });
}

Engine::Routine PickNumbers::waitforAd() {
    bool ready = false;
    // The callback stores the outcome in a local that lives in the routine's frame, which stays
    // alive across the wait. Either outcome leads to a save.
    co_await AdController::WaitUntilReady(true, 0.3, [&ready](bool r) { ready = r; });
    if (ready) showInterstitialThenSave();
    else saveLineToServer();
}

// Sends the picks as plain integers ("07" becomes 7) and the symbols by name. Picks and draw are
// read at this moment, after any ad, so they must stay unchanged while an ad is awaited or shown.
void PickNumbers::saveLineToServer() {
    if (!AWS::Instance) return;
    SaveLineRequest request;
    request.FBid = FacebookManager::FBid();
    for (const auto& n : _currentNumbers) request.numbers.push_back(std::atoi(n.c_str()));
    for (BonusType b : _currentBonus) request.bonus.push_back(BonusTypes::Name(b));
    request.id = Lines() ? Lines()->getCurrentDraw() : std::string();
    Engine::Ref<PickNumbers> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<SaveLineResponse>(
        saveLineFunction, request, [self](const AWS::ErrorText& error, const SaveLineResponse& reply) {
            if (self) self->OnSaveLineReturned(error, reply);
        });
}

// The reply carries the draw's whole line list and slot count, so applying one replaces what was
// known before and raises NextLineNumber.
void PickNumbers::applyReply(const SaveLineResponse& reply) {
    if (Lines()) Lines()->refreshLinesForSelectedDraw(reply.maxLines, reply.lines);
}

void PickNumbers::OnSaveLineReturned(const std::optional<std::string>& error, const SaveLineResponse& reply) {
    if (!AWS::IsError(error)) {
        const std::string location = Lines() ? Lines()->getCurrentDrawName() : std::string();
        // Has to be read before applyReply, after which NextLineNumber already means the following
        // line.
        const auto number = static_cast<float>(NextLineNumber());  // the submitted line's number
        if (AWS::Instance) {
            AWS::Instance->RecordEvent("Line_Submitted", location, number, 0, "");
            if (randomized) AWS::Instance->RecordEvent("Random_Line_Entered", location, number, 0, "");
        }
        if (autolines) {
            lastAutoReply = reply;
            // nextLine still false means the run has more lines to send: the reply is kept and the
            // flag releases SaveAutoLines. In a run of three, replies one and two take this
            // branch; the third finds the flag already set, closes the popup and applies its list.
            if (!nextLine) {
                nextLine = true;
                return;
            }
            autolines = false;
            lastAutoReply.reset();
            if (Popups()) Popups()->hideLoading();
            applyReply(reply);
            return;
        }
        if (Popups()) Popups()->hideLoading();
        applyReply(reply);
        animation = StartRoutine(lineAnimation());
        return;
    }
    showSpinner(false);
    // Comes before the error popup, so the loading popup is gone and the lines saved so far are
    // shown by then.
    if (autolines) endAutoLines();
    if (*error == AlreadyInError) {
        if (Popups()) Popups()->showAlreadyIn();
        clearOverlay();
    } else if (Popups()) {
        // The overlay and the back-button blocker stay until the player closes the error popup.
        Engine::Ref<PickNumbers> self(this);
        Popups()->showError([self] {
            if (self) self->toggleBlocker(false);
        });
    }
}

// A failed reply ends an auto-line run: what the run saved so far shows.
void PickNumbers::endAutoLines() {
    if (autoRun) StopRoutine(autoRun);
    autoRun = 0;
    autolines = false;
    nextLine = false;
    if (Popups()) Popups()->hideLoading();
    if (lastAutoReply) applyReply(*lastAutoReply);
    lastAutoReply.reset();
}

// The row back in place, the message and the overlay gone, the back button free again.
void PickNumbers::clearOverlay() {
    if (_line) {
        // A slide still running would overwrite the position set next, so its tween is killed
        // first. The same goes for the message's fade below.
        Engine::Tweens::Kill(_line->transform());
        SetLocalX(_line->transform(), 0);
    }
    if (submittedLineText) {
        Engine::Tweens::Kill(submittedLineText);
        submittedLineText->alpha = 0;
    }
    toggleBlocker(false);
}

void PickNumbers::toggleBlocker(bool show) {
    if (fade) {
        Engine::Tweens::Kill(fade);
        if (auto* overlay = fade->gameObject()->parent()) overlay->SetActive(show);
        if (show) {
            Engine::Tween::Fade(fade, 0.5f, 0.5f).Play();
        } else {
            // Back to transparent, so the next fade to 0.5 starts from nothing instead of from
            // where the last one stopped.
            Color c = fade->color;
            c.a = 0;
            fade->color = c;
        }
    }
    // Only hiding touches the back button; blocking it is done by saveLine.
    if (!show && backbuttonBlocker) backbuttonBlocker->SetActive(false);
}

// Abandons whatever is pending: the wait for an ad, an auto-line run, or a lineAnimation waiting
// for more slots. All handles are zeroed because StopAllRoutines has ended what they referred to.
void PickNumbers::dontWantLines() {
    StopAllRoutines();
    adWait = animation = autoRun = 0;
    autolines = false;
    nextLine = false;
    clearOverlay();
}

// Plays after a single line was saved: check mark, row out to the left with the message, a fresh
// empty row in from the right. It starts after applyReply, so the counts it reads include the new
// line.
Engine::Routine PickNumbers::lineAnimation() {
    co_await Engine::WaitForSeconds(0.2);
    showSpinner(false);
    if (_line) _line->SetActive(true);
    if (checkMark) {
        checkMark->transform()->localScale = {6, 6, 1};
        Engine::Tween::Scale(checkMark->transform(), 1.0f, 0.5f).Play();
    }
    if (submittedLineText) submittedLineText->alpha = 0;
    co_await Engine::WaitForSeconds(0.7);

    if (_line) Engine::Tween::MoveLocalX(_line->transform(), -SlideDistance, 0.7f).Play();
    if (submittedLineText) Engine::Tween::Fade(submittedLineText, 1, 0.7f).Play();
    co_await Engine::WaitForSeconds(1);

    // Takes back the one that NextLineNumber adds. With 5 lines in 5 slots and a maximum of 50,
    // the player is offered more slots; with 50 lines, the animation ends at the all-lines popup.
    const int entered = NextLineNumber() - 1;
    const int slots = Lines() ? Lines()->maxLinesAvailable : 0;
    const int maxLines = GameRules::instance ? GameRules::instance->getMaxLines() : 50;
    if (entered >= slots) {
        if (entered >= maxLines) {
            if (Popups()) Popups()->showAllLinesAddedPopup();
            clearOverlay();
            co_return;
        }
        if (Popups()) Popups()->OutOfLines();
        linesLoaded = false;
        // The routine rests here with the row off to the left and the overlay up, until
        // linesLoaded is set or dontWantLines stops it.
        co_await Engine::WaitUntil([this] { return linesLoaded; });
    }
    // Emptied while it is out of place, so the player does not see the cells clear; the row is
    // then moved to the right side, from where it slides in.
    resetAll();
    if (_line) SetLocalX(_line->transform(), SlideDistance);
    co_await Engine::NextFrame();

    if (_line) Engine::Tween::MoveLocalX(_line->transform(), 0, 0.7f).Play();
    if (submittedLineText) Engine::Tween::Fade(submittedLineText, 0, 0.7f).Play();
    if (fade) Engine::Tween::Fade(fade, 0, 0.5f).Play();
    co_await Engine::WaitForSeconds(0.5);

    // Hidden only after the half-second fade has had its time; doing it earlier would cut the fade
    // short.
    if (fade)
        if (auto* overlay = fade->gameObject()->parent()) overlay->SetActive(false);
    if (backbuttonBlocker) backbuttonBlocker->SetActive(false);
    if (Popups() && Lines() && Lines()->GetAmountEmptyLines() > 0) Popups()->showLineAddedPopup();
    if (OnboardingController::instance) OnboardingController::instance->lineSubmitted();
}

// ---- auto lines ----

void PickNumbers::AutoLines() {
    if (!IsVIP()) {
        if (Popups()) Popups()->showVIP();
        return;
    }
    // The count is fixed when the run starts, one line for each empty slot. With none left,
    // nothing happens.
    const int n = Lines() ? Lines()->GetAmountEmptyLines() : 0;
    if (n > 0) autoRun = StartRoutine(SaveAutoLines(n));
}

// Compares sorted copies, so the order of picking does not count; a line is a duplicate only when
// both its numbers and its symbols agree.
bool PickNumbers::alreadyInDraw() const {
    std::vector<int> numbers;
    for (const auto& n : _currentNumbers) numbers.push_back(std::atoi(n.c_str()));
    numbers = Sorted(numbers);
    std::vector<std::string> symbols;
    for (BonusType b : _currentBonus) symbols.push_back(BonusTypes::Name(b));
    symbols = Sorted(symbols);
    // During a run LinesManager is not updated until the end, so the last reply is the newer list.
    // Before the first reply, LinesManager's lines are used.
    if (lastAutoReply) {
        for (const auto& l : lastAutoReply->lines)
            if (Sorted(l.numbers) == numbers && Sorted(l.bonus) == symbols) return true;
        return false;
    }
    if (!Lines()) return false;
    for (const auto& l : Lines()->_lines) {
        std::vector<std::string> names;
        for (BonusType b : l.bonuses) names.push_back(BonusTypes::Name(b));
        if (Sorted(l.numbers) == numbers && Sorted(names) == symbols) return true;
    }
    return false;
}

Engine::Routine PickNumbers::SaveAutoLines(int n) {
    if (Popups()) Popups()->showLoading(false, PopupsManager::DefaultLoadingText);
    autolines = true;
    lastAutoReply.reset();
    resetAll();
    for (int i = 1; i <= n; ++i) {
        // The picks start empty and are full after each pass, so every retry draws a completely
        // new line instead of altering the duplicate.
        do randomize();
        while (alreadyInDraw());
        if (Popups()) Popups()->showLoading(false, "GENERATING LINE " + std::to_string(i) + "/" + std::to_string(n));
        if (i == n) {
            // Set before sending, because it tells the reply handler that this is the last line.
            // The routine then ends, and the handler finishes the run.
            nextLine = true;
            saveLine();
            co_return;
        }
        // Cleared before sending: clearing it afterwards could wipe out a reply that had already
        // come, and the wait below would not end.
        nextLine = false;
        saveLine();
        do co_await Engine::WaitForSeconds(0.3);
        while (!nextLine);
    }
}
