/*
 * Brings the first wake, presses and picker events down to show, which sets the flag, the
 * background and the item together. A press shows the picker's answer, not a flip of the cell's
 * own flag.
 */
#include "draws/PickerCell.h"

#include "draws/PickNumbers.h"

#include "engine/ui/Image.h"

using EventCallbacks::RandomNumbersEvent;

void PickerCell::Awake() {
    ShowInactive();
    RandomNumbersEvent::RegisterListener({this, &PickerCell::ReactToRandom});
}

void PickerCell::OnDestroy() { RandomNumbersEvent::UnregisterListener({this, &PickerCell::ReactToRandom}); }

void PickerCell::Pressed() {
    // Without a picker, a press leaves the cell as it is.
    if (PickNumbers::instance) show(toggle(*PickNumbers::instance));
}

void PickerCell::ReactToRandom(RandomNumbersEvent& e) { show(pickedIn(e)); }

void PickerCell::ShowActive() { show(true); }

void PickerCell::ShowInactive() { show(false); }

void PickerCell::show(bool picked) {
    isActive = picked;
    if (_bg) {
        _bg->sprite = picked ? _bgActive : _bgInactive;
        _bg->color = picked ? activeTint() : Engine::Color::White();
    }
    showItem(picked);
}
