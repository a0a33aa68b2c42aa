/*
 * Keeps a text in memory and passes changed values to the preferences.
 */
#include "backend/StringVar.h"

#include "engine/PlayerPrefs.h"

void StringVar::SetValue(const std::string& value) {
    if (value == _cachedValue) return;
    // Cached before OnChange, so listeners read the new text.
    _cachedValue = value;
    if (saveToPreferences) Engine::PlayerPrefs::SetString(name(), value);
    OnChange.Raise();
}

void StringVar::OnEnable() {
    _cachedValue = saveToPreferences ? Engine::PlayerPrefs::GetString(name(), "") : StartingValue;
}
