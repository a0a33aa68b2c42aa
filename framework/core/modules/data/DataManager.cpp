/*
 * Loads the player's seven records into containers, stores defaults for those that fail and tries
 * once more. OnInitialize and HardReset both go through setUp, which reports each result to
 * OnDataRequestResult while load is running. After the start-up step, the ad module's interstitial
 * events drive saving and counting in the tracking record. The free functions reach the same
 * containers through the root object.
 */
#include "framework/core/modules/data/DataManager.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/platform/ZeltoPlatformClient.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

namespace Zelto::Modules::Data {

using Engine::Debug;

int64_t ServerTimeNowMs() {
    return ZeltoExternals::ZeltoPlatformUtils::ToUnixTimeMilliseconds(
        ZeltoExternals::ZeltoPlatformClient::ServerTime());
}

namespace {
// Null without a root object or a data module; RootTracking and RootAdData pass that null on, so
// their callers must check.
std::shared_ptr<IDataManager> rootModule() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->DataManager() : nullptr;
}
}  // namespace

std::shared_ptr<GameData<TrackingData>> RootTracking() {
    auto data = rootModule();
    return data ? data->GetTracking() : nullptr;
}

std::shared_ptr<GameData<AdvertisementData>> RootAdData() {
    auto data = rootModule();
    return data ? data->GetAdData() : nullptr;
}

// The listener is attached only for the duration of the request, so failures are handled before
// the next record is loaded. Success is judged by the container having data, not by the callback's
// flag.
template <class T>
bool DataManager::load(const std::shared_ptr<GameData<T>>& container) {
    container->SubscribeResultCallbackListener(this, &DataManager::OnDataRequestResult);
    container->RequestData();
    container->UnsubscribeResultCallbackListener(this, &DataManager::OnDataRequestResult);
    return container->Data() != nullptr;
}

// On a first run with no tracking record, attempt 1 fails and stores the default, then attempt 2
// builds new containers and reads it. Pointers handed out before a set-up keep referring to the
// old containers.
void DataManager::setUp() {
    for (;;) {
        ++loadAttemptCount;
        publicAccount = std::make_shared<GameData<PublicAccountData>>(PublicAccountData::StorageKey);
        privateAccount = std::make_shared<GameData<PrivateAccountData>>(PrivateAccountData::StorageKey);
        inventory = std::make_shared<GameData<InventoryData>>(InventoryData::StorageKey);
        currency = std::make_shared<GameData<CurrencyData>>(CurrencyData::StorageKey);
        tracking = std::make_shared<GameData<TrackingData>>(TrackingData::StorageKey);
        playerData = std::make_shared<GameData<PlayerData>>(PlayerData::StorageKey);
        adData = std::make_shared<GameData<AdvertisementData>>(AdvertisementData::StorageKey);
        publicAccount->ResetData();
        privateAccount->ResetData();
        inventory->ResetData();
        currency->ResetData();
        tracking->ResetData();
        playerData->ResetData();
        adData->ResetData();
        // Every container is requested, also after one that has failed.
        bool all = load(publicAccount);
        // The load stands left of && on purpose: after a failure, the short-circuit would skip it
        // on the right, and that record's default would not be stored before the second attempt.
        all = load(privateAccount) && all;
        all = load(inventory) && all;
        all = load(currency) && all;
        all = load(tracking) && all;
        all = load(playerData) && all;
        all = load(adData) && all;
        if (all) return;
        // After the second failure the containers exist, but their Data may be null.
        if (loadAttemptCount >= 2) {
            Debug::LogError("Data Loading Failed !");
            return;
        }
    }
}

// The callback captures nothing, so it does not depend on this object's lifetime.
void DataManager::OnInitialize() {
    setUp();
    auto* root = Common::ZeltoGameManager::Instance();
    if (auto bus = root ? root->GameEventManager() : nullptr)
        bus->IntegrationEvents().SetLevelStateUpdate([] { TrackingData::DispatchLevelStateUpdate(); });
}

// A stored default does not fill the current container; it takes effect when setUp requests the
// record again.
void DataManager::OnDataRequestResult(std::type_index recordType, bool success, const std::string& message) {
    Debug::Log(message);
    if (success) return;
    if (recordType == typeid(PublicAccountData)) PublicAccountData::StoreDefaultData();
    else if (recordType == typeid(PrivateAccountData)) PrivateAccountData::StoreDefaultData();
    else if (recordType == typeid(InventoryData)) {
        InventoryData::StoreDefaultData();
        // Stays true through the successful second attempt, until the setter clears it; the
        // currency flag works the same way.
        inventoryNeedsInitialization = true;
    } else if (recordType == typeid(CurrencyData)) {
        CurrencyData::StoreDefaultData();
        currencyNeedsInitialization = true;
    } else if (recordType == typeid(TrackingData)) TrackingData::StoreDefaultData();
    else if (recordType == typeid(PlayerData)) PlayerData::StoreDefaultData();
    else if (recordType == typeid(AdvertisementData)) AdvertisementData::StoreDefaultData();
}

void DataManager::OnStepFinished() {
    auto* root = Common::ZeltoGameManager::Instance();
    if (auto ads = root ? root->AdManager() : nullptr) {
        ads->SubscribeInterstitialAdTriggered(
            [this](const std::string& context, const std::string& unit) { OnInterstitialTriggered(context, unit); });
        ads->SubscribeInterstitialAdDismissed(
            [this](const std::string& context, const std::string& unit) { OnInterstitialAdImpression(context, unit); });
    }
    // Also reached without an ad module, so initialization does not depend on ads being present.
    CompleteInitialization();
}

void DataManager::OnInterstitialTriggered(const std::string&, const std::string&) {
    if (!tracking) return;
    // Saving comes first so that the request that follows finds the current values in storage.
    tracking->SaveData();
    tracking->RequestData();
}

void DataManager::OnInterstitialAdImpression(const std::string&, const std::string&) {
    // The container is null before the first setUp, and its data is null after a failed load,
    // hence both checks.
    if (tracking && tracking->Data()) tracking->Data()->ProcessInterstitialShow();
}

void DataManager::HardReset() {
    // Needed for two fresh attempts: left at 2, the counter would become 3 in the first pass, and
    // setUp would stop with the defaults stored but not loaded.
    loadAttemptCount = 0;
    for (const char* key :
         {PublicAccountData::StorageKey, PrivateAccountData::StorageKey, CurrencyData::StorageKey,
          InventoryData::StorageKey, TrackingData::StorageKey, PlayerData::StorageKey, AdvertisementData::StorageKey})
        Engine::PlayerPrefs::DeleteKey(key);
    setUp();
}

}  // namespace Zelto::Modules::Data
