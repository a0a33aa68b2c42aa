/*
 * Keeps the last state the server answered and builds from it the draw cards, the slots of the
 * selected draw and the results popups. getState asks for the state, stateAnswered stores it in
 * currentState, and SetDraws and DrawSelected rebuild the screens from that copy. New slots are
 * bought or earned through addMoreLines, which on success sets addingLines and loads the state
 * again, so that the reply reopens the draw and brings in just the new rows. Results start in
 * showResultsForSelectedDraw, wait for the draw animation, and are then scored line by line and
 * packed for a popup.
 */
#include "draws/LinesManager.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "bonus/BannersController.h"
#include "bonus/BonusScratchController.h"
#include "bonus/TokensAnimation.h"
#include "bonus/VIPController.h"
#include "draws/BonusSprites.h"
#include "draws/Countdown.h"
#include "draws/CurrentTime.h"
#include "draws/Draw.h"
#include "draws/DrawAnimationController.h"
#include "draws/DrawCountdown.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/Line.h"
#include "draws/PickNumbers.h"
#include "shell/HeaderController.h"
#include "shell/PopupsManager.h"

#include "wire/draws/LineRules.h"
#include "wire/draws/PrizeTable.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StateMachine.h"

#include <algorithm>
#include <utility>

namespace {
const char* const LoadingText = "LOADING TREVOLO...";

// Rank of a draw in the list. Ids not named here share rank 3, and the stable sort in DrawList
// leaves those in the order they were collected.
int ListOrder(const std::string& id) {
    if (id == "twohours") return 0;
    if (id == "sixhours") return 1;
    if (id == "twelvehours") return 2;
    return 3;
}
}  // namespace

// The result points into the loaded rules, so use it at once and don't keep it. Null means either
// that no rules are loaded or that the id isn't among them.
const DrawData* LinesManager::RulesDraw(const std::string& id) {
    if (!GameRules::instance || !GameRules::instance->_rules) return nullptr;
    for (const auto& d : GameRules::instance->_rules->draws)
        if (d.id == id) return &d;
    return nullptr;
}

void LinesManager::Awake() {
    instance = this;
    loadLines = false;
    addingLines = false;
    inPickNumbers = false;
    maxLinesAvailable = 0;
    animate = true;
    scrollAnimate = true;
    // A draw's countdown reaching zero means its results are due, so this load has to go on until
    // it is answered, unlike one started by a tap.
    onGate = DrawCountdown::OnCountdownFinished.Add([this] { getStateUntilAnswered(); });
    // A write may have been applied without its reply: show what the server holds.
    onUncertain = AWS::OnStateUncertain.Add([this] {
        // Before the first reply there is no stored state that could be out of date, so there is
        // nothing to correct.
        if (currentState) getState();
    });
}

void LinesManager::OnDestroy() {
    DrawCountdown::OnCountdownFinished.Remove(onGate);
    AWS::OnStateUncertain.Remove(onUncertain);
    // A newer instance may already have registered itself in Awake, and clearing the pointer then
    // would cut that one off.
    if (instance == this) instance = nullptr;
}

int LinesManager::serverHour() const { return CurrentTime::Now().Hour(); }

void LinesManager::getStateUntilAnswered() {
    stateMustAnswer = true;  // also for the answer of a load already in flight
    getState();
}

void LinesManager::getState() {
    // One load at a time: a second call while a reply is pending is dropped. getStateUntilAnswered
    // raises its flag before calling here so that the pending reply still honours it.
    if (gettingState || !AWS::Instance) return;
    gettingState = true;
    // Lets OnApplicationFocus reload after a long absence. showResults turns it off again.
    loadLines = true;
    isWatchingAd = false;
    // Each load rearms the lobby event, which SetDraws then records once however often it rebuilds
    // the cards.
    lobbyReady = false;
    GetStateRequest request;
    request.FBid = FacebookManager::FBid();
    Engine::Ref<LinesManager> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GetStateResponse>(
        getStateFunction, request, [self](const AWS::ErrorText& error, const GetStateResponse& reply) {
            // The reply comes later, when this object may be gone, so the reference is tested
            // before use.
            if (self) self->stateAnswered(error, reply);
        });
}

// Handles both outcomes of a load. A failure either goes to stateRetries, when the load must be
// answered or a retry series is already running, or ends here with a popup. A success clears the
// failure flags, replaces the stored state and rebuilds the screens that read it.
void LinesManager::stateAnswered(const std::optional<std::string>& error, const GetStateResponse& reply) {
    gettingState = false;
    if (AWS::IsError(error)) {
        // One error popup per failing series: the later attempts stay silent until one succeeds.
        const bool shown = stateFailing;
        stateFailing = true;
        // The exchange stands first so that the flag is cleared on every failure, even when a
        // series is already running. From then on stateRetries.Failing() is what keeps later
        // failures on this path.
        if (std::exchange(stateMustAnswer, false) || stateRetries.Failing()) {
            // The start-up road's load goes on in the background until it is answered.
            if (shown && PopupsManager::instance) PopupsManager::instance->hideLoading();
            // Quiet only when an earlier failure already showed its error outside a retry series.
            // The first failure of all is never quiet.
            stateRetries.Failed(/*quiet=*/shown && !stateRetries.Failing());
            return;
        }
        // Any other load is asked for again by its caller (a draw card).
        if (PopupsManager::instance) {
            if (shown) PopupsManager::instance->hideLoading();
            else PopupsManager::instance->showError();
        }
        return;
    }
    stateFailing = false;
    stateMustAnswer = false;
    stateRetries.Succeeded();
    // Replaces the whole state, so pointers got earlier from FindDraw are no longer valid after
    // this line.
    currentState = reply;
    if (_LoginPrompt) _LoginPrompt->SetActive(false);
    if (TokensAnimation::instance) TokensAnimation::instance->SetNewAmount(reply.tokens);
    tokens = reply.tokens;
    SetDraws();
    // Set by OnAddLinesReturned: the reply holds the new slots, so the selected draw is opened
    // again on top of the refreshed list.
    if (addingLines) DrawSelected(selectedDraw);
}

// Hour of the draw's next run: the first listed hour later than now, else the first of the list,
// meaning tomorrow. With times 9, 15 and 21, hour 15 gives 21 and hour 22 gives 9. The list must
// be in ascending order for this to hold. A draw without rules or times gives 0.
int LinesManager::getNextRefreshForDraw(const std::string& id) const {
    const DrawData* draw = RulesDraw(id);
    if (!draw || draw->times.empty()) return 0;
    const int hour = serverHour();
    for (int t : draw->times)
        if (t > hour) return t;
    return draw->times.front();
}

// Points into currentState. A new reply, or an entry added by refreshLinesForSelectedDraw, can
// leave it dangling, so callers use it straight away.
const LinesManager::DrawResponse* LinesManager::FindDraw(const std::string& id) const {
    if (!currentState) return nullptr;
    for (const auto& d : currentState->draws)
        if (d.id == id) return &d;
    return nullptr;
}

// Merges two sources: first the draws in the player's state, then those in the rules that the
// state doesn't mention, shown with no lines. The id decides whether a draw is already listed, so
// none from the rules appears twice.
std::vector<LinesManager::DrawToDisplay> LinesManager::DrawList() const {
    std::vector<DrawToDisplay> list;
    if (currentState)
        for (const auto& d : currentState->draws) {
            const int lines = static_cast<int>(d.lines.size());
            if (RulesDraw(d.id)) {
                // One symbol filled in is enough to treat the draw as having results.
                bool drawn = !d.bonus1.empty() || !d.bonus2.empty();
                list.push_back({d.id, drawn, getNextRefreshForDraw(d.id), lines});
            } else {
                // A draw the rules no longer hold has no next run, so it is listed as finished
                // with time 0.
                list.push_back({d.id, true, 0, lines});
            }
        }
    if (GameRules::instance && GameRules::instance->_rules)
        for (const auto& r : GameRules::instance->_rules->draws)
            if (std::none_of(list.begin(), list.end(), [&](const DrawToDisplay& e) { return e.id == r.id; }))
                list.push_back({r.id, false, getNextRefreshForDraw(r.id), 0});
    std::stable_sort(list.begin(), list.end(),
                     [](const DrawToDisplay& a, const DrawToDisplay& b) { return ListOrder(a.id) < ListOrder(b.id); });
    return list;
}

// Picks the draw that runs soonest after the current hour. With times 14, 18 and 21, hour 14 gives
// the draw at 18, while hour 22 finds none later and falls back to the smallest time. It sorts a
// copy because the caller still needs the display order.
LinesManager::DrawToDisplay LinesManager::HeaderDraw(const std::vector<DrawToDisplay>& list) const {
    if (list.empty()) return {};
    std::vector<DrawToDisplay> byTime = list;
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const DrawToDisplay& a, const DrawToDisplay& b) { return a.time < b.time; });
    const int hour = serverHour();
    for (const auto& e : byTime)
        if (e.time > hour) return e;
    return byTime.front();
}

void LinesManager::SetDraws() {
    std::vector<DrawToDisplay> list = DrawList();
    if (DrawsHeader && !list.empty()) {
        DrawToDisplay header = HeaderDraw(list);
        DrawsHeader->setDrawData(header.id, header.time, header.amountLines);
    }
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
    if (drawsContainer) {
        // Counting down keeps the indexes still to visit valid even if a destroyed child leaves
        // the container at once.
        for (int i = drawsContainer->childCount() - 1; i >= 0; --i) Engine::Destroy(drawsContainer->GetChild(i));
        if (drawTemplate)
            for (const auto& e : list) {
                Engine::GameObject* card = Engine::Instantiate(drawTemplate, drawsContainer);
                card->transform()->localPosition = Engine::Vector3::Zero();
                card->transform()->localEulerAngles = Engine::Vector3::Zero();
                card->transform()->localScale = Engine::Vector3::One();
                card->SetName("Draw " + e.id);
                if (auto* draw = card->GetComponent<Draw>()) draw->setDrawId(e.id, e.results, e.amountLines, e.time);
            }
    }
    if (!lobbyReady) {
        lobbyReady = true;
        if (AWS::Instance) AWS::Instance->RecordEvent("Lobby_Ready", "Lobby", 0, 0, "");
    }
    if (BannersController::instance) BannersController::instance->showBanner();
}

void LinesManager::DrawSelected(const std::string& id) {
    selectedDraw = id;
    // Five slots for a draw the state has no entry for, which is how a draw without lines looks.
    int maxLines = 5;
    std::vector<LineResponse> lines;
    // Copies the values out, so the calls below don't depend on the entry staying where it is.
    if (const DrawResponse* draw = FindDraw(id)) {
        maxLines = draw->maxLines;
        lines = draw->lines;
    }
    refreshHeaders();
    // Lines were added from the number picker: it is told so and stays in charge, and the lines
    // page isn't opened. The flag counts for one call only.
    if (inPickNumbers) {
        if (PickNumbers::instance) PickNumbers::instance->linesAdded();
        inPickNumbers = false;
    } else if (Lines) {
        Lines->ChangeState();
    }
    SpawnLines(maxLines, lines, true);
}

void LinesManager::refreshHeaders() {
    const DrawResponse* draw = FindDraw(selectedDraw);
    const int lines = draw ? static_cast<int>(draw->lines.size()) : 0;
    const int next = getNextRefreshForDraw(selectedDraw);
    if (LinesHeader) LinesHeader->setDrawData(selectedDraw, next, lines);
    if (PickNumbersHeader) PickNumbersHeader->setDrawData(selectedDraw, next, lines);
    Engine::Color tint = DrawsAssets::getDrawColor(selectedDraw);
    // The draw's colour is used as a faint wash behind both pages, so only its alpha is changed.
    tint.a = 0.15f;
    if (colorBG_lines) colorBG_lines->color = tint;
    if (colorBG_numbers) colorBG_numbers->color = tint;
    if (Countdown::instance) Countdown::instance->setTime({next, 0});
}

Engine::Color LinesManager::selectedDrawColor() {
    return DrawsAssets::getDrawColor(instance ? instance->selectedDraw : std::string());
}

// Any id other than the two tested gets the last name, the empty one included.
std::string LinesManager::DrawLogName(const std::string& id) {
    if (id == "morning") return "VudodUrud";
    if (id == "afternoon") return "DezedAdara";
    return "VozovEdad";
}

std::string LinesManager::getCurrentDrawName() const {
    // The scratch screen can be open over a selected draw, so it is tested first and events are
    // then logged under its own name.
    if (bonusScratchScreen && bonusScratchScreen->activeInHierarchy()) return "bonusScratch";
    return DrawLogName(selectedDraw);
}

void LinesManager::goToDrawsPage() {
    if (drawsPage) drawsPage->ChangeState();
}

void LinesManager::OnApplicationFocus(bool focus) {
    const double now = Engine::Time::fixedTime();
    if (!focus) {
        timerNoFocus = now;
        return;
    }
    // An ad takes the focus away too, and isWatchingAd keeps its end from causing a reload.
    // Otherwise an absence of at least focusReloadSeconds does.
    if (loadLines && !isWatchingAd && now - timerNoFocus >= focusReloadSeconds) {
        if (PopupsManager::instance) PopupsManager::instance->showLoading(false, LoadingText);
        // Cleared before the load, or stateAnswered would take its reply for newly added slots and
        // open the selected draw.
        addingLines = false;
        getState();
    }
    if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
}

// ---- slots ----

int LinesManager::linesToAdd(int count, bool pastAt) const {
    // How many slots one add brings, from the rules before or after the threshold. pastAt says
    // whether a count equal to the threshold is already past it. Say the threshold is 10 and all
    // 10 slots were full: after the add, SpawnLines passes the larger row count and AnimatingLines
    // the 10 filled lines with pastAt true, and both get the after-threshold amount.
    if (!GameRules::instance || !GameRules::instance->_rules) return 0;
    const GameRulesResponse& r = *GameRules::instance->_rules;
    const bool past = pastAt ? count >= r.linesThreshold : count > r.linesThreshold;
    return past ? r.adRulesAfterThreshold.linesToAdd : r.adRules.linesToAdd;
}

// Rebuilds the rows from nothing: empty slots first, then the line data, then refreshLines writes
// the data into the rows and starts the animation. maxLinesAvailable and animate must be set
// before spawnEmptyLines, which reads both.
void LinesManager::SpawnLines(int maxLines, const std::vector<LineResponse>& lines, bool _animate) {
    maxLinesAvailable = maxLines;
    animate = _animate;
    spawnEmptyLines();
    if (addingLines) {
        const int rows = static_cast<int>(_lineObjects.size());
        // The cap keeps the loop from starting below row 0 when the rules add more slots than
        // there are rows. Only these last rows are hidden, since the older ones were on screen
        // before.
        const int n = std::min(linesToAdd(rows, false), rows);
        for (int i = rows - n; i < rows; ++i) _lineObjects[i]->Hide();
    }
    for (const auto& line : lines) {
        std::vector<std::string> numbers;
        for (int n : line.numbers) numbers.push_back(std::to_string(n));
        std::vector<BonusType> bonuses;
        for (const auto& b : line.bonus) bonuses.push_back(BonusTypes::FromString(b));
        AddLine(numbers, bonuses);
    }
    refreshLines();
    // Reached without animation, that is after lines were saved rather than on opening a draw. The
    // key is written only if absent, so a value stored later isn't overwritten.
    if (!lines.empty() && tokens > 0 && !_animate && !Engine::PlayerPrefs::HasKey("RateUs"))
        Engine::PlayerPrefs::SetInt("RateUs", 0);
}

void LinesManager::spawnEmptyLines() {
    // The running animation walks _lineObjects, which is emptied below, so it has to stop first. A
    // stopped routine never reaches its own last line, hence animating is cleared here.
    if (rowAnimation && IsRoutineRunning(rowAnimation)) {
        StopRoutine(rowAnimation);
        animating = false;
    }
    rowAnimation = 0;
    _lineObjects.clear();
    _lines.clear();
    if (!_linesContainer) return;
    for (int i = _linesContainer->childCount() - 1; i >= 0; --i) Engine::Destroy(_linesContainer->GetChild(i));
    if (!_lineTemplate) return;
    for (int i = 1; i <= maxLinesAvailable; ++i) {
        Engine::GameObject* row = Engine::Instantiate(_lineTemplate, _linesContainer);
        auto* t = row->transform();
        t->localPosition = {t->localPosition.x, t->localPosition.y, 0};
        t->localEulerAngles = Engine::Vector3::Zero();
        t->localScale = Engine::Vector3::One();
        row->SetName("Line " + std::to_string(i));
        auto* line = row->GetComponent<Line>();
        if (!line) continue;
        // When slots are being added SpawnLines picks the rows to hide itself, so none are hidden
        // here.
        if (animate && !addingLines) line->Hide();
        _lineObjects.push_back(line);
    }
}

// Keeps each number both as text, which the row shows, and as an integer. Text that isn't a number
// becomes 0.
void LinesManager::AddLine(const std::vector<std::string>& numbersNew, const std::vector<BonusType>& bonusNew) {
    LineData data;
    data.numbersString = numbersNew;
    for (const auto& n : numbersNew) data.numbers.push_back(std::atoi(n.c_str()));
    data.bonuses = bonusNew;
    data.lineNumber = getNextLineNumber();
    _lines.push_back(std::move(data));
}

// Fills row k with line k and leaves the rows beyond the last line as empty slots. The buttons
// follow from the counts: 10 rows with 7 lines offer adding and auto-filling, 10 rows with 10
// lines offer more slots, and a full set at the maximum offers nothing.
void LinesManager::refreshLines() {
    for (size_t k = 0; k < _lines.size() && k < _lineObjects.size(); ++k)
        _lineObjects[k]->setAllInfo(_lines[k].lineNumber, _lines[k].numbersString, _lines[k].bonuses);
    Engine::PlayerPrefs::SetInt("addedLines", static_cast<int>(_lines.size()));
    auto show = [](Engine::GameObject* button, bool on) {
        if (button) button->SetActive(on);
    };
    const int rows = static_cast<int>(_lineObjects.size());
    const int maxLines = GameRules::instance ? GameRules::instance->getMaxLines() : 50;
    if (rows != static_cast<int>(_lines.size())) {
        show(_moreLinesButton, false);
        show(_addLineButton, true);
        show(_autoLinesButton, true);
    } else if (rows < maxLines) {
        show(_moreLinesButton, true);
        show(_autoLinesButton, false);
        show(_addLineButton, false);  // every slot is filled: only more slots help
        if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
    } else {
        show(_moreLinesButton, false);
        show(_addLineButton, false);
        show(_autoLinesButton, false);
    }
    if (animate) AnimateLines();
    else animate = true;
}

void LinesManager::AnimateLines() {
    if (rowAnimation && IsRoutineRunning(rowAnimation)) StopRoutine(rowAnimation);
    rowAnimation = StartRoutine(AnimatingLines());
}

// Brings the rows in one by one, 0.1 seconds apart, so 10 rows take about a second, plus the half
// second at the end. animating stays true for all of it, which is how DisablingScreen knows there
// is something to cut short.
Engine::Routine LinesManager::AnimatingLines() {
    animating = true;
    if (!addingLines) {
        if (scroll) scroll->SetVerticalNormalizedPosition(1);
        const int rows = static_cast<int>(_lineObjects.size());
        // About 3.3 frames of scrolling per row: 10 rows give 33 steps and 25 rows give 82. Longer
        // lists aren't scrolled, and a scroll still running isn't started twice.
        if (scrollAnimate && rows <= 25 && !(scrollRun && IsRoutineRunning(scrollRun)))
            scrollRun = StartRoutine(moveScroll(0, rows * 33 / 10));
        for (size_t i = 0; i < _lineObjects.size(); ++i) {
            _lineObjects[i]->Appear();
            co_await Engine::WaitForSeconds(0.1);
        }
    } else {
        const int rows = static_cast<int>(_lineObjects.size());
        // Uses the filled lines, not the rows, and counts the threshold itself as past, to arrive
        // at the same rows SpawnLines hid.
        const int n = std::min(linesToAdd(static_cast<int>(_lines.size()), true), rows);
        for (int i = rows - n; i < rows; ++i) {
            _lineObjects[i]->Appear();
            co_await Engine::WaitForSeconds(0.1);
        }
        // Cleared only after the loop, as the branch above depends on it. The next state reply
        // then no longer reopens the draw.
        addingLines = false;
    }
    co_await Engine::WaitForSeconds(0.5);
    animating = false;
}

// Moves the list evenly from 1 - position down to 0, one step a frame. With position 0 and 33
// steps each frame moves it by 1/33. Each value is worked out from k instead of the previous one,
// so rounding doesn't add up. Zero steps only set the start.
Engine::Routine LinesManager::moveScroll(float position, int steps) {
    co_await Engine::WaitForSeconds(0.8);
    if (scroll) scroll->SetVerticalNormalizedPosition(1 - position);
    const float step = steps > 0 ? (1 - position) / static_cast<float>(steps) : 0;
    for (int k = 1; k <= steps; ++k) {
        co_await Engine::NextFrame();
        if (scroll) scroll->SetVerticalNormalizedPosition(1 - position - static_cast<float>(k) * step);
    }
    // Set once a run has finished, so that later openings don't scroll by themselves.
    scrollAnimate = false;
}

// Called when the screen goes away in mid-animation. It stops the routine and each row's clip,
// then puts the scale back to one so that no row stays at the size the clip had reached.
void LinesManager::DisablingScreen() {
    if (!animating) return;
    if (rowAnimation) StopRoutine(rowAnimation);
    rowAnimation = 0;
    for (auto* line : _lineObjects) {
        if (auto* a = line->GetComponent<Engine::Animation>()) a->Stop();
        line->transform()->localScale = Engine::Vector3::One();
    }
    // The rows are at rest: nothing is left to appear.
    animating = false;
    // Left set, it would make the next state reply open the selected draw again.
    addingLines = false;
}

void LinesManager::hideButtons() {
    for (auto* button : {_moreLinesButton, _addLineButton, _autoLinesButton})
        if (button) button->SetActive(false);
}

void LinesManager::refreshLinesForSelectedDraw(int maxLines, const std::vector<LineResponse>& lines) {
    // The stored state is changed first because refreshHeaders and SetDraws below take their line
    // counts from it. A draw without an entry gets a new one, so that FindDraw knows it from now
    // on.
    if (currentState) {
        auto& draws = currentState->draws;
        auto it = std::find_if(draws.begin(), draws.end(), [&](const DrawResponse& d) { return d.id == selectedDraw; });
        if (it != draws.end()) {
            it->maxLines = maxLines;
            it->lines = lines;
        } else {
            DrawResponse entry;
            entry.id = selectedDraw;
            entry.maxLines = maxLines;
            entry.lines = lines;
            draws.push_back(std::move(entry));
        }
    }
    SpawnLines(maxLines, lines, false);
    refreshHeaders();
    SetDraws();
}

void LinesManager::addMoreLines(bool fromTokens) {
    if (fromTokens && AWS::Instance) {
        const int cost = GameRules::instance ? GameRules::instance->getLinesCost() : 0;
        const int balance = TokensAnimation::instance ? TokensAnimation::instance->getTokens() : 0;
        const bool vip = VIPController::instance && VIPController::instance->isVIP;
        AWS::Instance->RecordEvent("More_Lines_Bought", getCurrentDrawName(), static_cast<float>(cost),
                                   static_cast<float>(balance - cost), vip ? "VIP" : "NotVIP");
    }
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, LoadingText);
    if (!AWS::Instance) return;
    AddLinesRequest request;
    request.FBid = FacebookManager::FBid();
    request.fromTokens = fromTokens;
    request.id = selectedDraw;
    Engine::Ref<LinesManager> self(this);
    // The loading popup stays up after a success, since OnAddLinesReturned loads the state and
    // SetDraws hides it. On an error showError takes over.
    AWS::Instance->CallLambdaFunctionWithCallback(addLinesFunction, request, [self](const AWS::ErrorText& error) {
        if (self) self->OnAddLinesReturned(error);
    });
}

void LinesManager::OnAddLinesReturned(const std::optional<std::string>& err) {
    if (AWS::IsError(err)) {
        if (PopupsManager::instance) PopupsManager::instance->showError();
        return;
    }
    addingLines = true;
    // If the lines page isn't showing, the add came from the number picker, and DrawSelected must
    // return there. It has to be settled now, before the reply changes the screens.
    inPickNumbers = !(Lines && Lines->isActiveAndEnabled());
    getState();
}

void LinesManager::adGranted() {
    adFinished();
    addMoreLines(false);
    if (PopupsManager::instance) PopupsManager::instance->hideOutOfLines();
    if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
}

// Gives extra slots in return for an ad, or for nothing when the rules ask for neither kind. An
// interstitial wins if both are set. If the ad isn't loaded, it is requested and waitforAd calls
// this method again once it is ready.
void LinesManager::watchAdAndAddLines() {
    AdRules rules;
    if (GameRules::instance && GameRules::instance->_rules) rules = GameRules::instance->_rules->adRules;
    AdController* ads = AdController::Instance;
    Engine::Ref<LinesManager> self(this);
    auto granted = [self] {
        if (self) self->adGranted();
    };
    auto ended = [self] {
        if (self) self->isWatchingAd = false;
    };
    if (rules.addLinesInterstitial) {
        if (ads && ads->IsInterstitialAdReady()) {
            // Set before the ad opens, because the ad takes the focus away and coming back must
            // not reload the state.
            isWatchingAd = true;
            adStarted();
            ads->ShowInterstitialAd(granted, ended);
        } else {
            if (ads) ads->RequestInterstitialAd();
            StartRoutine(waitforAd(true));
        }
    } else if (rules.addLinesRewarded) {
        if (ads && ads->IsRewardedAdReady()) {
            isWatchingAd = true;
            adStarted();
            ads->ShowRewardedAd(granted, ended);
        } else {
            if (ads) ads->RequestRewardedAd();
            StartRoutine(waitforAd(false));
        }
    } else {
        addMoreLines(false);
        if (PopupsManager::instance) PopupsManager::instance->hideOutOfLines();
    }
}

Engine::Routine LinesManager::waitforAd(bool interstitial) {
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, LoadingText);
    bool ready = false;
    // The lambda may write to the local by reference because the routine's frame, and ready with
    // it, lives on while it waits here.
    co_await AdController::WaitUntilReady(interstitial, 0.3, [&ready](bool r) { ready = r; });
    // No ad within the wait: nothing is granted and the out-of-lines popup stays up.
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
    if (ready) watchAdAndAddLines();
}

void LinesManager::adStarted() {
    if (!AWS::Instance) return;
    // The last two values are the started and finished counts: this adds one start, and adFinished
    // adds one finish.
    AWS::Instance->CallLambdaFunctionWithoutCallback(adCountLambda, AdCountRequest{FacebookManager::FBid(), 1, 0});
}

void LinesManager::adFinished() {
    if (!AWS::Instance) return;
    AWS::Instance->CallLambdaFunctionWithoutCallback(adCountLambda, AdCountRequest{FacebookManager::FBid(), 0, 1});
}

void LinesManager::showResultsForSelectedDraw(const std::string& id) {
    // Remembered because goToResultsAfterDrawAnimation looks the draw up again by this id. The
    // entry itself isn't kept, as a reply may replace the state while the animation runs.
    selectedDraw = id;
    const DrawResponse* entry = FindDraw(id);
    if (!entry || !DrawAnimationController::instance) return;
    DrawAnimationController::instance->ShowDrawAnimation(
        {entry->number1, entry->number2, entry->number3, entry->number4, entry->number5},
        {BonusSprites::getBonusTypeFromString(entry->bonus1), BonusSprites::getBonusTypeFromString(entry->bonus2)},
        entry->lines, entry->date);
}

// ---- results ----

LinesManager::Scoring LinesManager::Score(const DrawResponse& draw, const std::vector<int>& prizeAmounts, int jackpot) {
    const std::vector<int> drawn = {draw.number1, draw.number2, draw.number3, draw.number4, draw.number5};
    const std::vector<std::string> symbols = {draw.bonus1, draw.bonus2};
    Scoring s;
    int counters[LineRules::HighestNumber] = {};
    int matched = 0;
    int items = 0;
    int bestCash = 0;
    int bestTokens = 0;
    for (size_t i = 0; i < draw.lines.size(); ++i) {
        const LineResponse& line = draw.lines[i];
        items += LineRules::Cells;
        // Counts on how many lines each drawn number appears. The range test comes first because n
        // - 1 indexes the counters.
        for (int n : drawn)
            if (LineRules::IsNumber(n) && std::find(line.numbers.begin(), line.numbers.end(), n) != line.numbers.end())
                ++counters[n - 1];
        const PrizeTable::Match m = PrizeTable::MatchLine(line.numbers, line.bonus, drawn, symbols);
        matched += m.numbers + m.symbols;
        const PrizeTable::Prize prize =
            PrizeTable::PrizeFor(m, prizeAmounts, draw.jackpot == 1, jackpot, draw.jackpotWinners);
        s.cash += prize.cash;
        s.tokens += prize.tokens;
        if (prize.cash < 1 && prize.tokens < 1) continue;
        ++s.winningLines;
        // Any cash beats any amount of tokens. With prizes of 500 tokens, 2 cash and 900 tokens in
        // that order, the 2 cash ends up as the biggest win. Equal prizes keep the earlier line.
        if (prize.cash > bestCash) {
            bestCash = prize.cash;
            s.biggestWin = prize.cash;
            s.isBiggestWinMoney = true;
        } else if (bestCash == 0 && prize.tokens > bestTokens) {
            bestTokens = prize.tokens;
            s.biggestWin = prize.tokens;
            s.isBiggestWinMoney = false;
        } else {
            continue;
        }
        // Reached only when this line became the best so far; the continue above skips the others.
        s.bestLine = line;
        s.bestLineNumber = static_cast<int>(i) + 1;
    }
    // The strict comparison gives a tie to the lowest number: if 4 and 17 are each on three lines,
    // 4 is chosen.
    for (int n = 1; n <= LineRules::HighestNumber; ++n)
        if (counters[n - 1] > s.luckyNumberTimes) {
            s.luckyNumber = n;
            s.luckyNumberTimes = counters[n - 1];
        }
    // Whole percent, rounded down, of cells that matched. With 7 cells a line, two lines make 14
    // cells, and 5 matches give 500 / 14 = 35. A draw without lines gives 0 and avoids dividing by
    // zero.
    s.accuracy = items > 0 ? 100 * matched / items : 0;
    return s;
}

void LinesManager::goToResultsAfterDrawAnimation() {
    if (const DrawResponse* entry = FindDraw(selectedDraw)) showResults(*entry);
}

// Scores the draw, stores the winnings and opens the matching popup. The winnings are written
// before the popup check, so they are kept even when there is no popup manager.
void LinesManager::showResults(const DrawResponse& response) {
    if (const DrawData* rules = RulesDraw(response.id)) {
        jackpotAmount = static_cast<float>(rules->jackpot);
    } else {
        jackpotAmount = 0;
        Engine::Debug::LogWarning("LinesManager: draw " + response.id +
                                  " is not in the rules; its jackpot counts as 0");
    }
    std::vector<int> amounts;
    if (GameRules::instance && GameRules::instance->_rules) amounts = GameRules::instance->_rules->prizeAmounts;
    const Scoring s = Score(response, amounts, static_cast<int>(jackpotAmount));
    // Coming back to the app now must not reload the lobby under the results; the next getState
    // allows it again.
    loadLines = false;
    Engine::PlayerPrefs::SetInt("winningsM", s.cash);
    Engine::PlayerPrefs::SetInt("winningsT", s.tokens);
    // The claim that follows pays this draw; a scratch card won before stays open on the server.
    if (BonusScratchController::instance) BonusScratchController::instance->winner = false;

    PopupsManager* popups = PopupsManager::instance;
    if (!popups) return;
    // A jackpot draw takes the winning popup even with no cash or tokens, which can happen when
    // the rules lack the draw and its jackpot counts as 0.
    if (response.jackpot != 1 && s.cash == 0 && s.tokens == 0) popups->showResultsNoWin(ScoredDrawOf(response, s));
    else popups->showResults(ScoredDrawOf(response, s));
}

namespace {
// The best line against the drawn numbers and symbols: its drawn cells, its symbols' art.
ScoredLine RowOf(const LinesManager::LineResponse& line, int lineNumber, const std::vector<int>& drawn,
                 const std::vector<BonusType>& drawnSymbols, Engine::Color drawnColour) {
    ScoredLine row{.lineNumber = lineNumber, .drawnColour = drawnColour};
    // A number counts as drawn wherever it came in the draw; its position doesn't matter. The
    // symbols below are judged the same way.
    for (int n : line.numbers) row.numbers.push_back({n, std::find(drawn.begin(), drawn.end(), n) != drawn.end()});
    for (const auto& name : line.bonus) {
        const BonusType b = BonusSprites::getBonusTypeFromString(name);
        const bool hit = std::find(drawnSymbols.begin(), drawnSymbols.end(), b) != drawnSymbols.end();
        row.symbols.push_back({hit ? BonusSprites::Shadowed(b) : BonusSprites::Plain(b), hit});
    }
    return row;
}
}  // namespace

// Collects what the popups show, so that they need neither the state nor the rules. Logo and
// summary background stay unset without DrawsAssets, and the best line stays empty when no line
// won.
ScoredDraw LinesManager::ScoredDrawOf(const DrawResponse& response, const Scoring& s) const {
    const std::string id = getCurrentDraw();
    ScoredDraw out{.drawn = {response.number1, response.number2, response.number3, response.number4, response.number5},
                   .shownDate = DrawsAssets::ShownDate(response.date),
                   .winningLines = s.winningLines,
                   .luckyNumber = s.luckyNumber,
                   .luckyNumberTimes = s.luckyNumberTimes,
                   .accuracy = s.accuracy,
                   .biggestWin = s.biggestWin,
                   .isBiggestWinMoney = s.isBiggestWinMoney,
                   .jackpotWinners = response.jackpot == 1 ? std::max(1, response.jackpotWinners) : 0};
    const std::vector<BonusType> symbols = {BonusSprites::getBonusTypeFromString(response.bonus1),
                                            BonusSprites::getBonusTypeFromString(response.bonus2)};
    for (BonusType b : symbols) out.drawnSymbols.push_back(BonusSprites::Shadowed(b));
    if (DrawsAssets::instance) {
        out.logo = DrawsAssets::instance->getDrawLogo(id, out.shownDate);
        out.summaryBG = DrawsAssets::instance->getDrawSummaryBG(id, out.shownDate);
    }
    out.colour = DrawsAssets::getDrawColor(id, out.shownDate);
    if (const DrawData* rules = RulesDraw(id)) out.jackpot = rules->jackpot;
    // out.drawn and out.colour are filled by now, and the row is marked from them. Without a draw
    // id the drawn cells are white.
    if (s.bestLine)
        out.bestLine =
            RowOf(*s.bestLine, s.bestLineNumber, out.drawn, symbols, id.empty() ? Engine::Color::White() : out.colour);
    return out;
}
