/*
 * Collects events from the game-event bus and the UI, ad, remote-config and consent modules and
 * passes them to the analytics adaptors. Initialize gathers the adaptors and ties them to their
 * start-up steps; when a step finishes, onAdaptorReady activates the adaptor, supplies the user id
 * and flushes its queue. OnModulesLoaded subscribes to the sources in an order that lets session
 * events raised during start-up find their handlers. A Track method typically checks the event's
 * layout, logs it and calls fanOut, which keeps one adaptor's exception from reaching the others.
 * Methods that forward the raw texts do so even for malformed data, while those that pick out
 * single elements stop first.
 */
#include "framework/measurement/AnalyticsManager.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/steps/StartupSteps.h"

#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/Debug.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <typeinfo>

namespace Zelto::Modules::Analytics {

using Common::ZeltoExtensions;
using Engine::Debug;
using GameEvent::GameEventType;
using UI::UIEventType;

namespace {
// Turns a null event into an empty list, so callers need no null check. The list is static because
// a reference to it is returned and must stay valid after the call.
const Texts& texts(const AnalyticsManager::EventData& eventData) {
    static const Texts none;
    return eventData ? *eventData : none;
}

// Used for log lines: the texts 3 and x come out as ["3", "x"], and an empty list as [].
std::string quoted(const Texts& t) {
    std::string out = "[";
    for (size_t i = 0; i < t.size(); ++i) out += (i ? ", \"" : "\"") + t[i] + "\"";
    return out + "]";
}

// Only logs. Whether the event still goes to the adaptors is decided by the caller.
void malformed(const char* operation, const Texts& t, const std::string& why) {
    Debug::LogWarning(std::string("[TRACK] ") + operation + ": malformed event data " + quoted(t) + " (" + why + ")");
}

// Element i printed as the 32-bit integer it reads as; the text as received (the data logged as
// malformed) when it does not read.
std::string integerText(const char* operation, const Texts& t, size_t i) {
    // Parsed wider than needed so that the range test can see an overflow: "3000000000" parses but
    // fails the test and is reported. A value that fits is printed from the number, so "007" is
    // logged as 7. The caller must have checked that element i exists.
    auto value = Sdk::RemoteConfig::ParseLong(t[i]);
    if (value && *value >= std::numeric_limits<int32_t>::min() && *value <= std::numeric_limits<int32_t>::max())
        return std::to_string(*value);
    malformed(operation, t, "\"" + t[i] + "\" is not a 32-bit integer");
    return t[i];
}

// Element i as the 32-bit float it reads as, in fixed point; else as integerText.
std::string fractionText(const char* operation, const Texts& t, size_t i) {
    if (auto value = Sdk::RemoteConfig::ParseDouble(t[i]))
        return ZeltoExtensions::ToInvariantFixedPointString(static_cast<float>(*value));
    malformed(operation, t, "\"" + t[i] + "\" is not a number");
    return t[i];
}

// Element i as a flag ("True" or "False"); else as integerText.
std::string flagText(const char* operation, const Texts& t, size_t i) {
    // Whatever case and spacing ReadFlag accepts is logged in BoolText's one spelling.
    if (auto flag = ReadFlag(t[i])) return ZeltoExtensions::BoolText(*flag);
    malformed(operation, t, "\"" + t[i] + "\" is not a flag");
    return t[i];
}

// The pairs of the elements from index 1 on; a later equal key replaces the value, an unpaired
// last element is left out.
TextPairs featureValues(const Texts& t) {
    TextPairs values;
    // Element 0 is skipped because the model events keep their probability there. With 0.8, a, 1,
    // b, 2, a, 3, c the result is a=3, b=2: the second a overwrites the first in its original
    // position, and at i = 7 the test 8 < 8 fails, so c is dropped.
    for (size_t i = 1; i + 1 < t.size(); i += 2) PutPair(values, t[i], t[i + 1]);
    return values;
}

// Runs the tracking record's operation, then saves and publishes the record.
template <class Operation>
void onTrackingRecord(Operation operation) {
    // Both the holder and its data can be missing. In that case the operation is not run and
    // nothing is saved, so an empty record cannot overwrite a stored one from here.
    auto tracking = Data::RootTracking();
    if (!tracking || !tracking->Data()) {
        Debug::LogError("[ANALYTICS] The tracking record is not loaded: the session is not tracked.");
        return;
    }
    // The change has to come first, so that both the saved and the published record contain it.
    operation(*tracking->Data());
    tracking->SaveData();
    tracking->RequestData();
}

// Runs one call of an adaptor; what it throws is logged with the adaptor and the operation.
template <class Call>
void guarded(AnalyticsAdaptor& adaptor, const char* operation, Call&& call) {
    // Nothing thrown by an adaptor leaves this function, so the loop over the adaptors goes on and
    // the module that raised the event never sees the exception. The second handler covers thrown
    // values that are not std::exception and carry no message.
    try {
        call(adaptor);
    } catch (const std::exception& e) {
        Debug::LogException("[ANALYTICS] " + adaptor.name + " failed in " + operation + ": " + e.what());
    } catch (...) {
        Debug::LogException("[ANALYTICS] " + adaptor.name + " failed in " + operation + ".");
    }
}

// Can return null, which is why callers test it before asking for a module. It is looked up at
// each use instead of being stored.
Common::ZeltoGameManager* root() { return Common::ZeltoGameManager::Instance(); }
}  // namespace

AnalyticsManager::~AnalyticsManager() {
    // The step handlers capture this, so they are removed before the manager goes away. Steps are
    // held weakly: one that is already gone is skipped, and the manager does not prolong its life.
    for (auto& [step, handle] : stepListeners)
        if (auto s = step.lock()) s->Initialized.Remove(handle);
    // All login handles belong to the one facade remembered in loginFacade. If it no longer
    // exists, its event went with it and there is nothing to remove.
    if (auto facade = loginFacade.lock())
        for (auto handle : loginListeners) facade->LoginSuccessful().Remove(handle);
}

// A missing root object or a missing config counts as disabled, so callers need no separate check
// for either.
bool AnalyticsManager::analyticsEnabled() {
    auto* r = root();
    return r && r->ZeltoGlobalConfig() && r->ZeltoGlobalConfig()->analyticsEnabled;
}

template <class Call>
void AnalyticsManager::fanOut(const char* operation, Call&& call) {
    // Calls the adaptors in the order they were registered, whether ready or not, since queuing is
    // the adaptor's own job. The same callable runs once per adaptor, so it is passed as it is and
    // never forwarded, which could leave it moved-from after the first.
    for (const auto& adaptor : adaptors) guarded(*adaptor, operation, call);
}

// Returns the texts when there are at least n of them, else logs and returns null. Extra elements
// are accepted. A null event counts as empty, so it fails for any n above 0. The pointer refers to
// the event's own data and must not be kept beyond the handler.
const Texts* AnalyticsManager::layout(const char* operation, const EventData& eventData, size_t n) {
    const Texts& t = texts(eventData);
    if (t.size() >= n) return &t;
    malformed(operation, t, std::to_string(n) + " elements expected");
    return nullptr;
}

// ---- start ----

void AnalyticsManager::Initialize(std::shared_ptr<IAnalyticsSettings> s) {
    Debug::Log("[TRACK] AnalyticsManager Initialize");
    // Checked before anything is stored: settings of another type, or a null pointer, throw here
    // and leave the manager unchanged.
    auto typed = std::dynamic_pointer_cast<AnalyticsSettings>(s);
    if (!typed) throw std::bad_cast();
    settings = std::move(s);
    // Nulls and repeats are left out, so fanOut can dereference every entry and an adaptor listed
    // twice gets an event once. The comparison is by pointer, not by name.
    for (const auto& adaptor : typed->GetAnalyticsAdapters())
        if (adaptor && std::find(adaptors.begin(), adaptors.end(), adaptor) == adaptors.end())
            adaptors.push_back(adaptor);
    // Called after the adaptor list is filled, so events handled from here on reach all of the
    // adaptors.
    WaitForStep();
    for (const auto& adaptor : typed->GetAnalyticsAdapters()) {
        if (!adaptor) continue;
        auto step = adaptor->InitStep();
        // Such an adaptor remains in the list and goes on receiving events, but without a step
        // there is nothing here that would activate it or flush its queue.
        if (!step) {
            Debug::LogError("[ANALYTICS] " + adaptor->name + " has no start-up step: it keeps its events.");
            continue;
        }
        // Only a warning: the code below still registers the listener, so the adaptor starts if
        // the step does finish after all.
        if (dynamic_cast<Common::ZeltoSDKInitializationStep*>(step.get()) && !ZeltoExternals::PlatformFacade())
            Debug::LogWarning("[ANALYTICS] " + adaptor->name + " waits for " + step->name() +
                              ", which does not run without a platform facade: it keeps its events.");
        // A step that has already finished is handled directly, and only the others get a
        // listener. Waiting on a finished step could leave the adaptor queuing for good.
        if (step->IsInitialized()) {
            onAdaptorReady(adaptor);
            continue;
        }
        // The lambda shares ownership of the adaptor, which keeps it alive until the step reports.
        // The handle is stored so that the destructor can take the listener off again.
        stepListeners.emplace_back(step, step->Initialized.Add([this, adaptor] { onAdaptorReady(adaptor); }));
    }
    // Set last, so a call that threw on the settings type leaves it untouched.
    initRequested = true;
}

// The order matters: activation first, so the adaptor counts as ready, then the user id, so that
// it is set before the kept events go out whenever it is already known, and the queue last.
void AnalyticsManager::onAdaptorReady(const std::shared_ptr<AnalyticsAdaptor>& adaptor) {
    adaptor->Activate();
    Debug::Log("[ANALYTICS] " + adaptor->name + " has been initialized. Clearing the queue.");
    if (auto facade = ZeltoExternals::PlatformFacade()) {
        // The handler below may be stored in the facade's own login event. A strong pointer in it
        // would make the facade own itself and never be freed.
        std::weak_ptr<ZeltoExternals::IPlatformFacade> weak = facade;
        // Any thread: the platform client reports its logins on its own.
        auto setUserId = [adaptor, weak] {
            // A facade that has been destroyed in the meantime has no id to give, so the call ends
            // quietly.
            auto f = weak.lock();
            if (!f) return;
            // Uses the captured adaptor and facade and no member of the manager, so a login
            // reported on another thread does not touch the manager's state. The id is read at the
            // time of the call, not when the handler was registered.
            guarded(*adaptor, "SetUserId", [&](AnalyticsAdaptor& a) { a.SetUserId(f->PlatformUserID()); });
            Debug::Log("[ANALYTICS] UserID has been set to " + adaptor->name + ".");
        };
        // An empty id means that no login has happened yet, so the id is set when one is reported.
        // The event's bool argument is ignored.
        if (facade->PlatformUserID().empty()) {
            loginFacade = facade;
            loginListeners.push_back(facade->LoginSuccessful().Add([setUserId](bool) { setUserId(); }));
        } else {
            setUserId();
        }
    }
    // Does not wait for the login: if the id is still empty, the kept events are sent without it.
    guarded(*adaptor, "ClearQueue", [](AnalyticsAdaptor& a) { a.ClearQueue(); });
}

void AnalyticsManager::OnStepFinished() { OnModulesLoaded(); }

void AnalyticsManager::OnModulesLoaded() {
    // With analytics disabled, none of the sources is subscribed and CompleteInitialization is not
    // reached.
    if (!analyticsEnabled()) {
        Debug::LogWarning("[ANALYTICS] Analytics module is disabled, skipping on modules loaded callback.");
        return;
    }
    // The bus comes first because the tracking record's continue, further down, raises session
    // events through it.
    subscribeBusEvents();
    subscribeUIEvents();
    subscribeAdEvents();
    subscribeRemoteConfig();
    // After the bus events: a session start or continue raised here is tracked.
    onTrackingRecord([](Data::TrackingData& t) { t.ProcessAppContinue(); });
    // Placed after the record's continue, because it may report earlier consent at once; that
    // report then follows the session event.
    subscribeConsent();
    CompleteInitialization();
}

void AnalyticsManager::subscribeBusEvents() {
    auto bus = root() ? root()->GameEventManager() : nullptr;
    if (!bus) {
        Debug::LogError("[ANALYTICS] No game-event bus: its events are not tracked.");
        return;
    }
    using Handler = void (AnalyticsManager::*)(const EventData&);
    // Maps each bus event to the member that handles it. The handlers share one signature, so a
    // new event needs an entry here and a Track method with that signature. An event that is not
    // listed is not tracked.
    static constexpr std::pair<GameEventType, Handler> handlers[] = {
        {GameEventType::OnLevelStarted, &AnalyticsManager::TrackLevelStart},
        {GameEventType::OnLevelPassed, &AnalyticsManager::TrackLevelComplete},
        {GameEventType::OnLevelFailed, &AnalyticsManager::TrackLevelFail},
        {GameEventType::OnCustomTrackingEvent, &AnalyticsManager::TrackCustomEvent},
        {GameEventType::OnTriggerTrackLevelProgress, &AnalyticsManager::TrackLevelProgress},
        {GameEventType::OnLevelResumed, &AnalyticsManager::TrackLevelResumed},
        {GameEventType::OnSessionStateUpdate, &AnalyticsManager::TrackSessionStateUpdate},
        {GameEventType::OnLevelStateUpdate, &AnalyticsManager::TrackLevelStateUpdate},
        {GameEventType::OnSessionStart, &AnalyticsManager::TrackSessionStart},
        {GameEventType::OnSessionEnd, &AnalyticsManager::TrackSessionEnd},
        {GameEventType::OnSessionContinue, &AnalyticsManager::TrackSessionContinue},
        {GameEventType::OnSessionPause, &AnalyticsManager::TrackSessionPause},
        {GameEventType::SignUp, &AnalyticsManager::TrackSignUp},
        {GameEventType::IDFAResponse, &AnalyticsManager::TrackIDFAResponse},
        {GameEventType::OnHardcoreUserModelRan, &AnalyticsManager::TrackHardcoreUserModel},
        {GameEventType::OnHighValueUserModelRan, &AnalyticsManager::TrackHighValueUserModel},
        {GameEventType::OnAdChurnFeaturesReadyToSend, &AnalyticsManager::TrackAdChurnModel},
        {GameEventType::OnAdChurnerSegmentAssignmentReady, &AnalyticsManager::TrackAdChurnSegments},
        {GameEventType::OnExternalEventCallback, &AnalyticsManager::TrackExternalEvent},
        {GameEventType::OnZeltoConsentPopupOpened, &AnalyticsManager::TrackZeltoConsentPopupOpened},
        {GameEventType::OnZeltoConsentPopupResult, &AnalyticsManager::TrackZeltoConsentPopupResult},
        {GameEventType::OnATTPopupOpened, &AnalyticsManager::TrackATTPopupOpened},
        {GameEventType::OnATTPopupResult, &AnalyticsManager::TrackATTPopupResult},
        {GameEventType::OnATTBypassed, &AnalyticsManager::TrackATTBypassed},
    };
    for (const auto& entry : handlers) {
        Handler handler = entry.second;  // a structured binding cannot be captured by clang 14
        // The closure holds a plain this, so the manager has to stay alive for as long as the bus
        // can raise these events.
        bus->SubscribeGameEvent(entry.first, [this, handler](const EventData& d) { (this->*handler)(d); });
    }
}

void AnalyticsManager::subscribeUIEvents() {
    // Either the root object or its UI module can be missing. The error is logged and the other
    // sources are still subscribed, since OnModulesLoaded goes on to the next one.
    auto ui = root() ? root()->UIManager() : nullptr;
    if (!ui) {
        Debug::LogError("[ANALYTICS] No UI module: its events are not tracked.");
        return;
    }
    using Handler = void (AnalyticsManager::*)(const EventData&);
    static constexpr std::pair<UIEventType, Handler> handlers[] = {
        {UIEventType::OnSoundButtonClicked, &AnalyticsManager::TrackSettingsSoundClick},
        {UIEventType::OnVibrationButtonClicked, &AnalyticsManager::TrackSettingsVibrationClick},
        {UIEventType::OnGDPRButtonClicked, &AnalyticsManager::TrackSettingsGDPRClick},
        {UIEventType::OnConsentPopupOpened, &AnalyticsManager::TrackConsentPopupOpened},
    };
    for (const auto& entry : handlers) {
        Handler handler = entry.second;
        // The handlers take the bus's event type, so UIEventData has to remain convertible to it.
        ui->SubscribeUIEvent(entry.first, [this, handler](const UI::UIEventData& d) { (this->*handler)(d); });
    }
}

void AnalyticsManager::subscribeAdEvents() {
    auto ads = root() ? root()->AdManager() : nullptr;
    if (!ads) {
        Debug::LogError("[ANALYTICS] No ad module: its events are not tracked.");
        return;
    }
    // Binds this as the first argument and lets the event's own arguments follow. A Track method
    // must therefore accept the full argument list of its ad event, including trailing values that
    // it does not use, such as the int of the impressions.
    auto on = [this](auto handler) { return std::bind_front(handler, this); };
    ads->SubscribeRewardedAdTriggered(on(&AnalyticsManager::TrackRewardedAdTrigger));
    ads->SubscribeRewardedAdImpression(on(&AnalyticsManager::TrackRewardedAdImpression));
    ads->SubscribeRewardedAdClicked(on(&AnalyticsManager::TrackRewardedAdClick));
    ads->SubscribeRewardedAdDismissed(on(&AnalyticsManager::TrackRewardedAdDismiss));
    ads->SubscribeRewardedAdRewarded(on(&AnalyticsManager::TrackRewardedAdReward));
    ads->SubscribeRewardedAdRequested(on(&AnalyticsManager::TrackRewardedAdRequested));
    ads->SubscribeRewardedAdLoaded(on(&AnalyticsManager::TrackRewardedAdLoaded));
    ads->SubscribeRewardedAdFailed(on(&AnalyticsManager::TrackRewardedAdFailed));
    ads->SubscribeInterstitialAdTriggered(on(&AnalyticsManager::TrackInterstitialAdTrigger));
    ads->SubscribeInterstitialAdRejected(on(&AnalyticsManager::TrackInsterstitialAdRejected));
    ads->SubscribeInterstitialAdImpression(on(&AnalyticsManager::TrackInterstitialAdImpression));
    ads->SubscribeInterstitialAdClicked(on(&AnalyticsManager::TrackInterstitialAdClick));
    ads->SubscribeInterstitialAdDismissed(on(&AnalyticsManager::TrackInterstitialAdDismiss));
    ads->SubscribeInterstitialAdRequested(on(&AnalyticsManager::TrackInterstitialAdRequested));
    ads->SubscribeInterstitialAdLoaded(on(&AnalyticsManager::TrackInterstitialAdLoaded));
    ads->SubscribeInterstitialAdFailed(on(&AnalyticsManager::TrackInterstitialAdFailed));
    ads->SubscribeBannerImpression(on(&AnalyticsManager::TrackBannerImpression));
    ads->SubscribeBannerAdRequested(on(&AnalyticsManager::TrackBannerAdRequested));
    ads->SubscribeBannerAdLoaded(on(&AnalyticsManager::TrackBannerAdLoaded));
    ads->SubscribeBannerAdFailed(on(&AnalyticsManager::TrackBannerAdFailed));
    ads->SubscribeBannerAdClicked(on(&AnalyticsManager::TrackBannerClick));
}

// The configs are fetched once; when that was before this module loaded, they are tracked now.
void AnalyticsManager::subscribeRemoteConfig() {
    auto abTesting = root() ? root()->ABTestingManager() : nullptr;
    if (!abTesting) {
        Debug::LogError("[ANALYTICS] No remote-config module: its configs are not tracked.");
        return;
    }
    // The handler is added before the check below, so a fetch that completes later is caught by
    // the event and one that completed earlier by the check.
    abTesting->RemoteConfigsFetched().Add([this] { TrackRemoteConfigValues(); });
    if (abTesting->IsInitCompleted()) TrackRemoteConfigValues();
}

// Consent applied before this module loaded is tracked now, with its last values.
void AnalyticsManager::subscribeConsent() {
    auto consent = root() ? root()->ConsentManager() : nullptr;
    if (!consent) {
        Debug::LogError("[ANALYTICS] No consent module: consent changes are not tracked.");
        return;
    }
    // Registered before the last values are replayed, so a later change is reported as well.
    consent->ConsentApplied().Add([this](Consent::ConsentChangeReason reason, Consent::ConsentApplicability a,
                                         bool analytics,
                                         bool ads) { TrackConsentStatusChange(reason, a, analytics, ads); });
    // Empty when no consent has been applied yet, and then nothing is replayed. The stored values
    // carry no applicability, so it is asked of the ad module and reported as Unknown without one.
    // A stored reason of Skip is still filtered out by TrackConsentStatusChange.
    if (auto last = consent->LastAppliedConsent()) {
        auto ads = root()->AdManager();
        TrackConsentStatusChange(last->reason,
                                 ads ? ads->IsConsentApplicable() : Consent::ConsentApplicability::Unknown,
                                 last->analytics, last->ads);
    }
}

// ---- consent, pause, quit ----

void AnalyticsManager::SetConsent(bool isConsentGranted) {
    // Before Initialize there are no settings, so a consent value set that early is not passed on.
    // The loop runs over the settings' own list, which may contain nulls, hence the test on each
    // adaptor.
    if (!analyticsEnabled() || !settings) return;
    for (const auto& adaptor : settings->GetAnalyticsAdapters())
        if (adaptor) guarded(*adaptor, "SetConsent", [&](AnalyticsAdaptor& a) { a.SetConsent(isConsentGranted); });
}

void AnalyticsManager::OnPauseChanged(bool pause) {
    // The record is updated first and regardless of the analytics switch, so session times are
    // kept even when the adaptors are not told. True runs ProcessAppPause, false
    // ProcessAppContinue.
    onTrackingRecord([pause](Data::TrackingData& t) { pause ? t.ProcessAppPause() : t.ProcessAppContinue(); });
    if (!analyticsEnabled() || !settings) return;
    for (const auto& adaptor : settings->GetAnalyticsAdapters())
        if (adaptor) guarded(*adaptor, "OnPauseChanged", [&](AnalyticsAdaptor& a) { a.OnPauseChanged(pause); });
}

void AnalyticsManager::OnQuitting() {
    // Quitting is recorded as a pause, which also saves the record one last time. The adaptors'
    // OnPauseChanged is not called here.
    onTrackingRecord([](Data::TrackingData& t) { t.ProcessAppPause(); });
}

// ---- bus events ----

void AnalyticsManager::TrackLevelStart(const EventData& d) {
    // The layout check guards only the log line. The segment is read as an integer here, whereas
    // TrackLevelFail reads its own as a fraction.
    if (auto* t = layout("TrackLevelStart", d, 2))
        Debug::Log("[TRACK] TrackLevelStart: level=" + integerText("TrackLevelStart", *t, 0) +
                   " segment=" + integerText("TrackLevelStart", *t, 1));
    // Sends the texts as received, even when the check above failed, so judging them is left to
    // each adaptor.
    fanOut("TrackLevelStart", [&](AnalyticsAdaptor& a) { a.TrackLevelStart(texts(d)); });
}

void AnalyticsManager::TrackLevelComplete(const EventData& d) {
    if (auto* t = layout("TrackLevelComplete", d, 2))
        Debug::Log("[TRACK] TrackLevelComplete: level=" + integerText("TrackLevelComplete", *t, 0) +
                   " total coins=" + integerText("TrackLevelComplete", *t, 1));
    fanOut("TrackLevelComplete", [&](AnalyticsAdaptor& a) { a.TrackLevelComplete(texts(d)); });
}

void AnalyticsManager::TrackLevelFail(const EventData& d) {
    // The second element may have a fractional part here, so it goes through fractionText;
    // integerText would report a value such as 0.5 as malformed.
    if (auto* t = layout("TrackLevelFail", d, 2))
        Debug::Log("[TRACK] TrackLevelFail: level=" + integerText("TrackLevelFail", *t, 0) +
                   " segment=" + fractionText("TrackLevelFail", *t, 1));
    fanOut("TrackLevelFail", [&](AnalyticsAdaptor& a) { a.TrackLevelFail(texts(d)); });
}

void AnalyticsManager::TrackCustomEvent(const EventData& d) {
    // Only the event id in element 0 is required. Further elements go to the adaptors without
    // being logged.
    if (auto* t = layout("TrackCustomEvent", d, 1)) Debug::LogWarning("[TRACK] TrackCustomEvent: eventID=" + (*t)[0]);
    fanOut("TrackCustomEvent", [&](AnalyticsAdaptor& a) { a.TrackCustomEvent(texts(d)); });
}

void AnalyticsManager::TrackLevelProgress(const EventData& d) {
    // Two elements are expected although only the first is logged, so an event with the id alone
    // is reported as malformed and still forwarded.
    if (auto* t = layout("TrackLevelProgress", d, 2))
        Debug::LogWarning("[TRACK] TrackLevelProgress: eventID=" + (*t)[0]);
    fanOut("TrackLevelProgress", [&](AnalyticsAdaptor& a) { a.TrackLevelProgress(texts(d)); });
}

void AnalyticsManager::TrackLevelResumed(const EventData& d) {
    // Three elements are expected here, one more than for level progress, and again only the first
    // is logged.
    if (auto* t = layout("TrackLevelResumed", d, 3)) Debug::LogWarning("[TRACK] TrackLevelResumed: eventID=" + (*t)[0]);
    fanOut("TrackLevelResumed", [&](AnalyticsAdaptor& a) { a.TrackLevelResumed(texts(d)); });
}

void AnalyticsManager::TrackSessionStateUpdate(const EventData& d) {
    // Eight elements are expected but seven are printed: e[7] reaches the adaptors without
    // appearing in the log.
    if (auto* t = layout("TrackSessionStateUpdate", d, 8)) {
        const Texts& e = *t;
        Debug::Log("[TRACK] TrackSessionStateUpdate:sessionId=" + e[0] + ":sessionStartTime=" + e[1] +
                   ":sessionEndTime=" + e[2] + ":sessionOnlineDuration=" + e[3] + ":sessionOfflineDuration=" + e[4] +
                   ":sessionInactiveDuration=" + e[5] + ":sessionTotalDuration=" + e[6]);
    }
    fanOut("TrackSessionStateUpdate", [&](AnalyticsAdaptor& a) { a.TrackSessionStateUpdate(texts(d)); });
}

void AnalyticsManager::TrackLevelStateUpdate(const EventData& d) {
    // All nine elements, e[0] to e[8], are printed, so the required count and the line have to
    // change together.
    if (auto* t = layout("TrackLevelStateUpdate", d, 9)) {
        const Texts& e = *t;
        Debug::Log("[TRACK] TrackLevelStateUpdate:levelId=" + e[0] + ":attempNo=" + e[1] + ":levelStartTime=" + e[2] +
                   ":levelEndTime=" + e[3] + ":levelStatus=" + e[4] + ":levelOnlineDuration=" + e[5] +
                   ":levelOfflineDuration=" + e[6] + ":levelInactiveDuration=" + e[7] + ":levelTotalDuration=" + e[8]);
    }
    fanOut("TrackLevelStateUpdate", [&](AnalyticsAdaptor& a) { a.TrackLevelStateUpdate(texts(d)); });
}

// From here on the elements become separate arguments, so a short event must stop before the
// fan-out: indexing past its end would be undefined. Memory (e[3]) and session number (e[4]) are
// passed on but not logged.
void AnalyticsManager::TrackSessionStart(const EventData& d) {
    auto* t = layout("TrackSessionStart", d, 5);
    if (!t) return;
    const Texts& e = *t;
    Debug::Log("[TRACK] TrackSessionStart | SDK Version:" + e[0] + " | Session ID:" + e[1] +
               " | Session Start Time: " + e[2]);
    fanOut("TrackSessionStart", [&](AnalyticsAdaptor& a) { a.TrackSessionStart(e[0], e[1], e[2], e[3], e[4]); });
}

// Has the same length as a session start but a different meaning at index 3, which holds the
// duration here and the memory figure there.
void AnalyticsManager::TrackSessionEnd(const EventData& d) {
    auto* t = layout("TrackSessionEnd", d, 5);
    if (!t) return;
    const Texts& e = *t;
    Debug::Log("[TRACK] TrackSessionEnd | SDK Version:" + e[0] + " | Session ID:" + e[1] +
               " | Session End Time: " + e[2] + " | Session Duration: " + e[3]);
    fanOut("TrackSessionEnd", [&](AnalyticsAdaptor& a) { a.TrackSessionEnd(e[0], e[1], e[2], e[3], e[4]); });
}

// The one session event with six elements: the duration at 3, as for an end, then the memory
// figure at 4, which moves the session number to 5.
void AnalyticsManager::TrackSessionContinue(const EventData& d) {
    auto* t = layout("TrackSessionContinue", d, 6);
    if (!t) return;
    const Texts& e = *t;
    Debug::Log("[TRACK] TrackSessionContinue | SDK Version:" + e[0] + " | Session ID:" + e[1] +
               " | Session Continue Time: " + e[2] + " | Session Duration: " + e[3]);
    fanOut("TrackSessionContinue",
           [&](AnalyticsAdaptor& a) { a.TrackSessionContinue(e[0], e[1], e[2], e[3], e[4], e[5]); });
}

// Laid out like a session end, with the pause time at index 2 in place of the end time.
void AnalyticsManager::TrackSessionPause(const EventData& d) {
    auto* t = layout("TrackSessionPause", d, 5);
    if (!t) return;
    const Texts& e = *t;
    Debug::Log("[TRACK] TrackSessionPause | SDK Version:" + e[0] + " | Session ID:" + e[1] +
               " | Session Pause Time: " + e[2] + " | Session Duration: " + e[3]);
    fanOut("TrackSessionPause", [&](AnalyticsAdaptor& a) { a.TrackSessionPause(e[0], e[1], e[2], e[3], e[4]); });
}

// Both values are handed on as texts. An empty one is accepted, since only the number of elements
// is checked.
void AnalyticsManager::TrackSignUp(const EventData& d) {
    auto* t = layout("TrackSignUp", d, 2);
    if (!t) return;
    const Texts& e = *t;
    Debug::Log("[TRACK] TrackSignUp | App Version:" + e[0] + " | Device Model:" + e[1]);
    fanOut("TrackSignUp", [&](AnalyticsAdaptor& a) { a.TrackSignUp(e[0], e[1]); });
}

// The tracking state stays a text and is not read as a flag, so whatever spelling the sender used
// reaches the adaptors.
void AnalyticsManager::TrackIDFAResponse(const EventData& d) {
    auto* t = layout("TrackIDFAResponse", d, 3);
    if (!t) return;
    const Texts& e = *t;
    Debug::Log("[TRACK] IDFA_Response: advertisingId=" + e[0] + " trackingEnabled=" + e[1] + " error:" + e[2]);
    fanOut("TrackIDFAResponse", [&](AnalyticsAdaptor& a) { a.TrackIDFAResponse(e[0], e[1], e[2]); });
}

void AnalyticsManager::TrackHardcoreUserModel(const EventData& d) {
    auto* t = layout("TrackHardcoreUserModel", d, 1);
    if (!t) return;
    // Built once before the fan-out and shared by all adaptors. An event that holds only the
    // probability is valid and gives an empty list.
    auto values = featureValues(*t);
    fanOut("TrackHardcoreUserModel", [&](AnalyticsAdaptor& a) { a.TrackHardcoreUserModel((*t)[0], values); });
}

void AnalyticsManager::TrackHighValueUserModel(const EventData& d) {
    auto* t = layout("TrackHighValueUserModel", d, 1);
    if (!t) return;
    // The same layout as the hardcore model: the probability first, then names and values in turn.
    auto values = featureValues(*t);
    fanOut("TrackHighValueUserModel", [&](AnalyticsAdaptor& a) { a.TrackHighValueUserModel((*t)[0], values); });
}

void AnalyticsManager::TrackAdChurnModel(const EventData& d) {
    // The order is pAdChurn, pIntAdChurn, pRewAdChurn, then the same three for NoReturn. All six
    // are texts of one type, so the compiler would not notice two of them swapped.
    auto* t = layout("TrackAdChurnModel", d, 6);
    if (!t) return;
    const Texts& e = *t;
    fanOut("TrackAdChurnModel", [&](AnalyticsAdaptor& a) { a.TrackAdChurnModel(e[0], e[1], e[2], e[3], e[4], e[5]); });
}

void AnalyticsManager::TrackAdChurnSegments(const EventData& d) {
    // The order is pSerialChurner, pAdTolerator, pIntAdChurn, pIntAdChurnNoReturn. Nothing is
    // logged for a well-formed event.
    auto* t = layout("TrackAdChurnSegments", d, 4);
    if (!t) return;
    const Texts& e = *t;
    fanOut("TrackAdChurnSegments", [&](AnalyticsAdaptor& a) { a.TrackAdChurnSegments(e[0], e[1], e[2], e[3]); });
}

void AnalyticsManager::TrackExternalEvent(const EventData& d) {
    if (auto* t = layout("TrackExternalEvent", d, 1)) {
        std::string line = "[TRACK] Track External Event | eventId:" + (*t)[0];
        // Walks over name and value pairs: buy, item, hat, x logs eventId:buy and item:hat and
        // leaves out the unpaired x. The adaptors still get all four texts. Unlike featureValues,
        // a repeated name is printed each time.
        for (size_t i = 1; i + 1 < t->size(); i += 2) line += " | " + (*t)[i] + ":" + (*t)[i + 1];
        Debug::Log(line);
    }
    fanOut("TrackExternalEvent", [&](AnalyticsAdaptor& a) { a.TrackExternalEvent(texts(d)); });
}

void AnalyticsManager::TrackZeltoConsentPopupOpened(const EventData& d) {
    // The count is printed as text and not read as a number, so any content passes the check.
    if (auto* t = layout("TrackZeltoConsentPopupOpened", d, 1))
        Debug::Log("[TRACK] Zelto_Consent_Popup_Opened: popupOpenCount=" + (*t)[0]);
    fanOut("TrackZeltoConsentPopupOpened", [&](AnalyticsAdaptor& a) { a.TrackZeltoConsentPopupOpened(texts(d)); });
}

void AnalyticsManager::TrackZeltoConsentPopupResult(const EventData& d) {
    if (auto* t = layout("TrackZeltoConsentPopupResult", d, 1))
        Debug::Log("[TRACK] Zelto_Consent_Popup_Result: zeltoConsentResult=" + (*t)[0]);
    fanOut("TrackZeltoConsentPopupResult", [&](AnalyticsAdaptor& a) { a.TrackZeltoConsentPopupResult(texts(d)); });
}

// The event's data is ignored, so null or unexpected elements make no difference here.
void AnalyticsManager::TrackATTPopupOpened(const EventData&) {
    Debug::Log("[TRACK] ATT_Popup_Opened");
    fanOut("TrackATTPopupOpened", [](AnalyticsAdaptor& a) { a.TrackATTPopupOpened(); });
}

void AnalyticsManager::TrackATTPopupResult(const EventData& d) {
    if (auto* t = layout("TrackATTPopupResult", d, 1))
        Debug::Log("[TRACK] ATT_Popup_Result: attResult=" + (*t)[0] + " ");
    fanOut("TrackATTPopupResult", [&](AnalyticsAdaptor& a) { a.TrackATTPopupResult(texts(d)); });
}

void AnalyticsManager::TrackATTBypassed(const EventData& d) {
    if (auto* t = layout("TrackATTBypassed", d, 1)) Debug::Log("[TRACK] ATT_Bypass_Result: attResult=" + (*t)[0] + " ");
    // The adaptor's operation has another name than this method. Exceptions are logged under
    // TrackATTBypassResult, malformed data under TrackATTBypassed, which helps when searching the
    // log.
    fanOut("TrackATTBypassResult", [&](AnalyticsAdaptor& a) { a.TrackATTBypassResult(texts(d)); });
}

// ---- UI events ----

void AnalyticsManager::TrackSettingsSoundClick(const EventData& d) {
    // A status that is not a flag leads to a warning and is then logged as received. The adaptors
    // get the original text in either case.
    if (auto* t = layout("TrackSettingsSoundClick", d, 1))
        Debug::Log("[TRACK] TrackSettingsSoundClick: status=" + flagText("TrackSettingsSoundClick", *t, 0));
    fanOut("TrackSettingsSoundClick", [&](AnalyticsAdaptor& a) { a.TrackSettingsSoundClick(texts(d)); });
}

void AnalyticsManager::TrackSettingsVibrationClick(const EventData& d) {
    if (auto* t = layout("TrackSettingsVibrationClick", d, 1))
        Debug::Log("[TRACK] TrackSettingsVibrationClick: status=" + flagText("TrackSettingsVibrationClick", *t, 0));
    fanOut("TrackSettingsVibrationClick", [&](AnalyticsAdaptor& a) { a.TrackSettingsVibrationClick(texts(d)); });
}

void AnalyticsManager::TrackSettingsGDPRClick(const EventData& d) {
    // This event has no expected elements, so no layout is checked; a null event reaches the
    // adaptors as an empty list.
    Debug::Log("[TRACK] TrackSettingsGDPRClick");
    fanOut("TrackSettingsGDPRClick", [&](AnalyticsAdaptor& a) { a.TrackSettingsGDPRClick(texts(d)); });
}

void AnalyticsManager::TrackConsentPopupOpened(const EventData& d) {
    // The reason goes to the adaptors as a string of its own, so an event without one ends here,
    // unlike the sound and vibration clicks, which are forwarded anyway.
    auto* t = layout("TrackConsentPopupOpened", d, 1);
    if (!t) return;
    Debug::Log("[TRACK] TrackConsentPopupOpened | Open Reason: " + (*t)[0]);
    fanOut("TrackConsentPopupOpen", [&](AnalyticsAdaptor& a) { a.TrackConsentPopupOpen((*t)[0]); });
}

// ---- ad events ----

void AnalyticsManager::TrackRewardedAdTrigger(const std::string& context, const std::string& adUnitID) {
    // Ad events arrive as typed arguments instead of a list of texts, so there is no layout to
    // check and they always reach the fan-out.
    Debug::Log("[TRACK] TrackRewardedAdTrigger");
    fanOut("TrackRewardedAdTrigger", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdTrigger(context, adUnitID); });
}

// The unnamed int is part of the ad event's signature and has to be accepted, but the adaptors
// have no parameter for it. The revenue is passed on unrounded and without a check.
void AnalyticsManager::TrackRewardedAdImpression(const std::string& context, const std::string& adNetwork,
                                                 const std::string& placementId, double revenue,
                                                 const std::string& adUnitID, int) {
    Debug::Log("[TRACK] TrackRewardedAdImpression");
    fanOut("TrackRewardedAdImpression", [&](AnalyticsAdaptor& a) {
        a.TrackRewardedAdImpression(context, adNetwork, placementId, revenue, adUnitID);
    });
}

void AnalyticsManager::TrackRewardedAdClick(const std::string& context, const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackRewardedAdClick");
    fanOut("TrackRewardedAdClick", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdClick(context, adUnitID); });
}

// The trailing bool of the ad event is dropped: adaptors cannot tell from this call which value it
// had.
void AnalyticsManager::TrackRewardedAdDismiss(const std::string& context, const std::string& adUnitID, bool) {
    Debug::Log("[TRACK] TrackRewardedAdDismiss");
    fanOut("TrackRewardedAdDismiss", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdDismiss(context, adUnitID); });
}

// As with a dismissal, the bool stays here. The call is made for either value.
void AnalyticsManager::TrackRewardedAdReward(const std::string& context, const std::string& adUnitID, bool) {
    Debug::Log("[TRACK] TrackRewardedAdReward");
    fanOut("TrackRewardedAdReward", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdReward(context, adUnitID); });
}

// Rewarded requests carry no context, so the ad unit comes first; the interstitial counterpart
// starts with the context. Both are strings, so a mix-up would compile.
void AnalyticsManager::TrackRewardedAdRequested(const std::string& adUnitID, const std::string& keywords) {
    Debug::Log("[TRACK] TrackRewardedAdRequested");
    fanOut("TrackRewardedAdRequested", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdRequested(adUnitID, keywords); });
}

void AnalyticsManager::TrackRewardedAdLoaded(const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackRewardedAdLoaded");
    fanOut("TrackRewardedAdLoaded", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdLoaded(adUnitID); });
}

void AnalyticsManager::TrackRewardedAdFailed(const std::string& adUnitID, const std::string& reason) {
    Debug::Log("[TRACK] TrackRewardedAdFailed");
    fanOut("TrackRewardedAdFailed", [&](AnalyticsAdaptor& a) { a.TrackRewardedAdFailed(adUnitID, reason); });
}

void AnalyticsManager::TrackInterstitialAdTrigger(const std::string& context, const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackInterstitialAdTriggered");
    fanOut("TrackInterstitialAdTrigger", [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdTrigger(context, adUnitID); });
}

// Carries a reason next to the context and the ad unit; all three are strings, so their order here
// has to match the adaptor's parameters.
void AnalyticsManager::TrackInsterstitialAdRejected(const std::string& context, const std::string& adUnitID,
                                                    const std::string& reason) {
    Debug::Log("[TRACK] TrackInterstitialAdRejected");
    fanOut("TrackInterstitialAdRejected",
           [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdRejected(context, adUnitID, reason); });
}

void AnalyticsManager::TrackInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                                     const std::string& placementId, double revenue,
                                                     const std::string& adUnitID, int) {
    Debug::Log("[TRACK] TrackInterstitialAdImpression");
    fanOut("TrackInterstitialAdImpression", [&](AnalyticsAdaptor& a) {
        a.TrackInterstitialAdImpression(context, adNetwork, placementId, revenue, adUnitID);
    });
}

void AnalyticsManager::TrackInterstitialAdClick(const std::string& context, const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackInterstitialAdClick");
    fanOut("TrackInterstitialAdClick", [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdClick(context, adUnitID); });
}

void AnalyticsManager::TrackInterstitialAdDismiss(const std::string& context, const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackInterstitialAdDismiss");
    fanOut("TrackInterstitialAdDismiss", [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdDismiss(context, adUnitID); });
}

// Context, ad unit and keywords are handed on in the order in which the ad module supplies them,
// one string more than for a rewarded request.
void AnalyticsManager::TrackInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                                    const std::string& keywords) {
    Debug::Log("[TRACK] TrackInterstitialAdRequested");
    fanOut("TrackInterstitialAdRequested",
           [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdRequested(context, adUnitID, keywords); });
}

void AnalyticsManager::TrackInterstitialAdLoaded(const std::string& context, const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackInterstitialAdLoaded");
    fanOut("TrackInterstitialAdLoaded", [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdLoaded(context, adUnitID); });
}

// Takes a context before the ad unit and the reason, which the rewarded counterpart does not have.
void AnalyticsManager::TrackInterstitialAdFailed(const std::string& context, const std::string& adUnitID,
                                                 const std::string& reason) {
    Debug::Log("[TRACK] TrackInterstitialAdFailed");
    fanOut("TrackInterstitialAdFailed",
           [&](AnalyticsAdaptor& a) { a.TrackInterstitialAdFailed(context, adUnitID, reason); });
}

// Banners have no context, so the network comes first. The trailing int is dropped, as for the
// other impressions.
void AnalyticsManager::TrackBannerImpression(const std::string& adNetwork, const std::string& placementId,
                                             double revenue, const std::string& adUnitID, int) {
    Debug::Log("[TRACK] TrackBannerImpression");
    fanOut("TrackBannerAdImpression",
           [&](AnalyticsAdaptor& a) { a.TrackBannerAdImpression(adNetwork, placementId, revenue, adUnitID); });
}

// The auto-refresh flag stands between the ad unit and the keywords, while in TrackBannerAdFailed
// it comes last, after the reason.
void AnalyticsManager::TrackBannerAdRequested(const std::string& adUnitID, bool autoRefresh,
                                              const std::string& keywords) {
    Debug::Log("[TRACK] TrackBannerRequested");
    fanOut("TrackBannerRequested",
           [&](AnalyticsAdaptor& a) { a.TrackBannerRequested(adUnitID, autoRefresh, keywords); });
}

void AnalyticsManager::TrackBannerAdLoaded(const std::string& adUnitID, bool autoRefresh) {
    Debug::Log("[TRACK] TrackBannerLoaded");
    fanOut("TrackBannerLoaded", [&](AnalyticsAdaptor& a) { a.TrackBannerLoaded(adUnitID, autoRefresh); });
}

void AnalyticsManager::TrackBannerAdFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh) {
    Debug::Log("[TRACK] TrackBannerFailed");
    fanOut("TrackBannerFailed", [&](AnalyticsAdaptor& a) { a.TrackBannerFailed(adUnitID, reason, autoRefresh); });
}

// Here the unused bool comes before the ad unit, which is why this signature differs from the
// other click handlers.
void AnalyticsManager::TrackBannerClick(bool, const std::string& adUnitID) {
    Debug::Log("[TRACK] TrackBannerClick");
    fanOut("TrackBannerClick", [&](AnalyticsAdaptor& a) { a.TrackBannerClick(adUnitID); });
}

// ---- remote config, consent ----

void AnalyticsManager::TrackRemoteConfigValues() {
    Debug::Log("[REMOTE CONF] configs are fetched. Event will be fired.");
    auto abTesting = root() ? root()->ABTestingManager() : nullptr;
    // The whole configuration travels as a single JSON text in element 0. Without the module that
    // element is an empty string, so the adaptors always get exactly one element. It is read anew
    // on each call, so a replay at start-up carries the current values.
    Texts eventData{abTesting ? abTesting->GetRemoteConfigJSON() : ""};
    fanOut("TrackRemoteConfigValues", [&](AnalyticsAdaptor& a) { a.TrackRemoteConfigValues(eventData); });
}

void AnalyticsManager::TrackConsentStatusChange(Consent::ConsentChangeReason reason,
                                                Consent::ConsentApplicability applicability, bool analyticsConsent,
                                                bool adConsent) {
    // Skip marks consent that was collected earlier and is only being applied again. Returning
    // here keeps it from being counted as a new change; just the event is left out, and the
    // consent itself is not altered.
    if (reason == Consent::ConsentChangeReason::Skip) {
        Debug::Log("[TRACK] Applying already collected consent, skipping analytics event.");
        return;
    }
    Debug::Log(std::string("[TRACK] TrackConsentStatusChange | Reason: ") + Consent::ToString(reason) +
               " | Applicability: " + Consent::ToString(applicability) + " | Analytics Consent: " +
               ZeltoExtensions::BoolText(analyticsConsent) + " | Ad Consent: " + ZeltoExtensions::BoolText(adConsent));
    // Reason and applicability go to the adaptors as enum values; their text forms are made for
    // the log line only.
    fanOut("TrackConsentStatusChange", [&](AnalyticsAdaptor& a) {
        a.TrackConsentStatusChange(reason, applicability, analyticsConsent, adConsent);
    });
}

// ---- reached by no event ----

void AnalyticsManager::TrackResourceProgression(int32_t amount) {
    // The amount is passed on as given, so zero and negative values are not filtered out.
    Debug::Log("[TRACK] TrackResourceProgression: amount=" + std::to_string(amount));
    fanOut("TrackResourceProgression", [&](AnalyticsAdaptor& a) { a.TrackResourceProgression(amount); });
}

void AnalyticsManager::TrackResourceAd(int32_t amount) {
    Debug::Log("[TRACK] TracResourceAd: amount=" + std::to_string(amount));
    fanOut("TrackResourceAd", [&](AnalyticsAdaptor& a) { a.TrackResourceAd(amount); });
}

void AnalyticsManager::TrackAdRequestTimeout(const EventData& d) {
    auto* t = layout("TrackAdRequestTimeout", d, 1);
    if (!t) return;
    // Has no value until a name matches. The branch for unknown names returns, so the fan-out is
    // reached only with type set.
    AdType type;
    const std::string& name = (*t)[0];
    // The match is exact and case-sensitive: "Banner" is accepted, while "banner" is logged as
    // malformed and goes no further.
    if (name == "Banner") type = AdType::Banner;
    else if (name == "Rewarded") type = AdType::Rewarded;
    else if (name == "Interstitial") type = AdType::Interstitial;
    else {
        malformed("TrackAdRequestTimeout", *t, "\"" + name + "\" is not an ad type");
        return;
    }
    fanOut("TrackAdRequestTimeout", [&](AnalyticsAdaptor& a) { a.TrackAdRequestTimeout(type); });
}

void AnalyticsManager::TrackFakeNativeConsentPopupOpened(const EventData&) {
    Debug::Log("[TRACK] Fake_Popup_Opened");
    fanOut("TrackFakeNativeConsentPopupOpened", [](AnalyticsAdaptor& a) { a.TrackFakeNativeConsentPopupOpened(); });
}

void AnalyticsManager::TrackFakeNativeConsentPopupResult(const EventData& d) {
    // As with the ATT result, a missing element costs only the log line, and the adaptors are
    // called with the texts there are.
    if (auto* t = layout("TrackFakeNativeConsentPopupResult", d, 1))
        Debug::Log("[TRACK] Fake_Popup_Result: attResult=" + (*t)[0] + " ");
    fanOut("TrackFakeNativeConsentPopupResult",
           [&](AnalyticsAdaptor& a) { a.TrackFakeNativeConsentPopupResult(texts(d)); });
}

}  // namespace Zelto::Modules::Analytics
