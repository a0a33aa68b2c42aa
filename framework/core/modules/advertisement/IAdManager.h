/*
 * Defines the ad module's settings and the interface through which the program shows ads and
 * follows what happens to them. AdSettings holds the values as plain fields for the settings file,
 * while users of IAdSettings get read access alone. Each ad event has three operations on the
 * manager: a subscribe that returns a handle, an unsubscribe that takes it back, and a Callback
 * method that raises the event with the arguments of its listener type. A change to a listener
 * type in AdTypes.h therefore has to be carried into the matching Callback method here.
 */
#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/advertisement/AdTypes.h"
#include "framework/core/modules/advertisement/IAdProviderAdapter.h"
#include "framework/core/modules/consent/ConsentTypes.h"

#include "engine/DateTime.h"
#include "engine/Json.h"

#include <memory>
#include <string>
#include <vector>

// The contract of the ad module; the root object holds one instance.
namespace Zelto::Modules::Advertisement {

// A forward declaration is enough for the shared_ptr returned by AdConfiguration. Code that looks
// inside the object must include the full definition itself.
class AdRuleConfiguration;

// The ad module's settings: mediation ad unit ids, the mediated networks' keys, the header-bidding
// key and slot ids and the attribution tokens (asset data), and the provider adapter.
class IAdSettings : public Common::ModuleSettings {
public:
    // The text getters return references, and AdSettings points them at its own fields. A caller
    // that needs a value after the settings object is gone, or unchanged across a setter call,
    // must copy it.
    virtual const std::string& GetAppID() const = 0;
    virtual const std::string& GetInterstitialAdID() const = 0;
    virtual const std::string& GetRewardedAdID() const = 0;
    virtual const std::string& GetBannerAdID() const = 0;
    virtual const std::string& GetTestDeviceID() const = 0;
    virtual const std::string& GetIronSourceApplicationKey() const = 0;
    virtual const std::string& GetFyberApplicationKey() const = 0;
    virtual const std::string& GetPangleAppID() const = 0;
    virtual const std::string& GetVungleAppID() const = 0;
    // AdSettings starts with an empty list, so callers should loop over it and not assume a first
    // entry.
    virtual const std::vector<std::string>& GetSKAdNetworkIDs() const = 0;
    // A new provider adapter on every call.
    virtual std::shared_ptr<IAdProviderAdapter> GetAdapter() const = 0;
    virtual const std::string& GetAdjustPrePermissionPromptToken() const = 0;
    virtual const std::string& GetAdjustApplePopupToken() const = 0;
    virtual const std::string& GetChartboostAppId() const = 0;
    virtual const std::string& GetCharboostAppSignature() const = 0;
    virtual const std::string& GetAmazonApiKey() const = 0;
    virtual const std::string& GetAmazonBannerID() const = 0;
    virtual const std::string& GetAmazonInterstitialID() const = 0;
    virtual const std::string& GetUnityAdsGameID() const = 0;
};

// The setters and a few getters exist on this class but not in IAdSettings, so code that holds the
// settings through the interface cannot change them. The fields are listed by name in the
// JSON_RECORD below: a renamed field must be renamed there, and a new one added there to be part
// of the record.
class AdSettings : public IAdSettings {
public:
    // Each text starts empty and its getter returns it as it stands. An id that was never set
    // therefore looks the same as one set to an empty text, and a caller that needs an id must
    // test for empty.
    std::string providerFactoryKey, appID, interstitialAdID, rewardedAdID, secondaryRewardedAdID, bannerAdID,
        testDeviceID, ironSourceApplicationKey, fyberApplicationKey, chartboostAppId, chartboostAppSignature,
        pangleAppId, vungleAppId;
    std::vector<std::string> skAdNetworkIds;
    std::string _adjustPrePermissionPromptToken, _adjustApplePopupToken, _amazonApiKey, _amazonBannerId,
        _amazonInterstitialId, _unityAdsGameId;

    // A new mediation adapter. providerFactoryKey is not consulted.
    std::shared_ptr<IAdProviderAdapter> GetAdapter() const override;

    // Not part of IAdSettings: the key can be read from the concrete class and is kept in the
    // record, but it has no influence on which adapter GetAdapter creates.
    const std::string& GetProviderFactoryKey() const { return providerFactoryKey; }
    const std::string& GetAppID() const override { return appID; }
    const std::string& GetInterstitialAdID() const override { return interstitialAdID; }
    const std::string& GetRewardedAdID() const override { return rewardedAdID; }
    // Also absent from IAdSettings. Code that must know the secondary rewarded unit needs an
    // AdSettings object, although the manager's show and readiness calls take a flag for the
    // secondary ad.
    const std::string& GetSecondaryRewardedAdID() const { return secondaryRewardedAdID; }
    const std::string& GetBannerAdID() const override { return bannerAdID; }
    const std::string& GetTestDeviceID() const override { return testDeviceID; }
    const std::string& GetIronSourceApplicationKey() const override { return ironSourceApplicationKey; }
    const std::string& GetFyberApplicationKey() const override { return fyberApplicationKey; }
    const std::string& GetChartboostAppId() const override { return chartboostAppId; }
    // The getter follows the interface's spelling, which differs from that of the field and of
    // SetChartboostAppSignature. All three concern the same value, so search for both spellings
    // when changing it.
    const std::string& GetCharboostAppSignature() const override { return chartboostAppSignature; }
    const std::string& GetPangleAppID() const override { return pangleAppId; }
    const std::string& GetVungleAppID() const override { return vungleAppId; }
    const std::vector<std::string>& GetSKAdNetworkIDs() const override { return skAdNetworkIds; }
    const std::string& GetAdjustPrePermissionPromptToken() const override { return _adjustPrePermissionPromptToken; }
    const std::string& GetAdjustApplePopupToken() const override { return _adjustApplePopupToken; }
    const std::string& GetAmazonApiKey() const override { return _amazonApiKey; }
    const std::string& GetAmazonBannerID() const override { return _amazonBannerId; }
    const std::string& GetAmazonInterstitialID() const override { return _amazonInterstitialId; }
    const std::string& GetUnityAdsGameID() const override { return _unityAdsGameId; }

    // The setters take their argument by value and move it into the field, so a temporary is not
    // copied. They check nothing and notify nobody: code that copied a value earlier keeps the old
    // one.
    void SetProviderFactoryKey(std::string v) { providerFactoryKey = std::move(v); }
    void SetAppID(std::string v) { appID = std::move(v); }
    void SetInterstitialAdID(std::string v) { interstitialAdID = std::move(v); }
    void SetRewardedAdID(std::string v) { rewardedAdID = std::move(v); }
    void SetSecondaryRewardedAdID(std::string v) { secondaryRewardedAdID = std::move(v); }
    void SetBannerAdID(std::string v) { bannerAdID = std::move(v); }
    void SetTestDeviceID(std::string v) { testDeviceID = std::move(v); }
    void SetIronSourceApplicationKey(std::string v) { ironSourceApplicationKey = std::move(v); }
    void SetFyberApplicationKey(std::string v) { fyberApplicationKey = std::move(v); }
    void SetChartboostAppId(std::string v) { chartboostAppId = std::move(v); }
    void SetChartboostAppSignature(std::string v) { chartboostAppSignature = std::move(v); }
    void SetPangleAppID(std::string v) { pangleAppId = std::move(v); }
    void SetVungleAppID(std::string v) { vungleAppId = std::move(v); }
    // Replaces the whole list. To add one id, copy the current list, append to it and set the
    // result.
    void SetSKAdNetworkIDs(std::vector<std::string> v) { skAdNetworkIds = std::move(v); }
    void SetAdjustPrePermissionPromptToken(std::string v) { _adjustPrePermissionPromptToken = std::move(v); }
    void SetAdjustApplePopupToken(std::string v) { _adjustApplePopupToken = std::move(v); }
    void SetAmazonApiKey(std::string v) { _amazonApiKey = std::move(v); }
    void SetAmazonBannerID(std::string v) { _amazonBannerId = std::move(v); }
    void SetAmazonInterstitialID(std::string v) { _amazonInterstitialId = std::move(v); }
    void SetUnityAdsGameID(std::string v) { _unityAdsGameId = std::move(v); }
};

// The asset as a settings file holds it.
JSON_RECORD(AdSettings, providerFactoryKey, appID, interstitialAdID, rewardedAdID, secondaryRewardedAdID, bannerAdID,
            testDeviceID, ironSourceApplicationKey, fyberApplicationKey, chartboostAppId, chartboostAppSignature,
            pangleAppId, vungleAppId, skAdNetworkIds, _adjustPrePermissionPromptToken, _adjustApplePopupToken,
            _amazonApiKey, _amazonBannerId, _amazonInterstitialId, _unityAdsGameId)

// With advertisementEnabled of the switch asset off, the subscribe, unsubscribe, raise and show
// operations return at once with a warning and the readiness queries answer false; the rule-state
// properties, HideBannerAd, IsConsentApplicable and the module contract ignore the switch.
class IAdManager : public Common::IModule, public Common::IConfigurable<IAdSettings> {
public:
    // Rule state. AdConfiguration is null until the module has completed its initialization.
    virtual std::shared_ptr<AdRuleConfiguration> AdConfiguration() const = 0;
    // Local time moves with the player's clock and time zone. Code that subtracts it from the
    // current time must be ready for a negative or far too large span.
    virtual Engine::DateTime LastFailTime() const = 0;         // local clock time of the last failed level
    virtual int GamesPlayedSinceLastInterstitial() const = 0;  // levels started since the last interstitial
    virtual bool CurrentRewardedWatchStatus() const = 0;       // a rewarded ad paid out in this level
    virtual float CurrentProgressLevel() const = 0;            // progress of the last finished level

    // Provider events.
    virtual ListenerHandle SubscribeAdProviderEvent(AdProviderEventType eventType, OnAdProviderEventSent callback) = 0;
    // A handle goes with the event type it was subscribed under, since each provider event has its
    // own listener list. Keep the two together and pass the same pair back.
    virtual void UnsubscribeAdProviderEvent(AdProviderEventType eventType, ListenerHandle handle) = 0;
    // The data is a bare list of texts with no names or types. Sender and listeners must agree on
    // the order and number of entries, and a listener should check the size before it indexes.
    virtual void DispatchAdProviderEvent(AdProviderEventType eventType, const std::vector<std::string>& eventData) = 0;

    // Rewarded show: the context is cleaned to letters, digits and '_' ("default" when nothing is left).
    virtual void ShowRewardedAd(const std::string& context, bool useSecondary) = 0;
    // Ask with the same flag that will go to ShowRewardedAd. As the answer is also false while ads
    // are switched off, false alone does not tell that an ad is still loading.
    virtual bool RewardedAdReadyToShow(bool secondary) = 0;

    // Rewarded events: subscribe, unsubscribe, raise.
    virtual ListenerHandle SubscribeRewardedAdTriggered(OnRewardedAdTriggered listener) = 0;
    // The first argument is the reward type, where the interstitial impression has the context and
    // the banner impression has neither. A handler shared by the three must not read the arguments
    // by position.
    virtual ListenerHandle SubscribeRewardedAdImpression(OnRewardedAdImpression listener) = 0;
    virtual ListenerHandle SubscribeRewardedAdClicked(OnRewardedAdClicked listener) = 0;
    // The dismissed, rewarded and finished listener types are aliases of one std::function type.
    // Subscribing a handler to the wrong one of them compiles, so check the method name; granting
    // a reward belongs with SubscribeRewardedAdRewarded.
    virtual ListenerHandle SubscribeRewardedAdDismissed(OnRewardedAdDismissed listener) = 0;
    virtual ListenerHandle SubscribeRewardedAdRewarded(OnRewardedAdRewarded listener) = 0;
    // The requested, loaded, failed and expired events of rewarded ads name the ad unit but no
    // context. Their interstitial counterparts do pass a context, as the first argument.
    virtual ListenerHandle SubscribeRewardedAdRequested(OnRewardedAdRequested listener) = 0;
    virtual ListenerHandle SubscribeRewardedAdLoaded(OnRewardedAdLoaded listener) = 0;
    virtual ListenerHandle SubscribeRewardedAdFailed(OnRewardedAdFailed listener) = 0;
    virtual ListenerHandle SubscribeRewardedAdExpired(OnRewardedAdExpired listener) = 0;
    virtual ListenerHandle SubscribeRewardedAdFinished(OnRewardedAdFinished listener) = 0;
    // ListenerHandle is a plain 64-bit integer, so the compiler accepts a handle from any
    // subscribe operation here. Store each handle with the event it came from.
    virtual void UnsubscribeRewardedAdTriggered(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdImpression(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdClicked(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdDismissed(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdRewarded(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdRequested(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdLoaded(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdFailed(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdExpired(ListenerHandle handle) = 0;
    virtual void UnsubscribeRewardedAdFinished(ListenerHandle handle) = 0;
    virtual void CallbackRewardedAdTriggered(const std::string& context, const std::string& adUnitID) = 0;
    virtual void CallbackRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                              const std::string& placementId, double revenue,
                                              const std::string& adUnitID, int priority) = 0;
    virtual void CallbackRewardedAdClicked(const std::string& context, const std::string& adUnitID) = 0;
    virtual void CallbackRewardedAdDismissed(const std::string& context, const std::string& adUnitID,
                                             bool isSecondary) = 0;
    virtual void CallbackRewardedAdRewarded(const std::string& context, const std::string& adUnitID,
                                            bool isSecondary) = 0;
    virtual void CallbackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords) = 0;
    virtual void CallbackRewardedAdLoaded(const std::string& adUnitID) = 0;
    virtual void CallbackRewardedAdFailed(const std::string& adUnitID, const std::string& reason) = 0;
    virtual void CallbackRewardedAdExpired(const std::string& adUnitID) = 0;
    virtual void CallbackRewardedAdFinished(const std::string& context, const std::string& adUnitID,
                                            bool isSecondary) = 0;

    // Interstitial show: true when an interstitial was started (the Default context without argument).
    virtual bool ShowInterstitialAd() = 0;
    // A separate overload instead of a default argument, which for a virtual function would be
    // chosen by the static type of the caller's pointer. On false no interstitial was started, so
    // the caller should carry on at once and not wait for a dismissed or finished event.
    virtual bool ShowInterstitialAd(InterstitialAdContext context) = 0;
    // True says nothing about AfterResume or InsteadOfRewarded, because each context has its own
    // rule list. For those, the result of ShowInterstitialAd(context) is what counts.
    virtual bool InterstitialAdReadyToShow() = 0;  // the Default context, without side effects

    // Interstitial events: subscribe, unsubscribe, raise.
    virtual ListenerHandle SubscribeInterstitialAdTriggered(OnInterstitialAdTriggered listener) = 0;
    // Rejected is an event that rewarded ads and banners do not have. Its listener type is the
    // same std::function type as that of requested and failed: three texts, of which the last is a
    // reason here and the keywords for requested.
    virtual ListenerHandle SubscribeInterstitialAdRejected(OnInterstitialAdRejected listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdImpression(OnInterstitialAdImpression listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdClicked(OnInterstitialAdClicked listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdDismissed(OnInterstitialAdDismissed listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdRequested(OnInterstitialAdRequested listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdLoaded(OnInterstitialAdLoaded listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdFailed(OnInterstitialAdFailed listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdExpired(OnInterstitialAdExpired listener) = 0;
    virtual ListenerHandle SubscribeInterstitialAdFinished(OnInterstitialAdFinished listener) = 0;
    virtual void UnsubscribeInterstitialAdTriggered(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdRejected(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdImpression(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdClicked(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdDismissed(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdRequested(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdLoaded(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdFailed(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdExpired(ListenerHandle handle) = 0;
    virtual void UnsubscribeInterstitialAdFinished(ListenerHandle handle) = 0;
    // The context arrives as text and not as the enum, so the compiler does not check its
    // spelling. ToString turns an enumerator into text, for example
    // InterstitialAdContext::AfterResume into "AfterResume".
    virtual void CallbackInterstitialAdTriggered(const std::string& context, const std::string& adUnitID) = 0;
    virtual void CallbackInterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                                const std::string& reason) = 0;
    virtual void CallbackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                                  const std::string& placementId, double revenue,
                                                  const std::string& adUnitID, int priority) = 0;
    virtual void CallbackInterstitialAdClicked(const std::string& context, const std::string& adUnitID) = 0;
    virtual void CallbackInterstitialAdDismissed(const std::string& context, const std::string& adUnitID) = 0;
    virtual void CallbackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                                 const std::string& keywords) = 0;
    virtual void CallbackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID) = 0;
    // Takes the context before the ad unit, unlike CallbackRewardedAdFailed, which starts with the
    // ad unit and has just two texts.
    virtual void CallbackInterstitialAdFailed(const std::string& context, const std::string& adUnitID,
                                              const std::string& reason) = 0;
    virtual void CallbackInterstitialAdExpired(const std::string& context, const std::string& adUnitID) = 0;
    virtual void CallbackInterstitialAdFinished(const std::string& context, const std::string& adUnitID) = 0;

    // Banner show and hide.
    virtual void ShowBannerAd(BannerPosition position, MaxAdSize maxSize) = 0;
    // Because it ignores the advertisement switch, a banner that is already up can still be taken
    // down after ads have been switched off.
    virtual void HideBannerAd() = 0;

    // Banner events: subscribe, unsubscribe, raise.
    virtual ListenerHandle SubscribeBannerImpression(OnBannerAdImpression listener) = 0;
    // The success flag comes first here, ahead of the ad unit; in the requested, loaded and failed
    // banner events the ad unit leads.
    virtual ListenerHandle SubscribeBannerAdClicked(OnBannerAdClicked listener) = 0;
    // autoRefresh stands between the two texts here, but comes last in the loaded and failed
    // events.
    virtual ListenerHandle SubscribeBannerAdRequested(OnBannerAdRequested listener) = 0;
    virtual ListenerHandle SubscribeBannerAdLoaded(OnBannerAdLoaded listener) = 0;
    virtual ListenerHandle SubscribeBannerAdFailed(OnBannerAdFailed listener) = 0;
    virtual ListenerHandle SubscribeBannerVisibilityChanged(BannerVisibilityChangeDelegate listener) = 0;
    virtual void UnsubscribeBannerImpression(ListenerHandle handle) = 0;
    virtual void UnsubscribeBannerAdClicked(ListenerHandle handle) = 0;
    virtual void UnsubscribeBannerAdRequested(ListenerHandle handle) = 0;
    virtual void UnsubscribeBannerAdLoaded(ListenerHandle handle) = 0;
    virtual void UnsubscribeBannerAdFailed(ListenerHandle handle) = 0;
    virtual void UnsubscribeBannerVisibilityChanged(ListenerHandle handle) = 0;
    // The matching subscribe and unsubscribe operations are named without "Ad", as
    // SubscribeBannerImpression, so a search for BannerAdImpression does not find them.
    virtual void CallbackBannerAdImpression(const std::string& adNetwork, const std::string& placementId,
                                            double revenue, const std::string& adUnitID, int priority) = 0;
    virtual void CallbackBannerAdClicked(bool success, const std::string& adUnitID) = 0;
    virtual void CallbackBannerAdRequested(const std::string& adUnitID, bool autoRefresh,
                                           const std::string& keywords) = 0;
    virtual void CallbackBannerAdLoaded(const std::string& adUnitID, bool autoRefresh) = 0;
    virtual void CallbackBannerAdFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh) = 0;
    // Carries the visibility alone, with no ad unit, so a listener cannot tell from the event
    // which banner changed.
    virtual void CallbackBannerVisibilityChanged(bool bannerVisibility) = 0;

    // Whether consent rules apply to the player; answered also with ads switched off.
    virtual Consent::ConsentApplicability IsConsentApplicable() = 0;
};

using AdSettingsInstaller = Common::SettingsInstaller<AdSettings, IAdSettings, Common::ModuleKeys::Advertisement,
                                                      Common::DefaultContexts::Android>;

}  // namespace Zelto::Modules::Advertisement
