/*
 * Moves a strip of help pages by shifting its anchors, either from the buttons or from a drag.
 * Both paths record the strip's present anchors and start moveRoutine, which slides from there to
 * the target. _currentStep, the dots and the buttons change only when the slide ends, through
 * SetPage. Set must run before the buttons respond.
 */
#include "shell/Onboarding.h"

#include "backend/AWS.h"

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

using namespace Engine;

namespace {
void Record(const char* event) {
    if (AWS::Instance) AWS::Instance->RecordEvent(event, Onboarding::EventLocation);
}
void Show(Engine::Button* button, bool on) {
    if (button) button->gameObject()->SetActive(on);
}
void SetStripAnchors(RectTransform* strip, Vector2 min, Vector2 max) {
    strip->SetAnchors(min, max);
    // Zero offsets make the strip fill its anchor rectangle exactly, so the anchors alone decide
    // its position.
    strip->SetOffsetMin({0, 0});
    strip->SetOffsetMax({0, 0});
}
}  // namespace

void Onboarding::Set(std::function<void()> callback) {
    if (_nextButton) _nextButton->onClick.AddListener([this] { Next(); });
    if (_prevButton) _prevButton->onClick.AddListener([this] { Prev(); });
    if (_skipButton)
        _skipButton->onClick.AddListener([this] {
            CloseHelp();
            Record("Onboarding_Skipped");
        });
    if (_playButton)
        _playButton->onClick.AddListener([this] {
            CloseHelp();
            Record("Onboarding_Finished");
        });
    _callback = std::move(callback);
    SetPage(0);
}

void Onboarding::SetPage(int page) {
    _currentStep = page;
    for (int i = 0; i < pageCount(); ++i)
        if (_pageToggles[i]) _pageToggles[i]->SetIsOnWithoutNotify(i == page);
    const int last = pageCount() - 1;
    // With three pages, page 2 swaps next for play. With no pages last is -1, so play still shows
    // and the popup can be closed.
    Show(_playButton, page >= last);
    Show(_prevButton, page != 0);
    Show(_nextButton, page < last);
}

void Onboarding::CloseHelp() {
    if (_callback) _callback();
    Destroy(gameObject());
}

void Onboarding::recordStart() {
    if (!_content) return;
    _startAnchorMin = _content->anchorMin();
    _startAnchorMax = _content->anchorMax();
}

void Onboarding::moveTo(int target) {
    // Next on the last page and Prev on the first clamp to the current page and end here.
    if (target == _currentStep) return;
    // A slide already under way is replaced from where the strip now stands, so it doesn't jump.
    // _currentStep is still the old page then, so pressing Next twice from page 0 within the slide
    // still leads to page 1.
    recordStart();
    StopRoutine(move);
    move = StartRoutine(moveRoutine(target));
}

void Onboarding::Next() { moveTo(std::min(_currentStep + 1, std::max(pageCount() - 1, 0))); }
void Onboarding::Prev() { moveTo(std::max(_currentStep - 1, 0)); }

Routine Onboarding::moveRoutine(int page) {
    // Page 2, for example, ends at anchors (-2, 0) to (-1, 1), two widths left of page 0.
    const Vector2 endMin{static_cast<float>(-page), 0}, endMax{static_cast<float>(1 - page), 1};
    double elapsed = 0;
    while (elapsed <= MoveSeconds) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        // The last frame usually overshoots MoveSeconds, so the fraction is capped at 1.
        const float t = static_cast<float>(std::min(elapsed / MoveSeconds, 1.0));
        if (_content)
            SetStripAnchors(_content, _startAnchorMin + (endMin - _startAnchorMin) * t,
                            _startAnchorMax + (endMax - _startAnchorMax) * t);
    }
    if (_content) SetStripAnchors(_content, endMin, endMax);
    SetPage(page);
}

void Onboarding::Update() {
    if (!_content) return;
    for (const Touch& touch : Input::touches()) {
        // The first finger to land owns the drag until it ends or is canceled; later fingers are
        // skipped.
        if (finger < 0 && touch.phase == TouchPhase::Began) finger = touch.fingerId;
        if (touch.fingerId != finger) continue;  // only the drag's own finger
        const float x = touch.position.x;
        switch (touch.phase) {
            case TouchPhase::Began:
                _fp = _lp = x;
                recordStart();
                break;
            case TouchPhase::Moved: {
                _lp = x;
                // Pixels become page widths: on a 1080-pixel screen, 270 pixels to the left is
                // -0.25, taking page 1 from -1 to -1.25.
                const float shift = (x - _fp) / static_cast<float>(Screen::width());
                const float minX = _startAnchorMin.x + shift;
                // With three pages the left anchor must stay between -2 and 0.
                if (minX > 0 || minX < 1 - pageCount()) {
                    // The strip stops at the first and last page: the drag starts again from here.
                    _fp = x;
                    recordStart();
                    break;
                }
                SetStripAnchors(_content, {minX, _startAnchorMin.y}, {_startAnchorMax.x + shift, _startAnchorMax.y});
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                finger = -1;
                const float drag = _lp - _fp;
                // A tap has no drag distance and turns no page, nor does a release right where the
                // strip was stopped at its edge.
                if (drag == 0) break;
                const int target = std::clamp(_currentStep + (drag > 0 ? -1 : 1), 0, std::max(pageCount() - 1, 0));
                if (target != _currentStep) {
                    StopRoutine(move);
                    // Taken again at release, so the slide continues from the dragged position
                    // rather than from where the drag began.
                    recordStart();
                    move = StartRoutine(moveRoutine(target));
                } else {
                    // No page lies that way, so the strip returns to its last recorded anchors.
                    SetStripAnchors(_content, _startAnchorMin, _startAnchorMax);
                }
                break;
            }
            case TouchPhase::Stationary: break;
        }
        // At most one touch, the drag's own, is handled per frame.
        break;
    }
}
