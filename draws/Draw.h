#pragma once
// One draw card of the draws page: background, logo and local draw hour, a live "DRAW IN"
// countdown, the lines entered and the entry buttons; a results overlay once the draw has run;
// and in the last ten minutes a countdown overlay (minutes:seconds, a closing bar, a glow) during
// which the card cannot be tapped. When the draw time passes the card shows the loading popup and
// reloads the player's state, which rebuilds every card; a reload that fails is asked again after
// `reloadRetrySeconds`, doubling up to `reloadRetryMaxSeconds`, until the cards are rebuilt.
#include "engine/Backoff.h"
#include "engine/DateTime.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace Engine {
class Animation;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

class Draw : public Engine::Component {
public:
    // Scene references.
    Engine::Image* bg = nullptr;
    Engine::Image* drawLogo = nullptr;
    Engine::Text* time = nullptr;  // draw name and local hour
    Engine::Text* countdown_mainText = nullptr;
    Engine::GameObject* results = nullptr;  // the results overlay
    Engine::Image* drawLogo_results = nullptr;
    Engine::GameObject* FreeEntryButton = nullptr;
    Engine::GameObject* AddLinesButton = nullptr;
    Engine::GameObject* EnteredButton = nullptr;
    Engine::Text* AddLinesAmount = nullptr;
    Engine::Text* EnteredAmount = nullptr;
    Engine::GameObject* _countdown = nullptr;  // the last-ten-minutes overlay
    Engine::Text* _timer = nullptr;
    Engine::Animation* glow = nullptr;  // with a clip named "glowing"
    Engine::RectTransform* loadingBarMask = nullptr;
    Engine::Text* _amountlines = nullptr;
    Engine::Button* button = nullptr;  // the card's own tap target

    // Settings.
    double reloadRetrySeconds = 10;  // real time before a failed reload is asked again
    double reloadRetryMaxSeconds = 60;

    std::string id;
    int drawTime = -1;  // UTC hour of the next run
    int amountLines = 0;
    bool resultsAreReady = false;
    Engine::DateTime nextDrawTime;
    bool updatedTime = false;
    bool isCountDownTime = false;  // the last-ten-minutes countdown runs
    bool gettingstate = false;     // this card has asked for a state reload
    bool wasDisabledWhenCountdown = false;

    // Fills a new card.
    void setDrawId(const std::string& _id, bool resultsReady, int linesEntered, int _drawTime);
    // Bound to the card's buttons: opens the draw (cards without results).
    void drawPressed();

    // The card texts.
    static std::string DrawName(const std::string& id);
    static std::string MainText(int h, int m, int s);  // "DRAW IN <b>01:02:03</b>"
    static std::string TimerText(int m, int s);        // "09:05"
    static float BarInset(int m, int s);               // 10 to 130 over the ten minutes
    static std::string AmountLinesText(int amountLines, int maxLines);

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateNextRefreshTime();
    void setUI();
    void checkTimers();
    void retryReload();
    Engine::Routine countdownRoutine(Engine::DateTime start, Engine::DateTime target);
    Engine::Routine finishing();
    Engine::DateTime now() const;

    void reloadAsked();

    double reloadAskedAt = 0;
    double reloadDelay = 0;
    Engine::Backoff reloadBackoff{reloadRetrySeconds, reloadRetryMaxSeconds};
};
