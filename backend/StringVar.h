#pragma once
// A text variable asset.
#include "backend/VarBase.h"

#include "engine/Event.h"

#include <string>

class StringVar : public VarBase {
public:
    using VarBase::VarBase;

    Engine::Event<> OnChange;  // raised by every write that changes the value
    std::string StartingValue;

    const std::string& Value() const { return _cachedValue; }
    // An equal text (compared byte for byte) changes nothing; otherwise the value is cached, stored
    // when saveToPreferences, and OnChange raised.
    void SetValue(const std::string& value);
    void SetNewValue(const std::string& value) { SetValue(value); }
    void ResetValue() { SetValue(StartingValue); }

    void ParseCloudString() override { OnChange.Raise(); }
    // Loads the stored text (empty when absent) when saveToPreferences, else StartingValue.
    void OnEnable() override;

private:
    std::string _cachedValue;
};
