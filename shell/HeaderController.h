#pragma once
// A draw header (draws page, lines page, picking page): the draw's local hour, a live countdown to
// its next run and the player's entered lines. The lines and picking headers send the player back
// to the draws page when fewer than ten minutes are left.
#include "engine/DateTime.h"
#include "engine/Object.h"

#include <string>

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class HeaderController : public Engine::Component {
public:
    // Scene references.
    Engine::Image* drawLogo = nullptr;
    Engine::Text* timeText = nullptr;
    Engine::Text* countdownText = nullptr;
    Engine::Text* linesEnteredText = nullptr;
    Engine::Image* linesEnteredBG = nullptr;
    bool isDrawsPage = false;  // the draws page's header

    bool updatedTime = false;       // a countdown target has been set
    int drawTime = 0;               // the draw's UTC hour
    Engine::DateTime nextDrawTime;  // the countdown target (server clock)

    // `time` is the draw's UTC hour, `addedLines` the lines the player has in it.
    void setDrawData(const std::string& id, int time, int addedLines);
    // Today's `drawTime`:00 when the server hour is before it, else tomorrow's.
    void UpdateNextRefreshTime();

    // The local hour of today's (server date) UTC hour as "4PM".
    static std::string LocalHour(int utcHour);

protected:
    void Update() override;
};
