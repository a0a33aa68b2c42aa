/*
 * Shows a draw's hour, entered lines and countdown, all measured against the server clock.
 * setDrawData stores the draw's hour and derives the target time from it; until a target is set,
 * Update does nothing. Update then refreshes the countdown and moves the target on when it is
 * reached.
 */
#include "shell/HeaderController.h"

#include "draws/Countdown.h"
#include "draws/CurrentTime.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "engine/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using Engine::DateTime;

namespace {
DateTime ServerNow() { return CurrentTime::Now(); }

Engine::Color Rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
}  // namespace

// For example, 16 becomes 16:00 UTC on the server's date, which reads "12PM" where local time is
// four hours behind.
std::string HeaderController::LocalHour(int utcHour) {
    return Engine::Format::Date(ServerNow().Date().AddHours(utcHour).ToLocal(), "htt");
}

void HeaderController::setDrawData(const std::string& id, int time, int addedLines) {
    drawTime = time;
    UpdateNextRefreshTime();
    const std::string hour = LocalHour(time);
    const int maxLines = GameRules::instance ? GameRules::instance->getMaxLines() : 50;
    if (isDrawsPage) {
        if (timeText) timeText->text = "NEXT DRAW AT " + hour;
        if (linesEnteredBG)
            linesEnteredBG->color = addedLines == maxLines ? Rgba(108, 211, 3, 255) : Rgba(247, 181, 0, 255);
    } else {
        const Engine::Color color = DrawsAssets::getDrawColor(id);
        if (timeText) {
            timeText->text = "DRAW CLOSES AT " + hour;
            timeText->color = color;
        }
        if (linesEnteredBG) linesEnteredBG->color = color;
        if (drawLogo && DrawsAssets::instance) drawLogo->sprite = DrawsAssets::instance->getDrawLogo(id);
    }
    if (linesEnteredText)
        linesEnteredText->text =
            "You've entered " + std::to_string(addedLines) + "/" + std::to_string(maxLines) + " lines";
}

void HeaderController::UpdateNextRefreshTime() {
    DateTime now = ServerNow();
    // With drawTime 16, 15:59 gives today at 16:00, while 16:00 already gives tomorrow, so the
    // target lies ahead of now.
    nextDrawTime = now.Date().AddDays(now.Hour() < drawTime ? 0 : 1).AddHours(drawTime);
    updatedTime = true;
}

void HeaderController::Update() {
    if (!updatedTime) return;
    Engine::TimeSpan remaining = nextDrawTime - ServerNow();
    const int h = remaining.Hours(), m = remaining.Minutes(), s = remaining.Seconds();
    if (countdownText) countdownText->text = Countdown::FormatRemaining(remaining);
    if (h <= 0 && m <= 0 && s <= 0) UpdateNextRefreshTime();
    // Uses the parts read before the target could move, so reaching zero still counts here. 9:59
    // left sends the player back; 10:00 does not.
    if (!isDrawsPage && h <= 0 && m >= 0 && m <= 9 && s >= 0) {
        if (LinesManager::instance) LinesManager::instance->goToDrawsPage();
        if (PopupsManager::instance) PopupsManager::instance->showLoading(false, "LOADING TREVOLO...");
    }
}
