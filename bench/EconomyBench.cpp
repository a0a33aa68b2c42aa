// Costs of the economy module: a payout draw in the TargetedValue mode over 50 included items, and
// the available offers of a shop of 500 offers with unlock and availability rules.
#include "bench/PrefsStore.h"

#include "framework/core/SDKInitializationStep.h"
#include "framework/core/modules/data/DataManager.h"
#include "framework/core/modules/gamemod/GameModManager.h"
#include "framework/ui/economy/GameEconomicsManager.h"

#include "engine/Debug.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {
using namespace Zelto::Modules;
using GameMod::ContentItemUtility;

// The data module with its records loaded, and the game-mod module over the catalogue.
struct Modules {
    std::shared_ptr<Data::DataManager> data = std::make_shared<Data::DataManager>();
    std::shared_ptr<GameMod::GameModManager> gameMod = std::make_shared<GameMod::GameModManager>();
    std::shared_ptr<GameMod::GameModSettings> catalogue = std::make_shared<GameMod::GameModSettings>();
    std::shared_ptr<GameEconomics::GameEconomicsSettings> economics =
        std::make_shared<GameEconomics::GameEconomicsSettings>();
    std::unique_ptr<GameEconomics::GameEconomicsManager> economy;

    void start() {
        auto dataSettings = std::make_shared<Data::DataSettings>();
        dataSettings->_moduleInitializationStep = std::make_shared<Zelto::Common::SDKInitializationStep>("Core");
        data->Initialize(dataSettings);
        gameMod->Initialize(catalogue);
        economy = std::make_unique<GameEconomics::GameEconomicsManager>(data, gameMod);
        economy->Initialize(economics);
    }
};

// 50 payout items whose expected values spread from 10 to 500; one draw per call, recorded and saved.
void BM_TargetedValueDraw(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    Modules m;
    GameEconomics::PayoutSpecification spec;
    spec.payoutContext = "Spin";
    spec.minItemsPerDraw = spec.maxItemsPerDraw = 1;
    spec.drawMode = GameEconomics::PayoutDrawMode::TargetedValue;
    spec.drawModeValue = 120;
    for (int i = 0; i < 50; ++i) {
        GameMod::PayoutContentItem item;
        item.itemName = "Payout " + std::to_string(i);
        item.itemID = i;
        item.weight = 1;
        item.minAmount = 1;
        item.maxAmount = 1 + i;
        item.unitValue = 10;
        m.economics->payoutContentItems.push_back(item);
        spec.includedPayoutItems.push_back(item.itemName);
    }
    m.economics->allPayoutSpecs.push_back(spec);
    m.start();
    size_t drawn = 0;
    for (auto _ : state) drawn += m.economy->DrawPayout("Spin").size();
    state.counters["results"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TargetedValueDraw)->Unit(benchmark::kMicrosecond);

// 500 offers: 400 unlocked (a currency and a level rule), 50 locked by a balance, 50 locked by
// another offer's purchase; each with a time and an amount limit. Their unlocks are recorded
// before the measurement.
void BM_AvailableShopOffers(benchmark::State& state) {
    PrefsStore store;
    Engine::LogCapture quiet;
    Modules m;
    using U = GameMod::OfferUnlockRuleType;
    using A = GameMod::OfferAvailabilityRuleType;
    for (int i = 0; i < 500; ++i) {
        auto offer = ContentItemUtility::CreateShopOfferItem(1000 + i);
        offer->itemName = "Offer " + std::to_string(i);
        auto& unlock = offer->GetDetail<GameMod::UnlockDetail>()->rules;
        if (i < 400) unlock = {{U::RequireCurrencyItem, 1, 0}, {U::RequirePlayerLevel, 0, 1}};
        else if (i < 450) unlock = {{U::RequireCurrencyItem, 1, 1'000'000}};
        else unlock = {{U::RequireShopOffer, 1000 + i - 1, 1}};
        offer->GetDetail<GameMod::AvailabilityDetail>()->rules = {{A::TimeLimited, 0}, {A::AmountLimited, 1}};
        m.catalogue->contentItems.push_back(offer);
    }
    m.start();
    benchmark::DoNotOptimize(m.economy->GetAvailableShopOffers());
    size_t available = 0;
    for (auto _ : state) available += m.economy->GetAvailableShopOffers().size();
    state.counters["available"] = static_cast<double>(m.economy->GetAvailableShopOffers().size());
    benchmark::DoNotOptimize(available);
}
BENCHMARK(BM_AvailableShopOffers)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
