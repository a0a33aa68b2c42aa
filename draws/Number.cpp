/*
 * Gives PickerCell what is particular to a number button: a tap goes to the picker, whose answer
 * is the new picked state, and a RandomNumbersEvent is matched by text, so _number must be written
 * exactly like the picks.
 */
#include "draws/Number.h"

#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"

#include <algorithm>

void Number::Awake() {
    if (_numberText) _numberText->SetText(_number);
    PickerCell::Awake();
}

bool Number::toggle(PickNumbers& picker) const { return picker.numberPressed(_number); }

bool Number::pickedIn(const EventCallbacks::RandomNumbersEvent& e) const {
    return std::find(e._currentNumbers.begin(), e._currentNumbers.end(), _number) != e._currentNumbers.end();
}

Engine::Color Number::activeTint() const { return LinesManager::selectedDrawColor(); }

void Number::showItem(bool picked) {
    if (!_numberText) return;
    _numberText->fontStyle = picked ? _activeFont : _inactiveFont;
    _numberText->color = picked ? Engine::Color::White() : Engine::Color{0, 0, 0, 1};
}
