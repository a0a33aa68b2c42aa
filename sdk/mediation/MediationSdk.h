#pragma once
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"
#include "sdk/mediation/ImpressionData.h"

#include "engine/Event.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Sdk::Mediation {

enum class LogLevel { Debug, Info, None };

// The player's consent as the mediation service holds it.
enum class ConsentStatus { Unknown, Denied, Consented };

// One mediated ad network: its adapter configuration class (empty: the SDK's default for the
// network), its mediation settings class (may be empty) and its network configuration.
struct MediatedNetwork {
    std::string network;  // "Vungle", "IronSource", ...
    std::string adapterConfigurationClassName;
    std::string mediationSettingsClassName;
    std::map<std::string, std::string> networkConfiguration;
};

struct SdkConfiguration {
    std::string AdUnitId;
    bool AllowLegitimateInterest = false;
    Mediation::LogLevel LogLevel = Mediation::LogLevel::None;
    std::vector<MediatedNetwork> MediatedNetworks;
};

// Where a banner sits and its greatest size, in the order the ad module's types give them.
enum class AdPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };
enum class MaxAdSize {
    Width300Height50,
    Width300Height250,
    Width320Height50,
    Width336Height280,
    Width468Height60,
    Width728Height90,
    Width970Height90,
    Width970Height250,
    ScreenWidthHeight50,
    ScreenWidthHeight90,
    ScreenWidthHeight250,
    ScreenWidthHeight280
};

// Latitude and longitude of a request made without a location.
inline constexpr double LatLongSentinel = 99999.0;

// The ad-mediation SDK: initialization and consent, then loading and showing banner, interstitial
// and rewarded ads of ad units. Every request answers exactly once, loaded or failed; a shown
// full-screen ad answers shown, then closed (dismissed) or failed to play. Callbacks come on the
// main thread except the impression callback, which comes on a worker thread; listeners are added
// on the main thread before the first request.
class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;
    // Initializes; SdkInitialized is raised on the main thread when done.
    virtual void InitializeSdk(const SdkConfiguration& configuration) = 0;
    virtual bool IsSdkInitialized() = 0;
    Engine::Event<const std::string&> SdkInitialized;  // (the initialization ad unit id)

    // Consent: the status held, whether consent rules apply to the player (none: not known yet),
    // whether the service wants its consent dialog shown, and the partner consent's grant and revoke.
    virtual ConsentStatus CurrentConsentStatus() = 0;
    virtual std::optional<bool> IsGDPRApplicable() = 0;
    virtual bool ShouldShowConsentDialog() = 0;
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;

    // Ads. Plugins are loaded once per kind, before the first request of its units.
    virtual void LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds) = 0;
    virtual void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                       const std::string& userDataKeywords) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
    virtual void RequestRewardedVideo(const std::string& adUnitId, const std::vector<std::string>& mediationSettings,
                                      const std::string& keywords, const std::string& userDataKeywords, double latitude,
                                      double longitude, const std::string& customerId) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) = 0;
    virtual void RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxAdSize,
                               const std::string& keywords, const std::string& userDataKeywords) = 0;
    virtual void RefreshBanner(const std::string& adUnitId, const std::string& keywords,
                               const std::string& userDataKeywords) = 0;
    virtual void ShowBanner(const std::string& adUnitId, bool shouldShow) = 0;
    virtual void SetAutorefresh(const std::string& adUnitId, bool enabled) = 0;

    // The 19 callbacks, each with its ad unit id first.
    Engine::Event<const std::string&> OnInterstitialLoadedEvent;
    Engine::Event<const std::string&, const std::string&> OnInterstitialFailedEvent;  // (unit, error)
    Engine::Event<const std::string&> OnInterstitialShownEvent;
    Engine::Event<const std::string&> OnInterstitialClickedEvent;
    Engine::Event<const std::string&> OnInterstitialDismissedEvent;
    Engine::Event<const std::string&> OnInterstitialExpiredEvent;
    Engine::Event<const std::string&> OnRewardedVideoLoadedEvent;
    Engine::Event<const std::string&, const std::string&> OnRewardedVideoFailedEvent;
    Engine::Event<const std::string&> OnRewardedVideoShownEvent;
    Engine::Event<const std::string&> OnRewardedVideoClickedEvent;
    Engine::Event<const std::string&, const std::string&, float> OnRewardedVideoReceivedRewardEvent;  // label, amount
    Engine::Event<const std::string&> OnRewardedVideoClosedEvent;
    Engine::Event<const std::string&, const std::string&> OnRewardedVideoFailedToPlayEvent;
    Engine::Event<const std::string&> OnRewardedVideoExpiredEvent;
    Engine::Event<const std::string&> OnRewardedVideoLeavingApplicationEvent;
    Engine::Event<const std::string&, float> OnAdLoadedEvent;                             // banner (unit, height)
    Engine::Event<const std::string&, const std::string&> OnAdFailedEvent;                // banner
    Engine::Event<const std::string&> OnAdClickedEvent;                                   // banner
    Engine::Event<const std::string&, const ImpressionData&> OnImpressionTrackedEventBg;  // worker thread
};

// How the local network answers for one ad unit. Requests take the outcomes in order; with none
// left, they answer as otherwise (by default an ad fills).
struct AdUnitScript {
    struct Outcome {
        bool fill = true;
        std::string error = "No fill";  // the failure's error text
    };
    std::deque<Outcome> outcomes;
    Outcome otherwise;
    double latencySeconds = 0.5;  // from request to answer, real time
    double expirySeconds = 1800;  // a loaded full-screen ad expires unless shown; 0: never
    double showSeconds = 5;       // a shown ad closes by itself after this long
    std::string playError;        // not empty: a rewarded show fails to play with it
    std::string rewardLabel = "coins";
    float rewardAmount = 1;
    double bannerRefreshSeconds = 30;  // with auto refresh on, a shown banner reloads this often
    ImpressionData impression{"", "LocalNetwork", 0.01, 1, "local-group", ""};
};

// A full-screen ad being shown, as its screen draws it.
struct ShownAd {
    std::string adUnitId;
    std::string network;
    bool rewarded = false;
    double secondsLeft = 0;  // until it closes by itself (rewarded: until the reward)
};

// Local stand-in: keeps the configuration; initialization completes through the main-thread queue
// (scripted to delay or hold; a failed one never reports initialized). Its local ad networks answer
// each request after the unit's latency, fill or not by script, expire loaded full-screen ads, show
// one full-screen ad at a time (ShownAd, closed by itself or by CloseShownAd) and refresh banners.
// Scheduled answers run on the main thread and are dropped when the service has gone.
class LocalMediationSdk : public IMediationSdk, public std::enable_shared_from_this<LocalMediationSdk> {
public:
    ~LocalMediationSdk() override;
    void InitializeSdk(const SdkConfiguration& configuration) override;
    bool IsSdkInitialized() override { return initialized; }
    std::optional<SdkConfiguration> LastConfiguration() const;

    ConsentStatus CurrentConsentStatus() override;
    std::optional<bool> IsGDPRApplicable() override;
    bool ShouldShowConsentDialog() override;
    void GrantConsent() override;   // status Consented
    void RevokeConsent() override;  // status Denied
    // Scripting: the applicability and the dialog wish answered; the grants and revokes made, in
    // order ("grant", "revoke").
    void SetGDPRApplicable(std::optional<bool> applicable);
    void SetShouldShowConsentDialog(bool show);
    std::vector<std::string> ConsentCalls() const;

    void LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
    void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
    void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds) override;
    void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                               const std::string& userDataKeywords) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitialAd(const std::string& adUnitId) override;
    void RequestRewardedVideo(const std::string& adUnitId, const std::vector<std::string>& mediationSettings,
                              const std::string& keywords, const std::string& userDataKeywords, double latitude,
                              double longitude, const std::string& customerId) override;
    bool HasRewardedVideo(const std::string& adUnitId) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData) override;
    void RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxAdSize,
                       const std::string& keywords, const std::string& userDataKeywords) override;
    void RefreshBanner(const std::string& adUnitId, const std::string& keywords,
                       const std::string& userDataKeywords) override;
    void ShowBanner(const std::string& adUnitId, bool shouldShow) override;
    void SetAutorefresh(const std::string& adUnitId, bool enabled) override;

    // Scripting, per ad unit (a unit not scripted answers as AdUnitScript's defaults).
    void Script(const std::string& adUnitId, AdUnitScript script);
    // The full-screen ad on screen, if any; its close control (rewarded before its end: no
    // reward) and a click on it.
    std::optional<ShownAd> CurrentShownAd() const;
    void CloseShownAd();
    void ClickShownAd();
    // Whether the unit's banner is loaded and shown.
    bool BannerVisible(const std::string& adUnitId) const;
    // What was asked, one text per call ("RequestInterstitialAd unit keywords", ...), in order.
    std::vector<std::string> Calls() const;
    // Waits for the impression workers started so far.
    void JoinWorkers();

    CompletionScript initScript;
    ScriptedCompletion completions;

private:
    enum class Kind { Interstitial, Rewarded, Banner };
    enum class State { Empty, Loaded, Showing };
    struct Unit {
        AdUnitScript script;
        State state = State::Empty;
        uint64_t generation = 0;  // bumped when a loaded ad is used or goes; stale timers compare it
        double shownAt = 0;
        bool bannerVisible = false, bannerAutoRefresh = true, bannerLoaded = false;
        uint64_t refreshGeneration = 0;
    };
    void record(std::string call);
    Unit& unit(const std::string& adUnitId);  // mu held
    // Posts fn to the main thread after seconds; skipped when this service has gone.
    void later(double seconds, std::function<void(LocalMediationSdk&)> fn);
    void request(Kind kind, const std::string& adUnitId);
    void answer(Kind kind, const std::string& adUnitId, AdUnitScript::Outcome outcome);
    void show(Kind kind, const std::string& adUnitId);
    void finishShow(const std::string& adUnitId, bool byItself);
    void scheduleBannerRefresh(const std::string& adUnitId);
    void impressionOnWorker(const std::string& adUnitId, ImpressionData data);

    std::optional<std::pair<std::string, Kind>> onScreen;  // guarded by mu: the unit shown and its kind
    std::map<std::string, Unit> units;                     // guarded by mu
    std::vector<std::string> calls;                        // guarded by mu
    std::vector<std::thread> workers;                      // guarded by mu

    mutable std::mutex mu;
    std::optional<SdkConfiguration> configuration;         // guarded by mu
    ConsentStatus consentStatus = ConsentStatus::Unknown;  // guarded by mu
    std::optional<bool> gdprApplicable;                    // guarded by mu
    bool showConsentDialog = false;                        // guarded by mu
    std::vector<std::string> consentCalls;                 // guarded by mu
    std::atomic<bool> initialized{false};
};

using Default = DefaultService<IMediationSdk, LocalMediationSdk>;

}  // namespace Sdk::Mediation
