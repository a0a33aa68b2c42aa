/*
 * Registers simple drawn pictures under the names the catalogue uses, leaving alone any name that
 * already has a picture.
 */
#include "framework/ui/economy/CatalogueArt.h"

#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace Zelto::Modules::GameEconomics {

void RegisterCatalogueArt() {
    using Engine::Color;
    using Engine::PlaceholderArt;
    using Engine::SpriteShape;
    // Pairs a picture's name with its look. Entries below that name no shape keep the default of
    // PlaceholderArt.
    struct Art {
        const char* name;
        PlaceholderArt art;
    };
    const Color gold{0.95f, 0.75f, 0.2f, 1};
    const std::vector<Art> pictures = {
        {"Zelto/Economy/Coin", {.shape = SpriteShape::Circle, .color = gold, .label = "C"}},
        {"Zelto/Economy/Hats", {.color = Color{0.35f, 0.4f, 0.55f, 1}, .label = "HATS"}},
        {"Zelto/Economy/RedHat", {.color = Color{0.8f, 0.2f, 0.2f, 1}, .label = "HAT"}},
        {"Zelto/Economy/BlueHat", {.color = Color{0.2f, 0.4f, 0.85f, 1}, .label = "HAT"}},
        {"Zelto/Economy/GoldHat", {.color = gold, .label = "HAT"}},
        {"Zelto/Economy/Ribbon",
         {.shape = SpriteShape::Rectangle, .color = Color{0.85f, 0.15f, 0.45f, 1}, .label = ""}},
    };
    // The test is made per name, so a game can supply some pictures and still get the rest from
    // here.
    for (const auto& p : pictures)
        if (!Engine::Sprites::Has(p.name)) Engine::Sprites::Register(p.name, p.art);
}

}  // namespace Zelto::Modules::GameEconomics
