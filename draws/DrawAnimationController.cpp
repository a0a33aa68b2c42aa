/*
 * Plays a draw whose result is handed in; chance here affects just looks and small delays.
 * ShowDrawAnimation stops earlier routines, resets the run state and fills the drum, then starts
 * one routine that speeds the propeller up and another that reveals balls on fixed waits. A reveal
 * swaps a drum ball for the shared outgoing ball, then for its slot, and adds it to the
 * AlreadyDrawn lists. Half a second later the scoring marks the player's rows and picks the best
 * line from those lists. goToResults ends the show and hands control to the LinesManager.
 */
#include "draws/DrawAnimationController.h"

#include "draws/BonusSprites.h"
#include "draws/DrawBall.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/Line.h"
#include "draws/LinesManager.h"

#include "wire/draws/LineRules.h"
#include "wire/draws/PrizeTable.h"

#include "engine/Runtime.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace Engine;

namespace {
// Both names must match clips on LinesBG. The hide clip also gives the panel its starting pose,
// since showBestLineView samples its end.
constexpr const char* HideClip = "HideToBottom";
constexpr const char* AppearClip = "AppearFromBottom";

bool holds(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
bool holds(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// No parent, no such child or no such component gives null, so callers need a single test.
template <class T>
T* childComponent(GameObject* go, const char* child) {
    GameObject* c = go ? go->FindChild(child) : nullptr;
    return c ? c->GetComponent<T>() : nullptr;
}
}  // namespace

// A later controller takes over `instance`. The frame rate also sets the length of the panel's
// cross-fade, because swapAlphas steps once a frame.
void DrawAnimationController::Awake() {
    instance = this;
    Application::SetTargetFrameRate(FrameRate);
}

// Clears the pointer just when it still refers to this controller, so destroying an old one after
// a new one has woken leaves the new one registered.
void DrawAnimationController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The propeller speed doubles as the opacity of the effect image: 0 hides it, 0.5 shows it half, 1
// shows it fully.
void DrawAnimationController::Update() {
    if (propellerRotationEffect && propellerRotationEffect->isActiveAndEnabled())
        propellerRotationEffect->color = Color{1, 1, 1, rotation};
}

std::string DrawAnimationController::Label(int number) {
    std::string text = std::to_string(number);
    if (number >= 0 && number <= 9) text.insert(text.begin(), '0');
    return text;
}

Color DrawAnimationController::drawColor(int64_t date) const {
    std::string id = LinesManager::instance ? LinesManager::instance->getCurrentDraw() : std::string();
    return DrawsAssets::getDrawColor(id, DrawsAssets::ShownDate(date));
}

// Values other than 1 and 2 fall to the third template, so a reference comes back whatever Range
// yields. The prefab itself may be unset, which addBall checks.
const Prefab& DrawAnimationController::randomBallTemplate() {
    switch (random.Range(1, 4)) {
        case 1: return ballTemplate1;
        case 2: return ballTemplate2;
        default: return ballTemplate3;
    }
}

void DrawAnimationController::ShowDrawAnimation(const std::vector<int>& drawResults,
                                                const std::vector<BonusType>& bonusResults,
                                                const std::vector<LineResponse>& lines, int64_t date) {
    // An earlier show's reveals would fill this show's slots.
    StopAllRoutines();
    std::vector<int> undrawn;
    for (int n = 1; n <= LineRules::HighestNumber; ++n) undrawn.push_back(n);
    // Copies, because the reveal routines and the scoring read them for many seconds after this
    // call has returned.
    _drawResults = drawResults;
    _bonusResults = bonusResults;
    _lines = lines;
    bestLine.reset();
    bestLineIndex = -1;
    maxT = 0;
    maxM = 0;
    if (continueButton) continueButton->SetActive(false);
    const std::string id = LinesManager::instance ? LinesManager::instance->getCurrentDraw() : std::string();
    if (jackpotLogo && DrawsAssets::instance)
        jackpotLogo->sprite = DrawsAssets::instance->getDrawLogo(id, DrawsAssets::ShownDate(date));

    // Must agree with the pose that showBestLineView sets further down, or the first tap on the
    // panel would play the wrong clip.
    showingLines = false;
    correctBalls.assign(lines.size(), 0);
    for (GameObject* slot : {Number1, Number2, Number3, Number4, Number5, Bonus1, Bonus2})
        if (slot) slot->SetActive(false);
    AlreadyDrawnNumbers.clear();
    AlreadyDrawnBonuses.clear();
    balls.clear();
    // Going from the last child to the first keeps the remaining indexes valid even if Destroy
    // detaches a child at once.
    if (ballsContainer)
        for (int i = ballsContainer->childCount() - 1; i >= 0; --i) Destroy(ballsContainer->GetChild(i));

    const Color color = drawColor(date);
    // Without a template a bare object takes the ball's place, so `balls` still gains one entry
    // per call and the reveal indexes stay right.
    auto addBall = [&](const std::string& name, const std::string& label, Color c, const SpritePtr& icon) {
        const Prefab& make = randomBallTemplate();
        GameObject* ball = make ? Instantiate(make, ballsContainer) : GameObject::Create("Ball", ballsContainer);
        ball->SetName("Ball " + name);
        ball->transform()->localPosition = {0, 0, 0};
        ball->transform()->localScale = {1, 1, 1};
        ball->transform()->localEulerAngles = {0, 0, 0};
        if (auto* info = ball->GetComponent<DrawBall>()) info->setInfo(label, c, icon);
        balls.emplace_back(ball);
    };
    // Drawn balls go in first, in the order given, because the reveal finds them by index: number
    // i is balls[i], symbol j is balls[_drawResults.size() + j]. With five numbers, the second
    // symbol is balls[6]. A repeated number still gets its own ball, which keeps the lists
    // aligned.
    for (int n : drawResults) {
        if (auto it = std::find(undrawn.begin(), undrawn.end(), n); it != undrawn.end()) undrawn.erase(it);
        addBall(std::to_string(n), Label(n), color, nullptr);
    }
    for (BonusType b : bonusResults) addBall(BonusTypes::Name(b), "00", BonusColor, BonusSprites::Shadowed(b));
    for (int n : undrawn) addBall(std::to_string(n), Label(n), color, nullptr);
    for (int i = 0; i < BonusTypes::Count; ++i) {
        auto b = static_cast<BonusType>(i);
        if (std::find(bonusResults.begin(), bonusResults.end(), b) == bonusResults.end())
            addBall(BonusTypes::Name(b), "00", BonusColor, BonusSprites::Shadowed(b));
    }

    if (DrawAnimPopup) DrawAnimPopup->SetActive(true);
    // speedUp rests for half a second before its first step, so the speed left by an earlier show
    // has to be cleared here.
    setRotation(0);
    StartRoutine(speedUp());
    StartRoutine(drawNumbers(date));
    showBestLineView();
    RefreshBestLine();
    showUserLines();
}

// Stops the routines before handing over, so that a pending reveal or refresh does not go on
// working on a closed popup.
void DrawAnimationController::goToResults() {
    if (DrawAnimPopup) DrawAnimPopup->SetActive(false);
    StopAllRoutines();
    if (LinesManager::instance) LinesManager::instance->goToResultsAfterDrawAnimation();
}

void DrawAnimationController::setRotation(float value) {
    rotation = value;
    updatePropellersSpeed();
}

void DrawAnimationController::updatePropellersSpeed() {
    if (propellerRotate) propellerRotate->speed = rotation;
}

// Reaches full speed after 3 s (0.5 s of rest, then five steps of 0.5 s), which is 2 s before
// drawNumbers reveals its first ball.
Routine DrawAnimationController::speedUp() {
    co_await WaitForSeconds(0.5);
    for (float v : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}) {
        setRotation(v);
        co_await WaitForSeconds(0.5);
    }
    setRotation(1);
}

Routine DrawAnimationController::slowDown() {
    co_await WaitForSeconds(random.Range(0.0f, 0.3f));
    for (float v : {1.0f, 0.7f, 0.4f, 0.1f}) {
        setRotation(v);
        co_await WaitForSeconds(0.3);
    }
    setRotation(0);
}

// The outgoing ball starts where the drawn ball is in the drum and reaches its slot in the 0.3 s
// before the slot shows (game time); the drum ball goes.
void DrawAnimationController::sendBallDown(size_t drumBall, GameObject* slot) {
    GameObject* from = drumBall < balls.size() ? balls[drumBall].get() : nullptr;
    if (goDownBall) {
        // One outgoing ball serves each reveal, so an earlier move is ended before the ball is
        // placed again; otherwise two tweens could write its position.
        goDownTween.Kill();
        if (from) goDownBall->transform()->SetPosition(from->transform()->position());
        goDownBall->SetActive(true);
        if (slot)
            goDownTween = Tween::Move(goDownBall->transform(), slot->transform()->position(), GoDownSeconds)
                              .Ease(Ease::Linear())
                              .Play();
    }
    // Goes last, because its position has just been read as the starting point. Its entry in
    // `balls` is not erased, so later indexes do not shift.
    if (from) Destroy(from);
}

// The index must lie within _drawResults. That is not checked here; drawNumbers does it before
// calling.
void DrawAnimationController::revealNumber(int index, Color color) {
    const std::string label = Label(_drawResults[static_cast<size_t>(index)]);
    if (goDownBall) {
        if (auto* image = goDownBall->GetComponent<Image>()) image->color = color;
        if (auto* text = childComponent<Text>(goDownBall, "Number")) text->SetText(label);
        if (auto* b = goDownBall->FindChild("Bonus")) b->SetActive(false);
        if (auto* n = goDownBall->FindChild("Number")) n->SetActive(true);
    }
    GameObject* const numberSlots[LineRules::Numbers] = {Number1, Number2, Number3, Number4, Number5};
    sendBallDown(static_cast<size_t>(index), index < LineRules::Numbers ? numberSlots[index] : nullptr);
}

// Shows the outgoing ball's symbol child and hides its number child, the reverse of revealNumber,
// because one object plays both parts and may still carry the last reveal's look.
void DrawAnimationController::revealBonus(int slot, Color color) {
    const SpritePtr icon = BonusSprites::Shadowed(_bonusResults[static_cast<size_t>(slot)]);
    if (goDownBall) {
        if (auto* image = goDownBall->GetComponent<Image>()) image->color = color;
        if (auto* b = childComponent<Image>(goDownBall, "Bonus")) b->sprite = icon;
        if (auto* b = goDownBall->FindChild("Bonus")) b->SetActive(true);
        if (auto* n = goDownBall->FindChild("Number")) n->SetActive(false);
    }
    // The second drawn symbol goes into Bonus2, the first into Bonus1.
    sendBallDown(_drawResults.size() + static_cast<size_t>(slot), slot == 1 ? Bonus2 : Bonus1);
}

// Game time: 5 s of stirring, then 0.3 s of flight per ball and a 2 s pause after each but the
// last. Five numbers and two symbols bring up the last slot at about 5 + 7 × 0.3 + 6 × 2 = 19.1 s,
// and the continue button 1.5 s later.
Routine DrawAnimationController::drawNumbers(int64_t date) {
    const Color color = drawColor(date);
    int currentNumber = 0;
    int currentBonus = 0;
    if (goDownBall) goDownBall->SetActive(false);
    co_await WaitForSeconds(3);
    co_await WaitForSeconds(2);
    GameObject* const numberSlots[LineRules::Numbers] = {Number1, Number2, Number3, Number4, Number5};
    // The cells in a line's order: the numbers, then the symbols.
    for (int i = 0; i < LineRules::Cells; ++i) {
        if (i < LineRules::Numbers) {
            // A show given fewer numbers reveals what it has.
            if (static_cast<size_t>(currentNumber) < _drawResults.size()) {
                const int n = _drawResults[static_cast<size_t>(currentNumber)];
                revealNumber(currentNumber, color);
                co_await WaitForSeconds(GoDownSeconds);
                showNumber(numberSlots[currentNumber], Label(n), color);
                // Recorded before the delayed refreshes start, since RefreshBestLine reads this
                // list when it wakes. The 2 s pause leaves room for the half-second refresh before
                // the next ball.
                AlreadyDrawnNumbers.push_back(n);
                StartRoutine(waitAndRefreshLine());
                StartRoutine(waitAndRefreshAllLines(n, ""));
            }
            // Advances for a missing number too, and the 2 s pause below still runs, so each
            // missing number shortens the show by just its 0.3 s flight.
            ++currentNumber;
        } else {
            // The second drawn symbol goes first, into Bonus2.
            const int slot = currentBonus == 0 ? 1 : 0;
            // With a single symbol, the first pass finds nothing for slot 1 and shows nothing; the
            // second pass shows it in Bonus1.
            if (static_cast<size_t>(slot) < _bonusResults.size()) {
                const BonusType symbol = _bonusResults[static_cast<size_t>(slot)];
                revealBonus(slot, BonusColor);
                co_await WaitForSeconds(GoDownSeconds);
                showBonus(slot == 1 ? Bonus2 : Bonus1, BonusSprites::Shadowed(symbol), BonusColor);
                // The player's lines hold symbols as strings, and the scoring compares this name
                // with them exactly, so both must use the same spelling.
                const std::string name = BonusTypes::Name(symbol);
                AlreadyDrawnBonuses.push_back(name);
                StartRoutine(waitAndRefreshAllLines(0, name));
                StartRoutine(waitAndRefreshLine());
            }
            ++currentBonus;
        }
        if (i < LineRules::Cells - 1) co_await WaitForSeconds(2);
    }
    StartRoutine(slowDown());
    co_await WaitForSeconds(1.5);
    if (continueButton) continueButton->SetActive(true);
}

// Fills and shows the slot and hides the outgoing ball in one call, so the number passes from one
// to the other without being shown twice. The outgoing ball is hidden even when the slot is
// missing.
void DrawAnimationController::showNumber(GameObject* ball, const std::string& number, Color color) {
    if (ball) {
        if (auto* image = ball->GetComponent<Image>()) image->color = color;
        if (auto* text = childComponent<Text>(ball, "Number")) text->SetText(number);
        ball->SetActive(true);
        if (auto* anim = ball->GetComponent<Animation>()) anim->Play();
    }
    if (goDownBall) goDownBall->SetActive(false);
}

void DrawAnimationController::showBonus(GameObject* bonus, const SpritePtr& icon, Color color) {
    if (bonus) {
        if (auto* image = bonus->GetComponent<Image>()) image->color = color;
        if (auto* b = childComponent<Image>(bonus, "Bonus")) b->sprite = icon;
        bonus->SetActive(true);
        if (auto* anim = bonus->GetComponent<Animation>()) anim->Play();
    }
    if (goDownBall) goDownBall->SetActive(false);
}

Routine DrawAnimationController::waitAndRefreshLine() {
    co_await WaitForSeconds(0.5);
    RefreshBestLine();
}

// `bonus` is taken by value because the routine resumes after the caller's string may be gone; the
// copy lives in the coroutine's own frame.
Routine DrawAnimationController::waitAndRefreshAllLines(int number, std::string bonus) {
    co_await WaitForSeconds(0.5);
    UpdateLines(number, bonus);
}

// Live scoring.

void DrawAnimationController::showUserLines() {
    // Cleared before the rows are destroyed, since the list holds raw pointers to their
    // components. Without a container it stays empty and UpdateLines has no rows to mark.
    _lineObjects.clear();
    if (!_linesContainer) return;
    for (int i = _linesContainer->childCount() - 1; i >= 0; --i) Destroy(_linesContainer->GetChild(i));
    for (size_t k = 0; k < _lines.size(); ++k) {
        if (!lineTemplate) break;
        GameObject* row = Instantiate(lineTemplate, _linesContainer);
        row->transform()->localScale = {1, 1, 1};
        row->transform()->localPosition.z = 0;
        row->SetName("Line " + std::to_string(k + 1));
        auto* line = row->GetComponent<Line>();
        if (!line) continue;
        std::vector<std::string> numbers;
        for (int n : _lines[k].numbers) numbers.push_back(std::to_string(n));
        std::vector<BonusType> symbols;
        for (const auto& s : _lines[k].bonus) symbols.push_back(BonusSprites::getBonusTypeFromString(s));
        line->setAllInfo(static_cast<int>(k) + 1, numbers, symbols);
        line->hideCheck();
        if (auto* border = row->FindChild("OuterBorder")) border->SetActive(false);
        _lineObjects.push_back(line);
    }
}

// Takes one ball: a `number` other than 0 selects the number branch, and 0 means that `bonus`
// names a symbol. Hits add up in correctBalls across calls, so a ball must be passed once per
// show; a second pass would count it again. The loop stops at the shortest of the three lists.
void DrawAnimationController::UpdateLines(int number, const std::string& bonus) {
    const std::string id = LinesManager::instance ? LinesManager::instance->getCurrentDraw() : std::string();
    for (size_t k = 0; k < _lines.size() && k < _lineObjects.size() && k < correctBalls.size(); ++k) {
        const auto& line = _lines[k];
        Line* row = _lineObjects[k];
        if (number != 0) {
            if (auto it = std::find(line.numbers.begin(), line.numbers.end(), number); it != line.numbers.end()) {
                // Cells are numbered from 1: a hit at index 2 of the line marks position 3.
                row->setNumber(static_cast<int>(it - line.numbers.begin()) + 1, std::to_string(number), Color::White(),
                               gradientBg, id, nullptr, 0);
                ++correctBalls[k];
            }
        } else if (auto it = std::find(line.bonus.begin(), line.bonus.end(), bonus); it != line.bonus.end()) {
            row->setBonus(static_cast<int>(it - line.bonus.begin()) + 1,
                          BonusSprites::Shadowed(BonusSprites::getBonusTypeFromString(bonus)), gradientBg, true, false);
            ++correctBalls[k];
        }
        // The check mark goes by hits, not by prize: one number and one symbol are enough,
        // whatever the prize table says.
        if (correctBalls[k] >= 2) row->showCheck();
        else row->hideCheck();
    }
}

// The order of the tests matters: the jackpot has its own amount, and the two single hits get
// their fixed ranks before the table is asked. One number alone gives {0, 2} and one symbol alone
// {0, 1}, while one of each goes on to the table, where entry 0 means no prize.
DrawAnimationController::Value DrawAnimationController::LiveValue(int numbers, int symbols,
                                                                  const std::vector<int>* amounts,
                                                                  std::optional<int> jackpot) {
    if (!amounts || static_cast<int>(amounts->size()) < PrizeTable::EntryCount || !jackpot) return {};
    if (PrizeTable::IsJackpot(numbers, symbols)) return {*jackpot, 0};
    if (numbers == 1 && symbols == 0) return {0, 2};
    if (numbers == 0 && symbols == 1) return {0, 1};
    int entry = PrizeTable::EntryFor(numbers, symbols);
    if (entry == 0) return {};
    int amount = (*amounts)[static_cast<size_t>(entry)];
    return PrizeTable::IsCashEntry(entry) ? Value{amount, 0} : Value{0, amount};
}

// Rates each line afresh against the balls revealed so far, but keeps bestLine, maxM and maxT from
// earlier calls, so a line becomes the best just by beating the one already held.
void DrawAnimationController::RefreshBestLine() {
    const std::string id = LinesManager::instance ? LinesManager::instance->getCurrentDraw() : std::string();
    const std::vector<int>* amounts = GameRules::instance ? GameRules::instance->getPrizeAmounts() : nullptr;
    std::optional<int> jackpot;
    // The jackpot stays unset when there are no rules or no draw has this id. LiveValue then rates
    // each line at nothing, and a best line found earlier remains.
    if (GameRules::instance && GameRules::instance->_rules)
        for (const auto& d : GameRules::instance->_rules->draws)
            if (d.id == id) jackpot = static_cast<int>(d.jackpot);
    int count = 0;
    for (size_t k = 0; k < _lines.size(); ++k) {
        const auto& line = _lines[k];
        int n = 0, s = 0;
        for (int x : line.numbers) n += holds(AlreadyDrawnNumbers, x);
        for (const auto& x : line.bonus) s += holds(AlreadyDrawnBonuses, x);
        Value v = LiveValue(n, s, amounts, jackpot);
        if (v.cash < 1 && v.tokens < 1) continue;
        // The ranks 2 and 1 for a single hit serve to order lines and are not wins, so tokens
        // count from 3 up, cash from 1 up.
        if (v.cash >= 1 || v.tokens > 2) ++count;
        // Strictly greater, so among equal lines the first one found stays. Cash outranks tokens:
        // with maxT at 50, a line worth 1 in cash still takes over, and from then on token lines
        // are passed over.
        if (v.cash > maxM) {
            bestLine = line;
            bestLineIndex = static_cast<int>(k);
            maxM = v.cash;
        } else if (maxM == 0 && v.tokens > maxT) {
            bestLine = line;
            bestLineIndex = static_cast<int>(k);
            maxT = v.tokens;
        }
    }
    if (winningLinesText) winningLinesText->SetText(std::to_string(count) + "/" + std::to_string(_lines.size()));
    if (!Bestline) return;
    Bestline->resetLine(whiteBg);
    if (!bestLine) {
        Bestline->setAsEmptyLine();
        return;
    }
    // The marks follow the drawn lists, not the prize, so a refresh also colours new hits on a
    // best line that has not changed.
    for (size_t i = 0; i < bestLine->numbers.size() && i < LineRules::Numbers; ++i) {
        int n = bestLine->numbers[i];
        const int position = static_cast<int>(i) + 1;
        if (holds(AlreadyDrawnNumbers, n))
            Bestline->setNumber(position, std::to_string(n), Color::White(), gradientBg, id, nullptr, 0);
        else Bestline->setNumber(position, std::to_string(n), Color::Black(), whiteBg, "", nullptr, 0);
    }
    for (size_t i = 0; i < bestLine->bonus.size() && i < LineRules::Symbols; ++i) {
        const std::string& s = bestLine->bonus[i];
        const BonusType t = BonusSprites::getBonusTypeFromString(s);
        const int position = static_cast<int>(i) + 1;
        if (holds(AlreadyDrawnBonuses, s))
            Bestline->setBonus(position, BonusSprites::Shadowed(t), gradientBg, true, false);
        else Bestline->setBonus(position, BonusSprites::Plain(t), whiteBg, false, true);
    }
    Bestline->setLineNumber(bestLineIndex + 1);
    Bestline->setVisible();
}

CanvasGroup* DrawAnimationController::panelGroup(const char* name) const {
    return childComponent<CanvasGroup>(LinesBG ? LinesBG->gameObject() : nullptr, name);
}

void DrawAnimationController::showBestLineView() {
    if (auto* best = panelGroup("BestLine")) best->alpha = 1;
    if (auto* all = panelGroup("All Lines")) all->alpha = 0;
    if (showAll) showAll->SetActive(true);
    if (hideAll) hideAll->SetActive(false);
    if (LinesBG)
        if (const AnimationClip* hide = LinesBG->GetClip(HideClip)) {
            // Stop comes first so that a clip still playing does not overwrite the pose. Sampling
            // at the full length puts the panel straight where the hide clip ends, without a
            // visible slide.
            LinesBG->Stop();
            hide->Sample(LinesBG->gameObject(), hide->length());
        }
}

// showingLines flips as the clip starts, so the next tap reverses the direction without waiting
// for the slide. Appearing starts the fade at once; hiding holds it back by 0.4 s, which keeps the
// rows visible while the panel begins to move.
void DrawAnimationController::showOrHideAllLines() {
    if (showingLines) {
        if (LinesBG) LinesBG->Play(HideClip);
        showingLines = false;
        if (showAll) showAll->SetActive(true);
        if (hideAll) hideAll->SetActive(false);
        StartRoutine(waitAndShowBestLine());
    } else {
        if (LinesBG) LinesBG->Play(AppearClip);
        showingLines = true;
        if (showAll) showAll->SetActive(false);
        if (hideAll) hideAll->SetActive(true);
        StartRoutine(swapAlphas(panelGroup("BestLine"), panelGroup("All Lines")));
    }
}

Routine DrawAnimationController::waitAndShowBestLine() {
    co_await WaitForSeconds(0.4);
    co_await swapAlphas(panelGroup("All Lines"), panelGroup("BestLine"));
}

Routine DrawAnimationController::swapAlphas(CanvasGroup* hide, CanvasGroup* appear) {
    Ref<CanvasGroup> h(hide), a(appear);
    float fade = 0;
    while (true) {
        if (fade < 1) {
            fade += FadeStep;
            if (h) h->alpha = std::clamp(1 - fade, 0.0f, 1.0f);
            if (a) a->alpha = std::clamp(fade, 0.0f, 1.0f);
        } else {
            if (h) h->alpha = 0;
            if (a) a->alpha = 1;
            co_return;
        }
        co_await NextFrame();
    }
}
