#pragma once
// The symbol sprites: a plain and a shadowed sprite per symbol and an empty one, in a normal and a
// Christmas set (`isChristmas`, a scene setting). Every screen that shows a symbol asks here.
#include "wire/draws/BonusType.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <string>

class BonusSprites : public Engine::Component {
public:
    static inline BonusSprites* instance = nullptr;

    // One set: plain and shadowed sprites indexed by BonusType, and the empty sprite.
    struct Set {
        std::array<Engine::SpritePtr, BonusTypes::Count> plain;
        std::array<Engine::SpritePtr, BonusTypes::Count> shadow;
        Engine::SpritePtr empty;
    };
    Set normal;     // _paw ... _plane, _pawShadow ... _planeShadow, _empty
    Set christmas;  // christmas_paw ... christmas_planeShadow, christmas_empty
    bool isChristmas = false;

    // From the set in use; a value outside the eight gives its empty sprite.
    Engine::SpritePtr getBonusSprite(BonusType t) const;
    Engine::SpritePtr getBonusSpriteWithShadow(BonusType t) const;
    // Exact, case-sensitive name; any other text reads as Paw.
    static BonusType getBonusTypeFromString(const std::string& name) { return BonusTypes::FromString(name); }

    // The instance's sprites, or the drawn normal set when there is no instance.
    static Engine::SpritePtr Plain(BonusType t);
    static Engine::SpritePtr Shadowed(BonusType t);

    // The symbols' pictures ("Bonus/Paw", "Bonus/PawShadow", "Bonus/Empty", "Bonus/Christmas/Paw", ...),
    // registered once, and the two sets made of them.
    static void RegisterArt();
    static Set DrawnSet(bool christmasSet);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const Set& current() const { return isChristmas ? christmas : normal; }
};
