#pragma once
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/data/IDataManager.h"

#include <memory>
#include <string>
#include <typeindex>

namespace Zelto::Modules::Data {

// The data module. Initialize loads the seven records (a missing one gets its default stored and
// is loaded in a second attempt); the initialization completes when the module's start-up step
// has finished. Main thread only.
class DataManager : public Common::StepBoundModule<IDataManager, IDataSettings> {
public:
    DataManager() : StepBoundModule(Common::ModuleKeys::Data) {}

    std::shared_ptr<GameData<PublicAccountData>> GetPublicAccount() override { return publicAccount; }
    std::shared_ptr<GameData<PrivateAccountData>> GetPrivateAccount() override { return privateAccount; }
    std::shared_ptr<GameData<CurrencyData>> GetCurrency() override { return currency; }
    std::shared_ptr<GameData<InventoryData>> GetInventory() override { return inventory; }
    std::shared_ptr<GameData<TrackingData>> GetTracking() override { return tracking; }
    std::shared_ptr<GameData<PlayerData>> GetPlayerData() override { return playerData; }
    std::shared_ptr<GameData<AdvertisementData>> GetAdData() override { return adData; }
    bool IsCurrencyNeedsInitialization() override { return currencyNeedsInitialization; }
    void SetCurrencyNeedsInitialization(bool value) override { currencyNeedsInitialization = value; }
    bool IsInventoryNeedsInitialization() override { return inventoryNeedsInitialization; }
    void SetInventoryNeedsInitialization(bool value) override { inventoryNeedsInitialization = value; }

    // The ad module's interstitial Triggered: the tracking record is saved and published.
    void OnInterstitialTriggered(const std::string& context = "", const std::string& adUnitId = "");
    // The ad module's interstitial Dismissed: the tracking record counts the shown interstitial.
    void OnInterstitialAdImpression(const std::string& context = "", const std::string& adUnitId = "");

    // Deletes the seven records' keys (the game's keys stay) and sets them up again with their
    // defaults.
    void HardReset();
    int LoadAttemptCount() const { return loadAttemptCount; }

protected:
    // The records, then the integration facade's level state update (the root object's bus).
    void OnInitialize() override;
    void OnStepFinished() override;  // the interstitial hooks on the root object's ad module

private:
    void setUp();
    void OnDataRequestResult(std::type_index recordType, bool success, const std::string& message);
    template <class T>
    bool load(const std::shared_ptr<GameData<T>>& container);

    bool inventoryNeedsInitialization = false;
    bool currencyNeedsInitialization = false;
    std::shared_ptr<GameData<PublicAccountData>> publicAccount;
    std::shared_ptr<GameData<PrivateAccountData>> privateAccount;
    std::shared_ptr<GameData<CurrencyData>> currency;
    std::shared_ptr<GameData<InventoryData>> inventory;
    std::shared_ptr<GameData<TrackingData>> tracking;
    std::shared_ptr<GameData<PlayerData>> playerData;
    std::shared_ptr<GameData<AdvertisementData>> adData;
    int loadAttemptCount = 0;
};

}  // namespace Zelto::Modules::Data
