#include "framework/core/modules/data/DataRecords.h"

#include <limits>

#include "engine/PlayerPrefs.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/gamemod/IGameModManager.h"

namespace Zelto::Modules::Data {

namespace {
template <class T>
void storeDefault() {
    Engine::PlayerPrefs::SetString(T::StorageKey, Engine::Json::ToJson(T{}));
}

int32_t saturatingAdd(int32_t a, int32_t b) {
    int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// The entry of that id, through the id-to-index cache built on first use; appended when missing.
template <class Entry, class Id>
Entry& lookup(std::vector<Entry>& list, std::optional<std::map<int32_t, size_t>>& cache, Id idOf, int32_t id, Entry fresh) {
    if (!cache) {
        cache.emplace();
        for (size_t i = 0; i < list.size(); ++i) cache->emplace(idOf(list[i]), i);
    }
    auto it = cache->find(id);
    if (it == cache->end()) {
        list.push_back(std::move(fresh));
        it = cache->emplace(id, list.size() - 1).first;
    }
    return list[it->second];
}
}  // namespace

void PublicAccountData::StoreDefaultData() { storeDefault<PublicAccountData>(); }
void PrivateAccountData::StoreDefaultData() { storeDefault<PrivateAccountData>(); }
void CurrencyData::StoreDefaultData() { storeDefault<CurrencyData>(); }
void InventoryData::StoreDefaultData() { storeDefault<InventoryData>(); }
void PlayerData::StoreDefaultData() { storeDefault<PlayerData>(); }
void TrackingData::StoreDefaultData() { storeDefault<TrackingData>(); }
void AdvertisementData::StoreDefaultData() { storeDefault<AdvertisementData>(); }

CurrencyEntry& CurrencyData::GetCurrencyByID(int32_t currencyID) {
    return lookup(currencies, currencyCache, [](const CurrencyEntry& e) { return e.currencyID; }, currencyID,
                  CurrencyEntry{currencyID, 0});
}

void CurrencyData::AddCurrency(int32_t currencyID, int32_t amount) {
    auto& entry = GetCurrencyByID(currencyID);
    entry.amount = saturatingAdd(entry.amount, amount);
}

InventoryEntry& InventoryData::GetItemByID(int32_t itemID) {
    return lookup(inventory, inventoryCache, [](const InventoryEntry& e) { return e.itemID; }, itemID,
                  InventoryEntry{itemID, 0, "", false});
}

void InventoryData::AddItem(int32_t itemID, int32_t amount) {
    auto& entry = GetItemByID(itemID);
    entry.amount = saturatingAdd(entry.amount, amount);
}

void InventoryData::SetItemActive(int32_t itemID, bool isActive) { GetItemByID(itemID).active = isActive; }

std::vector<InventoryEntry> InventoryData::GetCategoryItems(const std::string& category) const {
    auto* root = Common::ZeltoGameManager::Instance();
    auto catalogue = root ? root->GameModManager() : nullptr;
    return GetCategoryItems(category, catalogue.get());
}

std::vector<InventoryEntry> InventoryData::GetCategoryItems(const std::string& category,
                                                            GameMod::IGameModManager* catalogue) const {
    std::vector<InventoryEntry> found;
    if (!catalogue) return found;
    for (const auto& entry : inventory) {
        auto item = catalogue->GetContentItemById(entry.itemID);
        auto shopCategory = item ? item->GetDetail<GameMod::ShopCategoryDetail>() : nullptr;
        if (shopCategory && std::to_string(shopCategory->categoryId) == category) found.push_back(entry);
    }
    return found;
}

void PlayerData::IncreaseMMR() {
    if (mmr < 100) mmr += 0.5f;
}

void PlayerData::ReduceMMR() {
    if (mmr > 5) mmr -= 0.5f;
}

}  // namespace Zelto::Modules::Data
