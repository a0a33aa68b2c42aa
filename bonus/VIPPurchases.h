#pragma once
// The store's side of VIP and the no-ads period: the VIP popup's subscribe button, the no-ads
// offer's buy button, and a VIP subscription bought before, asked for once per run when the
// start-up checks have answered. A purchase runs behind the loading popup; cancelled, it changes
// nothing; failed, it shows the error popup and logs the store's text.
#include "wire/bonus/VIPRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"

#include <functional>
#include <string>

namespace Sdk::Store {
enum class ProductKind;
struct PurchaseResult;
}  // namespace Sdk::Store

class VIPPurchases : public Engine::Component {
public:
    static inline VIPPurchases* instance = nullptr;

    std::string vipProductId = VIPControllerRecords::VIPProductId;      // a subscription
    std::string noAdsProductId = VIPControllerRecords::NoAdsProductId;  // a seven-day period

    // Buys the VIP subscription, then closes the VIP popup and turns VIP on with its receipt.
    void subscribe();
    // Buys a no-ads period, then has the backend start it with its receipt.
    void buyNoAds();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void restoreOwned();
    void buy(const std::string& productId, Sdk::Store::ProductKind kind,
             std::function<void(const std::string& receipt)> purchased);
    void ended(const std::string& productId, const Sdk::Store::PurchaseResult& result,
               const std::function<void(const std::string& receipt)>& purchased);

    bool ownedAsked = false;
    Engine::Event<>::Handle onChecks = 0;
};
