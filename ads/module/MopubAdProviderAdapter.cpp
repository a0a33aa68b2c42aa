/*
 * Keeps interstitial, rewarded and banner ads loaded through the mediation service and reports
 * their life cycle to the ad manager and the statistics record. The first applied consent starts
 * the interstitial and rewarded requests; after that, the service's callbacks lower the loading
 * flags and ask for the next ad. Interstitials and banners may first go through a header bid whose
 * keywords join the request. Banner requests wait in a coroutine until SDK start-up and consent
 * are both through. Delayed work holds weak pointers, so the adapter must be owned by a shared_ptr
 * before Initialize runs.
 */
#include "ads/module/MopubAdProviderAdapter.h"

#include "framework/core/MainThreadDispatch.h"
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/modules/attribution/IAttributionManager.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/modules/data/IDataManager.h"
#include "framework/core/platform/ZeltoPlatform.h"
#include "framework/core/steps/StartupSteps.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Routine.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Zelto::Modules::Advertisement {

using Consent::ConsentApplicability;
using Engine::Debug;

namespace {

// %g keeps six significant digits and drops trailing zeros: 30.0 prints as "30" and 1234567 as
// "1.23457e+06". That loss is acceptable because the text goes into log lines, not into keywords.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Forms the tail of keywords in BuildKeywords, such as "start_priority_banner". The text reaches
// the mediation service, so a changed spelling changes the keyword itself.
const char* kindName(MopubAdProviderAdapter::AdType type) {
    switch (type) {
        case MopubAdProviderAdapter::AdType::RewardedAd: return "rewarded";
        case MopubAdProviderAdapter::AdType::InterstitialAd: return "interstitial";
        case MopubAdProviderAdapter::AdType::BannerAd: return "banner";
    }
    return "";
}

// Completes the remote-config key read by hasSeenTooManyAds, for instance
// "tooManyAdCountBannerAd", so these spellings must match the configured keys.
const char* typeName(MopubAdProviderAdapter::AdType type) {
    switch (type) {
        case MopubAdProviderAdapter::AdType::RewardedAd: return "RewardedAd";
        case MopubAdProviderAdapter::AdType::InterstitialAd: return "InterstitialAd";
        case MopubAdProviderAdapter::AdType::BannerAd: return "BannerAd";
    }
    return "";
}

const char* consentStatusName(Sdk::Mediation::ConsentStatus status) {
    switch (status) {
        case Sdk::Mediation::ConsentStatus::Unknown: return "Unknown";
        case Sdk::Mediation::ConsentStatus::Denied: return "Denied";
        case Sdk::Mediation::ConsentStatus::Consented: return "Consented";
    }
    return "";
}

// The remote-config module while A/B testing is on, else null.
std::shared_ptr<ABTesting::IABTestingManager> abTesting() {
    // A missing manager or config gives the same null as testing switched off. Callers then fall
    // back on their defaults: 0 in abDelay, INT_MAX in hasSeenTooManyAds.
    auto* root = Common::ZeltoGameManager::Instance();
    auto config = root ? root->ZeltoGlobalConfig() : nullptr;
    return config && config->abTestingEnabled ? root->ABTestingManager() : nullptr;
}

// The casts carry the bare number across, so each pair of enums must keep equal values for equal
// meanings. A value inserted on one side alone would change the banner's place or size without a
// compile error.
Sdk::Mediation::AdPosition sdkPosition(BannerPosition p) { return static_cast<Sdk::Mediation::AdPosition>(p); }
Sdk::Mediation::MaxAdSize sdkSize(MaxAdSize s) { return static_cast<Sdk::Mediation::MaxAdSize>(s); }

}  // namespace

MopubAdProviderAdapter::MopubAdProviderAdapter()
    : mediation(Sdk::Mediation::Default::Get()), bidding(Sdk::HeaderBidding::Default::Get()) {}

// The event handlers hold this as a raw pointer, so they must be taken off before the members go.
// The step and the consent module are held weakly and skipped if they have already been destroyed.
MopubAdProviderAdapter::~MopubAdProviderAdapter() {
    for (auto& remove : unwire) remove();
    if (auto step = _providerInitStep.lock()) step->Initialized.Remove(stepHandle);
    if (auto consent = consentModule.lock()) consent->ConsentApplied().Remove(consentHandle);
    stopBannerRoutine();
}

// Returns a borrowed pointer, or null when there is no game manager or ad manager. Callers ask
// again at each use instead of storing it; on null they skip the report, and loading goes on
// regardless.
IAdManager* MopubAdProviderAdapter::ads() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->AdManager().get() : nullptr;
}

// Walks from game manager to data manager to ad record and gives null as soon as one link is
// absent. The pointer is borrowed, so don't keep it across a coroutine wait.
Data::AdvertisementData* MopubAdProviderAdapter::statistics() {
    auto* root = Common::ZeltoGameManager::Instance();
    auto data = root ? root->DataManager() : nullptr;
    auto record = data ? data->GetAdData() : nullptr;
    return record ? record->Data().get() : nullptr;
}

// ---- start ----

void MopubAdProviderAdapter::Initialize(std::shared_ptr<AdSettings> settings) {
    // The consent handler, the ad unit ids and the service callbacks are set up in turn. The
    // start-up step comes last because, if it has already finished, OnSdkInitializedEvent runs
    // straight away and reads the ids.
    auto* root = Common::ZeltoGameManager::Instance();
    if (auto consent = root ? root->ConsentManager() : nullptr) {
        consentModule = consent;
        consentHandle = consent->ConsentApplied().Add(
            [this](Consent::ConsentChangeReason reason, ConsentApplicability applicability, bool analytics, bool ad) {
                HandleOnConsentAppliedDelegate(reason, applicability, analytics, ad);
            });
    }
    // Both clocks start here, so the first "seconds delaying" log measures the time from
    // Initialize to the first request.
    _lastRewardedRequest = _lastInterstitialRequest = Engine::DateTime::Now();
    _consentApplied = false;
    if (settings) {
        interstitialAdUnitId = settings->GetInterstitialAdID();
        rewardedAdUnitId = settings->GetRewardedAdID();
        secondaryRewardedAdUnitId = settings->GetSecondaryRewardedAdID();
        bannerAdUnitId = settings->GetBannerAdID();
        _amazonBannerId = settings->GetAmazonBannerID();
        _amazonInterstitialId = settings->GetAmazonInterstitialID();
    }
    // The mediation service may answer a request made at the first consent application before it
    // reports itself initialized: its callbacks are wired now so that no answer is lost.
    wireCallbacks();

    // Null settings and a step of another type end alike: the step is null, a warning is logged
    // and initialized stays false. Among the ad requests, only the banner's waits for that flag.
    auto moduleStep =
        settings ? std::dynamic_pointer_cast<Common::AdManagerInitializationStep>(settings->ModuleInitializationStep())
                 : nullptr;
    auto step =
        moduleStep ? std::dynamic_pointer_cast<Common::SDKInitializationStep>(moduleStep->ProviderInitStep()) : nullptr;
    if (!step) {
        Debug::LogWarning(
            "[MOPUB AD PROVIDER] The ad module's step names no mediation step: the provider stays unready.");
        return;
    }
    // A step that has already finished is handled directly instead of through its event.
    // _providerInitStep has not been assigned by this call, so there is no handler to remove.
    if (step->IsInitialized()) {
        OnSdkInitializedEvent();
        return;
    }
    _providerInitStep = step;
    stepHandle = step->Initialized.Add([this] { OnSdkInitializedEvent(); });
}

// The step is let go first, so this runs once and the destructor has no handler left to remove.
// initialized is set last, after the plugins for the ad units have been asked for, and it releases
// the banner coroutine that polls it.
void MopubAdProviderAdapter::OnSdkInitializedEvent() {
    if (auto step = _providerInitStep.lock()) step->Initialized.Remove(stepHandle);
    _providerInitStep.reset();
    mediation->LoadBannerPluginsForAdUnits({bannerAdUnitId});
    mediation->LoadInterstitialPluginsForAdUnits({interstitialAdUnitId});
    mediation->LoadRewardedVideoPluginsForAdUnits({rewardedAdUnitId, secondaryRewardedAdUnitId});
    Debug::Log("[MOPUB AD PROVIDER] SDK Initialized");
    initialized = true;
}

// Run this once per adapter: a second call would add the handlers again and deliver each callback
// twice. The helper pairs each Add with a stored removal, so a newly wired event needs no extra
// line in the destructor.
void MopubAdProviderAdapter::wireCallbacks() {
    auto& m = *mediation;
    auto wire = [this](auto& event, auto handler) {
        auto handle = event.Add(this, handler);
        // The event is captured by reference and the handle by value. The mediation service must
        // therefore still exist when the destructor runs this list.
        unwire.push_back([&event, handle] { event.Remove(handle); });
    };
    wire(m.OnInterstitialLoadedEvent, &MopubAdProviderAdapter::onInterstitialLoaded);
    wire(m.OnInterstitialFailedEvent, &MopubAdProviderAdapter::onInterstitialFailed);
    wire(m.OnInterstitialShownEvent, &MopubAdProviderAdapter::onInterstitialShown);
    wire(m.OnInterstitialClickedEvent, &MopubAdProviderAdapter::onInterstitialClicked);
    wire(m.OnInterstitialDismissedEvent, &MopubAdProviderAdapter::onInterstitialDismissed);
    wire(m.OnInterstitialExpiredEvent, &MopubAdProviderAdapter::onInterstitialExpired);
    wire(m.OnRewardedVideoLoadedEvent, &MopubAdProviderAdapter::onRewardedLoaded);
    wire(m.OnRewardedVideoFailedEvent, &MopubAdProviderAdapter::onRewardedFailed);
    wire(m.OnRewardedVideoShownEvent, &MopubAdProviderAdapter::onRewardedShown);
    wire(m.OnRewardedVideoClickedEvent, &MopubAdProviderAdapter::onRewardedClicked);
    wire(m.OnRewardedVideoReceivedRewardEvent, &MopubAdProviderAdapter::onRewardedReward);
    wire(m.OnRewardedVideoClosedEvent, &MopubAdProviderAdapter::onRewardedClosed);
    wire(m.OnRewardedVideoFailedToPlayEvent, &MopubAdProviderAdapter::onRewardedFailedToPlay);
    wire(m.OnRewardedVideoExpiredEvent, &MopubAdProviderAdapter::onRewardedExpired);
    wire(m.OnRewardedVideoLeavingApplicationEvent, &MopubAdProviderAdapter::onRewardedLeavingApplication);
    wire(m.OnAdLoadedEvent, &MopubAdProviderAdapter::onBannerLoaded);
    wire(m.OnAdFailedEvent, &MopubAdProviderAdapter::onBannerFailed);
    wire(m.OnAdClickedEvent, &MopubAdProviderAdapter::onBannerClicked);
    // Worker thread: the impression goes to the main thread by value.
    Weak weak = weak_from_this();
    // Only a weak pointer crosses the threads. An impression queued before the adapter's
    // destruction finds lock() empty when it runs and is dropped, where a raw this would dangle.
    auto handle =
        m.OnImpressionTrackedEventBg.Add([weak](const std::string& unit, const Sdk::Mediation::ImpressionData& data) {
            ZeltoExternals::ZeltoPlatform::RunFromMainThread([weak, unit, data] {
                if (auto self = weak.lock()) self->onImpression(unit, data);
            });
        });
    unwire.push_back([&m, handle] { m.OnImpressionTrackedEventBg.Remove(handle); });
}

void MopubAdProviderAdapter::HandleOnConsentAppliedDelegate(Consent::ConsentChangeReason,
                                                            ConsentApplicability applicability, bool, bool adConsent) {
    // Only the first application of consent starts the loading, so the handler comes off at once
    // and later consent changes don't come through here.
    if (auto consent = consentModule.lock()) consent->ConsentApplied().Remove(consentHandle);
    consentHandle = 0;
    // Consent goes to the bidding service before the first ad requests below, because the
    // interstitial request may itself start a bid. When applicability is False or Unknown, no
    // consent status is passed on and the applicability is only logged.
    if (bidding->IsInitialized()) {
        if (applicability == ConsentApplicability::True) {
            bidding->SetCMPFlavor(Sdk::HeaderBidding::CmpFlavor::MOPUB_CMP);
            Debug::Log("[APS] Amazon cmp flavor method invoked for Mopub");
            bidding->SetConsentStatus(adConsent ? Sdk::HeaderBidding::ConsentStatus::EXPLICIT_YES
                                                : Sdk::HeaderBidding::ConsentStatus::EXPLICIT_NO);
            Debug::Log("[APS] Amazon Consent:" + Common::ZeltoExtensions::BoolText(adConsent));
        } else {
            Debug::Log(std::string("[APS] Amazon Consent Applicability:") + Consent::ToString(applicability));
        }
    }
    Debug::Log("[MOPUB AD PROVIDER] Requesting Loading of first interstitial and rewarded video ads.");
    // A delay of 0 requests the ad at once; otherwise the request parks itself in a cool-off
    // coroutine. Both rewarded units get the same delay.
    int interstitialDelay = abDelay("secondsBeforeLoadingFirstInterstitial");
    if (interstitialDelay != 0)
        Debug::Log("[MOPUB AD PROVIDER] delaying loading of the interstitial for " + number(interstitialDelay) +
                   " seconds..");
    RequestInterstitialAd(interstitialDelay, false);
    int rewardedDelay = abDelay("secondsBeforeLoadingFirstRewarded");
    for (bool secondary : {false, true}) {
        if (rewardedDelay != 0)
            Debug::Log("[MOPUB AD PROVIDER] delaying loading of the rewarded for " + number(rewardedDelay) +
                       " seconds..");
        RequestRewardedAd(rewardedDelay, secondary);
    }
    // waitAndRequestBanner checks this flag on every frame, so a banner asked for before consent
    // is held back until the first requests above have been made.
    _consentApplied = true;
}

// ---- timing and keywords ----

int MopubAdProviderAdapter::abDelay(const std::string& key) {
    // Without the A/B module the answer is 0, which the request methods take as no wait.
    auto ab = abTesting();
    return ab ? ab->GetInt(key) : 0;
}

// Doubles the wait with each failure: count 0 gives 2^2 = 4 seconds, 1 gives 8, 3 gives 32, and
// from 4 on it stays at 2^6 = 64. The sum is made in long long so that a count near INT_MAX can't
// overflow before the clamp.
int MopubAdProviderAdapter::BackOffSeconds(int failCount) {
    long long e = std::clamp<long long>(static_cast<long long>(failCount) + 2, 0, 6);
    return 1 << e;
}

// The list has the form key:value,key:value, so a comma or colon inside a value would split it;
// both become underscores. The value "a,b:c" under the key "ctr" is added as "ctr:a_b_c". Only the
// value is cleaned, so keys must contain neither character.
void MopubAdProviderAdapter::AddKeyword(std::string& keywords, const std::string& key, const std::string& value) {
    if (!keywords.empty()) keywords += ",";
    std::string clean = value;
    std::replace(clean.begin(), clean.end(), ',', '_');
    std::replace(clean.begin(), clean.end(), ':', '_');
    keywords += key + ":" + clean;
}

// True only above the limit: with a limit of 5, a count of 5 gives false and 6 gives true. Without
// a configured limit INT_MAX is used, which no int count can exceed. Missing statistics also give
// false.
bool MopubAdProviderAdapter::hasSeenTooManyAds(AdType type) {
    auto* data = statistics();
    if (!data) return false;
    int threshold = INT_MAX;
    std::string key = std::string("tooManyAdCount") + typeName(type);
    if (auto ab = abTesting(); ab && ab->HasInt(key)) threshold = ab->GetInt(key);
    return threshold < data->GetAdImpressionCount(type);
}

// Built anew for each request, so it carries the figures that the latest load and impression
// callbacks stored. Without statistics the list still has all its keys, with "default" for
// priority, network and price.
std::string MopubAdProviderAdapter::BuildKeywords(AdType type) {
    std::string x = kindName(type);
    std::string keywords;
    auto* data = statistics();
    auto* root = Common::ZeltoGameManager::Instance();
    // Both arguments are evaluated before the call, so the value expressions need their own null
    // test on data. The flag alone would not stop a null pointer from being read.
    auto orDefault = [](bool has, const std::string& value) { return has ? value : std::string("default"); };
    AddKeyword(keywords, "start_priority_" + x,
               orDefault(data && data->HasPriority(type), data ? std::to_string(data->GetPriorty(type)) : ""));
    AddKeyword(keywords, "last_network_" + x,
               orDefault(data && data->HasLastNetwork(type), data ? data->GetLastNetwork(type) : ""));
    AddKeyword(
        keywords, "approx_last_price_" + x,
        orDefault(data && data->HasLastApproxPrice(type), data ? std::to_string(data->GetLastApproxPrice(type)) : ""));
    AddKeyword(keywords, "app_version", Engine::Device::applicationVersion());
    AddKeyword(keywords, "sdk_version", SdkVersion);
    AddKeyword(keywords, "seen_too_many_ads_" + x, Common::ZeltoExtensions::BoolText(hasSeenTooManyAds(type)));
    // With no statistics the last request counts as successful.
    AddKeyword(keywords, "last_request_status_" + x,
               Common::ZeltoExtensions::BoolText(!data || data->GetLastAdRequestStatus(type)));
    AddKeyword(keywords, "ctr",
               orDefault(Data::AdvertisementData::HasCTR(type),
                         Common::ZeltoExtensions::ToInvariantFixedPointString(Data::AdvertisementData::GetCTR(type))));
    AddKeyword(keywords, "idfa", Common::ZeltoExtensions::BoolText(root && root->IdfaReceived()));
    return keywords;
}

// Reads and restarts the clock in one step, so call it just once per request: a second call
// straight after would report about 0.
std::string MopubAdProviderAdapter::secondsSince(Engine::DateTime& last) {
    auto now = Engine::DateTime::Now();
    std::string seconds = number((now - last).TotalSeconds());
    last = now;
    return seconds;
}

// ---- routines ----

Engine::RoutineHandle MopubAdProviderAdapter::startRoutine(Engine::Routine routine) {
    // Without a game manager the routine is dropped and 0 comes back, which bannerRoutinePending
    // reads as no routine.
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->StartRoutine(std::move(routine)) : 0;
}

// A stored handle isn't proof enough: the coroutine may have run to its end while _bannerRoutine
// still holds its number, so the manager is asked as well.
bool MopubAdProviderAdapter::bannerRoutinePending() const {
    auto* root = Common::ZeltoGameManager::Instance();
    return _bannerRoutine != 0 && root && root->IsRoutineRunning(_bannerRoutine);
}

// The state is read before the handle is cleared, since the result tells the caller whether a live
// routine was cut off. A second call does nothing and returns false.
bool MopubAdProviderAdapter::stopBannerRoutine() {
    bool pending = bannerRoutinePending();
    if (pending) Common::ZeltoGameManager::Instance()->StopRoutine(_bannerRoutine);
    _bannerRoutine = 0;
    return pending;
}

// The weak pointer is taken by value, so it lives in the coroutine frame, and it is locked only
// after the wait. The adapter can be destroyed during the cool-off, and the request is then
// dropped.
Engine::Routine MopubAdProviderAdapter::interstitialCoolOff(Weak weak, double coolOff) {
    Debug::Log("[MOPUB AD PROVIDER] Delaying Interstitial Ad request for " + number(coolOff) + " seconds");
    co_await Engine::WaitForSecondsRealtime(coolOff);
    if (auto self = weak.lock()) self->RequestInterstitialAd(0, false);
}

Engine::Routine MopubAdProviderAdapter::rewardedCoolOff(Weak weak, double coolOff, bool secondary) {
    Debug::Log("[MOPUB AD PROVIDER] Delaying Rewarded Ad request for " + number(coolOff) + " seconds");
    co_await Engine::WaitForSecondsRealtime(coolOff);
    if (auto self = weak.lock()) self->RequestRewardedAd(0, secondary);
    co_await Engine::NextFrame();
}

// ---- interstitial ----

void MopubAdProviderAdapter::RequestInterstitialAd(double coolOff, bool ignoreAmazon) {
    // Tests readiness first, then the delay, then the bid, so a request isn't parked while an ad
    // is ready or loading. ignoreAmazon is true only when a failed bid calls back, and it forces
    // the plain request.
    Debug::Log(std::string("[CONSENT] Requesting interstitial with consent status: ") +
               consentStatusName(mediation->CurrentConsentStatus()));
    bool ready = mediation->IsInterstitialReady(interstitialAdUnitId);
    Debug::Log("[MOPUB AD PROVIDER] Request Interstitial Start. cooloff:" + number(coolOff) +
               ", int ready: " + Common::ZeltoExtensions::BoolText(ready) +
               ", int loading: " + Common::ZeltoExtensions::BoolText(interstitialAdLoading || interstitialBidPending));
    // A bid under way counts as loading: it ends in a mediation request of its own.
    if (ready || interstitialAdLoading || interstitialBidPending) {
        Debug::Log("[MOPUB AD PROVIDER] Interstitial Ad loaded or currently loading");
        return;
    }
    if (coolOff != 0) {
        Debug::Log("[MOPUB AD PROVIDER] Interstitial Cool Off, will delay.");
        // No flag is raised for the wait, so another request may go ahead meanwhile. The parked
        // one repeats the checks when it wakes and returns if that ad is ready or still loading.
        startRoutine(interstitialCoolOff(weak_from_this(), coolOff));
        return;
    }
    Debug::Log("[MOPUB AD PROVIDER] Requesting Interstitial Ad after " + secondsSince(_lastInterstitialRequest) +
               " seconds delaying");
    bool biddingReady = bidding->IsInitialized();
    Debug::Log("[APS] Amazon initialize:" + Common::ZeltoExtensions::BoolText(biddingReady) +
               ", Ignore_Amazon:" + Common::ZeltoExtensions::BoolText(ignoreAmazon));
    if (!biddingReady || ignoreAmazon) {
        sendInterstitialRequest(BuildKeywords(AdType::InterstitialAd), false);
        return;
    }
    startInterstitialBid();
}

// The last stage with or without a bid; viaBid changes only the log line. interstitialAdLoading
// then blocks further requests until the loaded or failed callback lowers it.
void MopubAdProviderAdapter::sendInterstitialRequest(const std::string& keywords, bool viaBid) {
    if (auto* m = ads()) m->CallbackInterstitialAdRequested(interstitialContextName(), interstitialAdUnitId, keywords);
    mediation->RequestInterstitialAd(interstitialAdUnitId, keywords, "");
    Debug::Log(viaBid ? "[APS] Amazon Interstitial Requested" : "[MOPUB AD PROVIDER] Mopub Interstitial Requested");
    interstitialAdLoading = true;
}

void MopubAdProviderAdapter::startInterstitialBid() {
    Debug::Log("[APS] Interstitial Request Started");
    // interstitialAdLoading stays false until the bid has ended, so this flag covers the gap.
    // Without it a second RequestInterstitialAd during the bid would start another one.
    interstitialBidPending = true;
    Weak weak = weak_from_this();
    _apsInterstitialAdRequest = bidding->CreateInterstitialRequest(_amazonInterstitialId);
    _apsInterstitialAdRequest->SetHandlers(
        [weak](const Sdk::HeaderBidding::BidResponse& response) {
            // The response is only a reference, so its text is copied out here and carried by
            // value into the main-thread job. The adapter's state is touched only inside that job.
            std::string keywords = response.GetMoPubKeywords();
            Debug::Log("[APS] Amazon Interstitial response succeeded");
            Debug::Log("[APS] Amazon Interstitial keywords:" + keywords);
            Common::DispatchToMainThread([weak, keywords] {
                auto self = weak.lock();
                if (!self) return;
                self->interstitialBidPending = false;
                self->_amazonInterstitialKeywords = keywords;
                self->sendInterstitialRequest(self->BuildKeywords(AdType::InterstitialAd) + "," + keywords, true);
            });
        },
        [weak](const std::string& message) {
            Debug::Log("[APS] Amazon Interstitial Failed with:" + message);
            Common::DispatchToMainThread([weak] {
                auto self = weak.lock();
                if (!self) return;
                // This must fall before the next call, which would otherwise take the finished bid
                // for a load under way and return. Passing true skips bidding, so a failing bidder
                // can't cause an endless round of bids.
                self->interstitialBidPending = false;
                self->RequestInterstitialAd(0, true);
            });
        });
    _apsInterstitialAdRequest->LoadAd();
    Debug::Log("[APS] Amazon Interstitial Requested");
}

// ---- rewarded ----

void MopubAdProviderAdapter::RequestRewardedAd(double coolOff, bool secondary) {
    // The two rewarded units have separate loading flags, so one can load while the other is ready
    // or loading. Unlike interstitials, they go straight to the mediation service without a bid.
    const std::string& unit = secondary ? secondaryRewardedAdUnitId : rewardedAdUnitId;
    if (mediation->HasRewardedVideo(unit) || (!secondary && rewardedAdLoading)) {
        Debug::Log("[MOPUB AD PROVIDER] Rewarded Ad loaded or currently loading");
        return;
    }
    if (secondary && secondaryRewardedAdLoading) {
        Debug::Log("[MOPUB AD PROVIDER] Secondary Rewarded Ad loaded or currently loading");
        return;
    }
    if (coolOff != 0) {
        startRoutine(rewardedCoolOff(weak_from_this(), coolOff, secondary));
        return;
    }
    Debug::Log(std::string("[CONSENT] Requesting rewarded with consent status: ") +
               consentStatusName(mediation->CurrentConsentStatus()));
    Debug::Log("[MOPUB AD PROVIDER] RequestRewardedAd after " + secondsSince(_lastRewardedRequest) +
               " seconds delaying");
    std::string keywords = BuildKeywords(AdType::RewardedAd);
    if (auto* m = ads()) m->CallbackRewardedAdRequested(unit, keywords);
    Debug::Log("[SECONDARY] Rewarded requested. Adunit: " + unit +
               ", isSecondary: " + Common::ZeltoExtensions::BoolText(secondary));
    mediation->RequestRewardedVideo(unit, {}, keywords, "", Sdk::Mediation::LatLongSentinel,
                                    Sdk::Mediation::LatLongSentinel, "");
    (secondary ? secondaryRewardedAdLoading : rewardedAdLoading) = true;
}

// ---- shows and readiness ----

void MopubAdProviderAdapter::ShowInterstitialAd(InterstitialAdContext context) {
    // Kept beyond the show, because onInterstitialDismissed reads it to see whether this
    // interstitial stood in for a rewarded ad. Readiness isn't tested here, so the caller has to
    // ask InterstitialAdReadyToShow first.
    _lastShownInterstitialContext = context;
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoReadyShow adUnitID: " + interstitialAdUnitId);
    mediation->ShowInterstitialAd(interstitialAdUnitId);
}

void MopubAdProviderAdapter::ShowRewardedAd(const std::string& context, bool useSecondary) {
    Debug::Log("[MOPUB AD PROVIDER] ShowRewardedAd");
    const std::string& unit = useSecondary ? secondaryRewardedAdUnitId : rewardedAdUnitId;
    // A reference to the member, so the writes below land in the chosen unit's context. It is
    // cleared when no ad is ready, so that the context of an earlier show isn't left behind.
    std::string& unitContext = useSecondary ? secondaryRewardedAdContext : rewardedAdContext;
    if (!mediation->HasRewardedVideo(unit)) {
        unitContext.clear();
        Debug::Log("[MOPUB AD PROVIDER] Rewarded Ad is not ready");
        return;
    }
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoReadyShow adUnitID: " + unit);
    unitContext = context;
    if (auto* m = ads()) m->CallbackRewardedAdTriggered(context, unit);
    // onImpression reports this context, so it has to be in place before the service starts the
    // show.
    _lastShownRewardedContext = context;
    mediation->ShowRewardedVideo(unit, "");
}

bool MopubAdProviderAdapter::RewardedAdReadyToShow(bool secondary) {
    return mediation->HasRewardedVideo(secondary ? secondaryRewardedAdUnitId : rewardedAdUnitId);
}

bool MopubAdProviderAdapter::InterstitialAdReadyToShow() {
    // A standard exception from the service counts as not ready, so it doesn't reach the caller.
    try {
        return mediation->IsInterstitialReady(interstitialAdUnitId);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[MOPUB AD PROVIDER] IsInterstitialReady failed: ") + e.what());
        return false;
    }
}

void MopubAdProviderAdapter::SetBannerProperties(bool useAutoRefresh, float refreshInterval) {
    // The values are only stored: a timer already running keeps its old interval, and the new
    // settings are read at the next show, load or bid.
    _useBannerAutoRefresh = useAutoRefresh;
    _bannerRefreshInterval = refreshInterval;
    Debug::Log("[Mopub Ad Provider] _bannerRefreshInterval:" + number(refreshInterval));
}

ConsentApplicability MopubAdProviderAdapter::IsConsentApplicable() {
    auto applicable = mediation->IsGDPRApplicable();
    // No answer from the service is Unknown, which must not be taken for False.
    if (!applicable) return ConsentApplicability::Unknown;
    return *applicable ? ConsentApplicability::True : ConsentApplicability::False;
}

// ---- interstitial callbacks ----

void MopubAdProviderAdapter::onInterstitialLoaded(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoLoaded adUnitID: " + unit);
    // A success ends the run of failures, so the next back-off starts at 4 seconds again.
    // interstitialAdLoading falls only after the ad manager's callback, so a new request made
    // inside that callback is refused.
    interstitialRequestFailCount = 0;
    if (auto* data = statistics()) data->SetLastAdRequestStatus(AdType::InterstitialAd, true);
    if (auto* m = ads()) m->CallbackInterstitialAdLoaded(interstitialContextName(), unit);
    interstitialAdLoading = false;
}

void MopubAdProviderAdapter::onInterstitialFailed(const std::string& unit, const std::string& error) {
    interstitialAdLoading = false;
    // The post-increment passes the old count, so the first failure waits 4 seconds and the second
    // 8. The loading flag is lowered beforehand because the call at the end would otherwise return
    // without scheduling the retry.
    int wait = BackOffSeconds(interstitialRequestFailCount++);
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoFailed adUnitID: " + unit + ", error: " + error);
    Debug::Log("[MOPUB AD PROVIDER] - interstitial ad request in " + std::to_string(wait) + " seconds");
    if (auto* data = statistics()) data->SetLastAdRequestStatus(AdType::InterstitialAd, false);
    if (auto* m = ads()) {
        m->CallbackInterstitialAdFailed(interstitialContextName(), unit, error);
        // Finished follows Failed, Dismissed and Expired alike, and so marks the common end of an
        // interstitial for the ad manager.
        m->CallbackInterstitialAdFinished(interstitialContextName(), unit);
    }
    RequestInterstitialAd(wait, false);
}

void MopubAdProviderAdapter::onInterstitialShown(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoShown adUnitID: " + unit);
}

void MopubAdProviderAdapter::onInterstitialClicked(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoClicked adUnitID: " + unit);
    if (auto* m = ads()) m->CallbackInterstitialAdClicked(interstitialContextName(), unit);
}

void MopubAdProviderAdapter::onInterstitialDismissed(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoDismissed(Dismissed) adUnitID: " + unit);
    if (auto* m = ads()) {
        m->CallbackInterstitialAdDismissed(interstitialContextName(), unit);
        m->CallbackInterstitialAdFinished(interstitialContextName(), unit);
        // The interstitial events wired here include none for a reward, so an interstitial shown
        // in place of a rewarded ad is rewarded on dismissal. The context's name is passed as the
        // reward context, and false marks it as not the secondary unit.
        if (_lastShownInterstitialContext == InterstitialAdContext::InsteadOfRewarded)
            m->CallbackRewardedAdRewarded(ToString(InterstitialAdContext::InsteadOfRewarded), unit, false);
    }
    RequestInterstitialAd(abDelay("secondsBeforeLoadingNextInterstitial"), false);
}

void MopubAdProviderAdapter::onInterstitialExpired(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnInterstitialVideoExpired(Dismissed) adUnitID: " + unit);
    if (auto* m = ads()) {
        m->CallbackInterstitialAdExpired(interstitialContextName(), unit);
        m->CallbackInterstitialAdFinished(interstitialContextName(), unit);
    }
    // Replaced at once, without the remote-config delay that follows a dismissal.
    RequestInterstitialAd(0, false);
}

// ---- rewarded callbacks ----

void MopubAdProviderAdapter::onRewardedLoaded(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoLoaded adUnitID: " + unit);
    Debug::Log("[SECONDARY] Rewarded loaded. Adunit: " + unit +
               ", isSecondary: " + Common::ZeltoExtensions::BoolText(isSecondary(unit)));
    // One count serves both rewarded units, so a load of either one resets the back-off.
    rewardedRequestFailCount = 0;
    if (auto* data = statistics()) data->SetLastAdRequestStatus(AdType::RewardedAd, true);
    if (auto* m = ads()) m->CallbackRewardedAdLoaded(unit);
    (isSecondary(unit) ? secondaryRewardedAdLoading : rewardedAdLoading) = false;
}

void MopubAdProviderAdapter::onRewardedFailed(const std::string& unit, const std::string& error) {
    // The unit id decides which flag is lowered and which unit is retried, so the other unit's
    // loading state stays untouched. Lowering the flag first lets the retry at the end pass its
    // own loading check.
    bool secondary = isSecondary(unit);
    (secondary ? secondaryRewardedAdLoading : rewardedAdLoading) = false;
    int wait = BackOffSeconds(rewardedRequestFailCount++);
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoFailed adUnitID: " + unit + ", error: " + error);
    Debug::Log("[MOPUB AD PROVIDER] - retry ad request in " + std::to_string(wait) + " seconds");
    if (auto* data = statistics()) data->SetLastAdRequestStatus(AdType::RewardedAd, false);
    if (auto* m = ads()) {
        m->CallbackRewardedAdFailed(unit, error);
        m->CallbackRewardedAdFinished(rewardedContext(unit), unit, secondary);
    }
    RequestRewardedAd(wait, secondary);
}

void MopubAdProviderAdapter::onRewardedShown(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoShown adUnitID: " + unit);
}

void MopubAdProviderAdapter::onRewardedClicked(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoClicked adUnitID: " + unit);
    if (auto* m = ads()) m->CallbackRewardedAdClicked(rewardedContext(unit), unit);
}

void MopubAdProviderAdapter::onRewardedReward(const std::string& unit, const std::string& label, float amount) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoReceivedRewardEvent adUnitID: " + unit + ", label: " + label +
               ", amount: " + number(amount));
    // The label and amount go only to the log; the ad manager learns the context, the unit and
    // whether it is the secondary one.
    if (auto* m = ads()) m->CallbackRewardedAdRewarded(rewardedContext(unit), unit, isSecondary(unit));
}

void MopubAdProviderAdapter::onRewardedClosed(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoClosed adUnitID: " + unit);
    if (auto* m = ads()) {
        m->CallbackRewardedAdDismissed(rewardedContext(unit), unit, isSecondary(unit));
        m->CallbackRewardedAdFinished(rewardedContext(unit), unit, isSecondary(unit));
    }
    // The unit that was closed is the one requested again, so the primary and secondary ads are
    // refilled independently.
    RequestRewardedAd(abDelay("secondsBeforeLoadingNextRewarded"), isSecondary(unit));
}

void MopubAdProviderAdapter::onRewardedFailedToPlay(const std::string& unit, const std::string& error) {
    Debug::Log("[SECONDARY] Rewarded failed. Adunit: " + unit +
               ", isSecondary: " + Common::ZeltoExtensions::BoolText(isSecondary(unit)));
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoFailedToPlay(failed) adUnitID: " + unit + ", error: " + error);
    // A failed play reports only the end, with no dismissal before it.
    if (auto* m = ads()) m->CallbackRewardedAdFinished(rewardedContext(unit), unit, isSecondary(unit));
    RequestRewardedAd(abDelay("secondsBeforeLoadingNextRewarded"), isSecondary(unit));
}

void MopubAdProviderAdapter::onRewardedExpired(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoExpired(Expired) adUnitID: " + unit);
    if (auto* m = ads()) {
        m->CallbackRewardedAdExpired(unit);
        m->CallbackRewardedAdFinished(rewardedContext(unit), unit, isSecondary(unit));
    }
    RequestRewardedAd(abDelay("secondsBeforeLoadingNextRewarded"), isSecondary(unit));
}

void MopubAdProviderAdapter::onRewardedLeavingApplication(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnRewardedVideoLeavingApplication adUnitID: " + unit);
}

// ---- impressions ----

void MopubAdProviderAdapter::onImpression(const std::string& unit, const Sdk::Mediation::ImpressionData& data) {
    Debug::Log("[MOPUB AD PROVIDER] OnAdImpressionTracked adUnitID: " + unit);
    Debug::Log("[MOPUB AD PROVIDER] Impression data for adunit: " + unit + " \n" + data.JsonRepresentation);
    auto* root = Common::ZeltoGameManager::Instance();
    // This comes before the unit is matched below, so attribution also gets impressions whose unit
    // id matches none of the three types.
    if (auto attribution = root ? root->AttributionManager() : nullptr)
        attribution->DispatchImpressionDataEvent(unit, data);

    // The marketplace group type takes precedence over the network name. An empty name becomes
    // "undefined", so the statistics and the later last_network keyword don't hold a blank.
    std::string network = data.AdGroupType == "marketplace" ? "marketplace" : data.NetworkName;
    if (network.empty()) network = "undefined";
    double revenue = data.PublisherRevenue.value_or(0);
    int priority = data.AdGroupPriority.value_or(0);
    // A group "US" with priority 12 gives "US_p12". Without a priority the suffix stays bare,
    // "US_p", while the number reported beside it is 0, so only this text tells a missing priority
    // from a real 0.
    std::string placementId =
        data.AdGroupName + "_p" + (data.AdGroupPriority ? std::to_string(*data.AdGroupPriority) : std::string());

    AdType type;
    if (unit == interstitialAdUnitId) type = AdType::InterstitialAd;
    else if (unit == rewardedAdUnitId) type = AdType::RewardedAd;
    else if (unit == bannerAdUnitId) type = AdType::BannerAd;
    else return;
    // These figures feed the next BuildKeywords for the same type, and the raised count is what
    // hasSeenTooManyAds compares with its limit.
    if (auto* stats = statistics()) {
        stats->SetPriority(type, priority);
        stats->SetLastNetwork(type, network);
        stats->SetLastApproxPrice(type, revenue);
        stats->IncrementAdImpressionCount(type);
    }
    auto* m = ads();
    if (!m) return;
    switch (type) {
        case AdType::InterstitialAd:
            m->CallbackInterstitialAdImpression(interstitialContextName(), network, placementId, revenue, unit,
                                                priority);
            break;
        case AdType::RewardedAd:
            m->CallbackRewardedAdImpression(_lastShownRewardedContext, network, placementId, revenue, unit, priority);
            break;
        case AdType::BannerAd: m->CallbackBannerAdImpression(network, placementId, revenue, unit, priority); break;
    }
}

// ---- banner ----

void MopubAdProviderAdapter::ShowBannerAd(BannerPosition position, MaxAdSize maxSize) {
    // Position and size are stored because the request may go out much later: the coroutine reads
    // them only when it sends, so the latest call wins.
    _showBannerAfterLoad = true;
    _bannerPosition = position;
    _bannerSize = maxSize;
    // A loaded banner is shown at once. With auto refresh on, nothing more is needed; otherwise a
    // new request follows, unless a routine or request is already under way.
    if (_bannerLoaded) {
        mediation->ShowBanner(bannerAdUnitId, true);
        applyOwnBannerAutoRefresh();
        bannerVisibilityChanged.Raise(true);
        if (_useBannerAutoRefresh) return;
    }
    if (!bannerRoutinePending() && !_bannerRequestPending) startBannerRoutine(0, false);
}

// Once bidding is initialized the setting is left alone, because startBannerBid then hands auto
// refresh to the bid request.
void MopubAdProviderAdapter::applyOwnBannerAutoRefresh() {
    if (bidding->IsInitialized()) return;
    mediation->SetAutorefresh(bannerAdUnitId, _useBannerAutoRefresh);
    Debug::Log("[APS] amazon is not initialized, therefore zelto is setting mopub's auto refresh to:" +
               Common::ZeltoExtensions::BoolText(_useBannerAutoRefresh));
}

void MopubAdProviderAdapter::HideBannerAd() {
    // Lowered so that a request already sent doesn't bring the banner back: onBannerLoaded passes
    // this flag to ShowBanner.
    _showBannerAfterLoad = false;
    stopBannerRoutine();
    mediation->ShowBanner(bannerAdUnitId, false);
    bannerVisibilityChanged.Raise(false);
}

// Overwrites the stored handle, so a routine still waiting must be stopped first or it could no
// longer be reached. ShowBannerAd checks for one, and the loaded and failed callbacks stop it.
void MopubAdProviderAdapter::startBannerRoutine(double delay, bool refreshOnly) {
    _bannerRoutine = startRoutine(waitAndRequestBanner(weak_from_this(), delay, refreshOnly));
}

// Passes through the delay, SDK start-up, consent and a short wait for bidding, then starts a bid
// or sends a direct request. refreshOnly matters only for the direct request, where it leaves out
// RequestBanner and only refreshes.
Engine::Routine MopubAdProviderAdapter::waitAndRequestBanner(Weak weak, double delay, bool refreshOnly) {
    if (delay > 0) co_await Engine::WaitForSecondsRealtime(delay);
    while (true) {
        auto self = weak.lock();
        if (!self) co_return;
        if (self->initialized) break;
        Debug::Log("[MOPUB AD PROVIDER] - Waiting for Mopub SDK to Initialize before requesting banner");
        // The strong pointer is dropped before the wait; held across co_await, it would keep the
        // adapter alive for as long as start-up takes.
        self.reset();
        co_await Engine::WaitForSecondsRealtime(1);
    }
    while (true) {
        auto self = weak.lock();
        if (!self) co_return;
        if (self->_consentApplied) break;
        self.reset();
        co_await Engine::NextFrame();
    }
    bool biddingReady = false;
    if (auto self = weak.lock()) biddingReady = self->bidding->IsInitialized();
    // A single wait of two seconds, not a loop: bidding is optional, and the banner goes ahead
    // without it if it still isn't initialized afterwards.
    if (!biddingReady) {
        Debug::Log("[APS] - Waiting for amazon to initialize");
        co_await Engine::WaitForSecondsRealtime(2);
    }
    // The coroutine doesn't suspend again after this point, so the strong pointer is held only
    // briefly and keeps the unit reference below valid.
    auto self = weak.lock();
    if (!self) co_return;
    biddingReady = self->bidding->IsInitialized();
    Debug::Log("[APS] Amazon initialize:" + Common::ZeltoExtensions::BoolText(biddingReady));
    if (biddingReady) {
        self->startBannerBid();
        co_return;
    }
    std::string keywords = self->BuildKeywords(AdType::BannerAd);
    const std::string& unit = self->bannerAdUnitId;
    if (auto* m = ads()) m->CallbackBannerAdRequested(unit, self->_useBannerAutoRefresh, keywords);
    if (!refreshOnly)
        self->mediation->RequestBanner(unit, sdkPosition(self->_bannerPosition), sdkSize(self->_bannerSize), keywords,
                                       "");
    Debug::Log("[MOPUB AD PROVIDER] - Requesting Banner and Refreshing the ad. AdPosition: " +
               std::to_string(static_cast<int>(self->_bannerPosition)) +
               ", MaxSize: " + std::to_string(static_cast<int>(self->_bannerSize)) + ", delay: " + number(delay) +
               " seconds, autoRefresh: " + Common::ZeltoExtensions::BoolText(self->_useBannerAutoRefresh));
    self->mediation->RefreshBanner(unit, keywords, "");
    Debug::Log("[MOPUB AD PROVIDER] - Keywords:" + keywords);
    // The coroutine ends here, so this flag is what tells ShowBannerAd that a request is still
    // open. The loaded or failed callback clears it.
    self->_bannerRequestPending = true;
}

void MopubAdProviderAdapter::startBannerBid() {
    // The request and its handlers are created once and reused for later bids. The bid is for 320
    // by 50; _bannerSize applies to the mediation request.
    if (!_amazonBannerRequest) {
        _amazonBannerRequest = bidding->CreateBannerRequest(320, 50, _amazonBannerId);
        Weak weak = weak_from_this();
        _amazonBannerRequest->SetHandlers(
            [weak](const Sdk::HeaderBidding::BidResponse& response) {
                std::string keywords = response.GetMoPubKeywords();
                Common::DispatchToMainThread([weak, keywords] {
                    if (auto self = weak.lock()) self->onBannerBid(keywords);
                });
            },
            [weak](const std::string& message) {
                Debug::Log("[APS] Amazon banner failed:" + message);
                Common::DispatchToMainThread([weak] {
                    if (auto self = weak.lock()) self->onBannerBid(std::nullopt);
                });
            });
    }
    // Set before each load so that changes from SetBannerProperties take effect. The cast drops
    // the fraction, so 30.9 seconds becomes 30.
    _amazonBannerRequest->SetAutoRefreshMoPub(_useBannerAutoRefresh, static_cast<int>(_bannerRefreshInterval));
    _amazonBannerRequest->LoadAd();
    Debug::Log("[APS] APS Banner requested");
    Debug::Log("[APS] _bannerRefreshInterval:" + number(_bannerRefreshInterval) +
               ":refreshOnly:" + Common::ZeltoExtensions::BoolText(_useBannerAutoRefresh));
}

// Both bid outcomes end here: text after a successful bid, nullopt after a failed one, which goes
// on with the adapter's own keywords alone. The first call requests the banner, and later ones
// refresh it.
void MopubAdProviderAdapter::onBannerBid(std::optional<std::string> bidKeywords) {
    std::string keywords = BuildKeywords(AdType::BannerAd);
    if (bidKeywords) {
        _amazonBannerKeywords = *bidKeywords;
        keywords += "," + _amazonBannerKeywords;
    }
    if (auto* m = ads()) m->CallbackBannerAdRequested(bannerAdUnitId, _useBannerAutoRefresh, keywords);
    // Taken before the flag changes, because the branches further down still need to know whether
    // this call made the first request.
    bool first = !_isMopubAdViewCreated;
    if (first) {
        _isMopubAdViewCreated = true;
        mediation->RequestBanner(bannerAdUnitId, sdkPosition(_bannerPosition), sdkSize(_bannerSize), keywords, "");
    }
    if (bidKeywords) {
        if (first) {
            // The bid request does the refreshing, so the mediation service's own auto refresh is
            // turned off; otherwise both would renew the same banner.
            mediation->SetAutorefresh(bannerAdUnitId, false);
            Debug::Log(
                "[APS]  Amazon banner succeeded, mopub's autorefresh is disabled because amazon is handling that");
        } else {
            mediation->RefreshBanner(bannerAdUnitId, keywords, "");
            Debug::Log("[APS] - Keywords:" + keywords);
        }
        _bannerRequestPending = true;
        Debug::Log("[APS] Requesting banner for amazon succeeded with response:" + *bidKeywords);
        return;
    }
    _bannerRequestPending = true;
    if (first) {
        Debug::Log("[APS] Amazon banner failed, requesting banner from mopub with our own keywords");
        mediation->SetAutorefresh(bannerAdUnitId, false);
        Debug::Log("[APS] Amazon banner failed, auto refresh is disabled since amazon is handling that");
    } else {
        mediation->RefreshBanner(bannerAdUnitId, keywords, "");
        Debug::Log("[APS] Amazon banner failed, refreshing banner from mopub with our own keywords");
    }
}

void MopubAdProviderAdapter::onBannerLoaded(const std::string& unit, float height) {
    Debug::Log("[MOPUB AD PROVIDER] OnAdLoaded adUnitID: " + unit + ", arg2: " + number(height));
    _bannerRequestPending = false;
    _bannerLoaded = true;
    // The banner may have been hidden while it was loading, so its visibility follows the last
    // show or hide call, and listeners are told the same value.
    mediation->ShowBanner(bannerAdUnitId, _showBannerAfterLoad);
    applyOwnBannerAutoRefresh();
    bannerVisibilityChanged.Raise(_showBannerAfterLoad);
    if (stopBannerRoutine()) Debug::Log("[MOPUB AD PROVIDER] Banner routine stopped and null");
    if (auto* data = statistics()) data->SetLastAdRequestStatus(AdType::BannerAd, true);
    if (auto* m = ads()) m->CallbackBannerAdLoaded(unit, _useBannerAutoRefresh);
    // With auto refresh off this keeps the banner turning over: each load starts a timer whose
    // request leads to the next load. With an interval of 30 the request starts 30 seconds after a
    // load, or about 32 if bidding isn't initialized by then.
    if (!_useBannerAutoRefresh) startBannerRoutine(_bannerRefreshInterval, true);
}

void MopubAdProviderAdapter::onBannerFailed(const std::string& unit, const std::string& error) {
    Debug::Log("[MOPUB AD PROVIDER] OnAdFailed adUnitID: " + unit + ", error: " + error);
    _bannerRequestPending = false;
    stopBannerRoutine();
    bannerVisibilityChanged.Raise(false);
    if (unit == bannerAdUnitId) {
        if (auto* data = statistics()) data->SetLastAdRequestStatus(AdType::BannerAd, false);
        if (auto* m = ads()) m->CallbackBannerAdFailed(unit, error, _useBannerAutoRefresh);
    }
    // The retry waits the plain refresh interval, with no growing back-off. It passes false so
    // that a direct request asks for the banner anew, as there may be none to refresh.
    if (!_useBannerAutoRefresh) startBannerRoutine(_bannerRefreshInterval, false);
}

void MopubAdProviderAdapter::onBannerClicked(const std::string& unit) {
    Debug::Log("[MOPUB AD PROVIDER] OnAdClicked adUnitID: " + unit);
    if (auto* m = ads()) m->CallbackBannerAdClicked(true, unit);
    // This also cancels a waiting refresh timer; the next routine starts from a later show, load
    // or failure.
    stopBannerRoutine();
}

}  // namespace Zelto::Modules::Advertisement
