/*
 * Answers the economy settings' questions about shop categories and currencies from the game-mod
 * settings, so the economy settings keep no copy of those items.
 */
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"

namespace Zelto::Modules::GameEconomics {

namespace {
// The given module wins, and its null settings do not fall back to the root object's. Null also
// without a root object or module.
std::shared_ptr<GameMod::IGameModSettings> gameModSettings(GameMod::IGameModManager* gameMod) {
    if (!gameMod) {
        auto* root = Common::ZeltoGameManager::Instance();
        auto module = root ? root->GameModManager() : nullptr;
        return module ? module->GetSettings() : nullptr;
    }
    return gameMod->GetSettings();
}
}  // namespace

ContentItemList GameEconomicsSettings::GetShopCategoryItems(GameMod::IGameModManager* gameMod) {
    auto s = gameModSettings(gameMod);
    return s ? s->GetShopCategoryItems() : ContentItemList{};
}

ContentItemList GameEconomicsSettings::GetCurrencyItems(GameMod::IGameModManager* gameMod) {
    auto s = gameModSettings(gameMod);
    return s ? s->GetCurrencyItems() : ContentItemList{};
}

}  // namespace Zelto::Modules::GameEconomics
