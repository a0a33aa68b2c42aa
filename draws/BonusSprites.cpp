#include "draws/BonusSprites.h"

#include <cctype>

using Engine::PlaceholderArt;
using Engine::SpritePtr;
using Engine::Sprites;
using Engine::SpriteShape;

namespace {
std::string ArtName(bool christmasSet, const std::string& what) {
    return std::string(christmasSet ? "Bonus/Christmas/" : "Bonus/") + what;
}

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
    static const Set fallback = PlaceholderSet(false);
    return InRange(t) ? fallback.plain[static_cast<int>(t)] : fallback.empty;
}

SpritePtr BonusSprites::Shadowed(BonusType t) {
    if (instance) return instance->getBonusSpriteWithShadow(t);
    static const Set fallback = PlaceholderSet(false);
    return InRange(t) ? fallback.shadow[static_cast<int>(t)] : fallback.empty;
}

void BonusSprites::RegisterArt() {
    if (Sprites::Has(ArtName(true, "Empty"))) return;  // the last one registered
    for (bool xmas : {false, true}) {
        for (int i = 0; i < BonusTypes::Count; ++i) {
            const std::string name(BonusTypes::Names[i]);
            std::string label = name;
            for (auto& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (!Sprites::Has(ArtName(xmas, name))) {
                PlaceholderArt plain;
                plain.shape = SpriteShape::Circle;
                plain.color = Engine::Color::White();
                plain.label = label;
                plain.labelColor = xmas ? Engine::Color{0.8f, 0.1f, 0.1f, 1} : Engine::Color{0.45f, 0.45f, 0.5f, 1};
                Sprites::Register(ArtName(xmas, name), plain, {100, 100});
            }
            if (!Sprites::Has(ArtName(xmas, name + "Shadow"))) {
                PlaceholderArt shadow;
                shadow.shape = SpriteShape::Circle;
                shadow.color = xmas ? Engine::Color{0.85f, 1, 0.85f, 1} : Engine::Color{1, 0.97f, 0.86f, 1};
                shadow.label = label;
                shadow.labelColor = xmas ? Engine::Color{0.1f, 0.45f, 0.1f, 1} : Engine::Color{0.3f, 0.2f, 0.02f, 1};
                Sprites::Register(ArtName(xmas, name + "Shadow"), shadow, {100, 100});
            }
        }
        if (!Sprites::Has(ArtName(xmas, "Empty"))) {
            PlaceholderArt empty;
            empty.shape = SpriteShape::Circle;
            empty.color = Engine::Color{0.8f, 0.8f, 0.84f, 1};
            empty.label = "?";
            Sprites::Register(ArtName(xmas, "Empty"), empty, {100, 100});
        }
    }
}

BonusSprites::Set BonusSprites::PlaceholderSet(bool christmasSet) {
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
