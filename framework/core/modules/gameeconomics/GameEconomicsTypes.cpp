/*
 * Finds and appends the draw entries of payout contexts through a lookup from context to vector
 * index, built on the first search.
 */
#include "framework/core/modules/gameeconomics/GameEconomicsTypes.h"

namespace Zelto::Modules::GameEconomics {

DrawEntry* DrawRecords::Find(const std::string& payoutContext) {
    if (!lookup) {
        lookup.emplace();
        // emplace keeps the first index, so of two stored entries with one context the first is
        // found.
        for (size_t i = 0; i < allDrawEnteries.size(); ++i) lookup->emplace(allDrawEnteries[i].payoutContext, i);
    }
    auto it = lookup->find(payoutContext);
    return it == lookup->end() ? nullptr : &allDrawEnteries[it->second];
}

DrawEntry& DrawRecords::Add(const std::string& payoutContext) {
    Find(payoutContext);  // the lookup exists
    DrawEntry entry;
    entry.payoutContext = payoutContext;
    // May move the entries, so pointers from earlier Find or Add calls end here.
    allDrawEnteries.push_back(std::move(entry));
    lookup->emplace(payoutContext, allDrawEnteries.size() - 1);
    return allDrawEnteries.back();
}

}  // namespace Zelto::Modules::GameEconomics
