/*
 * Covers the player records kept as JSON text in PlayerPrefs, one key per record. DataManager
 * loads seven of them through GameData holders, writes defaults for those it cannot load and tries
 * again, and the attempt count, the log and the two "needs initialization" flags show which way a
 * run went. The tests share a store file in a temporary directory and imitate an app restart by
 * closing and reopening it. Later tests work on the records themselves: request messages, lookups
 * that append, limits on amounts, the catalogue filter and the hard reset.
 */
#include "framework/core/modules/data/DataManager.h"

#include "tests/engine/TestSupport.h"

#include "framework/core/modules/gamemod/IGameModManager.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

using namespace Engine;
using namespace Zelto::Modules::Data;

namespace {
// Does nothing when it is run, so the step stays open until the test calls Finish. That makes the
// moment before completion observable.
struct ManualStep : Zelto::Common::SDKInitializationStep {
    using SDKInitializationStep::SDKInitializationStep;
    void InternalStep() override {}
    void Finish() { FinalizeStep(); }
};

// The default texts of the seven records, by key.
const std::map<std::string, std::string> kDefaults = {
    {"public_account_data", R"({"playerName":"default player","countryCode":"UK","collectData":true})"},
    {"private_account_data", R"({"email":""})"},
    {"currency_data", R"({"currencies":[{"currencyID":1,"amount":0}]})"},
    {"inventory_data", R"({"inventory":[]})"},
    {"tracking_data",
     R"({"_sessionCountAllTime":0,"_interstitialCountForCurrentDay":0,"_interstitialCountForCurrentSession":0,)"
     R"("_sessionStartTime":-1,"_sessionEndTime":-1,"_lastFocusGainedTime":-1,"_lastFocusLostTime":-1,)"
     R"("_sessionLength":0,"_sessionID":0,"_lastActiveDay":0,"_lastInterstitialImpressionTime":0,"_visible":false})"},
    {"player_data", R"({"bestScore":0,"currentLevel":1,"mmr":5.0,"isSoundOn":true,"isVibrationOn":true})"},
    {"advertisement_data",
     R"({"uniqueLevelIds":[],"rewardedPriority":-1,"interstitialPriority":-1,"bannerPriority":-1,)"
     R"("lastRewardedNetwork":"","lastInterstitialNetwork":"","lastBannerNetwork":"","lastRewardedPrice":-1,)"
     R"("lastInterstitialPrice":-1,"lastBannerPrice":-1,"rewardedImpressionCount":0,"interstitialImpressionCount":0,)"
     R"("bannerImpressionCount":0,"lastRewardedRequestStatus":true,"lastInterstitialRequestStatus":true,)"
     R"("lastBannerRequestStatus":true})"},
};

// The directory is declared first and so destroyed last, after the destructor body has closed the
// store inside it.
struct Data : ::testing::Test {
    TestSupport::TempDir dir;
    Runtime rt;
    std::shared_ptr<ManualStep> step = std::make_shared<ManualStep>("CoreModulesInitializationStep");
    std::shared_ptr<DataSettings> settings = std::make_shared<DataSettings>();

    Data() {
        // Has to be in place before run() hands the settings to Initialize, because completion of
        // the module hangs on this step.
        settings->_moduleInitializationStep = step;
        PlayerPrefs::Open(dir / "prefs.db");
    }
    ~Data() override { PlayerPrefs::Close(); }

    // A run: a new module initialized on the store as it is.
    std::unique_ptr<DataManager> run() {
        auto m = std::make_unique<DataManager>();
        m->Initialize(settings);
        return m;
    }
    // Reopens the same file, so the next manager works from what was persisted. A manager of the
    // earlier run should be gone by then.
    void nextRun() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir / "prefs.db");
    }
    std::map<std::string, std::string> stored() {
        std::map<std::string, std::string> out;
        // The fallback text keeps a missing key apart from one stored as empty; either way the
        // comparison with kDefaults fails and shows the key.
        for (const auto& [key, text] : kDefaults) out[key] = PlayerPrefs::GetString(key, "(not set)");
        return out;
    }
};
}  // namespace

TEST_F(Data, FirstRunStoresEveryDefaultAndLoadsItInTheSecondAttempt) {
    LogCapture log;
    auto m = run();
    EXPECT_EQ(stored(), kDefaults);
    // In the first attempt all seven keys are missing, giving seven errors, and the defaults are
    // written. The second attempt reads them back, giving seven successes. Recovering this way
    // does not count as a loading failure.
    EXPECT_EQ(m->LoadAttemptCount(), 2);
    EXPECT_EQ(log.Count("ERROR: Data does not exist"), 7);
    EXPECT_EQ(log.Count("INFO: Data Loaded Succesfully"), 7);
    EXPECT_FALSE(log.Contains("Data Loading Failed !"));
    // Raised because these records were just created from defaults, which tells the game that its
    // starting amounts are still to be given out.
    EXPECT_TRUE(m->IsCurrencyNeedsInitialization());
    EXPECT_TRUE(m->IsInventoryNeedsInitialization());
    ASSERT_NE(m->GetPublicAccount()->Data(), nullptr);
    EXPECT_EQ(m->GetPublicAccount()->Data()->playerName, "default player");
    EXPECT_EQ(m->GetCurrency()->Data()->currencies.size(), 1u);
    EXPECT_EQ(m->GetPlayerData()->Data()->mmr, 5.0f);
    EXPECT_EQ(m->GetTracking()->Data()->_sessionStartTime, -1);
    EXPECT_TRUE(m->GetAdData()->Data()->lastBannerRequestStatus);
    EXPECT_NE(m->GetPrivateAccount()->Data(), nullptr);
    EXPECT_NE(m->GetInventory()->Data(), nullptr);

    // Completed when its step has finished, not before.
    EXPECT_TRUE(m->IsInitRequested());
    EXPECT_FALSE(m->IsInitCompleted());
    step->Finish();
    // Completion is awaited through the runtime instead of being read straight after Finish, so it
    // may arrive in a later frame.
    EXPECT_TRUE(rt.RunUntil([&] { return m->IsInitCompleted(); }, 1));
}

TEST_F(Data, ASecondRunLoadsEverythingInTheFirstAttempt) {
    // The returned manager is discarded at once, so it no longer exists when the store is
    // reopened.
    run();
    nextRun();
    LogCapture log;
    auto m = run();
    EXPECT_EQ(m->LoadAttemptCount(), 1);
    EXPECT_FALSE(log.Contains("ERROR: Data does not exist"));
    EXPECT_EQ(log.Count("INFO: Data Loaded Succesfully"), 7);
    EXPECT_FALSE(m->IsCurrencyNeedsInitialization());
    EXPECT_FALSE(m->IsInventoryNeedsInitialization());
}

TEST_F(Data, AnUnreadableStoredRecordIsReportedAndReplacedByItsDefault) {
    run();
    nextRun();
    PlayerPrefs::SetString("player_data", "{\"bestScore\": 12");  // cut short
    // Valid as a preference but not as record text, so it takes the same route as the broken JSON:
    // reported, then overwritten by the default.
    PlayerPrefs::SetInt("currency_data", 3);                      // a value of another kind
    LogCapture log;
    auto m = run();
    EXPECT_TRUE(log.Contains("[DATA] The record stored under \"player_data\" cannot be read ("));
    EXPECT_TRUE(log.Contains("[DATA] The record stored under \"currency_data\" cannot be read ("));
    EXPECT_EQ(m->LoadAttemptCount(), 2);
    EXPECT_EQ(stored(), kDefaults);
    // Nothing is salvaged from the cut text: the score is the default 0, not the 12 that could
    // still be read.
    EXPECT_EQ(m->GetPlayerData()->Data()->bestScore, 0);
    // The flag follows the single record. Currency was replaced by its default and needs
    // initialization again, while inventory loaded normally and does not.
    EXPECT_TRUE(m->IsCurrencyNeedsInitialization());
    EXPECT_FALSE(m->IsInventoryNeedsInitialization());
    step->Finish();
    EXPECT_TRUE(rt.RunUntil([&] { return m->IsInitCompleted(); }, 1));
}

TEST_F(Data, RequestsPublishSynchronouslyWithTheirMessages) {
    // A GameData used without a manager writes no default by itself, so the record must be stored
    // before it is requested.
    PlayerData::StoreDefaultData();
    GameData<PlayerData> player("player_data");
    std::vector<std::string> seen;
    player.SubscribeDataLoadedListener(
        [&](PlayerData& d) { seen.push_back("data " + std::to_string(d.currentLevel)); });
    player.SubscribeResultCallbackListener([&](std::type_index type, bool ok, const std::string& message) {
        EXPECT_EQ(type, std::type_index(typeid(PlayerData)));
        seen.push_back((ok ? "ok " : "failed ") + message);
    });
    // Set before the request because loading stamps LastUpdate with the clock's value.
    DeviceClock::UseSimulated(1799141400000);
    player.RequestData();
    EXPECT_EQ(player.LastUpdate(), 1799141400000);  // the server-corrected clock, the device's before a login
    DeviceClock::UseReal();
    player.Data()->currentLevel = 4;  // kept in memory
    // The second request does not read storage again: it hands out level 4 from memory, although
    // the stored text still says 1. The order of messages differs too: a load reports the result
    // first and then the data, while a repeat gives the data first.
    player.RequestData();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok INFO: Data Loaded Succesfully", "data 1", "data 4",
                                              "ok data is already up to date"}));

    // Dirty and loading: nothing happens. Reset: loaded again from storage.
    seen.clear();
    player.ResetData();
    player.SetWaitingForResponse(true);
    player.RequestData();
    EXPECT_TRUE(seen.empty());
    // The reset also clears the waiting mark, otherwise this request would be swallowed like the
    // one before. Level 1 comes back because the 4 was never saved.
    player.ResetData();
    player.RequestData();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok INFO: Data Loaded Succesfully", "data 1"}));

    GameData<PrivateAccountData> missing("private_account_data");
    std::string result;
    missing.SubscribeResultCallbackListener(
        [&](std::type_index, bool ok, const std::string& m) { result = (ok ? "ok " : "failed ") + m; });
    // No default was stored under this key, so the request fails, creates nothing, and Data()
    // stays null.
    missing.RequestData();
    EXPECT_EQ(result, "failed ERROR: Data does not exist");
    EXPECT_EQ(missing.Data(), nullptr);
}

TEST_F(Data, LookupsAppendMissingEntriesAndAmountsSaturate) {
    auto m = run();
    // A reference to the record, not to one of its entries, so it stays usable while lookups below
    // append to the list.
    auto& currency = *m->GetCurrency()->Data();
    // Reading has a side effect: an unknown ID is added with amount 0, and the next save writes it
    // out.
    EXPECT_EQ(currency.GetCurrencyByID(7).amount, 0);
    m->GetCurrency()->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("currency_data"),
              R"({"currencies":[{"currencyID":1,"amount":0},{"currencyID":7,"amount":0}]})");
    currency.AddCurrency(1, 20);
    currency.AddCurrency(1, -50);
    EXPECT_EQ(currency.GetCurrencyByID(1).amount, -30);  // no lower bound
    // Sums are clamped instead of wrapping: the maximum plus 5 stays at the maximum, and below the
    // minimum minus 1 stays at the minimum. Between those limits a balance may go negative, as 20
    // - 50 = -30 shows.
    currency.AddCurrency(2, std::numeric_limits<int32_t>::max());
    currency.AddCurrency(2, 5);
    EXPECT_EQ(currency.GetCurrencyByID(2).amount, std::numeric_limits<int32_t>::max());
    currency.AddCurrency(3, std::numeric_limits<int32_t>::min());
    currency.AddCurrency(3, -1);
    EXPECT_EQ(currency.GetCurrencyByID(3).amount, std::numeric_limits<int32_t>::min());

    auto& inventory = *m->GetInventory()->Data();
    inventory.AddItem(5, 2);
    // Item 9 does not exist yet, so activating it appends an entry with amount 0. An active item
    // is therefore not necessarily an owned one.
    inventory.SetItemActive(9, true);
    // 2 plus the maximum is clamped to 2147483647, and the existing entry for item 5 is updated,
    // not duplicated.
    inventory.AddItem(5, std::numeric_limits<int32_t>::max());
    m->GetInventory()->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("inventory_data"),
              R"({"inventory":[{"itemID":5,"amount":2147483647,"category":"","active":false},)"
              R"({"itemID":9,"amount":0,"category":"","active":true}]})");
}

TEST(PlayerRecord, MmrStepsStayWithinTheirBounds) {
    struct Case {
        float from;
        bool up;
        float to;
    };
    // A step is 0.5, and the limit is tested on the value before it. 99.8 is below 100 and gets
    // the full step to 100.3, while exactly 100 stays; downwards, 5.2 goes to 4.7 and exactly 5
    // stays.
    for (auto c : {Case{99.8f, true, 100.3f},
                   {100, true, 100},
                   {5, true, 5.5f},
                   {5.2f, false, 4.7f},
                   {5, false, 5},
                   {100, false, 99.5f}}) {
        PlayerData p;
        p.mmr = c.from;
        if (c.up) p.IncreaseMMR();
        else p.ReduceMMR();
        EXPECT_FLOAT_EQ(p.mmr, c.to) << c.from << (c.up ? " up" : " down");
    }
}

namespace {
// A catalogue of two items: 1 in shop category 3, 2 without a shop category.
struct Catalogue : Zelto::Modules::GameMod::IGameModManager {
    ZeltoExternals::ConcurrentEvent<> initCompleted;
    ZeltoExternals::ConcurrentEvent<>& InitCompleted() override { return initCompleted; }
    bool IsInitRequested() override { return true; }
    bool IsInitCompleted() override { return true; }
    void Dispose() override {}
    void Update(float) override {}
    void OnPauseChanged(bool) override {}
    void OnQuitting() override {}
    std::shared_ptr<Zelto::Common::SDKInitializationStep> GetInitializationStep() override { return nullptr; }
    void Initialize(std::shared_ptr<Zelto::Modules::GameMod::IGameModSettings>) override {}
    std::shared_ptr<Zelto::Modules::GameMod::IGameModSettings> GetSettings() override { return nullptr; }
    std::shared_ptr<const Zelto::Modules::GameMod::ZeltoContentItem> GetContentItemById(int32_t id) override {
        using namespace Zelto::Modules::GameMod;
        // A null result stands for an ID the catalogue does not know; item 2 is known but keeps an
        // empty detail list. The filter has to cope with both.
        if (id != 1 && id != 2) return nullptr;
        auto item = std::make_shared<ZeltoContentItem>();
        item->itemID = id;
        if (id == 1) {
            auto category = std::make_shared<ShopCategoryDetail>();
            category->categoryId = 3;
            item->itemDetails.push_back(category);
        }
        return item;
    }
    std::vector<std::shared_ptr<const Zelto::Modules::GameMod::ZeltoContentItem>>
    GetContentItemsById(const std::vector<int32_t>&) override {
        return {};
    }
    std::shared_ptr<const Zelto::Modules::GameMod::ZeltoContentItem> GetContentItemByName(const std::string&) override {
        return nullptr;
    }
    const Zelto::Modules::GameMod::RewardContentItem* GetRewardItem(int32_t) override { return nullptr; }
    std::vector<int32_t> GetExcludedLevels() override { return {}; }
};
}  // namespace

TEST(InventoryRecord, CategoryItemsComeThroughTheCatalogue) {
    InventoryData inventory;
    // Item 1 is listed twice, and both entries are returned: the filter works on inventory
    // entries, not on distinct IDs.
    for (int id : {2, 1, 8, 1}) inventory.inventory.push_back({id, 1, "", false});
    Catalogue catalogue;
    auto items = inventory.GetCategoryItems("3", &catalogue);
    ASSERT_EQ(items.size(), 2u);  // item 2 has no shop category, item 8 is not in the catalogue
    EXPECT_EQ(items[0].itemID, 1);
    // The category is compared as text: ID 3 reads "3", so "03" does not match although it is the
    // same number.
    EXPECT_TRUE(inventory.GetCategoryItems("03", &catalogue).empty());
    EXPECT_TRUE(inventory.GetCategoryItems("3").empty());  // no framework: no catalogue
}

TEST_F(Data, HardResetRestoresTheRecordsAndKeepsTheGamesKeys) {
    auto m = run();
    // Lowered first, so that finding it raised at the end proves the reset did it.
    m->SetCurrencyNeedsInitialization(false);
    m->GetCurrency()->Data()->AddCurrency(1, 500);
    // Saved so that the 500 is in the store as well as in memory, and the reset has to undo both.
    m->GetCurrency()->SaveData();
    // These three keys lie outside the seven records and must survive, so the reset cannot simply
    // empty the whole store.
    PlayerPrefs::SetString("DBID", "db-1");
    PlayerPrefs::SetString("BatchedEvents", "[]");
    PlayerPrefs::SetString("zelto_install_time", "1700000000000");
    auto oldCurrency = m->GetCurrency();
    m->HardReset();
    EXPECT_EQ(stored(), kDefaults);
    EXPECT_EQ(m->GetCurrency()->Data()->GetCurrencyByID(1).amount, 0);
    // The reset installs a new holder. Code that kept the old one, or subscribed to it, must fetch
    // it again through GetCurrency.
    EXPECT_NE(m->GetCurrency(), oldCurrency);
    EXPECT_TRUE(m->IsCurrencyNeedsInitialization());
    EXPECT_EQ(PlayerPrefs::GetString("DBID"), "db-1");
    EXPECT_EQ(PlayerPrefs::GetString("BatchedEvents"), "[]");
    EXPECT_EQ(PlayerPrefs::GetString("zelto_install_time"), "1700000000000");
}
