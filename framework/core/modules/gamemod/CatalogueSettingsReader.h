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

// The catalogue items of the section's member, read as "contentItems" above; false, with the
// item's path, at the first that cannot be read.
bool ReadContentItemList(const Engine::Json::Value& section, const char* member, ContentItemList& items,
                         std::string& why);
// A picture or a scene template named by the object's member: nothing without the member (or
// null); a name that does not exist is logged after `owner` and left out. False only for a value
// that is not a name.
bool ReadSprite(const Engine::Json::Value& obj, const char* member, const std::string& owner, Engine::SpritePtr& sprite,
                std::string& why);
bool ReadSceneTemplate(const Engine::Json::Value& obj, const char* member, const std::string& owner,
                       Engine::Prefab& prefab, std::string& why);
// The picture or scene template of that name; false for "" and, logged after `owner`, for a name
// that does not exist.
bool FindSprite(const std::string& name, const std::string& owner, Engine::SpritePtr& sprite);
bool FindSceneTemplate(const std::string& name, const std::string& owner, Engine::Prefab& prefab);

// The detail kinds a catalogue names, in the order of their table.
const std::vector<std::string>& DetailKindNames();

}  // namespace Zelto::Modules::GameMod

namespace Zelto::Modules::GameEconomics {

// "game-economics-module": "payoutContentItems" and "allPayoutSpecs", read as the game-mod section.
bool ReadGameEconomicsSettings(const Engine::Json::Value& section, GameEconomicsSettings& settings, std::string& why);

}  // namespace Zelto::Modules::GameEconomics
