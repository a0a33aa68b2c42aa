/*
 * Simulates an ad mediation service from per-unit scripts. A request picks its outcome at once and
 * posts the answer to the main thread queue after the scripted latency; the answer updates the
 * unit and raises the loaded or failed event. Full-screen ads go from Empty to Loaded to Showing
 * and back to Empty, one on screen at a time, while banners keep flags of their own. Timers are
 * not cancelled but carry a generation number and do nothing once it is out of date. Ad events are
 * raised without holding mu, so handlers may call back in, and impressions are reported from
 * worker threads.
 */
#include "sdk/mediation/MediationSdk.h"

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <cstdio>

namespace Sdk::Mediation {

void LocalMediationSdk::InitializeSdk(const SdkConfiguration& c) {
    {
        std::lock_guard lock(mu);
        configuration = c;
    }
    // The scripted result and the ad unit are copied now, so changing them afterwards does not
    // affect this initialization.
    bool fail = initScript.fail;
    std::string adUnit = c.AdUnitId;
    completions.Complete(initScript, [this, fail, adUnit] {
        if (fail) {
            Engine::Debug::LogWarning("[MOPUB AD PROVIDER] Mediation SDK failed to initialize");
            return;
        }
        // Set before the event, so that handlers already find the service initialized. A failed
        // start only logs a warning and raises nothing.
        initialized = true;
        SdkInitialized.Raise(adUnit);
    });
}

std::optional<SdkConfiguration> LocalMediationSdk::LastConfiguration() const {
    std::lock_guard lock(mu);
    return configuration;
}

ConsentStatus LocalMediationSdk::CurrentConsentStatus() {
    std::lock_guard lock(mu);
    return consentStatus;
}

std::optional<bool> LocalMediationSdk::IsGDPRApplicable() {
    std::lock_guard lock(mu);
    return gdprApplicable;
}

bool LocalMediationSdk::ShouldShowConsentDialog() {
    std::lock_guard lock(mu);
    return showConsentDialog;
}

void LocalMediationSdk::GrantConsent() {
    std::lock_guard lock(mu);
    consentStatus = ConsentStatus::Consented;
    // The log keeps each call in order, repeated ones too, while consentStatus shows just the
    // latest.
    consentCalls.push_back("grant");
}

void LocalMediationSdk::RevokeConsent() {
    std::lock_guard lock(mu);
    consentStatus = ConsentStatus::Denied;
    consentCalls.push_back("revoke");
}

void LocalMediationSdk::SetGDPRApplicable(std::optional<bool> applicable) {
    std::lock_guard lock(mu);
    gdprApplicable = applicable;
}

void LocalMediationSdk::SetShouldShowConsentDialog(bool show) {
    std::lock_guard lock(mu);
    showConsentDialog = show;
}

std::vector<std::string> LocalMediationSdk::ConsentCalls() const {
    std::lock_guard lock(mu);
    return consentCalls;
}

// The impression workers use this object through a plain pointer, so they have to finish before
// its members are destroyed.
LocalMediationSdk::~LocalMediationSdk() { JoinWorkers(); }

void LocalMediationSdk::record(std::string call) {
    // Takes mu itself, so it has to be called before the caller locks; the mutex is not recursive.
    std::lock_guard lock(mu);
    calls.push_back(std::move(call));
}

std::vector<std::string> LocalMediationSdk::Calls() const {
    std::lock_guard lock(mu);
    return calls;
}

// The caller holds mu. An unknown id creates a unit with default settings, which is why the pure
// queries use find instead.
LocalMediationSdk::Unit& LocalMediationSdk::unit(const std::string& adUnitId) { return units[adUnitId]; }

void LocalMediationSdk::Script(const std::string& adUnitId, AdUnitScript script) {
    std::lock_guard lock(mu);
    // Only the script is replaced. The unit's ad state stays, and timers already posted keep the
    // delays they were given.
    unit(adUnitId).script = std::move(script);
}

void LocalMediationSdk::later(double seconds, std::function<void(LocalMediationSdk&)> fn) {
    // The posted task does not keep the service alive: if it is gone by then, fn is dropped. This
    // needs a shared_ptr as owner, since otherwise the weak pointer is empty and nothing ever
    // runs.
    std::weak_ptr<LocalMediationSdk> self = weak_from_this();
    Engine::MainThreadQueue::Main().Post(
        [self, fn = std::move(fn)] {
            if (auto s = self.lock()) fn(*s);
        },
        seconds, true);
}

namespace {
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}
}  // namespace

void LocalMediationSdk::LoadBannerPluginsForAdUnits(const std::vector<std::string>& ids) {
    record("LoadBannerPluginsForAdUnits " + joined(ids));
}
void LocalMediationSdk::LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& ids) {
    record("LoadInterstitialPluginsForAdUnits " + joined(ids));
}
void LocalMediationSdk::LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& ids) {
    record("LoadRewardedVideoPluginsForAdUnits " + joined(ids));
}

void LocalMediationSdk::RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                              const std::string&) {
    record("RequestInterstitialAd " + adUnitId + " " + keywords);
    request(Kind::Interstitial, adUnitId);
}

void LocalMediationSdk::RequestRewardedVideo(const std::string& adUnitId, const std::vector<std::string>&,
                                             const std::string& keywords, const std::string&, double latitude,
                                             double longitude, const std::string&) {
    char where[64];
    // %g writes at most six significant digits, so 12.345678 is logged as 12.3457, and both
    // coordinates fit the buffer.
    std::snprintf(where, sizeof where, " %g,%g", latitude, longitude);
    record("RequestRewardedVideo " + adUnitId + " " + keywords + where);
    request(Kind::Rewarded, adUnitId);
}

void LocalMediationSdk::RequestBanner(const std::string& adUnitId, AdPosition position, MaxAdSize maxAdSize,
                                      const std::string& keywords, const std::string&) {
    record("RequestBanner " + adUnitId + " " + std::to_string(static_cast<int>(position)) + " " +
           std::to_string(static_cast<int>(maxAdSize)) + " " + keywords);
    request(Kind::Banner, adUnitId);
}

void LocalMediationSdk::RefreshBanner(const std::string& adUnitId, const std::string& keywords, const std::string&) {
    record("RefreshBanner " + adUnitId + " " + keywords);
    // A refresh takes the same route as a first request, so it uses up a scripted outcome too.
    request(Kind::Banner, adUnitId);
}

void LocalMediationSdk::request(Kind kind, const std::string& adUnitId) {
    AdUnitScript::Outcome outcome;
    double latency;
    {
        std::lock_guard lock(mu);
        auto& u = unit(adUnitId);
        // Scripted outcomes are used up one per request, then otherwise applies for good. With
        // outcomes holding one no-fill and otherwise a fill, the first request fails and later
        // ones fill. Choosing here rather than in answer ties outcomes to the order of the
        // requests.
        outcome = u.script.otherwise;
        if (!u.script.outcomes.empty()) {
            outcome = u.script.outcomes.front();
            u.script.outcomes.pop_front();
        }
        latency = u.script.latencySeconds;
    }
    later(latency, [kind, adUnitId, outcome](LocalMediationSdk& s) { s.answer(kind, adUnitId, outcome); });
}

void LocalMediationSdk::answer(Kind kind, const std::string& adUnitId, AdUnitScript::Outcome outcome) {
    double expiry = 0;
    uint64_t generation = 0;
    bool impression = false;
    ImpressionData data;
    {
        std::lock_guard lock(mu);
        auto& u = unit(adUnitId);
        // A fill that arrives while the unit's ad is on screen changes no state, though the loaded
        // event below is still raised.
        if (outcome.fill && u.state != State::Showing) {
            if (kind == Kind::Banner) {
                u.bannerLoaded = true;
                // A banner counts as an impression only if it is visible at the moment it loads.
                impression = u.bannerVisible;
                data = u.script.impression;
            } else if (u.state == State::Empty) {
                u.state = State::Loaded;
                generation = ++u.generation;
                expiry = u.script.expirySeconds;
            }
        }
    }
    // Stays 0 unless this answer has just loaded a full-screen ad; an expirySeconds of 0 therefore
    // means the ad does not expire.
    if (expiry > 0)
        later(expiry, [kind, adUnitId, generation](LocalMediationSdk& s) {
            {
                std::lock_guard lock(s.mu);
                auto& u = s.unit(adUnitId);
                // Example: an ad loaded as generation 1 and then shown is at 2 or more, so the
                // timer holding 1 leaves it alone, even if another ad has been loaded meanwhile.
                if (u.generation != generation || u.state != State::Loaded) return;
                u.state = State::Empty;
                ++u.generation;
            }
            if (kind == Kind::Interstitial) s.OnInterstitialExpiredEvent.Raise(adUnitId);
            else s.OnRewardedVideoExpiredEvent.Raise(adUnitId);
        });
    switch (kind) {
        case Kind::Interstitial:
            if (outcome.fill) OnInterstitialLoadedEvent.Raise(adUnitId);
            else OnInterstitialFailedEvent.Raise(adUnitId, outcome.error);
            break;
        case Kind::Rewarded:
            if (outcome.fill) OnRewardedVideoLoadedEvent.Raise(adUnitId);
            else OnRewardedVideoFailedEvent.Raise(adUnitId, outcome.error);
            break;
        case Kind::Banner:
            if (outcome.fill) {
                OnAdLoadedEvent.Raise(adUnitId, 50);
                if (impression) impressionOnWorker(adUnitId, data);
                // A fill keeps the refresh cycle going. A failed answer posts no refresh, so the
                // cycle resumes with the next fill or a SetAutorefresh call.
                scheduleBannerRefresh(adUnitId);
            } else {
                OnAdFailedEvent.Raise(adUnitId, outcome.error);
            }
            break;
    }
}

bool LocalMediationSdk::IsInterstitialReady(const std::string& adUnitId) {
    std::lock_guard lock(mu);
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.state == State::Loaded;
}

// A unit has one state for both full-screen kinds and does not store which kind was loaded, so the
// same test serves here.
bool LocalMediationSdk::HasRewardedVideo(const std::string& adUnitId) { return IsInterstitialReady(adUnitId); }

void LocalMediationSdk::ShowInterstitialAd(const std::string& adUnitId) {
    record("ShowInterstitialAd " + adUnitId);
    show(Kind::Interstitial, adUnitId);
}

void LocalMediationSdk::ShowRewardedVideo(const std::string& adUnitId, const std::string&) {
    record("ShowRewardedVideo " + adUnitId);
    show(Kind::Rewarded, adUnitId);
}

void LocalMediationSdk::show(Kind kind, const std::string& adUnitId) {
    std::string playError;
    ImpressionData data;
    double seconds = 0;
    uint64_t generation = 0;
    {
        std::lock_guard lock(mu);
        auto& u = unit(adUnitId);
        // The first two refusals leave the unit as it is, so an ad refused because another is
        // showing stays loaded and can be shown later.
        if (u.state != State::Loaded) playError = "No ad loaded";
        else if (onScreen) playError = "Another ad is showing";
        else if (kind == Kind::Rewarded && !u.script.playError.empty()) {
            playError = u.script.playError;  // the loaded ad is spent
            u.state = State::Empty;
            // The new generation also disarms the expiry timer of the spent ad.
            ++u.generation;
        }
        if (playError.empty()) {
            u.state = State::Showing;
            // Disarms the expiry timer and marks this showing for the end timer posted below.
            generation = ++u.generation;
            u.shownAt = Engine::Time::realtimeSinceStartup();
            onScreen = std::make_pair(adUnitId, kind);
            data = u.script.impression;
            seconds = u.script.showSeconds;
        }
    }
    if (!playError.empty()) {
        Engine::Debug::LogWarning("[MOPUB AD PROVIDER] Local network: " + adUnitId + ": " + playError);
        // Only rewarded videos have an event for a failed show; for an interstitial the warning is
        // all there is.
        if (kind == Kind::Rewarded) OnRewardedVideoFailedToPlayEvent.Raise(adUnitId, playError);
        return;
    }
    if (kind == Kind::Interstitial) OnInterstitialShownEvent.Raise(adUnitId);
    else OnRewardedVideoShownEvent.Raise(adUnitId);
    impressionOnWorker(adUnitId, data);
    later(seconds, [adUnitId, generation](LocalMediationSdk& s) {
        {
            std::lock_guard lock(s.mu);
            // If the ad was closed early, finishShow has raised the generation, say from 2 to 3,
            // and the timer holding 2 ends here. A later ad of the same unit is thus not cut
            // short.
            if (s.unit(adUnitId).generation != generation) return;
        }
        s.finishShow(adUnitId, true);
    });
}

void LocalMediationSdk::finishShow(const std::string& adUnitId, bool byItself) {
    Kind kind;
    std::string label;
    float amount = 0;
    {
        std::lock_guard lock(mu);
        // Checked again under the lock, because callers release mu before calling and the ad may
        // have ended in between. This keeps one showing from raising its closing events twice.
        if (!onScreen || onScreen->first != adUnitId) return;
        kind = onScreen->second;
        // The screen is freed before the events go out, so a handler of the closing event can show
        // the next ad right away.
        onScreen.reset();
        auto& u = unit(adUnitId);
        u.state = State::Empty;
        ++u.generation;
        label = u.script.rewardLabel;
        amount = u.script.rewardAmount;
    }
    if (kind == Kind::Interstitial) {
        OnInterstitialDismissedEvent.Raise(adUnitId);
        return;
    }
    // The reward is given only when the ad ran to its end, and before the closed event. Closing it
    // early through CloseShownAd raises just the closed event.
    if (byItself) OnRewardedVideoReceivedRewardEvent.Raise(adUnitId, label, amount);
    OnRewardedVideoClosedEvent.Raise(adUnitId);
}

std::optional<ShownAd> LocalMediationSdk::CurrentShownAd() const {
    std::lock_guard lock(mu);
    if (!onScreen) return std::nullopt;
    // The method is const, so it cannot go through unit. The entry exists, because show creates it
    // before it sets onScreen.
    auto& u = units.at(onScreen->first);
    ShownAd ad;
    ad.adUnitId = onScreen->first;
    ad.network = u.script.impression.NetworkName.empty() ? "LocalNetwork" : u.script.impression.NetworkName;
    ad.rewarded = onScreen->second == Kind::Rewarded;
    // An ad of 5 seconds shown at 10 has 3 left at 12. At 16 the result is 0 and not -1, as the
    // end timer may run a little late.
    ad.secondsLeft = std::max(0.0, u.shownAt + u.script.showSeconds - Engine::Time::realtimeSinceStartup());
    return ad;
}

void LocalMediationSdk::CloseShownAd() {
    std::string adUnitId;
    {
        std::lock_guard lock(mu);
        if (!onScreen) return;
        // Copied because finishShow locks mu itself and resets onScreen, where the id is stored.
        adUnitId = onScreen->first;
    }
    finishShow(adUnitId, false);
}

void LocalMediationSdk::ClickShownAd() {
    std::optional<std::pair<std::string, Kind>> shown;
    {
        std::lock_guard lock(mu);
        // A click leaves the ad on screen; the copy lets the event be raised without the lock.
        shown = onScreen;
    }
    if (!shown) return;
    if (shown->second == Kind::Interstitial) OnInterstitialClickedEvent.Raise(shown->first);
    else OnRewardedVideoClickedEvent.Raise(shown->first);
}

void LocalMediationSdk::ShowBanner(const std::string& adUnitId, bool shouldShow) {
    record("ShowBanner " + adUnitId + (shouldShow ? " true" : " false"));
    std::lock_guard lock(mu);
    // The wish is stored even when no banner is loaded yet, and answer looks at it when one
    // arrives.
    unit(adUnitId).bannerVisible = shouldShow;
}

void LocalMediationSdk::SetAutorefresh(const std::string& adUnitId, bool enabled) {
    record("SetAutorefresh " + adUnitId + (enabled ? " true" : " false"));
    {
        std::lock_guard lock(mu);
        auto& u = unit(adUnitId);
        u.bannerAutoRefresh = enabled;
        // Makes a refresh already posted stale, which is what stops the cycle when enabled is
        // false; the call below then returns without posting.
        ++u.refreshGeneration;
    }
    scheduleBannerRefresh(adUnitId);
}

bool LocalMediationSdk::BannerVisible(const std::string& adUnitId) const {
    std::lock_guard lock(mu);
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.bannerLoaded && it->second.bannerVisible;
}

void LocalMediationSdk::scheduleBannerRefresh(const std::string& adUnitId) {
    uint64_t generation;
    double seconds;
    {
        std::lock_guard lock(mu);
        auto& u = unit(adUnitId);
        if (!u.bannerAutoRefresh || !u.bannerLoaded || u.script.bannerRefreshSeconds <= 0) return;
        // Each new schedule outdates the one before, so one refresh at most is live per unit. If
        // RefreshBanner fills after 10 of 30 seconds, the old timer lapses and the full 30 start
        // again.
        generation = ++u.refreshGeneration;
        seconds = u.script.bannerRefreshSeconds;
    }
    later(seconds, [adUnitId, generation](LocalMediationSdk& s) {
        {
            std::lock_guard lock(s.mu);
            if (s.unit(adUnitId).refreshGeneration != generation) return;
        }
        // The request leads to answer, which schedules the next refresh after a fill.
        s.request(Kind::Banner, adUnitId);
    });
}

void LocalMediationSdk::impressionOnWorker(const std::string& adUnitId, ImpressionData data) {
    // data is a copy of the script's, so the text can be filled in here without changing the
    // script. The substitute names just the ad unit and the network.
    if (data.JsonRepresentation.empty())
        data.JsonRepresentation = Engine::Json::ToJson(
            std::map<std::string, std::string>{{"adunit_id", adUnitId}, {"network_name", data.NetworkName}});
    std::lock_guard lock(mu);
    // Created before the thread starts, so that no frame can slip by before the worker holds it.
    auto pending = std::make_shared<Engine::PendingOperation>();  // simulated frames wait for the report
    workers.emplace_back([this, adUnitId, data, pending]() mutable {
        OnImpressionTrackedEventBg.Raise(adUnitId, data);
        pending.reset();
    });
}

void LocalMediationSdk::JoinWorkers() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mu);
        // The threads are joined without the lock, since an impression handler may call methods
        // that need mu and would otherwise wait forever.
        running.swap(workers);
    }
    for (auto& t : running)
        if (t.joinable()) t.join();
}

}  // namespace Sdk::Mediation
