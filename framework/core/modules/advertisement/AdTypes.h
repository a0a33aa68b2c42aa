/*
 * Defines the function types through which ad events reach their subscribers, and a small listener
 * list for provider events. A subscriber hands over a function and keeps the returned handle,
 * since two std::function objects cannot be compared and the listener could not be found again by
 * value. Texts arrive by const reference, so a listener that needs one after the call must keep
 * its own copy. Many signatures have several strings side by side, and the compiler does not
 * notice when two of them are swapped.
 */
#pragma once
// The ad module's shared vocabulary: interstitial contexts, the mediation service's banner
// position and size, the listener signatures of the 26 ad events and the provider events.
#include "framework/core/platform/ConcurrentEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zelto::Modules::Advertisement {

// Where an interstitial is shown; each context has its own rule list.
enum class InterstitialAdContext { Default = 0, AfterResume = 1, InsteadOfRewarded = 2 };
// "Default", "AfterResume", "InsteadOfRewarded"; the decimal value for any other.
std::string ToString(InterstitialAdContext context);

// The mediation service's banner position and maximum size, passed through unchanged.
enum class BannerPosition {
    // The numbers are written out because the value itself is passed on. A new enumerator must not
    // shift the existing ones, or callers would get a different position.
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6
};
enum class MaxAdSize {
    // The order does not follow the size: Width300Height250 is 1 and Width320Height50 is 2.
    // Comparing two values with < therefore does not tell which banner is larger.
    Width300Height50 = 0,
    Width300Height250 = 1,
    Width320Height50 = 2,
    Width336Height280 = 3,
    Width468Height60 = 4,
    Width728Height90 = 5,
    Width970Height90 = 6,
    Width970Height250 = 7,
    ScreenWidthHeight50 = 8,
    ScreenWidthHeight90 = 9,
    ScreenWidthHeight250 = 10,
    ScreenWidthHeight280 = 11
};

// What a subscribe operation returns and its unsubscribe operation takes.
using ListenerHandle = uint64_t;

using OnRewardedAdTriggered = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnRewardedAdImpression =
    std::function<void(const std::string& rewardType, const std::string& adNetwork, const std::string& placementId,
                       double revenue, const std::string& adUnitID, int priority)>;
using OnRewardedAdClicked = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnRewardedAdDismissed =
    std::function<void(const std::string& context, const std::string& adUnitID, bool isSecondary)>;
using OnRewardedAdRewarded =
    std::function<void(const std::string& context, const std::string& adUnitID, bool isSecondary)>;
using OnRewardedAdRequested = std::function<void(const std::string& adUnitID, const std::string& keywords)>;
using OnRewardedAdLoaded = std::function<void(const std::string& adUnitID)>;
using OnRewardedAdFailed = std::function<void(const std::string& adUnitID, const std::string& reason)>;
using OnRewardedAdExpired = std::function<void(const std::string& adUnitID)>;
using OnRewardedAdFinished =
    std::function<void(const std::string& context, const std::string& adUnitID, bool isSecondary)>;

using OnInterstitialAdTriggered = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnInterstitialAdRejected =
    std::function<void(const std::string& context, const std::string& adUnitID, const std::string& reason)>;
using OnInterstitialAdImpression =
    std::function<void(const std::string& context, const std::string& adNetwork, const std::string& placementId,
                       double revenue, const std::string& adUnitID, int priority)>;
using OnInterstitialAdClicked = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnInterstitialAdDismissed = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnInterstitialAdRequested =
    std::function<void(const std::string& context, const std::string& adUnitID, const std::string& keywords)>;
using OnInterstitialAdLoaded = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnInterstitialAdFailed =
    std::function<void(const std::string& context, const std::string& adUnitID, const std::string& reason)>;
using OnInterstitialAdExpired = std::function<void(const std::string& context, const std::string& adUnitID)>;
using OnInterstitialAdFinished = std::function<void(const std::string& context, const std::string& adUnitID)>;

using OnBannerAdImpression = std::function<void(const std::string& adNetwork, const std::string& placementId,
                                                double revenue, const std::string& adUnitID, int priority)>;
using OnBannerAdClicked = std::function<void(bool success, const std::string& adUnitID)>;
using OnBannerAdRequested =
    std::function<void(const std::string& adUnitID, bool autoRefresh, const std::string& keywords)>;
using OnBannerAdLoaded = std::function<void(const std::string& adUnitID, bool autoRefresh)>;
using OnBannerAdFailed = std::function<void(const std::string& adUnitID, const std::string& reason, bool autoRefresh)>;
using BannerVisibilityChangeDelegate = std::function<void(bool bannerVisibility)>;

// Events of the ad provider itself, for other modules (attribution).
enum class AdProviderEventType { OnAdjustUserIDReadyToSet = 0 };
// Kept by hand beside the enum. A new event type must be added here as well, or code that walks
// this array passes over it.
inline constexpr AdProviderEventType AllAdProviderEventTypes[] = {AdProviderEventType::OnAdjustUserIDReadyToSet};

using OnAdProviderEventSent = std::function<void(const std::vector<std::string>& eventData)>;

// One provider event's listener list.
class AdProviderEvent {
public:
    // The handle is the way back to this listener; a caller that drops it can no longer name the
    // listener to Remove.
    ListenerHandle Add(OnAdProviderEventSent listener) { return gameEventListeners.Add(std::move(listener)); }
    // Pass a handle to the same AdProviderEvent whose Add returned it, since each object has its
    // own list.
    void Remove(ListenerHandle handle) { gameEventListeners.Remove(handle); }
    // Calls the listeners, in subscription order, when there is any.
    void Dispatch(const std::vector<std::string>& eventData) const {
        // The count and the raise are two separate calls, so the check only spares an empty raise
        // and is no guarantee that the list stays the same in between. Dispatch is const, so both
        // calls must remain usable on a const event.
        if (gameEventListeners.Count() > 0) gameEventListeners.Raise(eventData);
    }

private:
    ZeltoExternals::ConcurrentEvent<const std::vector<std::string>&> gameEventListeners;
};

}  // namespace Zelto::Modules::Advertisement
