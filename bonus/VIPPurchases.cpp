/*
 * Buys VIP and no-ads periods through the store and passes each receipt on to the VIP controller.
 * Both buttons go through buy, which raises the loading popup and asks the store; ended sorts the
 * reply, and only a completed purchase reaches the caller's continuation. After the start-up
 * checks, restoreOwned asks which subscriptions the player already holds and turns VIP on from the
 * first match. Store replies arrive in callbacks that hold a Ref, so they do nothing once this
 * component is gone.
 */
#include "bonus/VIPPurchases.h"

#include "backend/FacebookManager.h"
#include "backend/Loading.h"
#include "bonus/VIPController.h"
#include "shell/PopupsManager.h"

#include "sdk/store/Store.h"

#include "engine/Debug.h"

using Sdk::Store::ProductKind;
using Sdk::Store::PurchaseOutcome;

namespace {
PopupsManager* Popups() { return PopupsManager::instance; }
VIPController* VIP() { return VIPController::instance; }
}  // namespace

void VIPPurchases::Awake() {
    instance = this;
    onChecks = Loading::OnUserInitChecksComplete.Add([this] { restoreOwned(); });
}

void VIPPurchases::OnDestroy() {
    Loading::OnUserInitChecksComplete.Remove(onChecks);
    if (instance == this) instance = nullptr;
}

void VIPPurchases::restoreOwned() {
    if (ownedAsked) return;
    // Set before the store is asked, so a second firing of the event sends no second query, even
    // while the first is still pending.
    ownedAsked = true;
    Engine::Ref<VIPPurchases> self(this);
    Sdk::Store::Service()->OwnedSubscriptions(FacebookManager::FBid(),
                                              [self](const std::vector<Sdk::Store::Purchase>& owned) {
                                                  auto* me = self.get();
                                                  // The player may have subscribed while the query was
                                                  // out; VIP is then on already and must not be
                                                  // started twice.
                                                  if (!me || !VIP() || VIP()->isVIP) return;
                                                  for (const auto& p : owned) {
                                                      if (p.productId != me->vipProductId) continue;
                                                      VIP()->subscriptionPurchased(p.receipt);
                                                      // Stops at the first match, so several purchases of
                                                      // the same product still start VIP once.
                                                      return;
                                                  }
                                              });
}

void VIPPurchases::subscribe() {
    buy(vipProductId, ProductKind::Subscription, [](const std::string& receipt) {
        if (Popups()) {
            // ended leaves the loading popup up after a success, so each continuation has to see
            // to its closing.
            Popups()->hideLoading();
            if (auto* popup = Popups()->vipPopup.get()) popup->SetActive(false);
        }
        if (VIP()) VIP()->subscriptionPurchased(receipt);
    });
}

void VIPPurchases::buyNoAds() {
    buy(noAdsProductId, ProductKind::Consumable, [](const std::string& receipt) {
        // The popup stays up here because noAds works behind it and its reply closes it; with no
        // controller nothing else would, so it is hidden at once.
        if (VIP()) VIP()->noAds(receipt);
        else if (Popups()) Popups()->hideLoading();
    });
}

void VIPPurchases::buy(const std::string& productId, ProductKind kind,
                       std::function<void(const std::string& receipt)> purchased) {
    if (Popups()) Popups()->showLoading(false, PopupsManager::DefaultLoadingText);
    Engine::Ref<VIPPurchases> self(this);
    Sdk::Store::Service()->Buy(productId, kind, FacebookManager::FBid(),
                               [self, productId, purchased](const Sdk::Store::PurchaseResult& result) {
                                   if (auto* me = self.get()) me->ended(productId, result, purchased);
                               });
}

void VIPPurchases::ended(const std::string& productId, const Sdk::Store::PurchaseResult& result,
                         const std::function<void(const std::string& receipt)>& purchased) {
    switch (result.outcome) {
        case PurchaseOutcome::Purchased: purchased(result.purchase.receipt); break;
        case PurchaseOutcome::Cancelled:
            if (Popups()) Popups()->hideLoading();
            break;
        case PurchaseOutcome::Failed:
            Engine::Debug::LogWarning("[VIP] the purchase of " + productId + " failed: " + result.error);
            if (Popups()) Popups()->showError();
            break;
    }
}
