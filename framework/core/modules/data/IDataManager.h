#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/data/DataRecords.h"
#include "framework/core/modules/data/GameData.h"

#include <memory>

// The contract of the data module: persisted framework records; the root object holds one instance.
namespace Zelto::Modules::Data {

class IDataSettings : public Common::ModuleSettings {};
class DataSettings : public IDataSettings {};

class IDataManager : public Common::IModule, public Common::IConfigurable<IDataSettings> {
public:
    virtual std::shared_ptr<GameData<PublicAccountData>> GetPublicAccount() = 0;
    virtual std::shared_ptr<GameData<PrivateAccountData>> GetPrivateAccount() = 0;
    virtual std::shared_ptr<GameData<CurrencyData>> GetCurrency() = 0;
    virtual std::shared_ptr<GameData<InventoryData>> GetInventory() = 0;
    virtual std::shared_ptr<GameData<TrackingData>> GetTracking() = 0;
    virtual std::shared_ptr<GameData<PlayerData>> GetPlayerData() = 0;
    virtual std::shared_ptr<GameData<AdvertisementData>> GetAdData() = 0;
    // Set when the module had to store a default currency or inventory record; the game-mod
    // module grants the starting currencies and items and clears them.
    virtual bool IsCurrencyNeedsInitialization() = 0;
    virtual void SetCurrencyNeedsInitialization(bool value) = 0;
    virtual bool IsInventoryNeedsInitialization() = 0;
    virtual void SetInventoryNeedsInitialization(bool value) = 0;
};

// The root object's data module's tracking and ad statistics records; null without a root object
// or data module.
std::shared_ptr<GameData<TrackingData>> RootTracking();
std::shared_ptr<GameData<AdvertisementData>> RootAdData();

using DataSettingsInstaller =
    Common::SettingsInstaller<DataSettings, IDataSettings, Common::ModuleKeys::Data, Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::Data
