#pragma once
// Raises its event list each time its object is disabled.
#include "engine/Event.h"
#include "engine/Object.h"

class EventsOnDisable : public Engine::Component {
public:
    Engine::EventList _onDisable;

protected:
    void OnDisable() override { _onDisable.Invoke(); }
};
