/*
 * Lists each ad network once, at the first impression it delivers. Init subscribes to the ad
 * manager's banner, interstitial and rewarded impressions and brings their different argument
 * lists down to one call of OnImpression, which drops repeats and adds a line. The manager is held
 * weakly, and OnDestroy ends the subscriptions if it still exists.
 */
#include "framework/measurement/adminpanel/AdNetworksPage.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/advertisement/IAdManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;

GameObject* AdNetworksPage::Build(GameObject* parent) {
    auto* root = Ui::Fill("AdNetworksPage", parent);
    auto* page = root->AddComponent<AdNetworksPage>();
    auto list = Ui::List("Entries", root, {20, 0, 20, 10});
    page->entries = Ui::EntryStack(list.content, 6);
    return root;
}

void AdNetworksPage::Init() {
    auto* root = Zelto::Common::ZeltoGameManager::Instance();
    auto manager = root ? root->AdManager() : nullptr;
    // A nonzero first handle marks the page as subscribed, so a second Init does nothing. Without
    // a manager nothing is stored, and a later Init can still subscribe.
    if (!manager || handles[0]) return;
    ads = manager;
    Ref<AdNetworksPage> self(this);
    auto seenAs = [self](const char* kind) {
        return [self, kind](const std::string& network) {
            if (auto* p = self.get()) p->OnImpression(network, kind);
        };
    };
    auto banner = seenAs("Banner"), interstitial = seenAs("Interstitial"), rewarded = seenAs("Rewarded");
    // The network is the first argument of a banner impression but the second of the other two
    // kinds.
    handles[0] = manager->SubscribeBannerImpression(
        [banner](const std::string& network, const std::string&, double, const std::string&, int) { banner(network); });
    handles[1] = manager->SubscribeInterstitialAdImpression(
        [interstitial](const std::string&, const std::string& network, const std::string&, double, const std::string&,
                       int) { interstitial(network); });
    handles[2] = manager->SubscribeRewardedAdImpression([rewarded](const std::string&, const std::string& network,
                                                                   const std::string&, double, const std::string&,
                                                                   int) { rewarded(network); });
}

void AdNetworksPage::OnDestroy() {
    auto manager = ads.lock();
    if (!manager) return;
    manager->UnsubscribeBannerImpression(handles[0]);
    manager->UnsubscribeInterstitialAdImpression(handles[1]);
    manager->UnsubscribeRewardedAdImpression(handles[2]);
}

void AdNetworksPage::OnImpression(const std::string& network, const char* kind) {
    // The set is keyed by network alone: after "X Banner", a rewarded impression from X adds
    // nothing, so the line keeps the kind that came first.
    if (!seen.insert(network).second) return;
    texts.push_back(Ui::AddLine(entries, "Entry", "    " + network + " " + kind, 30));
}

std::vector<std::string> AdNetworksPage::Entries() const {
    std::vector<std::string> out;
    for (const auto* t : texts) out.push_back(t->text);
    return out;
}

}  // namespace ZeltoAdminPanel::Scripts
