#pragma once
// A label that shows the global countdown's text.
#include "engine/Object.h"

namespace Engine {
class Text;
}
namespace EventCallbacks {
class TimerEvent;
}

class Timer : public Engine::Component {
public:
    Engine::Text* text = nullptr;

    // Bus listener: writes the event's text while the label is active in the hierarchy.
    void UpdateTimer(EventCallbacks::TimerEvent& info);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
