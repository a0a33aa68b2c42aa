#pragma once
// The provider adapter of the mediation service and the header-bidding service: loads, shows and
// reports ads of the four ad units, builds the targeting keywords from the ad statistics, writes
// the statistics and hands impression data to the attribution module. Main thread only; the
// services' worker-thread answers are re-posted there.
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/modules/advertisement/IAdProviderAdapter.h"
#include "framework/core/modules/consent/ConsentTypes.h"
#include "framework/core/modules/data/DataRecords.h"

#include "sdk/headerbidding/HeaderBiddingSdk.h"
#include "sdk/mediation/MediationSdk.h"

#include "engine/DateTime.h"
#include "engine/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Consent {
class IConsentManager;
}

namespace Zelto::Modules::Advertisement {

class IAdManager;

class MopubAdProviderAdapter : public IAdProviderAdapter, public std::enable_shared_from_this<MopubAdProviderAdapter> {
public:
    using AdType = Data::AdvertisementData::AdType;
    static constexpr char SdkVersion[] = "1.12.0";

    // Takes the registered mediation and header-bidding services.
    MopubAdProviderAdapter();
    ~MopubAdProviderAdapter() override;

    ZeltoExternals::ConcurrentEvent<bool>& BannerVisibilityChanged() override { return bannerVisibilityChanged; }
    bool IsAdapterReady() override { return initialized; }
    void Initialize(std::shared_ptr<AdSettings> settings) override;
    void ShowInterstitialAd(InterstitialAdContext context) override;
    void ShowRewardedAd(const std::string& context, bool useSecondary) override;
    void ShowBannerAd(BannerPosition position, MaxAdSize maxSize) override;
    void HideBannerAd() override;
    bool RewardedAdReadyToShow(bool secondary) override;
    bool InterstitialAdReadyToShow() override;
    void SetBannerProperties(bool useAutoRefresh, float refreshInterval) override;
    Consent::ConsentApplicability IsConsentApplicable() override;

    // The targeting keywords of an ad kind: nine key:value pairs.
    std::string BuildKeywords(AdType type);
    // The wait after a load failure when failCount failures came before it: 4, 8, 16, 32, 64, 64, ... s.
    static int BackOffSeconds(int failCount);
    // key:value appended to keywords (after a comma unless empty); commas and colons in the value
    // become '_' so that a value cannot add or split pairs.
    static void AddKeyword(std::string& keywords, const std::string& key, const std::string& value);

    // The requests (also the cool-off and back-off re-requests).
    void RequestInterstitialAd(double coolOff, bool ignoreAmazon);
    void RequestRewardedAd(double coolOff, bool secondary);

    bool InterstitialLoading() const { return interstitialAdLoading; }
    bool RewardedLoading(bool secondary) const { return secondary ? secondaryRewardedAdLoading : rewardedAdLoading; }
    bool ConsentHandled() const { return _consentApplied; }

private:
    static IAdManager* ads();
    Data::AdvertisementData* statistics();

    void OnSdkInitializedEvent();
    void HandleOnConsentAppliedDelegate(Consent::ConsentChangeReason reason,
                                        Consent::ConsentApplicability applicability, bool analyticsConsent,
                                        bool adConsent);
    void wireCallbacks();
    // The remote-config int of key with A/B testing on, else 0.
    static int abDelay(const std::string& key);
    bool hasSeenTooManyAds(AdType type);
    // Starts a routine on the root object; 0 without one.
    static Engine::RoutineHandle startRoutine(Engine::Routine routine);
    bool bannerRoutinePending() const;
    // Stops and forgets the pending banner routine; true when there was one.
    bool stopBannerRoutine();
    using Weak = std::weak_ptr<MopubAdProviderAdapter>;
    static Engine::Routine interstitialCoolOff(Weak weak, double coolOff);
    static Engine::Routine rewardedCoolOff(Weak weak, double coolOff, bool secondary);
    static Engine::Routine waitAndRequestBanner(Weak weak, double delay, bool refreshOnly);
    std::string secondsSince(Engine::DateTime& last);

    void sendInterstitialRequest(const std::string& keywords, bool viaBid);
    void startInterstitialBid();

    // Rewarded callbacks' unit kind.
    bool isSecondary(const std::string& unit) const { return unit == secondaryRewardedAdUnitId; }
    const std::string& rewardedContext(const std::string& unit) const {
        return isSecondary(unit) ? secondaryRewardedAdContext : rewardedAdContext;
    }
    std::string interstitialContextName() const { return ToString(_lastShownInterstitialContext); }

    void onInterstitialLoaded(const std::string& unit);
    void onInterstitialFailed(const std::string& unit, const std::string& error);
    void onInterstitialShown(const std::string& unit);
    void onInterstitialClicked(const std::string& unit);
    void onInterstitialDismissed(const std::string& unit);
    void onInterstitialExpired(const std::string& unit);
    void onRewardedLoaded(const std::string& unit);
    void onRewardedFailed(const std::string& unit, const std::string& error);
    void onRewardedShown(const std::string& unit);
    void onRewardedClicked(const std::string& unit);
    void onRewardedReward(const std::string& unit, const std::string& label, float amount);
    void onRewardedClosed(const std::string& unit);
    void onRewardedFailedToPlay(const std::string& unit, const std::string& error);
    void onRewardedExpired(const std::string& unit);
    void onRewardedLeavingApplication(const std::string& unit);
    void onBannerLoaded(const std::string& unit, float height);
    void onBannerFailed(const std::string& unit, const std::string& error);
    void onBannerClicked(const std::string& unit);
    void onImpression(const std::string& unit, const Sdk::Mediation::ImpressionData& data);

    // Without the header-bidding service the mediation service refreshes the banner by itself.
    void applyOwnBannerAutoRefresh();
    void startBannerRoutine(double delay, bool refreshOnly);
    void startBannerBid();
    void onBannerBid(std::optional<std::string> bidKeywords);  // main thread; none: the bid failed

    std::shared_ptr<Sdk::Mediation::IMediationSdk> mediation;
    std::shared_ptr<Sdk::HeaderBidding::IHeaderBiddingSdk> bidding;
    ZeltoExternals::ConcurrentEvent<bool> bannerVisibilityChanged;
    std::string rewardedAdContext, secondaryRewardedAdContext;
    bool rewardedAdLoading = false, secondaryRewardedAdLoading = false, interstitialAdLoading = false;
    bool interstitialBidPending = false;  // an interstitial bid is under way: counts as loading
    std::string interstitialAdUnitId, rewardedAdUnitId, secondaryRewardedAdUnitId, bannerAdUnitId;
    bool initialized = false;
    int interstitialRequestFailCount = 0, rewardedRequestFailCount = 0;
    std::string _amazonBannerId, _amazonInterstitialId;
    bool _consentApplied = false;
    Engine::RoutineHandle _bannerRoutine = 0;
    bool _showBannerAfterLoad = false, _bannerLoaded = false;
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
    MaxAdSize _bannerSize = MaxAdSize::Width320Height50;
    float _bannerRefreshInterval = 0;
    bool _useBannerAutoRefresh = false, _bannerRequestPending = false;
    Engine::DateTime _lastRewardedRequest, _lastInterstitialRequest;
    std::string _lastShownRewardedContext;
    InterstitialAdContext _lastShownInterstitialContext = InterstitialAdContext::Default;
    std::weak_ptr<Common::SDKInitializationStep> _providerInitStep;
    std::shared_ptr<Sdk::HeaderBidding::IBidRequest> _amazonBannerRequest;
    bool _isMopubAdViewCreated = false;
    std::string _amazonBannerKeywords, _amazonInterstitialKeywords;  // main thread only
    std::shared_ptr<Sdk::HeaderBidding::IBidRequest> _apsInterstitialAdRequest;

    ZeltoExternals::ConcurrentEvent<>::Handle stepHandle = 0;
    std::weak_ptr<Consent::IConsentManager> consentModule;
    Consent::ConsentAppliedEvent::Handle consentHandle = 0;
    std::vector<std::function<void()>> unwire;  // removes each wired callback
};

}  // namespace Zelto::Modules::Advertisement
