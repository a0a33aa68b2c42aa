#pragma once
// The draw show: a popup with a drum of 56 balls stirred by a propeller under 2D physics, the five
// drawn numbers and then the two drawn symbols leaving the drum into seven reveal slots on a fixed
// timeline, the propeller slowing to a stop and a continue button. Beside the drum, the lines
// panel follows the player's lines live: each revealed ball marked on the rows that hold it, check
// marks, the count of winning lines and the best line so far. One per scene.
#include "wire/draws/BonusType.h"
#include "wire/draws/LinesRecords.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

#include <optional>
#include <string>
#include <vector>

class Line;
namespace Engine {
class Animation;
class Animator;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

class DrawAnimationController : public Engine::Component {
public:
    using LineResponse = LinesManagerRecords::LineResponse;
    static constexpr int FrameRate = 30;
    static constexpr Engine::Color BonusColor{247 / 255.0f, 181 / 255.0f, 0, 1};

    static inline DrawAnimationController* instance = nullptr;

    // Scene references.
    Engine::Prefab ballTemplate1, ballTemplate2, ballTemplate3;
    Engine::GameObject* ballsContainer = nullptr;
    Engine::GameObject* DrawAnimPopup = nullptr;
    Engine::Animator* propellerRotate = nullptr;  // state "propellersRotation"
    Engine::GameObject* goDownBall = nullptr;     // children "Number" (text), "Bonus" (image)
    static constexpr float GoDownSeconds = 0.3f;  // the outgoing ball's way from the drum to its slot
    Engine::GameObject* Number1 = nullptr;
    Engine::GameObject* Number2 = nullptr;
    Engine::GameObject* Number3 = nullptr;
    Engine::GameObject* Number4 = nullptr;
    Engine::GameObject* Number5 = nullptr;
    Engine::GameObject* Bonus1 = nullptr;
    Engine::GameObject* Bonus2 = nullptr;
    Engine::GameObject* continueButton = nullptr;
    Engine::Image* jackpotLogo = nullptr;
    Engine::Image* propellerRotationEffect = nullptr;
    // The lines panel.
    Line* Bestline = nullptr;
    Engine::SpritePtr gradientBg;
    Engine::SpritePtr whiteBg;
    Engine::Text* winningLinesText = nullptr;
    Engine::Animation* LinesBG = nullptr;  // clips "HideToBottom", "AppearFromBottom"
    Engine::GameObject* showAll = nullptr;
    Engine::GameObject* hideAll = nullptr;
    Engine::GameObject* _linesContainer = nullptr;
    Engine::Prefab lineTemplate;

    // Run state of one show.
    std::vector<Engine::Ref<Engine::GameObject>> balls;  // creation order; the reveal removes by index
    float rotation = 0;                                  // propeller speed, 0 ... 1
    std::vector<int> _drawResults;
    std::vector<BonusType> _bonusResults;
    std::vector<LineResponse> _lines;
    std::vector<int> AlreadyDrawnNumbers;
    std::vector<std::string> AlreadyDrawnBonuses;
    // Live scoring.
    std::vector<Line*> _lineObjects;
    std::vector<int> correctBalls;
    std::optional<LineResponse> bestLine;
    int bestLineIndex = -1;
    int maxM = 0;
    int maxT = 0;
    bool showingLines = false;

    // The show's random choices: templates, places, torques, the slow-down's delay (tests seed it).
    Engine::Random random{Engine::CryptoRandom::Next()};

    void ShowDrawAnimation(const std::vector<int>& drawResults, const std::vector<BonusType>& bonusResults,
                           const std::vector<LineResponse>& lines, int64_t date);
    void goToResults();
    const Engine::Prefab& randomBallTemplate();
    float getRotation() const { return rotation; }
    void updatePropellersSpeed();
    void showNumber(Engine::GameObject* ball, const std::string& number, Engine::Color color);
    void showBonus(Engine::GameObject* bonus, const Engine::SpritePtr& icon, Engine::Color color);

    // Live scoring.
    void showUserLines();
    void UpdateLines(int number, const std::string& bonus);
    void RefreshBestLine();
    void showOrHideAllLines();
    // The live value of a line against what is revealed so far: cash or tokens (or the low ranks
    // 2 for one number, 1 for one symbol). No amounts or no jackpot: nothing.
    struct Value {
        int cash = 0;
        int tokens = 0;
    };
    static Value LiveValue(int numbers, int symbols, const std::vector<int>* amounts, std::optional<int> jackpot);

    // "07" for 7; other numbers in plain decimal.
    static std::string Label(int number);
    // The opacity step of the panel's cross-fade, per frame.
    static constexpr float FadeStep = 0.15f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Engine::Routine speedUp();
    Engine::Routine slowDown();
    Engine::Routine drawNumbers(int64_t date);
    Engine::Routine waitAndRefreshLine();
    Engine::Routine waitAndRefreshAllLines(int number, std::string bonus);
    Engine::Routine swapAlphas(Engine::CanvasGroup* hide, Engine::CanvasGroup* appear);
    Engine::Routine waitAndShowBestLine();
    void setRotation(float value);
    void revealNumber(int index, Engine::Color color);
    void sendBallDown(size_t drumBall, Engine::GameObject* slot);
    Engine::TweenHandle goDownTween;
    void revealBonus(int slot, Engine::Color color);
    Engine::CanvasGroup* panelGroup(const char* name) const;
    void showBestLineView();
    Engine::Color drawColor(int64_t date) const;
};
