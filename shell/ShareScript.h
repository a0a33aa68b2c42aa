#pragma once
// Sharing through the platform's share sheet: a screenshot of the screen with a text and the
// game's install link, a text alone, or a screenshot the component reads from the screen itself.
// One share at a time: a press while one is under way is ignored. A share waits for its capture to
// complete, at most captureTimeoutSeconds, and gives up (logged) when it fails or takes longer.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

class ShareScript : public Engine::Component {
public:
    // The game's install link, appended to every screenshot share and opened by the rate-us button.
    static inline std::string url = "https://trevolo.app.link/install";

    std::string ScreenshotName = "screenshot.png";  // the screenshot's file name in the data folder
    double captureTimeoutSeconds = 5;               // game time a share waits for its capture

    // Replaces the screenshot in the data folder and shares it ("image/png", chooser on) with
    // text + " " + the install link once the capture has written it.
    void ShareScreenshotWithText(const std::string& text);
    // The text alone ("text/html", no chooser, chooser title "Select sharing app").
    void ShareWithTextOnly(const std::string& text);
    // Reads the screen at the end of the frame, writes it under the server time
    // ("dd-MM-yyyy_HH-mm-ss_" + ScreenshotName) and shares it with the install link.
    void Screenshot();
    // Deletes the screenshots the shares wrote into the data folder (by their names), nothing else.
    void Clear_SavedScreenShots();

    bool sharing() const { return busy; }
    std::string screenshotPath() const;

private:
    Engine::Routine delayedShare(std::string path, std::string body);
    Engine::Routine readScreenAndShare();
    bool isOwnFile(const std::string& fileName) const;

    bool busy = false;
};
