#include "draws/Bonus.h"

#include "draws/BonusSprites.h"
#include "draws/Line.h"
#include "draws/PickNumbers.h"

#include "engine/ui/Image.h"

#include <algorithm>

using EventCallbacks::RandomNumbersEvent;

void Bonus::Awake() {
    if (_icon) _icon->sprite = BonusSprites::Plain(_type);
    ShowInactive();
    RandomNumbersEvent::RegisterListener({this, &Bonus::ReactToRandom});
}

void Bonus::OnDestroy() { RandomNumbersEvent::UnregisterListener({this, &Bonus::ReactToRandom}); }

void Bonus::Pressed() {
    if (!PickNumbers::instance) return;
    if (PickNumbers::instance->bonusPressed(_type)) ShowActive();
    else ShowInactive();
}

void Bonus::ReactToRandom(RandomNumbersEvent& e) {
    if (std::find(e._currentBonus.begin(), e._currentBonus.end(), _type) != e._currentBonus.end()) ShowActive();
    else ShowInactive();
}

void Bonus::ShowActive() {
    isActive = true;
    if (_bg) {
        _bg->sprite = _bgActive;
        _bg->color = Line::BonusColor;
    }
    if (_icon) {
        _icon->sprite = BonusSprites::Shadowed(_type);
        _icon->color = Engine::Color::White();
    }
}

void Bonus::ShowInactive() {
    isActive = false;
    if (_bg) {
        _bg->sprite = _bgInactive;
        _bg->color = Engine::Color::White();
    }
    if (_icon) {
        _icon->sprite = BonusSprites::Plain(_type);
        _icon->color = Engine::Color{0, 0, 0, 1};
    }
}
