#pragma once
// The ZOZ information page: "ZOZInfo.csv" from the static content address, split into titled
// sections ("[HEADER]title[/HEADER]body") laid out as alternating title and body texts in a
// scroll view. A failed download is tried again, up to three times, each once the device is
// online again.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace Engine {
class ScrollRect;
}

class ZOZInfoController : public Engine::Component {
public:
    static constexpr const char* FileName = "ZOZInfo.csv";

    // One laid-out section; a file without sections is one body with no title.
    struct Section {
        std::string title;
        std::string body;
    };

    // Scene references (any may be unset).
    Engine::ScrollRect* _scrollRect = nullptr;
    Engine::Prefab _bodyTextTemplate;    // a Text
    Engine::Prefab _headerTextTemplate;  // a Text
    Engine::GameObject* ZOZButtonMenu = nullptr;

    // Settings.
    std::string contentURL = "https://content.trevolo.invalid/";  // ends in "/"
    double reachabilityCheckSeconds = 0.5;

    int tries = 0;                         // failed downloads retried so far
    std::vector<std::string> _paragraphs;  // each begins with "[HEADER]"
    std::string _text;
    int requests = 0;  // downloads started

    void ProcessConfig(const std::string& data);
    void SplitText();
    void GenerateParagraphs();
    void refresh();
    void checkIfShowingButton();

    // The sections of one paragraph ("[HEADER]title[/HEADER]body"); never reads past a piece.
    static Section ParagraphSection(const std::string& paragraph);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void FetchConfig();
    Engine::Routine WaitUntilOnlineAndTryAgain();
    Engine::Routine rebuildNextFrame();
    void addText(const Engine::Prefab& prefab, const std::string& text);
    void retry();
    bool retryPending = false;  // failed while the page was hidden: waits for it to show
};
