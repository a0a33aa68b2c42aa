/*
 * Fills in the picker cell's hooks for a symbol: a press is passed to the picker, a random pick
 * counts when its bonus list holds the symbol, and the icon follows the picked state.
 */
#include "draws/Bonus.h"

#include "draws/BonusSprites.h"
#include "draws/Line.h"
#include "draws/PickNumbers.h"

#include "engine/ui/Image.h"

#include <algorithm>

bool Bonus::toggle(PickNumbers& picker) const { return picker.bonusPressed(_type); }

bool Bonus::pickedIn(const EventCallbacks::RandomNumbersEvent& e) const {
    return std::find(e._currentBonus.begin(), e._currentBonus.end(), _type) != e._currentBonus.end();
}

Engine::Color Bonus::activeTint() const { return Line::BonusColor; }

void Bonus::showItem(bool picked) {
    if (!_icon) return;
    _icon->sprite = picked ? BonusSprites::Shadowed(_type) : BonusSprites::Plain(_type);
    // The colour multiplies the sprite: black turns the plain picture into a silhouette, white
    // shows the shadowed one in its own colours.
    _icon->color = picked ? Engine::Color::White() : Engine::Color{0, 0, 0, 1};
}
