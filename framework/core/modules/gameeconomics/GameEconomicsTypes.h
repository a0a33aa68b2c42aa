#pragma once
// The economy module's records: offer rules, transactions, payout specifications and results,
// and the three stored records. Written with the engine's JSON writer, fields in declaration order.
#include "framework/core/modules/gamemod/ZeltoContentItem.h"

#include "engine/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::GameEconomics {

using GameMod::OfferAvailabilityRuleType;
using GameMod::OfferUnlockRuleType;

struct OfferUnlockRule {
    OfferUnlockRuleType offerUnlockRuleType = OfferUnlockRuleType::RequireInventoryItem;
    int32_t ruleItemID = 0;
    int32_t ruleItemAmount = 0;
};

struct OfferAvailabilityRule {
    OfferAvailabilityRuleType offerAvailabilityRuleType = OfferAvailabilityRuleType::TimeLimited;
    int32_t availabilityValue = 0;
};

enum class CostType : int32_t { Currency = 0, Inventory = 1, AdWatch = 2 };

// A cost entry of the record set; offers are priced by their price detail.
struct OfferCostEntry {
    CostType costType = CostType::Currency;
    int32_t costItemID = 0;
    int32_t costAmount = 0;
};

struct ShopOfferTransaction {
    int32_t offerID = 0;        // the offer's item id
    int64_t executionDate = 0;  // Unix ms of server time
};

enum class PayoutDrawMode : int32_t { FullRandom = 0, FixedOdds = 1, TargetedValue = 2 };

// Decides the draw of its context whose number is nthDraw (1 = the first).
struct ScriptedPayoutResult {
    int32_t nthDraw = 0;
    std::string payoutName;
};

struct PayoutSpecification {
    std::string payoutContext;  // the key of this payout draw
    int32_t minItemsPerDraw = 0;
    int32_t maxItemsPerDraw = 0;
    std::vector<std::string> includedPayoutItems;  // payout item names
    std::vector<ScriptedPayoutResult> scriptedPayouts;
    PayoutDrawMode drawMode = PayoutDrawMode::FullRandom;
    int32_t drawModeValue = 0;
};

struct PayoutResult {
    std::string payoutName;
    int32_t rewardID = 0;
    int32_t amount = 0;
};

struct TransactionsRecord {
    static constexpr char StorageKey[] = "shop_offer_transactions";
    std::vector<ShopOfferTransaction> completedTransactions;  // in completion order
};

struct OfferUnlockEntry {
    int32_t offerID = 0;
    int64_t unlockedAt = 0;  // Unix ms of server time
};

struct OfferUnlockRecord {
    static constexpr char StorageKey[] = "shop_offer_unlocks";
    std::vector<OfferUnlockEntry> allRecords;
};

// The draws of one payout context. Totals in 64 bits, so long-lived records do not overflow.
struct DrawEntry {
    std::string payoutContext;
    std::vector<std::string> deck;  // the payout names left for FixedOdds
    int64_t totalDrawCount = 0;
    int64_t totalDrawValue = 0;
    int64_t nthDraw = 1;  // the number of the next draw
};

struct DrawRecords {
    static constexpr char StorageKey[] = "payout_draw_records";
    std::vector<DrawEntry> allDrawEnteries;

    // The entry of the context, or null; the lookup is built on first use (not stored).
    DrawEntry* Find(const std::string& payoutContext);
    DrawEntry& Add(const std::string& payoutContext);  // a new entry, appended

    std::optional<std::map<std::string, size_t>> lookup;
};

JSON_RECORD(OfferUnlockRule, offerUnlockRuleType, ruleItemID, ruleItemAmount)
JSON_RECORD(OfferAvailabilityRule, offerAvailabilityRuleType, availabilityValue)
JSON_RECORD(OfferCostEntry, costType, costItemID, costAmount)
JSON_RECORD(ShopOfferTransaction, offerID, executionDate)
JSON_RECORD(ScriptedPayoutResult, nthDraw, payoutName)
JSON_RECORD(PayoutSpecification, payoutContext, minItemsPerDraw, maxItemsPerDraw, includedPayoutItems, scriptedPayouts,
            drawMode, drawModeValue)
JSON_RECORD(PayoutResult, payoutName, rewardID, amount)
JSON_RECORD(TransactionsRecord, completedTransactions)
JSON_RECORD(OfferUnlockEntry, offerID, unlockedAt)
JSON_RECORD(OfferUnlockRecord, allRecords)
JSON_RECORD(DrawEntry, payoutContext, deck, totalDrawCount, totalDrawValue, nthDraw)
JSON_RECORD(DrawRecords, allDrawEnteries)

}  // namespace Zelto::Modules::GameEconomics
