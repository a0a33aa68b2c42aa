/*
 * Supplies the plain, shadowed and empty symbol sprites. Callers use the static Plain and
 * Shadowed, which ask the scene's instance and its chosen set, or fall back on a drawn set when
 * there is no instance. DrawnSet registers the pictures first and then collects them by name, so
 * the names made by ArtName must agree in both steps.
 */
#include "draws/BonusSprites.h"

#include "shell/kit/art/Art.h"

using Engine::SpritePtr;
using Engine::Sprites;

namespace {
// For example, true with "PawShadow" gives "Bonus/Christmas/PawShadow", and false gives
// "Bonus/PawShadow".
std::string ArtName(bool christmasSet, const std::string& what) {
    return std::string(christmasSet ? "Bonus/Christmas/" : "Bonus/") + what;
}

// Guards the array indexing: a BonusType cast from an outside number can hold a value that has no
// symbol.
bool InRange(BonusType t) {
    const int i = static_cast<int>(t);
    return i >= 0 && i < BonusTypes::Count;
}
}  // namespace

void BonusSprites::Awake() { instance = this; }

void BonusSprites::OnDestroy() {
    if (instance == this) instance = nullptr;
}

SpritePtr BonusSprites::getBonusSprite(BonusType t) const {
    const Set& s = current();
    return InRange(t) ? s.plain[static_cast<int>(t)] : s.empty;
}

SpritePtr BonusSprites::getBonusSpriteWithShadow(BonusType t) const {
    const Set& s = current();
    return InRange(t) ? s.shadow[static_cast<int>(t)] : s.empty;
}

SpritePtr BonusSprites::Plain(BonusType t) {
    if (instance) return instance->getBonusSprite(t);
    // Built at the first call without an instance and kept for the rest of the run, so the
    // registering and lookups happen once here.
    static const Set fallback = DrawnSet(false);
    return InRange(t) ? fallback.plain[static_cast<int>(t)] : fallback.empty;
}

SpritePtr BonusSprites::Shadowed(BonusType t) {
    if (instance) return instance->getBonusSpriteWithShadow(t);
    static const Set fallback = DrawnSet(false);
    return InRange(t) ? fallback.shadow[static_cast<int>(t)] : fallback.empty;
}

void BonusSprites::RegisterArt() {
    // This shortcut depends on the loop order below: the Christmas set comes second and its empty
    // picture last. If that order changes, the name tested here must change too.
    if (Sprites::Has(ArtName(true, "Empty"))) return;  // the last one registered
    for (bool xmas : {false, true}) {
        const auto season = xmas ? Art::Season::Christmas : Art::Season::Normal;
        for (int i = 0; i < BonusTypes::Count; ++i) {
            const std::string name(BonusTypes::Names[i]);
            const auto type = static_cast<BonusType>(i);
            // A picture registered earlier under this name is kept.
            if (!Sprites::Has(ArtName(xmas, name)))
                Sprites::Register(ArtName(xmas, name), Art::Symbol(type, Art::SymbolLook::Plain, season));
            if (!Sprites::Has(ArtName(xmas, name + "Shadow")))
                Sprites::Register(ArtName(xmas, name + "Shadow"), Art::Symbol(type, Art::SymbolLook::Shadowed, season));
        }
        if (!Sprites::Has(ArtName(xmas, "Empty")))
            Sprites::Register(ArtName(xmas, "Empty"), Art::UnknownSymbol(season));
    }
}

BonusSprites::Set BonusSprites::DrawnSet(bool christmasSet) {
    RegisterArt();
    Set s;
    for (int i = 0; i < BonusTypes::Count; ++i) {
        const std::string name(BonusTypes::Names[i]);
        s.plain[i] = Sprites::Get(ArtName(christmasSet, name));
        s.shadow[i] = Sprites::Get(ArtName(christmasSet, name + "Shadow"));
    }
    s.empty = Sprites::Get(ArtName(christmasSet, "Empty"));
    return s;
}
