#pragma once
// The multiplier reel of the tokens-multiply popup: a vertical strip of five labels ("x2", "x5", ...)
// from the rules' multipliers that spins fast, offers a boost (a rewarded ad, then the token claim
// with `multiply`) after 2.5 s and a plain claim 2.5 s later, and, once the backend has chosen the
// multiplier, slows down, lands on that label, counts the prize up to the multiplied amount and
// shows the claim-multiplied button. The reel decides nothing; it animates towards the backend's
// multiplier, and lands with any non-empty list and any multiplier.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <array>
#include <string>
#include <vector>

class CashOutForm;
class TickingPrize;
namespace Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

class ReelAnimation : public Engine::Component {
public:
    // The cells' vertical slots, top to bottom; the outer two are out of view.
    static constexpr float SlotAbove = 170, SlotUpper = 85, SlotCentre = 0, SlotLower = -85, SlotBelow = -170;
    static constexpr float CentreScale = 1, SideScale = 0.6f;
    static constexpr float StartSpeed = 0.7f;
    static constexpr double ButtonSeconds = 2.5;

    // Scene references.
    std::array<Engine::Text*, 5> numbers{};  // the strip's cells, cell 0 to cell 4
    Engine::Image* leftArrow = nullptr;
    Engine::Image* rightArrow = nullptr;
    Engine::GameObject* reel = nullptr;  // the strip's container, with a canvas group
    TickingPrize* prize = nullptr;
    Engine::GameObject* tokensWinReelPopup = nullptr;
    CashOutForm* cashOut = nullptr;
    Engine::GameObject* boostButton = nullptr;  // each button with a canvas group
    Engine::GameObject* claimButton = nullptr;
    Engine::GameObject* claimMultipliedButton = nullptr;
    std::vector<Engine::Image*> hideWhenChosen;  // faded out once the reel has landed
    Engine::GameObject* Lines = nullptr;         // the background scrolling with each step
    Engine::Text* upToX = nullptr;

    // State.
    std::vector<int> multipliers = {1, 1, 1, 1, 1};
    int indexMultiplier = -1;  // cursor of the next label; -1: from the list's end
    int multiplierToWin = -1;
    float speed = StartSpeed;  // seconds of one strip step
    bool stop = false;         // slow down and land
    Engine::Vector3 originalPosReel;
    bool originalPosSet = false;

    // Resets the reel to the rules' list and starts the strip and the buttons.
    void startAnimation();
    // The boost button: a rewarded ad, then the multiply claim with both buttons hidden.
    void multiply();
    // The backend's multiplier: the reel slows down and lands on it.
    void multiplierReturned(int multiplier);
    // The multiply claim failed: the claim button shows again (the winnings are untouched).
    void multiplyFailed();
    // The claim-multiplied button: closes the popup and reloads the player's state.
    void finishReel();
    int getNextMultiplier();
    // Moves one cell one slot down over `duration` (from the slot above, it first takes the next label).
    void NextStep(Engine::Text* number, float duration);
    void MoveLines(float duration);
    void hideImages(bool hide);

    // The cell at a slot, or null.
    Engine::Text* CellAt(float slot) const;
    static std::string Label(int multiplier);  // "x5"

private:
    void layout();
    // Tweens of the reel's own objects only: the popup's entrance and other screens run on.
    void killOwnTweens();
    void showButton(Engine::GameObject* button);
    bool landsOnKnownLabel() const;
    int multiplierAt(int k) const;  // M[k] taken round the list
    Engine::Routine strip();
    Engine::Routine buttons();
    Engine::Routine step(float duration);
    Engine::Routine arrowKick(float duration);

    bool landing = false;
    int enteredWhileLanding = 0;  // labels that entered the top since the landing began
};
