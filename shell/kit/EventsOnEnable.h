#pragma once
// Raises its event list each time its object becomes enabled.
#include "engine/Event.h"
#include "engine/Object.h"

class EventsOnEnable : public Engine::Component {
public:
    Engine::EventList _events;

protected:
    void OnEnable() override { _events.Invoke(); }
};
