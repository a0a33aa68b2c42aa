#pragma once
// The paged help popup: a strip of pages side by side (positioned by its anchors, page n at
// anchors (-n, 0)-(1 - n, 1)), one dot toggle per page, next / previous / skip / play buttons. A
// page move slides the strip in 0.1 s; a drag of the first finger moves the strip with it and,
// released, turns one page in its direction (any non-zero drag; never past the first or last page).
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <vector>

namespace Engine {
class Button;
class RectTransform;
class Toggle;
}  // namespace Engine

class Onboarding : public Engine::Component {
public:
    static constexpr const char* EventLocation = "Onboarding Page";
    static constexpr double MoveSeconds = 0.1;

    // Scene.
    Engine::Button* _nextButton = nullptr;
    Engine::Button* _prevButton = nullptr;
    Engine::Button* _playButton = nullptr;
    Engine::Button* _skipButton = nullptr;
    Engine::RectTransform* _content = nullptr;
    std::vector<Engine::Toggle*> _pageToggles;  // their number is the page count

    std::function<void()> _callback;
    int _currentStep = 0;
    float _fp = 0, _lp = 0;
    Engine::Vector2 _startAnchorMin, _startAnchorMax;

    // Wires the buttons (skip and play close and record "Onboarding_Skipped" / "Onboarding_Finished"),
    // keeps callback (run on close) and shows page 0.
    void Set(std::function<void()> callback);
    void Next();
    void Prev();
    void SetPage(int page);
    void CloseHelp();

    int pageCount() const { return static_cast<int>(_pageToggles.size()); }
    bool moving() const { return IsRoutineRunning(move); }

protected:
    void Update() override;

private:
    void moveTo(int target);
    void recordStart();
    Engine::Routine moveRoutine(int page);

    Engine::RoutineHandle move = 0;
    int finger = -1;  // the finger of the drag under way; -1: none
};
