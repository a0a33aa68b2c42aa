#pragma once
// The game's typed event bus: one static listener list per event class; an event object is made,
// filled and fired once; every listener registered at that moment is called at once, in order of
// registration, on the firer's thread.
//
//   struct TimerEvent : EventCallbacks::Event<TimerEvent> { std::string _timeString; };
//   TimerEvent::RegisterListener({this, &Timer::UpdateTimer});    // void Timer::UpdateTimer(TimerEvent&)
//   TimerEvent(text).FireEvent();
#include "wire/draws/BonusType.h"

#include "engine/Event.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace EventCallbacks {

// Raised by FireEvent on an object that has already fired.
class EventRefiredError : public std::logic_error {
public:
    EventRefiredError()
        : std::logic_error("This event has already fired, to prevent infinite loops you can't refire an event") {}
};

template <class T>
class Event {
public:
    // A listener: an operation on a receiving object (or a free function) taking the event object.
    // Two listeners are equal when they call the same operation on the same receiver, so one made
    // afresh for the same object and operation unregisters the one registered earlier.
    class EventListener {
    public:
        template <class C>
        EventListener(C* receiver, void (C::*operation)(T&))
            : receiver(receiver), key(Engine::detail::KeyOf(operation)),
              call([receiver, operation](T& e) { (receiver->*operation)(e); }) {}
        EventListener(void (*function)(T&)) : receiver(nullptr), key(Engine::detail::KeyOf(function)), call(function) {}

        void operator()(T& e) const { call(e); }
        bool operator==(const EventListener& o) const { return receiver == o.receiver && key == o.key; }

    private:
        const void* receiver;
        Engine::detail::CallableKey key;
        std::function<void(T&)> call;
    };

    bool hasFired = false;

    // Appends the listener; one registered twice is called twice per event.
    static void RegisterListener(EventListener listener) {
        auto next = std::make_shared<List>(*listeners());
        next->push_back(std::move(listener));
        listeners() = std::move(next);
    }

    // Removes the last registration equal to the listener; nothing when there is none.
    static void UnregisterListener(const EventListener& listener) {
        const List& now = *listeners();
        for (size_t i = now.size(); i-- > 0;)
            if (now[i] == listener) {
                auto next = std::make_shared<List>(now);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners() = std::move(next);
                return;
            }
    }

    static int ListenerCount() { return static_cast<int>(listeners()->size()); }

    // Dispatches this object to the listeners registered now. A second fire throws
    // EventRefiredError and calls no one. A listener's exception propagates to the firer; the
    // listeners after it are not called for this event.
    void FireEvent() {
        if (hasFired) throw EventRefiredError();
        hasFired = true;
        std::shared_ptr<const List> snapshot = listeners();  // changes during the dispatch count from the next event
        for (const auto& l : *snapshot) l(static_cast<T&>(*this));
    }

protected:
    Event() = default;

private:
    using List = std::vector<EventListener>;
    // Replaced whole on every change, so a dispatch keeps the list it took.
    static std::shared_ptr<const List>& listeners() {
        static std::shared_ptr<const List> list = std::make_shared<List>();
        return list;
    }
};

// Random or restored picks of the number picker. Holds the picker's own two lists, not copies, so a
// listener sees them as they are when it is called.
class RandomNumbersEvent : public Event<RandomNumbersEvent> {
public:
    RandomNumbersEvent(std::vector<std::string>& currentNumbers, std::vector<BonusType>& currentBonus)
        : _currentNumbers(currentNumbers), _currentBonus(currentBonus) {}
    std::vector<std::string>& _currentNumbers;  // two-digit texts, "01" to "48"
    std::vector<BonusType>& _currentBonus;
};

// The draw countdown's text: "HH:MM:SS", or empty when any part is negative.
class TimerEvent : public Event<TimerEvent> {
public:
    explicit TimerEvent(std::string timeString) : _timeString(std::move(timeString)) {}
    std::string _timeString;
};

// A bonus scratch card was completed.
class EntityCompleteEvent : public Event<EntityCompleteEvent> {
public:
    EntityCompleteEvent() = default;
};

}  // namespace EventCallbacks
