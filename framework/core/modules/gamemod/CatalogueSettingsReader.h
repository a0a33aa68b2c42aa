#pragma once
// The catalogue sections of a game's framework settings text.
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"
#include "framework/core/modules/gamemod/IGameModManager.h"

#include "engine/Json.h"

#include <string>

namespace Zelto::Modules::GameMod {

// "game-mod-module": "contentItems" (each with "itemID", "itemName", "itemTags" and "itemDetails",
// every detail naming its kind under "detail" beside its fields; pictures by sprite name, scene
// templates by resource name), "lastItemId", "rewards" (pictures by sprite name) and the three
// tuning values. A member that is not there keeps the settings' value. False, with the path of the
// member, for an unknown member, an unknown detail kind or a value of the wrong type or range. A
// picture or template that does not exist is logged naming the item and the detail, which is kept
// without it. The framework's own catalogue pictures are registered first.
bool ReadGameModSettings(const Engine::Json::Value& section, GameModSettings& settings, std::string& why);

// The detail kinds a catalogue names, in the order of their table.
const std::vector<std::string>& DetailKindNames();

}  // namespace Zelto::Modules::GameMod

namespace Zelto::Modules::GameEconomics {

// "game-economics-module": "payoutContentItems" and "allPayoutSpecs", read as the game-mod section.
bool ReadGameEconomicsSettings(const Engine::Json::Value& section, GameEconomicsSettings& settings, std::string& why);

}  // namespace Zelto::Modules::GameEconomics
