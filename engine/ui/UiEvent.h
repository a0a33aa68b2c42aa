#pragma once
// The listener lists of UI controls (click, value changed).
#include "engine/Event.h"

namespace Engine {

template <class... Args>
class UiEvent : public Event<Args...> {
public:
    using typename Event<Args...>::Handler;
    using typename Event<Args...>::Handle;
    Handle AddListener(Handler h) { return this->Add(std::move(h)); }
    void RemoveListener(Handle h) { this->Remove(h); }
    void RemoveAllListeners() { this->Clear(); }
    int listenerCount() const { return this->Count(); }
    void Invoke(Args... args) const { this->Raise(args...); }
};

}  // namespace Engine
