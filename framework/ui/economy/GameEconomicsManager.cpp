/*
 * Runs the in-game economy: which offers are unlocked and available, buying and gifting them, and
 * drawing random payouts. Balances and items live in the data module's records, while
 * transactions, unlock dates and draw progress are kept here as three JSON records in PlayerPrefs.
 * Initialize loads those records and builds the lookup maps, so it has to come before the offer
 * and payout calls. Changes to a record are saved by the operation that makes them, and the maps
 * are updated alongside. Drawing a payout credits nothing; Collect is the step that adds a reward
 * to the player.
 */
#include "framework/ui/economy/GameEconomicsManager.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/ZeltoGlobalConfig.h"
#include "framework/core/modules/data/GameData.h"
#include "framework/core/platform/IPlatformFacade.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <limits>

namespace Zelto::Modules::GameEconomics {

using Engine::Debug;
using GameMod::ContentItemPtr;
using GameMod::PayoutContentItem;

namespace {
constexpr char kLogTag[] = "[GEM] ";

// Milliseconds from the platform facade when there is one, otherwise from the data module's clock
// function. Transactions and unlocks are stamped with this time.
int64_t nowMs() {
    auto facade = ZeltoExternals::PlatformFacade();
    return facade ? facade->ServerTimeMs() : Data::ServerTimeNowMs();
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

template <class Record>
void save(const Record& record) {
    Engine::PlayerPrefs::SetString(Record::StorageKey, Engine::Json::ToJson(record));
}

// The stored record; fresh (fresh = true) when it is missing or does not read. Unreadable text is
// kept under StorageKey + ".unreadable" and logged.
template <class Record>
Record load(bool& fresh) {
    Record record;
    // Set before any early return, so a missing key and unreadable text both report fresh. Callers
    // tell the two apart by asking whether the key exists.
    fresh = true;
    if (!Engine::PlayerPrefs::HasKey(Record::StorageKey)) return record;
    const std::string text = Engine::PlayerPrefs::GetString(Record::StorageKey);
    std::string why;
    if (Engine::Json::FromJson(text, record, &why)) {
        fresh = false;
        return record;
    }
    const std::string kept = std::string(Record::StorageKey) + ".unreadable";
    Engine::PlayerPrefs::SetString(kept, text);
    Debug::LogError(std::string(kLogTag) + "The record stored under " + inQuotes(Record::StorageKey) +
                    " cannot be read (" + why + "); it starts fresh and its text is kept under " + inQuotes(kept) +
                    ".");
    // A new record is returned because the failed read may have filled part of the other one.
    return Record{};
}

// Uniform in [0, n) for n > 0, without modulo bias.
uint64_t below(Engine::Random& random, uint64_t n) {
    // The limit is the largest multiple of n that the maximum value reaches, and draws at or above
    // it are thrown away. For n = 10 the maximum ends in 5, so the top six values are rejected and
    // every remainder is equally likely. An n of zero would divide by zero.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % n;
    uint64_t r;
    do r = random.Next();
    while (r >= limit);
    return r % n;
}

using Wide = __int128;
Wide absWide(Wide v) { return v < 0 ? -v : v; }

// Returns the amount of the first entry with this id. An id that is not listed counts as 0, so an
// unknown currency reads as an empty balance.
int32_t amountOf(const std::vector<Data::CurrencyEntry>& list, int32_t id) {
    for (const auto& e : list)
        if (e.currencyID == id) return e.amount;
    return 0;
}
int32_t amountOf(const std::vector<Data::InventoryEntry>& list, int32_t id) {
    for (const auto& e : list)
        if (e.itemID == id) return e.amount;
    return 0;
}
}  // namespace

GameEconomicsManager::GameEconomicsManager() : random(Engine::CryptoRandom::Next()) {}

GameEconomicsManager::GameEconomicsManager(std::shared_ptr<Data::IDataManager> data,
                                           std::shared_ptr<GameMod::IGameModManager> gameMod)
    : data(std::move(data)), gameMod(std::move(gameMod)), random(Engine::CryptoRandom::Next()) {}

// A module given to the constructor wins over the root's. Without either the result is null, which
// the callers turn into an empty answer or no action.
std::shared_ptr<Data::IDataManager> GameEconomicsManager::dataModule() {
    if (data) return data;
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->DataManager() : nullptr;
}

std::shared_ptr<GameMod::IGameModManager> GameEconomicsManager::gameModModule() {
    if (gameMod) return gameMod;
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->GameModManager() : nullptr;
}

// The pointer is borrowed from the record that owns the data, so it is fetched again for each use
// and not kept across a publish.
Data::CurrencyData* GameEconomicsManager::currency() {
    auto module = dataModule();
    auto record = module ? module->GetCurrency() : nullptr;
    return record ? record->Data().get() : nullptr;
}

Data::InventoryData* GameEconomicsManager::inventory() {
    auto module = dataModule();
    auto record = module ? module->GetInventory() : nullptr;
    return record ? record->Data().get() : nullptr;
}

// Saves the record and then requests it. Code that changes the data through currency() must call
// this afterwards, or the change stays in memory.
void GameEconomicsManager::publishCurrency() {
    auto module = dataModule();
    if (auto record = module ? module->GetCurrency() : nullptr) {
        record->SaveData();
        record->RequestData();
    }
}

void GameEconomicsManager::publishInventory() {
    auto module = dataModule();
    if (auto record = module ? module->GetInventory() : nullptr) {
        record->SaveData();
        record->RequestData();
    }
}

// ---- start ----

void GameEconomicsManager::Initialize(std::shared_ptr<IGameEconomicsSettings> s) {
    settings = std::move(s);
    initRequested = true;
    bool fresh = false;
    completedTransactions = load<TransactionsRecord>(fresh);
    // Fresh with the key present means the text was unreadable, so it is overwritten now that a
    // copy has been kept. When the key was missing nothing is written until the first transaction.
    if (fresh && Engine::PlayerPrefs::HasKey(TransactionsRecord::StorageKey)) save(completedTransactions);
    transactionCounts.clear();
    // The counts are derived from the list, and CompleteTransaction keeps them in step so that the
    // rules need not scan the history.
    for (const auto& t : completedTransactions.completedTransactions) ++transactionCounts[t.offerID];

    offerUnlockRecord = load<OfferUnlockRecord>(fresh);
    if (fresh && Engine::PlayerPrefs::HasKey(OfferUnlockRecord::StorageKey)) saveUnlocks();
    unlockDates.clear();
    // If an offer is listed twice the first date is kept, because emplace does not replace an
    // existing entry.
    for (const auto& e : offerUnlockRecord.allRecords) unlockDates.emplace(e.offerID, e.unlockedAt);

    payoutDrawRecords = load<DrawRecords>(fresh);
    // Unlike the two records above, this one is also written when it was missing, with an entry
    // prepared for each context. The Find guards against two specifications sharing a context.
    if (fresh) {
        if (settings)
            for (const auto& spec : settings->GetAllPayoutSpecs())
                if (!payoutDrawRecords.Find(spec.payoutContext)) payoutDrawRecords.Add(spec.payoutContext);
        saveDrawRecords();
    }

    // The maps hold addresses of elements in the settings' lists. They are cleared because
    // settings has just been replaced, and the lists must not be resized or rebuilt while the maps
    // are in use.
    payoutSpecContextCache.clear();
    payoutContentItemNameCache.clear();
    payoutContentItemIDCache.clear();
    if (!settings) {
        Debug::LogError(std::string(kLogTag) + "No settings: there are no payouts.");
    } else {
        const auto& specs = settings->GetAllPayoutSpecs();
        std::unordered_map<std::string, size_t> position;
        for (size_t i = 0; i < specs.size(); ++i) {
            // Emplace succeeds for the first specification of a context and leaves the map alone
            // for a later one. The positions are logged counting from 1, so indexes 0 and 2 appear
            // as 1 and 3.
            if (payoutSpecContextCache.emplace(specs[i].payoutContext, &specs[i]).second) {
                position.emplace(specs[i].payoutContext, i);
                continue;
            }
            Debug::LogError(std::string(kLogTag) + "The payout specification " + std::to_string(i + 1) +
                            " has a duplicate context with specification " +
                            std::to_string(position[specs[i].payoutContext] + 1) + " (" +
                            inQuotes(specs[i].payoutContext) + "); the first is kept.");
        }
        for (const auto& item : settings->GetPayoutContentItems()) {
            if (auto [at, added] = payoutContentItemNameCache.emplace(item.itemName, &item); !added)
                Debug::LogError(std::string(kLogTag) + "The payout item " + item.ToString() +
                                " has a duplicate name with " + at->second->ToString() + "; the first is kept.");
            if (auto [at, added] = payoutContentItemIDCache.emplace(item.itemID, &item); !added)
                Debug::LogError(std::string(kLogTag) + "The payout item " + item.ToString() +
                                " has a duplicate id with " + at->second->ToString() + "; the first is kept.");
        }
    }
    // Reached without settings too, so the module still completes its start and simply has no
    // payouts.
    CompleteInitialization();
}

// ---- offers ----

ContentItemList GameEconomicsManager::GetAllShopOffers() {
    auto module = gameModModule();
    auto s = module ? module->GetSettings() : nullptr;
    return s ? s->GetShopOfferItems() : ContentItemList{};
}

ContentItemList GameEconomicsManager::GetUnlockedShopOffers() {
    ContentItemList out;
    // Asking is not free of effects: GetOfferUnlockDate records the unlock of an offer whose rules
    // hold for the first time. The same goes for the locked list, which therefore leaves such an
    // offer out.
    for (auto& offer : GetAllShopOffers())
        if (GetOfferUnlockDate(*offer) > 0) out.push_back(offer);
    return out;
}

ContentItemList GameEconomicsManager::GetLockedShopOffers() {
    ContentItemList out;
    for (auto& offer : GetAllShopOffers())
        if (GetOfferUnlockDate(*offer) <= 0) out.push_back(offer);
    return out;
}

ContentItemList GameEconomicsManager::GetAvailableShopOffers() {
    ContentItemList out;
    for (auto& offer : GetAllShopOffers())
        if (IsOfferAvailable(*offer)) out.push_back(offer);
    return out;
}

ContentItemList GameEconomicsManager::GetUnavailableShopOffers() {
    ContentItemList out;
    for (auto& offer : GetAllShopOffers())
        if (!IsOfferAvailable(*offer)) out.push_back(offer);
    return out;
}

ContentItemPtr GameEconomicsManager::GetOfferByName(const std::string& name) {
    for (auto& offer : GetAllShopOffers())
        if (offer->itemName == name) return offer;
    return nullptr;
}

// Searches the whole catalogue and insists on the shop offer tag, so the id of an ordinary
// currency or item gives null.
ContentItemPtr GameEconomicsManager::GetOfferByID(int32_t id) {
    auto module = gameModModule();
    auto s = module ? module->GetSettings() : nullptr;
    if (!s) return nullptr;
    for (const auto& item : s->GetContentItems())
        if (item && item->itemID == id && item->HasTags({Common::ShopOfferItemTag})) return item;
    return nullptr;
}

const std::vector<ShopOfferTransaction>& GameEconomicsManager::GetAllTransactions() {
    return completedTransactions.completedTransactions;
}

std::vector<ShopOfferTransaction> GameEconomicsManager::GetAllTransactionsOfOffer(const ZeltoContentItem& offer) {
    std::vector<ShopOfferTransaction> out;
    for (const auto& t : completedTransactions.completedTransactions)
        if (t.offerID == offer.itemID) out.push_back(t);
    return out;
}

// Records a sale or a gift without moving money or goods. The list, the count and the stored text
// change together, since a count that lagged behind would disturb the amount limits and the offer
// unlock rules.
void GameEconomicsManager::CompleteTransaction(const ZeltoContentItem& offer) {
    completedTransactions.completedTransactions.push_back({offer.itemID, nowMs()});
    ++transactionCounts[offer.itemID];
    save(completedTransactions);
}

int32_t GameEconomicsManager::transactionCount(int32_t offerId) {
    auto it = transactionCounts.find(offerId);
    return it == transactionCounts.end() ? 0 : it->second;
}

bool GameEconomicsManager::CanPurchaseOffer(const ZeltoContentItem& offer) {
    auto price = offer.GetDetail<GameMod::PriceDetail>();
    if (!price) return false;
    if (!price->IsValid()) {
        Debug::LogError(std::string(kLogTag) + offer.ToString() + " has a negative price and cannot be bought.");
        return false;
    }
    auto* c = currency();
    // A price of 0 passes even when the currency is not listed, because the missing balance reads
    // as 0. The currency record itself must exist.
    return c && amountOf(c->currencies, price->priceTypeId) >= price->amount;
}

// Tests one unlock rule against the player's present state. A missing module or record fails the
// rules that need it, and a rule type outside the listed ones fails as well.
bool GameEconomicsManager::ruleHolds(const GameMod::UnlockRule& rule, int64_t now) {
    using T = OfferUnlockRuleType;
    switch (rule.unlockRuleType) {
        case T::RequireInventoryItem: {
            auto* inv = inventory();
            return inv && amountOf(inv->inventory, rule.ruleItemId) >= rule.ruleItemAmount;
        }
        case T::RequireCurrencyItem: {
            auto* c = currency();
            return c && amountOf(c->currencies, rule.ruleItemId) >= rule.ruleItemAmount;
        }
        case T::RequirePlayerLevel:
        // Both level rules compare against the same currentLevel field.
        case T::RequireGameLevel: {
            auto module = dataModule();
            auto player = module ? module->GetPlayerData() : nullptr;
            return player && player->Data() && player->Data()->currentLevel >= rule.ruleItemAmount;
        }
        case T::RequireShopOffer:
            // The required offer must still be in the catalogue, and its transactions, gifts
            // included, must reach the amount.
            return GetOfferByID(rule.ruleItemId) && transactionCount(rule.ruleItemId) >= rule.ruleItemAmount;
        // The clock is in milliseconds and the rule in seconds. At 1700000000500 ms the division
        // gives 1700000000, which satisfies a rule of exactly that value.
        case T::RequireCertainDate: return now / 1000 >= rule.ruleItemAmount;
        case T::RequireSecondsAfterInstallation: return true;
        case T::ComingSoon: return false;
    }
    return false;
}

// Returns the time the offer was unlocked, or -1 while a rule fails. A stored date is answered
// first, so an offer stays unlocked even if the player later spends the currency that opened it. A
// refusal is not stored, so the rules are tested again on the next call.
int64_t GameEconomicsManager::GetOfferUnlockDate(const ZeltoContentItem& offer) {
    if (auto it = unlockDates.find(offer.itemID); it != unlockDates.end()) return it->second;
    // Taken once, so all the rules are judged at the same instant and that instant becomes the
    // recorded date. An offer without unlock rules is recorded as unlocked on its first query.
    const int64_t now = nowMs();
    if (auto unlock = offer.GetDetail<GameMod::UnlockDetail>())
        for (const auto& rule : unlock->rules)
            if (!ruleHolds(rule, now)) return -1;
    offerUnlockRecord.allRecords.push_back({offer.itemID, now});
    unlockDates.emplace(offer.itemID, now);
    saveUnlocks();
    return now;
}

int32_t GameEconomicsManager::GetAmountInPlayer(int32_t itemId) {
    auto module = gameModModule();
    auto item = module ? module->GetContentItemById(itemId) : nullptr;
    if (!item) return 0;
    // The currency tag is tested first, so an item carrying both tags is counted as currency. An
    // unknown item or one with neither tag gives 0.
    if (item->HasTags({Common::CurrencyItemTag})) {
        auto* c = currency();
        return c ? amountOf(c->currencies, itemId) : 0;
    }
    if (item->HasTags({Common::InventoryItemTag})) {
        auto* inv = inventory();
        return inv ? amountOf(inv->inventory, itemId) : 0;
    }
    return 0;
}

bool GameEconomicsManager::IsOfferAvailable(const ZeltoContentItem& offer) {
    auto availability = offer.GetDetail<GameMod::AvailabilityDetail>();
    if (!availability) return true;
    bool result = true;
    // The rules are joined by and: the first one that fails ends the loop. An offer without
    // availability details has nothing to fail and is available.
    for (const auto& rule : availability->rules) {
        if (!result) break;
        switch (rule.ruleType) {
            case OfferAvailabilityRuleType::TimeLimited:
                result = GetOfferUnlockDate(offer) + int64_t{rule.ruleValue} < nowMs();
                break;
            case OfferAvailabilityRuleType::AmountLimited:
                // With a limit of 1 the offer is available at 0 transactions and no longer at 1.
                // Gifts count too, as they go through CompleteTransaction.
                result = transactionCount(offer.itemID) < rule.ruleValue;
                break;
            case OfferAvailabilityRuleType::Instant: break;
        }
    }
    return result;
}

// Credits the package's contents by tag. Contents that the catalogue does not know, or that have
// neither tag, are skipped and the rest are still given. Publishing happens per content, so a
// package of three currencies saves the record three times.
void GameEconomicsManager::addPackage(const ZeltoContentItem& offer) {
    auto package = offer.GetDetail<GameMod::PackageDetail>();
    auto module = gameModModule();
    if (!package || !module) return;
    for (const auto& content : package->items) {
        auto item = module->GetContentItemById(content.itemId);
        if (!item) continue;
        if (item->HasTags({Common::CurrencyItemTag})) {
            if (auto* c = currency()) c->AddCurrency(content.itemId, content.amount);
            publishCurrency();
        } else if (item->HasTags({Common::InventoryItemTag})) {
            if (auto* inv = inventory()) inv->AddItem(content.itemId, content.amount);
            publishInventory();
        }
    }
}

// Gives or sells an offer and reports through the callback. A gift skips the price, yet it is
// still recorded as a transaction. A sale runs in the order price, package, transaction, callback,
// so the callback sees the final balances and counts. A refused sale changes nothing and reports
// false.
void GameEconomicsManager::PurchaseOffer(const ZeltoContentItem& offer, bool isGifted,
                                         OnPurchaseCompletedCallback callback) {
    if (isGifted) {
        addPackage(offer);
        CompleteTransaction(offer);
        if (callback) callback(offer, true);
        return;
    }
    if (!CanPurchaseOffer(offer)) {
        if (callback) callback(offer, false);
        return;
    }
    OnPurchaseCompleted = std::move(callback);
    // Cannot be null here, because CanPurchaseOffer has already refused an offer without a price.
    auto price = offer.GetDetail<GameMod::PriceDetail>();
    if (auto* c = currency()) c->AddCurrency(price->priceTypeId, -price->amount);
    publishCurrency();
    const bool success = true;  // paying in an in-game currency cannot fail
    if (success) {
        addPackage(offer);
        CompleteTransaction(offer);
    }
    // The member is emptied before the call, so a callback that starts another purchase can set
    // its own without having it cleared afterwards.
    auto completed = std::move(OnPurchaseCompleted);
    OnPurchaseCompleted = nullptr;
    if (completed) completed(offer, success);
}

// The amount comes from the caller, for instance from a PayoutResult, while the reward tells just
// the kind and the id to credit.
void GameEconomicsManager::Collect(const GameMod::RewardContentItem& reward, int32_t amount) {
    switch (reward.rewardType) {
        case GameMod::RewardTypeEnum::Currency:
            if (auto* c = currency()) c->AddCurrency(reward.rewardItemID, amount);
            publishCurrency();
            break;
        case GameMod::RewardTypeEnum::InventoryItem:
            if (auto* inv = inventory()) inv->AddItem(reward.rewardItemID, amount);
            publishInventory();
            break;
    }
}

void GameEconomicsManager::ActivateOfferItem(const ZeltoContentItem& offer) {
    auto* inv = inventory();
    if (!inv) return;
    // The whole category is switched off before the chosen item goes on. In the other order the
    // new item would be switched off again if it belongs to that category.
    if (auto category = offer.GetDetail<GameMod::ShopCategoryDetail>())
        for (const auto& entry : inv->GetCategoryItems(std::to_string(category->categoryId), gameModModule().get()))
            inv->SetItemActive(entry.itemID, false);
    auto package = offer.GetDetail<GameMod::PackageDetail>();
    // Just the first item of the package becomes active; with an empty package the category is
    // left with nothing switched on by this call.
    if (package && !package->items.empty()) inv->SetItemActive(package->items.front().itemId, true);
    publishInventory();
}

// ---- payouts ----

const PayoutContentItem* GameEconomicsManager::GetPayoutContentItemByID(int32_t id) {
    auto it = payoutContentItemIDCache.find(id);
    return it == payoutContentItemIDCache.end() ? nullptr : it->second;
}

const PayoutContentItem* GameEconomicsManager::GetPayoutContentItemByName(const std::string& name) {
    auto it = payoutContentItemNameCache.find(name);
    return it == payoutContentItemNameCache.end() ? nullptr : it->second;
}

const PayoutSpecification* GameEconomicsManager::GetPayoutSpecification(const std::string& context) {
    auto it = payoutSpecContextCache.find(context);
    return it == payoutSpecContextCache.end() ? nullptr : it->second;
}

int32_t GameEconomicsManager::between(int32_t low, int32_t high) {
    // An empty or reversed range gives low and uses up no random number.
    if (high <= low) return low;
    // Both ends are included: for 2 to 4, below(3) yields 0, 1 or 2 and the result is 2, 3 or 4.
    // The difference is taken in 64 bits because it may not fit in 32.
    return static_cast<int32_t>(int64_t{low} + static_cast<int64_t>(below(random, uint64_t(int64_t{high} - low) + 1)));
}

// Chooses the name for one draw, or nothing after logging why. A scripted name for the current
// nthDraw goes before the draw mode and leaves the deck untouched. The counters are advanced by
// DrawPayout, not here.
std::optional<std::string> GameEconomicsManager::drawName(const PayoutSpecification& spec, DrawEntry& entry) {
    for (const auto& scripted : spec.scriptedPayouts)
        if (scripted.nthDraw == entry.nthDraw) return scripted.payoutName;

    const auto& included = spec.includedPayoutItems;
    auto nothing = [&](const std::string& why) {
        Debug::LogError(std::string(kLogTag) + inQuotes(spec.payoutContext) + ": " + why +
                        "; the draw yields nothing.");
        return std::nullopt;
    };
    auto missing = [&](const std::string& name) { return nothing("no payout item is named " + inQuotes(name)); };
    switch (spec.drawMode) {
        case PayoutDrawMode::FullRandom:
            if (included.empty()) return nothing("no payout items are included");
            // Every listed name has the same chance, whatever its weight, so a name listed twice
            // is twice as likely.
            return included[below(random, included.size())];
        case PayoutDrawMode::FixedOdds: {
            auto& deck = entry.deck;
            // A new deck is dealt once the old one is used up. With a drawModeValue of 2 and
            // weights 3 and 1 it holds 8 names, 6 of the first and 2 of the second, so 8 draws
            // from it give exactly those numbers.
            if (deck.empty()) {
                for (int32_t round = 0; round < spec.drawModeValue; ++round)
                    for (const auto& name : included) {
                        auto* item = GetPayoutContentItemByName(name);
                        if (!item) {
                            // The deck belongs to the stored entry, so a half-built one must be
                            // dropped. Otherwise the next draw would find it filled and use the
                            // wrong odds.
                            deck.clear();
                            return missing(name);
                        }
                        // A negative weight counts as 0, which keeps the name out of the deck
                        // without an error.
                        deck.insert(deck.end(), static_cast<size_t>(std::max(0, item->weight)), name);
                    }
            }
            if (deck.empty()) return nothing("the deck is empty");
            const auto at = deck.begin() + static_cast<std::ptrdiff_t>(below(random, deck.size()));
            // The name is taken out first, since erasing ends the life of the element the iterator
            // points to.
            std::string name = std::move(*at);
            deck.erase(at);
            return name;
        }
        case PayoutDrawMode::TargetedValue: {
            // The value that brings the running average to the target; each name weighted by how
            // much nearer than the farthest it comes to it (the deck of copies is not built).
            const int64_t target = spec.drawModeValue;
            const int64_t count = entry.totalDrawCount;
            const int64_t average = count > 0 ? entry.totalDrawValue / count : 0;
            // With target 100 and 4 draws averaging 90, the desired value is 100 + 4 * 10 = 140,
            // and (360 + 140) / 5 is 100 again. The 128-bit type is there because the product of
            // count and difference may not fit in 64 bits.
            const Wide desired = Wide(target) + Wide(count) * (Wide(target) - average);
            struct Candidate {
                const std::string* name;
                Wide distance;
            };
            std::vector<Candidate> candidates;
            candidates.reserve(included.size());
            for (const auto& name : included) {
                auto* item = GetPayoutContentItemByName(name);
                if (!item) return missing(name);
                candidates.push_back({&name, absWide(Wide(item->ExpectedValue()) - desired)});
            }
            // The farthest comes first, so a higher index means a nearer value and earns more
            // copies below. Names at equal distance keep their listed order.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Candidate& a, const Candidate& b) { return a.distance > b.distance; });
            std::vector<uint64_t> copies(candidates.size());
            uint64_t total = 0;
            for (size_t i = 0; i < candidates.size(); ++i) {
                const uint64_t power = uint64_t(i) * i * i * i;
                // The gap is measured to the nearest candidate and is at least 1, so the division
                // is defined. Distances 90, 40, 14 and 10 give gaps 80, 30, 4 and 1 with powers 0,
                // 1, 16 and 81, hence 0, 0, 4 and 81 copies.
                const Wide gap = std::max(Wide(1), absWide(candidates[i].distance - candidates.back().distance));
                // The comparison settles the large gaps first, so the narrowing cast is made just
                // when the gap fits.
                copies[i] = gap > Wide(power) ? 0 : power / static_cast<uint64_t>(gap);
                total += copies[i];
            }
            if (total == 0) return nothing("the deck is empty");
            // Walks the copies as if they lay in a row. In the example above the total is 85:
            // picks 0 to 3 fall on the third candidate and 4 to 84 on the nearest.
            uint64_t pick = below(random, total);
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (pick < copies[i]) return *candidates[i].name;
                pick -= copies[i];
            }
            return nothing("the deck is empty");
        }
    }
    return nothing("the draw mode is unknown");
}

// Draws a random number of payouts for a context and returns their names, rewards and amounts. An
// unknown context gives an empty list. A round that fails is not repeated, so the list can be
// shorter than the number of rounds.
std::vector<PayoutResult> GameEconomicsManager::DrawPayout(const std::string& payoutContext) {
    std::vector<PayoutResult> results;
    const PayoutSpecification* spec = GetPayoutSpecification(payoutContext);
    if (!spec) {
        saveDrawRecords();
        return results;
    }
    const int32_t draws = between(spec->minItemsPerDraw, spec->maxItemsPerDraw);
    // One entry serves all the rounds, so later rounds see the deck and totals left by earlier
    // ones. The pointer stays usable because no entry is added during the loop.
    DrawEntry* entry = payoutDrawRecords.Find(payoutContext);
    if (!entry) entry = &payoutDrawRecords.Add(payoutContext);
    for (int32_t n = 0; n < draws; ++n) {
        auto name = drawName(*spec, *entry);
        if (!name) continue;
        const PayoutContentItem* item = GetPayoutContentItemByName(*name);
        if (!item) {
            Debug::LogError(std::string(kLogTag) + inQuotes(payoutContext) + ": no payout item is named " +
                            inQuotes(*name) + "; the draw yields nothing.");
            continue;
        }
        const int32_t amount = between(item->minAmount, item->maxAmount);
        results.push_back({item->itemName, item->rewardID, amount});
        // The counters move only after a successful draw, so a scripted position that failed is
        // tried again. The totals feed the average of the targeted mode: a unit value of 50 and an
        // amount of 3 add 150.
        entry->totalDrawCount += 1;
        entry->totalDrawValue += int64_t{item->unitValue} * amount;
        entry->nthDraw += 1;
    }
    // Saved once after the loop, which also keeps a partly used deck for the next session.
    saveDrawRecords();
    return results;
}

void GameEconomicsManager::saveDrawRecords() { save(payoutDrawRecords); }
void GameEconomicsManager::saveUnlocks() { save(offerUnlockRecord); }

// Logs the stored state of a context and, when results are given, the draws as well. It reads the
// entry without drawing or changing it.
void GameEconomicsManager::printEntry(const std::string& specContext, const std::vector<PayoutResult>* results) {
    DrawEntry* entry = payoutDrawRecords.Find(specContext);
    if (!entry) {
        Debug::LogWarning(std::string(kLogTag) + "No draw entry for " + inQuotes(specContext) + ".");
        return;
    }
    Debug::Log("============= ENTRY ============");
    Debug::Log("Name = " + specContext);
    Debug::Log("DeckCount = " + std::to_string(entry->deck.size()));
    Debug::Log("Nth Draw = " + std::to_string(entry->nthDraw));
    Debug::Log("Count = " + std::to_string(entry->totalDrawCount));
    Debug::Log("Value = " + std::to_string(entry->totalDrawValue));
    // The average is a whole number, as in the targeted mode, and is shown as 0 before the first
    // draw.
    Debug::Log("Avrg = " +
               std::to_string(entry->totalDrawCount > 0 ? entry->totalDrawValue / entry->totalDrawCount : 0));
    if (results) {
        Debug::Log("============= DRAWS ============");
        auto module = gameModModule();
        for (size_t i = 0; i < results->size(); ++i) {
            const auto& r = (*results)[i];
            // The reward's own name is preferred; the payout's name stands in when the game-mod
            // module or the reward is not found.
            const auto* reward = module ? module->GetRewardItem(r.rewardID) : nullptr;
            Debug::Log(std::to_string(i + 1) + ". Draw: " + std::to_string(r.amount) + " " +
                       (reward ? reward->itemName : r.payoutName));
        }
    }
    Debug::Log("==============  END  ===========");
}

void GameEconomicsManager::PrintResults(const std::vector<PayoutResult>& result, const std::string& specContext) {
    printEntry(specContext, &result);
}

void GameEconomicsManager::PrintDrawEntries(const std::string& specContext) { printEntry(specContext, nullptr); }

}  // namespace Zelto::Modules::GameEconomics
