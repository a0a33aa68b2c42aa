/*
 * Applies writes to the cached integer and decides by the two flags what a load or unload does to
 * it. With syncToCloud neither changes the value.
 */
#include "backend/IntVar.h"

#include "engine/PlayerPrefs.h"

void IntVar::SetValue(int value) {
    PreviousValue = _cachedValue;
    if (value == _cachedValue) return;
    _cachedValue = value;
    if (saveToPreferences) Engine::PlayerPrefs::SetInt(name(), value);
    OnChange.Raise();
}

void IntVar::OnEnable() {
    if (syncToCloud) return;
    if (saveToPreferences) _cachedValue = Engine::PlayerPrefs::GetInt(name(), StartingValue);
    else _cachedValue = StartingValue;
}

void IntVar::OnDisable() {
    if (!syncToCloud && !saveToPreferences) _cachedValue = StartingValue;
}
