/*
 * Answers lookups by id and name from caches built out of the settings, and reads the excluded
 * levels from the remote configuration on each call. Initialize fills the caches, subscribes to
 * the settings' events and then reports completion; each event rebuilds the caches from scratch.
 * Dispose and the destructor end the subscription, but Dispose leaves the caches filled, so
 * lookups keep answering from the last build.
 */
#include "framework/core/modules/gamemod/GameModManager.h"

#include "framework/core/ZeltoGameManager.h"

#include "engine/Debug.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace Zelto::Modules::GameMod {

namespace {
constexpr char kLogTag[] = "[GAME MOD]";

std::string_view trim(std::string_view s) {
    constexpr std::string_view space = " \t\n\r\f\v";
    auto first = s.find_first_not_of(space);
    // Blank text ends here, so the search from the end below is sure to find a character.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The part as an int32 ("+7" and "-3" too), or nothing.
std::optional<int32_t> parseLevel(std::string_view part) {
    // from_chars accepts a leading minus but no plus, so one plus is taken off first.
    if (part.starts_with('+')) part.remove_prefix(1);
    if (part.empty() || part.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed, which rejects "12a" and "1 2"; a number beyond int32 such
    // as 2147483648 fails through the error code.
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}
}  // namespace

// The event handlers capture this object, so they must be gone before it is.
GameModManager::~GameModManager() { unsubscribe(); }

ConstContentItemPtr GameModManager::GetContentItemById(int32_t id) {
    auto it = contentItemCacheById.find(id);
    return it == contentItemCacheById.end() ? nullptr : it->second;
}

std::vector<ConstContentItemPtr> GameModManager::GetContentItemsById(const std::vector<int32_t>& ids) {
    return ContentItemUtility::FindAll(contentItemCacheById, ids);
}

ConstContentItemPtr GameModManager::GetContentItemByName(const std::string& name) {
    auto it = contentItemCacheByName.find(name);
    return it == contentItemCacheByName.end() ? nullptr : it->second;
}

// The pointer refers to the settings' own reward entry, so it is valid only as long as that entry
// stays where it is.
const RewardContentItem* GameModManager::GetRewardItem(int32_t id) {
    auto it = rewardsIDCache.find(id);
    return it == rewardsIDCache.end() ? nullptr : it->second;
}

std::vector<int32_t> GameModManager::ParseExcludedLevels(const std::string& text) {
    std::vector<int32_t> levels;
    std::string_view rest = text;
    for (;;) {
        auto comma = rest.find(',');
        // Without a further comma the substring runs to the end of the text, so the last part is
        // read too. "7, x,+3,7" yields 7, 3, 7 and, once sorted, 3, 7, 7; empty parts are dropped
        // like "x".
        if (auto level = parseLevel(trim(rest.substr(0, comma)))) levels.push_back(*level);
        // Must come before the prefix is removed: npos + 1 wraps to 0, and the loop would read the
        // same part forever.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::vector<int32_t> GameModManager::GetExcludedLevels() {
    auto* root = Common::ZeltoGameManager::Instance();
    auto config = root ? root->ZeltoGlobalConfig() : nullptr;
    auto remote = root ? root->ABTestingManager() : nullptr;
    if (!config || !config->abTestingEnabled || !remote) return {};
    std::string text = remote->GetString("excludedLevels");
    return text.empty() ? std::vector<int32_t>{} : ParseExcludedLevels(text);
}

void GameModManager::Initialize(std::shared_ptr<IGameModSettings> s) {
    // Comes first because the handles about to be overwritten belong to the previous settings; a
    // repeated Initialize would otherwise leave the old handlers attached.
    unsubscribe();
    initRequested = true;
    settings = std::move(s);
    // Filled before completion is reported, so whoever reacts to that finds the catalogue ready.
    // Without settings the module still completes, with empty caches.
    buildCache();
    if (settings) {
        subscribed = settings;
        addedHandle = settings->ContentItemAdded().Add([this](const ContentItemAddition&) { buildCache(); });
        deletedHandle = settings->ContentItemsDeleted().Add([this](const ContentItemDeletion&) { buildCache(); });
    } else {
        Engine::Debug::LogError(std::string(kLogTag) + " No settings: the catalogue is empty.");
    }
    CompleteInitialization();
}

void GameModManager::Dispose() { unsubscribe(); }

void GameModManager::unsubscribe() {
    // Makes repeated calls harmless, as when Dispose is followed by the destructor.
    if (!subscribed) return;
    subscribed->ContentItemAdded().Remove(addedHandle);
    subscribed->ContentItemsDeleted().Remove(deletedHandle);
    subscribed.reset();
}

void GameModManager::buildCache() {
    contentItemCacheByName.clear();
    rewardsIDCache.clear();
    // Without settings the passes run over this empty list, which also clears what an earlier
    // Initialize had cached.
    static const ContentItemList none;
    const ContentItemList& items = settings ? settings->GetContentItems() : none;
    contentItemCacheById = ContentItemUtility::IndexById(items, kLogTag);
    for (const auto& item : items) {
        if (!item) continue;
        // The first item keeps the name; a later one with the same name can still be found by id
        // if its id is its own.
        auto [at, added] = contentItemCacheByName.emplace(item->itemName, item);
        if (!added)
            Engine::Debug::LogError(std::string(kLogTag) + " " + item->ToString() + " has a duplicate name with " +
                                    at->second->ToString());
    }
    if (!settings) return;
    for (const auto& reward : settings->GetRewards()) {
        // Stores the entry's address, not a copy, so the loop variable has to stay a reference.
        auto [at, added] = rewardsIDCache.emplace(reward.itemID, &reward);
        if (!added)
            Engine::Debug::LogError(std::string(kLogTag) + " The reward " + reward.ToString() +
                                    " has a duplicate id with " + at->second->ToString());
    }
}

}  // namespace Zelto::Modules::GameMod
