#include "draws/Number.h"

#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"

#include "engine/ui/Image.h"

#include <algorithm>

using EventCallbacks::RandomNumbersEvent;

void Number::Awake() {
    if (_numberText) _numberText->SetText(_number);
    ShowInactive();
    RandomNumbersEvent::RegisterListener({this, &Number::ReactToRandom});
}

void Number::OnDestroy() { RandomNumbersEvent::UnregisterListener({this, &Number::ReactToRandom}); }

void Number::Pressed() {
    if (!PickNumbers::instance) return;
    if (PickNumbers::instance->numberPressed(_number)) ShowActive();
    else ShowInactive();
}

void Number::ReactToRandom(RandomNumbersEvent& e) {
    if (std::find(e._currentNumbers.begin(), e._currentNumbers.end(), _number) != e._currentNumbers.end()) ShowActive();
    else ShowInactive();
}

void Number::ShowActive() {
    isActive = true;
    if (_bg) {
        _bg->sprite = _bgActive;
        _bg->color = LinesManager::selectedDrawColor();
    }
    if (_numberText) {
        _numberText->fontStyle = _activeFont;
        _numberText->color = Engine::Color::White();
    }
}

void Number::ShowInactive() {
    isActive = false;
    if (_bg) {
        _bg->sprite = _bgInactive;
        _bg->color = Engine::Color::White();
    }
    if (_numberText) {
        _numberText->fontStyle = _inactiveFont;
        _numberText->color = Engine::Color{0, 0, 0, 1};
    }
}
