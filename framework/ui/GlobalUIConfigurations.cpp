/*
 * Answers lookups by panel type, device type and item id over the object's public lists. The
 * lookups by type share one helper, which turns a list into a map on the first call and reads only
 * the map after that. The lookups by id share an index over the content items, while adding and
 * deleting work on the item list itself.
 */
#include "framework/ui/GlobalUIConfigurations.h"

#include "engine/Debug.h"
#include "engine/Random.h"

#include <limits>

namespace Zelto::Modules::UI {

using GameMod::ContentItemUtility;

namespace {
// The map of key to value built once from the list; the first of a repeated key counts.
template <class Map, class List, class Entry>
const Map& built(std::optional<Map>& cache, const List& list, Entry entry) {
    // The optional tells "not built yet" from "built but empty", so an empty list is scanned only
    // once. The list has to be complete before its first lookup.
    if (!cache) {
        cache.emplace();
        for (const auto& e : list) cache->emplace(entry(e));
    }
    return *cache;
}
}  // namespace

const MobileDeviceSpecs* GlobalUIConfigurations::GetSpecForDevice(MobileDeviceType type) {
    const auto& map = built(deviceCache, deviceSpecs, [](const MobileDeviceSpecs& s) {
        // The map points at the list's own elements, so it holds only while the vector neither
        // reallocates nor drops them.
        return std::pair{s.mobileDeviceType, &s};
    });
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

const Engine::Prefab* GlobalUIConfigurations::GetPrefabForPanel(GameMod::UIPanelTypeEnum type) {
    const auto& map = built(prefabCache, prefabLinks, [](const UIPanelPrefabLink& l) {
        return std::pair{l.panelType, &l.panelPrefab};
    });
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

bool GlobalUIConfigurations::IsPanelHorizontal(GameMod::UIPanelTypeEnum type) {
    const auto& map = built(layoutCache, layoutingLinks, [](const UIPanelLayoutLink& l) {
        return std::pair{l.panelType, l.isHorizontal};
    });
    auto it = map.find(type);
    // An unlisted type gets the same answer as one listed with isHorizontal false.
    return it != map.end() && it->second;
}

const GameMod::ContentItemIndex& GlobalUIConfigurations::idIndex() {
    // While the index is empty each call builds it anew, so a lookup made before the items arrive
    // does not fix an empty answer.
    if (idCache.empty()) idCache = ContentItemUtility::IndexById(contentItems, "[UI]");
    return idCache;
}

GameMod::ConstContentItemPtr GlobalUIConfigurations::GetContentItemById(int32_t id) {
    const auto& index = idIndex();
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

std::vector<GameMod::ConstContentItemPtr> GlobalUIConfigurations::GetContentItemsById(const std::vector<int32_t>& ids) {
    return ContentItemUtility::FindAll(idIndex(), ids);
}

void GlobalUIConfigurations::AddContentItem(GameMod::ContentItemPtr item, GameMod::ContentItemPtr replaced) {
    if (!item) return;
    // A plain addition goes to the end without a check for an id already listed. The replacing
    // branch keeps the item unmoved because its error text still needs it.
    if (!replaced) contentItems.push_back(std::move(item));
    else if (!ContentItemUtility::ReplaceContentItem(contentItems, item, *replaced))
        Engine::Debug::LogError("[UI] " + item->ToString() + " cannot replace " + replaced->ToString() +
                                ": no UI content item has its id.");
}

void GlobalUIConfigurations::DeleteContentItem(const GameMod::ZeltoContentItem& item) {
    ContentItemUtility::RemoveContentItems(contentItems, item.itemID);
}

GameMod::ContentItemPtr GlobalUIConfigurations::CreateUIPopupItem() {
    return ContentItemUtility::CreateUIPopupItem(
        Engine::Random::Shared().Range(0, std::numeric_limits<int32_t>::max()));
}

}  // namespace Zelto::Modules::UI
