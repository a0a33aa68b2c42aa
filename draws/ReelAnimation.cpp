/*
 * Runs a strip of five label cells past a centre slot and stops it on the multiplier given to
 * multiplierReturned. startAnimation resets everything and launches two routines: strip, which
 * moves the cells slot by slot, and buttons, which offers the boost and later the claim. multiply
 * sends the request through cashOut once the ad callback runs; strip checks the stop flag between
 * steps, then slows, lands and shows the prize. speed holds the seconds one step takes, so a
 * smaller value is faster.
 */
#include "draws/ReelAnimation.h"

#include "ads/AdController.h"
#include "draws/CashOutForm.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"
#include "draws/TickingPrize.h"
#include "shell/PopupsManager.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {

// The local y lane of a transform, written in whole units so that a move between slots always ends
// on the slot's exact value.
const TweenProperty kSnappedLocalY{TweenKind::LocalPosition,
                                   [](Component* c, float out[4]) {
                                       out[0] = out[2] = out[3] = 0;
                                       out[1] = static_cast<Transform*>(c)->localPosition.y;
                                   },
                                   [](Component* c, const float in[4], uint8_t lanes) {
                                       // Bit 2 of the mask is the y lane; x and z are never
                                       // written, so each cell keeps its own.
                                       if (lanes & 2) static_cast<Transform*>(c)->localPosition.y = std::round(in[1]);
                                   }};

Tween SnapMoveY(Transform* t, float y, float duration) {
    return Tween::Of(t, kSnappedLocalY, 2, {0, y, 0, 0}, duration).Ease(Ease::Linear());
}

// Callers compare the result with the slot constants by ==, so those must be whole numbers, each
// different from the others.
float SlotOf(const Text* cell) { return std::round(cell->transform()->localPosition.y); }

void SetAlpha(Graphic* g, float a) {
    if (!g) return;
    Color c = g->color;
    c.a = a;
    g->color = c;
}

CanvasGroup* Group(GameObject* go) { return go ? go->GetComponent<CanvasGroup>() : nullptr; }

}  // namespace

std::string ReelAnimation::Label(int multiplier) {
    std::string label = "x";
    label += std::to_string(multiplier);
    return label;
}

int ReelAnimation::multiplierAt(int k) const {
    // The double modulo wraps negative indexes too: with four multipliers, layout asks for index
    // -1 for the lower cell and gets 3.
    const int n = static_cast<int>(multipliers.size());
    return multipliers[((k % n) + n) % n];
}

int ReelAnimation::getNextMultiplier() {
    // The list is walked backwards and starts again from its end: three multipliers give indexes
    // 2, 1, 0, 2 and so on. Both -1 (a fresh start) and 0 lead to the last entry, so the list must
    // not be empty.
    if (indexMultiplier == -1 || indexMultiplier == 0) indexMultiplier = static_cast<int>(multipliers.size());
    --indexMultiplier;
    return multipliers[indexMultiplier];
}

Text* ReelAnimation::CellAt(float slot) const {
    for (Text* cell : numbers)
        if (cell && SlotOf(cell) == slot) return cell;
    return nullptr;
}

// Stopping the routines does not undo moves already handed to the tween system. A leftover one
// would go on pulling a cell away from the slot that layout gives it.
void ReelAnimation::killOwnTweens() {
    std::vector<GameObject*> own = {reel, Lines, boostButton, claimButton, claimMultipliedButton};
    for (Text* cell : numbers)
        if (cell) own.push_back(cell->gameObject());
    for (Image* arrow : {leftArrow, rightArrow})
        if (arrow) own.push_back(arrow->gameObject());
    for (Image* image : hideWhenChosen)
        if (image) own.push_back(image->gameObject());
    if (prize) own.push_back(prize->gameObject());
    for (GameObject* go : own)
        if (go) Tweens::Kill(go);
}

void ReelAnimation::startAnimation() {
    StopAllRoutines();
    killOwnTweens();
    indexMultiplier = -1;
    // An empty list in the rules leaves the present multipliers in place, since the code below
    // needs at least one.
    if (GameRules::instance && GameRules::instance->_rules && !GameRules::instance->_rules->multipliers.empty())
        multipliers = GameRules::instance->_rules->multipliers;
    if (upToX) upToX->SetText("UP TO " + std::to_string(multipliers.back()) + "X");
    stop = false;
    landing = false;
    enteredWhileLanding = 0;
    if (reel) {
        Transform* t = reel->transform();
        // The position is stored on the first run only. strip ends by moving the reel to -40 and
        // fading it, so a later run must put back the stored place, scale and alpha instead of
        // reading them.
        if (!originalPosSet) {
            originalPosReel = t->localPosition;
            originalPosSet = true;
        } else {
            t->localPosition = originalPosReel;
        }
        t->localScale = {1, 1, 1};
        if (auto* group = Group(reel)) group->alpha = 1;
    }
    hideImages(false);
    layout();
    speed = StartSpeed;
    for (Image* arrow : {leftArrow, rightArrow}) {
        if (!arrow) continue;
        SetAlpha(arrow, 1);
        arrow->transform()->localEulerAngles.z = 0;
    }
    for (Text* cell : numbers)
        if (cell) cell->gameObject()->SetActive(true);
    for (GameObject* button : {boostButton, claimButton, claimMultipliedButton}) {
        if (!button) continue;
        button->SetActive(false);
        if (auto* group = Group(button)) group->alpha = 0;
    }
    StartRoutine(strip());
    StartRoutine(buttons());
}

void ReelAnimation::layout() {
    if (Lines) Lines->transform()->localPosition = {0, 0, 0};
    const int n = static_cast<int>(multipliers.size());
    const float slots[] = {SlotCentre, SlotUpper, SlotAbove, SlotBelow, SlotLower};
    for (int i = 0; i < 5; ++i) {
        Text* cell = numbers[i];
        // With five multipliers, centre, upper and above take indexes 4, 3 and 2, and below and
        // lower take 1 and 0. The value is drawn before the null check, so an absent cell still
        // uses up its label.
        const int value = i < 3 ? getNextMultiplier() : multiplierAt(n - 1 - i);
        if (!cell) continue;
        Transform* t = cell->transform();
        t->localPosition = {t->localPosition.x, slots[i], t->localPosition.z};
        const float scale = i == 0 ? CentreScale : SideScale;
        t->localScale = {scale, scale, 1};
        cell->SetText(Label(value));
        cell->color = Color::Black();
    }
}

bool ReelAnimation::landsOnKnownLabel() const {
    return multiplierToWin > 0 &&
           std::find(multipliers.begin(), multipliers.end(), multiplierToWin) != multipliers.end();
}

// Moves one cell on by one slot: above, upper, centre, lower, below, then back to above. The slot
// is read from the cell's position, so a cell resting at none of the five is left alone.
void ReelAnimation::NextStep(Text* number, float duration) {
    if (!number) return;
    Transform* t = number->transform();
    const float slot = SlotOf(number);
    if (slot == SlotAbove) {
        number->gameObject()->SetActive(true);
        int value = getNextMultiplier();
        if (landing) {
            // A multiplier the list does not hold enters after one full pass without it.
            if (!landsOnKnownLabel() && enteredWhileLanding >= static_cast<int>(multipliers.size()))
                value = multiplierToWin;
            ++enteredWhileLanding;
        }
        number->SetText(Label(value));
        SnapMoveY(t, SlotUpper, duration).Play();
    } else if (slot == SlotUpper) {
        SnapMoveY(t, SlotCentre, duration).Play();
        Tween::Scale(t, CentreScale, duration).Ease(Ease::Linear()).Play();
    } else if (slot == SlotCentre) {
        SnapMoveY(t, SlotLower, duration).Play();
        Tween::Scale(t, SideScale, duration).Ease(Ease::Linear()).Play();
    } else if (slot == SlotLower) {
        SnapMoveY(t, SlotBelow, duration).Play();
    } else if (slot == SlotBelow) {
        // The cell is hidden for its jump back to the top; the next step shows it again with a new
        // label.
        number->gameObject()->SetActive(false);
        t->localPosition.y = SlotAbove;
    }
}

void ReelAnimation::MoveLines(float duration) {
    if (!Lines) return;
    Transform* t = Lines->transform();
    // Each step starts again from zero, so the lines seem to run on only if their pattern repeats
    // every 88 units.
    t->localPosition = {0, 0, 0};
    Tween::MoveLocalY(t, -88, duration).Ease(Ease::Linear()).Play();
}

void ReelAnimation::hideImages(bool hide) {
    for (Image* image : hideWhenChosen) {
        if (!image) continue;
        if (hide) {
            Tween::Fade(image, 0, 0.2f).Play();
        } else {
            Tweens::Kill(image);
            SetAlpha(image, 1);
        }
    }
}

Routine ReelAnimation::step(float duration) {
    for (Text* cell : numbers) NextStep(cell, duration);
    MoveLines(duration);
    // The kick runs beside the step because it takes longer: 0.5 + 0.4 + 0.25 makes 1.15
    // durations, so it ends during the next step.
    StartRoutine(arrowKick(duration));
    co_await WaitForSeconds(duration);
}

Routine ReelAnimation::arrowKick(float d) {
    if (!leftArrow || !rightArrow) co_return;
    Transform* left = leftArrow->transform();
    Transform* right = rightArrow->transform();
    co_await WaitForSeconds(d * 0.5);
    Tween::Rotate(left, -35, d * 0.4f).Play();
    Tween::Rotate(right, 35, d * 0.4f).Play();
    co_await WaitForSeconds(d * 0.4);
    if (d >= 0.15f) {
        Tween::Rotate(left, 0, d * 0.25f).Ease(Ease::OutBack()).Play();
        Tween::Rotate(right, 0, d * 0.25f).Ease(Ease::OutBack()).Play();
    } else {
        // At high speed the arrows keep quivering between 20 and 35 degrees.
        Tween::Rotate(left, -20, d * 0.25f).Play();
        Tween::Rotate(right, 20, d * 0.25f).Play();
    }
}

Routine ReelAnimation::strip() {
    co_await WaitForSeconds(1);
    while (!stop) {
        co_await step(speed);
        // Steps shorten by 15 percent until one takes 0.1 seconds or less, and that pace then
        // holds until the multiplier arrives.
        if (speed > 0.1f) speed *= 0.85f;
    }
    // From 0.1 seconds, ten steps bring the duration to about 0.62. If the stop comes while steps
    // still take 0.55 or more, this phase is skipped.
    while (speed < 0.55f) {
        co_await step(speed);
        speed *= 1.2f;
    }
    landing = true;
    for (bool found = false; !found;) {
        // The win is looked for one slot early, because the step that follows carries it from
        // upper to centre. That last step takes twice as long.
        Text* upper = CellAt(SlotUpper);
        if (upper && upper->text == Label(multiplierToWin)) {
            speed *= 2;
            found = true;
        }
        co_await step(speed);
    }
    landing = false;

    if (reel) {
        Tween::Scale(reel->transform(), 1.2f, 0.3f).Play();
        co_await WaitForSeconds(0.4);
        Tween::Scale(reel->transform(), 1.0f, 0.2f).Play();
        co_await WaitForSeconds(0.2);
    }
    hideImages(true);
    Text* winning = CellAt(SlotCentre);
    for (Text* cell : numbers)
        if (cell && cell != winning) cell->gameObject()->SetActive(false);
    if (winning) Tween::Color(winning, Color::White(), 0.2f).Play();
    co_await WaitForSeconds(0.2);
    if (reel) {
        Tween::MoveLocalY(reel->transform(), -40, 0.5f).Play();
        if (auto* group = Group(reel)) Tween::Fade(group, 0, 0.6f).Play();
    }
    co_await WaitForSeconds(0.5);
    if (prize) prize->newPrize(multiplierToWin);
    co_await WaitForSeconds(0.5);
    showButton(claimMultipliedButton);
    // By now a full second has passed since the 0.6 second fade began, so the change back to black
    // does not show on a faded reel.
    if (winning) winning->color = Color::Black();
}

void ReelAnimation::showButton(GameObject* button) {
    if (!button) return;
    button->SetActive(true);
    if (auto* group = Group(button)) Tween::Fade(group, 1, 0.3f).Play();
}

Routine ReelAnimation::buttons() {
    co_await WaitForSeconds(ButtonSeconds);
    showButton(boostButton);
    co_await WaitForSeconds(ButtonSeconds);
    // The ad callback in multiply hides the boost button, so an inactive one here means the boost
    // was taken and the plain claim must stay away.
    if (boostButton && boostButton->activeSelf()) showButton(claimButton);
}

void ReelAnimation::multiply() {
    if (!AdController::Instance) return;
    // The component may be gone by the time the ad ends, so the callback tests this reference
    // before touching anything.
    Ref<ReelAnimation> self(this);
    AdController::Instance->WaitForAdAndShow(false,
                                             [self] {
                                                 if (!self) return;
                                                 if (self->cashOut) self->cashOut->SendMultiplyTokensRequest();
                                                 for (GameObject* button : {self->boostButton, self->claimButton})
                                                     if (button) button->SetActive(false);
                                             },
                                             {});
}

void ReelAnimation::multiplierReturned(int multiplier) {
    // strip reads multiplierToWin only after it sees stop, so both are set here together. A step
    // under way is finished first.
    stop = true;
    multiplierToWin = multiplier;
}

// The ad callback hid both buttons, so this gives the player the plain claim again; the strip
// keeps spinning, as stop is not set.
void ReelAnimation::multiplyFailed() { showButton(claimButton); }

void ReelAnimation::finishReel() {
    if (tokensWinReelPopup) tokensWinReelPopup->SetActive(false);
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
    if (LinesManager::instance) {
        LinesManager::instance->getState();
        // The flag is raised after getState returns, so code run directly inside that call still
        // sees its earlier value.
        LinesManager::instance->loadLines = true;
    }
}
