#pragma once
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gamemod/IGameModManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zelto::Modules::GameMod {

// The game-mod module: the settings' catalogue indexed by id and by name, the reward entries by
// id, and the remote list of excluded levels. It completes as soon as Initialize returns, without
// waiting for its start-up step. The indexes follow the settings' added and deleted events (not
// replaced ones). Main thread only.
class GameModManager : public Common::ModuleBase<IGameModManager, IGameModSettings> {
public:
    ~GameModManager() override;

    ConstContentItemPtr GetContentItemById(int32_t id) override;
    std::vector<ConstContentItemPtr> GetContentItemsById(const std::vector<int32_t>& ids) override;
    ConstContentItemPtr GetContentItemByName(const std::string& name) override;
    const RewardContentItem* GetRewardItem(int32_t id) override;
    // With abTestingEnabled on: the remote text split at commas, each part trimmed, the parts that
    // read as int32 kept and sorted ascending (duplicates stay). Otherwise, or for an empty text, empty.
    std::vector<int32_t> GetExcludedLevels() override;

    void Initialize(std::shared_ptr<IGameModSettings> settings) override;
    void Dispose() override;  // leaves the settings' events

    // The excluded levels of a remote text, as GetExcludedLevels reads it.
    static std::vector<int32_t> ParseExcludedLevels(const std::string& text);

private:
    void buildCache();
    void unsubscribe();

    ContentItemIndex contentItemCacheById;
    std::unordered_map<std::string, ConstContentItemPtr> contentItemCacheByName;
    std::unordered_map<int32_t, const RewardContentItem*> rewardsIDCache;
    std::shared_ptr<IGameModSettings> subscribed;  // the settings whose events rebuild the caches
    Engine::Event<const ContentItemAddition&>::Handle addedHandle = 0;
    Engine::Event<const ContentItemDeletion&>::Handle deletedHandle = 0;
};

}  // namespace Zelto::Modules::GameMod
