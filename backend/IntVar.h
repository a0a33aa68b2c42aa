#pragma once
// An integer variable asset.
#include "backend/VarBase.h"

#include "engine/Event.h"

class IntVar : public VarBase {
public:
    using VarBase::VarBase;

    Engine::Event<> OnChange;  // raised by every write that changes the value
    int StartingValue = 0;
    int PreviousValue = 0;  // the value before the last write (also an unchanged one)

    int Value() const { return _cachedValue; }
    // PreviousValue takes the old value first; an equal value then changes nothing more; otherwise
    // the value is cached, stored when saveToPreferences, and OnChange raised.
    void SetValue(int value);
    void ResetValue() { SetValue(StartingValue); }
    void Increment() { SetValue(_cachedValue + 1); }
    void Decrement() { SetValue(_cachedValue - 1); }

    // saveToPreferences without syncToCloud: the stored value (StartingValue when absent); neither
    // flag: StartingValue; syncToCloud: the value in memory stays.
    void OnEnable() override;
    // Neither flag: back to StartingValue.
    void OnDisable() override;

private:
    int _cachedValue = 0;
};
