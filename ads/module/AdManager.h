/*
 * Declares the hub between the game's ad requests and the provider's reports. Requests go inward
 * through the Show methods to the adapter; reports come back through the Callback methods, which
 * raise the listener list of their event, and the Subscribe and Unsubscribe methods edit that same
 * list. Those event methods share three private templates that test the framework switch first, so
 * the switch is enforced in one place. The construction step is followed by OnInitialize, which
 * finds the adapter, and then OnStepFinished, which needs that adapter to complete the start.
 */
#pragma once
// The ad module ("advertisement-module"): owns the provider adapter, the interstitial rule lists
// per context, the listener lists of the 26 ad events and the level and session state the rules
// read. It decides nothing about when the game wants an ad: it applies the rules, forwards show
// requests to the adapter and fans the adapter's reports out to the subscribers. Main thread only;
// listener lists may be changed from any thread.
#include "ads/module/AdRuleConfiguration.h"
#include "ads/module/InterstitialAdRule.h"
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/modules/gameevent/IGameEventManager.h"

#include "engine/DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Modules::Advertisement {

// The listener list of a listener type.
template <class Listener>
struct ListenerListOf;
// Unpacks a listener's parameters into the matching event type: std::function<void(const
// std::string&, bool)> gives ConcurrentEvent<const std::string&, bool>. The general template has
// no body, so a listener type of another shape fails to compile.
template <class... A>
struct ListenerListOf<std::function<void(A...)>> {
    using type = ZeltoExternals::ConcurrentEvent<A...>;
};
// Lets the members below be declared by listener type, so a changed listener signature changes its
// list along with it.
template <class Listener>
using ListenerList = typename ListenerListOf<Listener>::type;

class AdManager : public Common::StepBoundModule<IAdManager, IAdSettings> {
public:
    static constexpr char ModuleKey[] = "advertisement-module";
    enum class SupportedContextKeys { Android = 0, IOS = 1 };
    // "Android" or "IOS".
    static bool IsValidContext(std::string_view contextKey);
    // The context of the running platform.
    static bool IsCurrentContext(std::string_view contextKey);
    // Where the last fail time starts: 0001-01-01 00:00:00.
    static Engine::DateTime MinDateTime();

    // The Default context gets the ten rules in their order; AfterResume and InsteadOfRewarded none.
    AdManager();
    // Detaches the adapter and bus callbacks, which capture this and would otherwise outlive it.
    ~AdManager() override;

    // Null until OnStepFinished has created it.
    std::shared_ptr<AdRuleConfiguration> AdConfiguration() const override { return _adConfiguration; }
    // MinDateTime before the first failed level, so the time since the last fail then comes out
    // very long instead of needing a special case.
    Engine::DateTime LastFailTime() const override { return _lastFailTime; }
    // Counts level starts, whether the level is then passed or failed. A successful
    // ShowInterstitialAd resets it; an interstitial standing in for a rewarded ad does not.
    int GamesPlayedSinceLastInterstitial() const override { return _gamesPlayedSinceLastInterstitial; }
    // True from a reward until the next level start.
    bool CurrentRewardedWatchStatus() const override { return _currentRewardedWatchStatus; }
    // 0 until a level has ended, then 1 after a pass or the reported progress after a fail. A
    // level start does not reset it, so it describes the last level that ended.
    float CurrentProgressLevel() const override { return _currentProgressLevel; }

    // The handle is 0 when nothing was subscribed.
    ListenerHandle SubscribeAdProviderEvent(AdProviderEventType eventType, OnAdProviderEventSent callback) override;
    void UnsubscribeAdProviderEvent(AdProviderEventType eventType, ListenerHandle handle) override;
    void DispatchAdProviderEvent(AdProviderEventType eventType, const std::vector<std::string>& eventData) override;

    // Reports no result: a request that finds nothing to show ends without an event from this
    // module. Ask RewardedAdReadyToShow first when the caller needs to know.
    void ShowRewardedAd(const std::string& context, bool useSecondary) override;
    // The secondary flag picks which rewarded ad is asked about; the interstitial fallback is the
    // same for both.
    bool RewardedAdReadyToShow(bool secondary) override;

    // Rewarded events.
    ListenerHandle SubscribeRewardedAdTriggered(OnRewardedAdTriggered listener) override {
        // The subscribe methods return 0 when the listener was not added, because ads are off or
        // the listener is empty. Otherwise the handle is what the matching unsubscribe method
        // needs.
        return subscribe(rewardedAdTriggeredListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdImpression(OnRewardedAdImpression listener) override {
        // Listeners get reward type, network, placement, revenue, unit and priority in that order;
        // the network is the second argument.
        return subscribe(rewardedAdImpressionListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdClicked(OnRewardedAdClicked listener) override {
        return subscribe(rewardedAdClickedListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdDismissed(OnRewardedAdDismissed listener) override {
        return subscribe(rewardedAdDismissedListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdRewarded(OnRewardedAdRewarded listener) override {
        // The module adds a listener of its own to this list in OnStepFinished, to keep the watch
        // status.
        return subscribe(rewardedAdRewardedListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdRequested(OnRewardedAdRequested listener) override {
        return subscribe(rewardedAdRequestedListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdLoaded(OnRewardedAdLoaded listener) override {
        return subscribe(rewardedAdLoadedListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdFailed(OnRewardedAdFailed listener) override {
        // Listeners get the ad unit and the reason without a context, unlike the interstitial
        // event, which puts the context first.
        return subscribe(rewardedAdFailedListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdExpired(OnRewardedAdExpired listener) override {
        return subscribe(rewardedAdExpiredListeners, std::move(listener));
    }
    ListenerHandle SubscribeRewardedAdFinished(OnRewardedAdFinished listener) override {
        return subscribe(rewardedAdFinishedListeners, std::move(listener));
    }
    void UnsubscribeRewardedAdTriggered(ListenerHandle handle) override {
        // The handle must come from the subscribe method of the same event. The 26 events share
        // one handle type, so the compiler does not notice a handle passed to the wrong list.
        unsubscribe(rewardedAdTriggeredListeners, handle);
    }
    void UnsubscribeRewardedAdImpression(ListenerHandle handle) override {
        unsubscribe(rewardedAdImpressionListeners, handle);
    }
    void UnsubscribeRewardedAdClicked(ListenerHandle handle) override {
        unsubscribe(rewardedAdClickedListeners, handle);
    }
    void UnsubscribeRewardedAdDismissed(ListenerHandle handle) override {
        unsubscribe(rewardedAdDismissedListeners, handle);
    }
    void UnsubscribeRewardedAdRewarded(ListenerHandle handle) override {
        unsubscribe(rewardedAdRewardedListeners, handle);
    }
    void UnsubscribeRewardedAdRequested(ListenerHandle handle) override {
        unsubscribe(rewardedAdRequestedListeners, handle);
    }
    void UnsubscribeRewardedAdLoaded(ListenerHandle handle) override { unsubscribe(rewardedAdLoadedListeners, handle); }
    void UnsubscribeRewardedAdFailed(ListenerHandle handle) override { unsubscribe(rewardedAdFailedListeners, handle); }
    void UnsubscribeRewardedAdExpired(ListenerHandle handle) override {
        unsubscribe(rewardedAdExpiredListeners, handle);
    }
    void UnsubscribeRewardedAdFinished(ListenerHandle handle) override {
        unsubscribe(rewardedAdFinishedListeners, handle);
    }
    // ShowRewardedAd does not raise this event, unlike ShowInterstitialAd with its own Triggered
    // event; it reaches the listeners when this method is called from outside.
    void CallbackRewardedAdTriggered(const std::string& context, const std::string& adUnitID) override {
        raise(rewardedAdTriggeredListeners, context, adUnitID);
    }
    // Four of the six arguments are strings, so a swapped pair still compiles. The first is the
    // reward type, where the interstitial event carries the context.
    void CallbackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                      const std::string& placementId, double revenue, const std::string& adUnitID,
                                      int priority) override {
        raise(rewardedAdImpressionListeners, rewardType, adNetwork, placementId, revenue, adUnitID, priority);
    }
    void CallbackRewardedAdClicked(const std::string& context, const std::string& adUnitID) override {
        raise(rewardedAdClickedListeners, context, adUnitID);
    }
    void CallbackRewardedAdDismissed(const std::string& context, const std::string& adUnitID,
                                     bool isSecondary) override {
        raise(rewardedAdDismissedListeners, context, adUnitID, isSecondary);
    }
    void CallbackRewardedAdRewarded(const std::string& context, const std::string& adUnitID,
                                    bool isSecondary) override {
        raise(rewardedAdRewardedListeners, context, adUnitID, isSecondary);
    }
    void CallbackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords) override {
        raise(rewardedAdRequestedListeners, adUnitID, keywords);
    }
    void CallbackRewardedAdLoaded(const std::string& adUnitID) override { raise(rewardedAdLoadedListeners, adUnitID); }
    void CallbackRewardedAdFailed(const std::string& adUnitID, const std::string& reason) override {
        raise(rewardedAdFailedListeners, adUnitID, reason);
    }
    void CallbackRewardedAdExpired(const std::string& adUnitID) override {
        raise(rewardedAdExpiredListeners, adUnitID);
    }
    // ZeltoAds treats this as the end of a show just as it does Dismissed, so raising both for one
    // show calls its end handler twice.
    void CallbackRewardedAdFinished(const std::string& context, const std::string& adUnitID,
                                    bool isSecondary) override {
        raise(rewardedAdFinishedListeners, context, adUnitID, isSecondary);
    }

    bool ShowInterstitialAd() override { return ShowInterstitialAd(InterstitialAdContext::Default); }
    // True means that the request was handed to the adapter, not that the player has seen the ad.
    // On false the Rejected event has been raised, provided ads are switched on.
    bool ShowInterstitialAd(InterstitialAdContext context) override;
    // Leaves events and the games counter alone but logs a warning for each refusal, so frequent
    // polling fills the log.
    bool InterstitialAdReadyToShow() override { return InterstitialAdReadyToShow(InterstitialAdContext::Default); }
    bool InterstitialAdReadyToShow(InterstitialAdContext context);
    // The context's rules (the Default list for a context without one): false with the first
    // failing rule's reasons. Before the module has completed its initialization every check fails.
    bool CheckZeltoSDKInterstitialRules(InterstitialAdContext context, std::string& rejectReasonDebug,
                                        std::string& rejectReason);

    // Interstitial events.
    ListenerHandle SubscribeInterstitialAdTriggered(OnInterstitialAdTriggered listener) override {
        return subscribe(interstitialAdTriggeredListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdRejected(OnInterstitialAdRejected listener) override {
        // Raised from ShowInterstitialAd itself, for a refusal by a rule or by an adapter that is
        // not ready.
        return subscribe(interstitialAdRejectedListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdImpression(OnInterstitialAdImpression listener) override {
        // The arguments match the rewarded impression except for the first, which is the context
        // here.
        return subscribe(interstitialAdImpressionListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdClicked(OnInterstitialAdClicked listener) override {
        return subscribe(interstitialAdClickedListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdDismissed(OnInterstitialAdDismissed listener) override {
        return subscribe(interstitialAdDismissedListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdRequested(OnInterstitialAdRequested listener) override {
        // Listeners get context, unit and keywords; the rewarded counterpart has no context.
        return subscribe(interstitialAdRequestedListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdLoaded(OnInterstitialAdLoaded listener) override {
        return subscribe(interstitialAdLoadedListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdFailed(OnInterstitialAdFailed listener) override {
        // Listeners get context, unit and reason, so the reason is the third argument.
        return subscribe(interstitialAdFailedListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdExpired(OnInterstitialAdExpired listener) override {
        return subscribe(interstitialAdExpiredListeners, std::move(listener));
    }
    ListenerHandle SubscribeInterstitialAdFinished(OnInterstitialAdFinished listener) override {
        return subscribe(interstitialAdFinishedListeners, std::move(listener));
    }
    void UnsubscribeInterstitialAdTriggered(ListenerHandle handle) override {
        // Takes handles from the subscribe method of the same interstitial event; one from the
        // rewarded list of the same name would still compile.
        unsubscribe(interstitialAdTriggeredListeners, handle);
    }
    void UnsubscribeInterstitialAdRejected(ListenerHandle handle) override {
        unsubscribe(interstitialAdRejectedListeners, handle);
    }
    void UnsubscribeInterstitialAdImpression(ListenerHandle handle) override {
        unsubscribe(interstitialAdImpressionListeners, handle);
    }
    void UnsubscribeInterstitialAdClicked(ListenerHandle handle) override {
        unsubscribe(interstitialAdClickedListeners, handle);
    }
    void UnsubscribeInterstitialAdDismissed(ListenerHandle handle) override {
        unsubscribe(interstitialAdDismissedListeners, handle);
    }
    void UnsubscribeInterstitialAdRequested(ListenerHandle handle) override {
        unsubscribe(interstitialAdRequestedListeners, handle);
    }
    void UnsubscribeInterstitialAdLoaded(ListenerHandle handle) override {
        unsubscribe(interstitialAdLoadedListeners, handle);
    }
    void UnsubscribeInterstitialAdFailed(ListenerHandle handle) override {
        unsubscribe(interstitialAdFailedListeners, handle);
    }
    void UnsubscribeInterstitialAdExpired(ListenerHandle handle) override {
        unsubscribe(interstitialAdExpiredListeners, handle);
    }
    void UnsubscribeInterstitialAdFinished(ListenerHandle handle) override {
        unsubscribe(interstitialAdFinishedListeners, handle);
    }
    // Called by ShowInterstitialAd just before it passes the request to the adapter.
    void CallbackInterstitialAdTriggered(const std::string& context, const std::string& adUnitID) override {
        raise(interstitialAdTriggeredListeners, context, adUnitID);
    }
    // The reason is a short key such as "adProviderNotReady"; the longer debug text goes to the
    // log instead. A refusal because ads are switched off does not reach listeners, since raise
    // stops at the same switch.
    void CallbackInterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                        const std::string& reason) override {
        raise(interstitialAdRejectedListeners, context, adUnitID, reason);
    }
    void CallbackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                          const std::string& placementId, double revenue, const std::string& adUnitID,
                                          int priority) override {
        raise(interstitialAdImpressionListeners, context, adNetwork, placementId, revenue, adUnitID, priority);
    }
    void CallbackInterstitialAdClicked(const std::string& context, const std::string& adUnitID) override {
        raise(interstitialAdClickedListeners, context, adUnitID);
    }
    // ZeltoAds ends the game's interstitial on this event, not on Finished, to which it does not
    // listen.
    void CallbackInterstitialAdDismissed(const std::string& context, const std::string& adUnitID) override {
        raise(interstitialAdDismissedListeners, context, adUnitID);
    }
    void CallbackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                         const std::string& keywords) override {
        raise(interstitialAdRequestedListeners, context, adUnitID, keywords);
    }
    void CallbackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID) override {
        raise(interstitialAdLoadedListeners, context, adUnitID);
    }
    // ZeltoAds logs the reason as an error and hands it to its failure handler.
    void CallbackInterstitialAdFailed(const std::string& context, const std::string& adUnitID,
                                      const std::string& reason) override {
        raise(interstitialAdFailedListeners, context, adUnitID, reason);
    }
    void CallbackInterstitialAdExpired(const std::string& context, const std::string& adUnitID) override {
        raise(interstitialAdExpiredListeners, context, adUnitID);
    }
    void CallbackInterstitialAdFinished(const std::string& context, const std::string& adUnitID) override {
        raise(interstitialAdFinishedListeners, context, adUnitID);
    }

    // Needs ads switched on and an adapter; otherwise it logs a warning and does nothing.
    void ShowBannerAd(BannerPosition position, MaxAdSize maxSize) override;
    // Needs an adapter alone, so hiding still works with ads switched off.
    void HideBannerAd() override;

    // Banner events.
    ListenerHandle SubscribeBannerImpression(OnBannerAdImpression listener) override {
        return subscribe(bannerAdImpressionListeners, std::move(listener));
    }
    ListenerHandle SubscribeBannerAdClicked(OnBannerAdClicked listener) override {
        return subscribe(bannerAdClickedListeners, std::move(listener));
    }
    ListenerHandle SubscribeBannerAdRequested(OnBannerAdRequested listener) override {
        return subscribe(bannerAdRequestedListeners, std::move(listener));
    }
    ListenerHandle SubscribeBannerAdLoaded(OnBannerAdLoaded listener) override {
        // The second argument tells whether auto refresh was in use. ZeltoAds applies its show or
        // hide choice again on each call.
        return subscribe(bannerAdLoadedListeners, std::move(listener));
    }
    ListenerHandle SubscribeBannerAdFailed(OnBannerAdFailed listener) override {
        return subscribe(bannerAdFailedListeners, std::move(listener));
    }
    ListenerHandle SubscribeBannerVisibilityChanged(BannerVisibilityChangeDelegate listener) override {
        return subscribe(bannerVisibilityChangedListeners, std::move(listener));
    }
    void UnsubscribeBannerImpression(ListenerHandle handle) override {
        // As with the other kinds, the handle must come from the matching banner subscription.
        unsubscribe(bannerAdImpressionListeners, handle);
    }
    void UnsubscribeBannerAdClicked(ListenerHandle handle) override { unsubscribe(bannerAdClickedListeners, handle); }
    void UnsubscribeBannerAdRequested(ListenerHandle handle) override {
        unsubscribe(bannerAdRequestedListeners, handle);
    }
    void UnsubscribeBannerAdLoaded(ListenerHandle handle) override { unsubscribe(bannerAdLoadedListeners, handle); }
    void UnsubscribeBannerAdFailed(ListenerHandle handle) override { unsubscribe(bannerAdFailedListeners, handle); }
    void UnsubscribeBannerVisibilityChanged(ListenerHandle handle) override {
        unsubscribe(bannerVisibilityChangedListeners, handle);
    }
    // Banner events carry no context, so the network is the first argument here and not the second
    // as in the other impressions.
    void CallbackBannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                                    const std::string& adUnitID, int priority) override {
        raise(bannerAdImpressionListeners, adNetwork, placementId, revenue, adUnitID, priority);
    }
    // The success flag comes first and the unit second, the reverse of the Loaded event's order of
    // unit and flag.
    void CallbackBannerAdClicked(bool success, const std::string& adUnitID) override {
        raise(bannerAdClickedListeners, success, adUnitID);
    }
    void CallbackBannerAdRequested(const std::string& adUnitID, bool autoRefresh,
                                   const std::string& keywords) override {
        raise(bannerAdRequestedListeners, adUnitID, autoRefresh, keywords);
    }
    void CallbackBannerAdLoaded(const std::string& adUnitID, bool autoRefresh) override {
        raise(bannerAdLoadedListeners, adUnitID, autoRefresh);
    }
    void CallbackBannerAdFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh) override {
        raise(bannerAdFailedListeners, adUnitID, reason, autoRefresh);
    }
    // Connected to the adapter's visibility event in OnInitialize, so the adapter's changes arrive
    // here without a further call.
    void CallbackBannerVisibilityChanged(bool bannerVisibility) override {
        raise(bannerVisibilityChangedListeners, bannerVisibility);
    }

    // Unknown until OnInitialize has found an adapter; after that the adapter answers.
    Consent::ConsentApplicability IsConsentApplicable() override;

protected:
    void OnInitialize() override;    // the provider events, the adapter and its banner visibility
    void OnStepFinished() override;  // OnModulesLoaded

private:
    // Whether the framework switch advertisementEnabled is on.
    static bool adsEnabled();
    // The player-model module's ad-tolerator verdict.
    static bool playerIsAdTolerator();

    // False, with its warning, when ads are off or there is no provider yet ("rewarded ad").
    bool canShow(const std::string& what);
    // The ad events' warning when the switch is off: false then.
    static bool eventsEnabled();

    // The parameter types are deduced from the list and from the listener, and both must agree.
    // The switch is tested before the listener, so with ads off an empty listener still leads to
    // the warning.
    template <class... A>
    static ListenerHandle subscribe(ZeltoExternals::ConcurrentEvent<A...>& list, std::function<void(A...)> listener) {
        return eventsEnabled() && listener ? list.Add(std::move(listener)) : 0;
    }
    // Takes the handle that subscribe returned for this same list.
    template <class... A>
    static void unsubscribe(ZeltoExternals::ConcurrentEvent<A...>& list, ListenerHandle handle) {
        if (eventsEnabled()) list.Remove(handle);
    }
    // Calls the list, synchronously and in subscription order, only when it has listeners.
    template <class... A, class... P>
    static void raise(const ZeltoExternals::ConcurrentEvent<A...>& list, P&&... args) {
        // The switch is tested before the listener count, so an event raised with ads off logs the
        // warning even when nobody listens.
        if (eventsEnabled() && list.Count() > 0) list.Raise(std::forward<P>(args)...);
    }

    // Binds a member function to a game event and records the handle for the destructor. Does
    // nothing when the bus is missing, so a handler may simply not run.
    void subscribeBus(GameEvent::GameEventType type, void (AdManager::*handler)(const GameEvent::GameEventData&));
    // Reads the level id from the first element of the event data.
    void OnLevelStarted(const GameEvent::GameEventData& eventData);
    // Ignores its data: a passed level counts as progress 1.
    void OnLevelPassed(const GameEvent::GameEventData& eventData);
    // Reads the progress from the second element and takes the current time as the fail time.
    void OnLevelFailed(const GameEvent::GameEventData& eventData);
    // Resets the session figures in the stored statistics, not members of this class.
    void OnSessionStart(const GameEvent::GameEventData& eventData);
    // Looks at the context alone; which unit paid the reward and whether it was secondary do not
    // matter.
    void OnRewardedAdRewardedHandler(const std::string& context, const std::string& adUnitID, bool isSecondary);

    // Filled once in OnInitialize with one entry per provider event type, so a failed lookup means
    // that the module has not been initialized.
    std::map<AdProviderEventType, std::shared_ptr<AdProviderEvent>> adProviderEventCache;
    // Null when the settings are missing or of another type. The base class's settings pointer is
    // separate and still serves the unit id in ShowInterstitialAd.
    std::shared_ptr<AdSettings> adSettings;  // the settings given to Initialize, as the asset type
    // Null before OnInitialize and after one that found no adapter. Rewarded and banner requests
    // test it; the interstitial path relies on the completed start, which cannot happen without
    // it.
    std::shared_ptr<IAdProviderAdapter> adProvider;

    // Each list takes its parameters from its listener alias, so the arguments of its Callback
    // method have to fit that alias.
    ListenerList<OnRewardedAdTriggered> rewardedAdTriggeredListeners;
    ListenerList<OnRewardedAdImpression> rewardedAdImpressionListeners;
    ListenerList<OnRewardedAdClicked> rewardedAdClickedListeners;
    ListenerList<OnRewardedAdDismissed> rewardedAdDismissedListeners;
    // Contains the module's own listener once OnStepFinished has run with ads on. The list calls
    // in subscription order, so game listeners added later see the watch status already updated.
    ListenerList<OnRewardedAdRewarded> rewardedAdRewardedListeners;
    ListenerList<OnRewardedAdRequested> rewardedAdRequestedListeners;
    ListenerList<OnRewardedAdLoaded> rewardedAdLoadedListeners;
    ListenerList<OnRewardedAdFailed> rewardedAdFailedListeners;
    ListenerList<OnRewardedAdExpired> rewardedAdExpiredListeners;
    ListenerList<OnRewardedAdFinished> rewardedAdFinishedListeners;
    // This list and the next are raised by ShowInterstitialAd through their Callback methods, so a
    // request with ads on ends in one of the two.
    ListenerList<OnInterstitialAdTriggered> interstitialAdTriggeredListeners;
    ListenerList<OnInterstitialAdRejected> interstitialAdRejectedListeners;
    ListenerList<OnInterstitialAdImpression> interstitialAdImpressionListeners;
    ListenerList<OnInterstitialAdClicked> interstitialAdClickedListeners;
    ListenerList<OnInterstitialAdDismissed> interstitialAdDismissedListeners;
    ListenerList<OnInterstitialAdRequested> interstitialAdRequestedListeners;
    ListenerList<OnInterstitialAdLoaded> interstitialAdLoadedListeners;
    ListenerList<OnInterstitialAdFailed> interstitialAdFailedListeners;
    ListenerList<OnInterstitialAdExpired> interstitialAdExpiredListeners;
    ListenerList<OnInterstitialAdFinished> interstitialAdFinishedListeners;
    ListenerList<OnBannerAdImpression> bannerAdImpressionListeners;
    ListenerList<OnBannerAdClicked> bannerAdClickedListeners;
    ListenerList<OnBannerAdRequested> bannerAdRequestedListeners;
    ListenerList<OnBannerAdLoaded> bannerAdLoadedListeners;
    ListenerList<OnBannerAdFailed> bannerAdFailedListeners;
    // Fed by the adapter's own visibility event, which is a separate list held by the adapter.
    ListenerList<BannerVisibilityChangeDelegate> bannerVisibilityChangedListeners;

    // A missing context and an empty list differ: the first falls back to the Default rules, the
    // second permits the ad without a rule.
    std::map<InterstitialAdContext, std::vector<std::shared_ptr<InterstitialAdRule>>> _interstitialRules;
    std::shared_ptr<AdRuleConfiguration> _adConfiguration;
    // Stops at the largest int instead of overflowing.
    int _gamesPlayedSinceLastInterstitial = 0;
    bool _currentRewardedWatchStatus = false;
    float _currentProgressLevel = 0;
    Engine::DateTime _lastFailTime = MinDateTime();

    // Belongs to the adapter's event, not to a list of this class, and is used once, in the
    // destructor.
    ZeltoExternals::ConcurrentEvent<bool>::Handle bannerVisibilityHandle = 0;
    // Weak, so a bus destroyed before this module is simply skipped when the handlers are removed.
    std::weak_ptr<GameEvent::IGameEventManager> bus;
    // One pair per bus handler; the event type is needed again to unsubscribe its handle.
    std::vector<std::pair<GameEvent::GameEventType, GameEvent::GameEvent::Handle>> busHandles;
};

}  // namespace Zelto::Modules::Advertisement
