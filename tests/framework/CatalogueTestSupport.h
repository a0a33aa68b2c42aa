#pragma once
// The framework started with a catalogue of the test's framework settings text, the platform's
// server clock set by the test, and short ways to the records the economy reads and writes.
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/gamemod/GameModManager.h"
#include "framework/ui/economy/GameEconomicsManager.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace CatalogueTest {

using RemoteValues = std::map<std::string, Sdk::RemoteConfig::Value>;

// The remote-config keys the framework's start reads.
inline constexpr char kOverrideSets[] = R"({"ab-testing-module": {"abtestingAdapter": "FirebaseABTestingAdapter",
  "_defaultStringVariants": [{"variantKey": "mlAdToleratorTrue", "defaultValue": "{}"},
                             {"variantKey": "mlAdToleratorFalse", "defaultValue": "{}"}]}})";

// One run of the framework on the services' folder, started; stopped when it goes. A later run
// on the same services is the next start of the program.
struct CatalogueRun {
    FrameworkTest::PlatformScope platform;
    Engine::Runtime rt;
    Zelto::Common::ZeltoGameManager* root = nullptr;

    CatalogueRun(FrameworkTest::Services& services, const std::string& settingsJson, bool abTesting = true,
                 const RemoteValues& remote = {}) {
        services.remoteConfig->SetRemoteValues(remote);
        auto config = std::make_shared<Zelto::Common::ZeltoGlobalConfig>();
        config->abTestingEnabled = abTesting;
        auto setup = Zelto::Common::DefaultFrameworkSetup(config);
        std::string why;
        EXPECT_TRUE(Zelto::Common::ApplyFrameworkSettings(kOverrideSets, setup, &why)) << why;
        EXPECT_TRUE(Zelto::Common::ApplyFrameworkSettings(settingsJson, setup, &why)) << why;
        root = Zelto::Common::CreateZeltoGameManager(setup);
        EXPECT_TRUE(rt.RunUntil([&] { return root->Started(); }, 5));
    }
    ~CatalogueRun() { rt.Quit(); }

    Zelto::Modules::GameEconomics::GameEconomicsManager& Economy() {
        return dynamic_cast<Zelto::Modules::GameEconomics::GameEconomicsManager&>(*root->GameEconomicsManager());
    }
    Zelto::Modules::GameMod::GameModManager& Catalogue() {
        return dynamic_cast<Zelto::Modules::GameMod::GameModManager&>(*root->GameModManager());
    }
    Zelto::Modules::GameMod::GameModSettings& CatalogueSettings() {
        return dynamic_cast<Zelto::Modules::GameMod::GameModSettings&>(*root->GameModManager()->GetSettings());
    }
    Zelto::Modules::Data::CurrencyData& Currency() { return *root->DataManager()->GetCurrency()->Data(); }
    Zelto::Modules::Data::InventoryData& Inventory() { return *root->DataManager()->GetInventory()->Data(); }
    Zelto::Modules::Data::PlayerData& Player() { return *root->DataManager()->GetPlayerData()->Data(); }
    void SetServerTime(int64_t ms) { platform.platform->serverTime = ms; }
    int64_t ServerTime() const { return platform.platform->serverTime; }
};

}  // namespace CatalogueTest
