/*
 * Turns game, session and ad events into entries in five timeline containers, and sends model
 * results back out on the game-event bus. OnInitialize loads the containers and then creates the
 * models; OnStepFinished restores the stored stamp and flags before it subscribes the handlers.
 * From then on the handlers feed the containers, while Update advances the online status, checks
 * whether the timed results are due and flushes at an interval. The installation stamp and the two
 * sent flags live in PlayerPrefs, so they carry over from one run to the next.
 */
#include "framework/measurement/MachineLearningManager.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <charconv>
#include <functional>
#include <typeinfo>

namespace Zelto::Common::Classes::ML {

using Engine::Debug;
using Engine::PlayerPrefs;
using Modules::GameEvent::GameEventType;

namespace {
// The integer text data[index]; false (the event logged as ignored) when it is missing or not a number.
template <class T>
bool number(const std::vector<std::string>& data, size_t index, const char* event, T& out) {
    // The whole text must be the number: "12" gives 12, while "12a" stops from_chars before the
    // end and is refused, as are an empty text and a value too large for T. After a refusal out
    // may be unset or hold a partial value (12 for "12a"), so callers read it only after true.
    if (index < data.size()) {
        const std::string& text = data[index];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec == std::errc() && end == text.data() + text.size()) return true;
    }
    Debug::LogError(std::string("[ML] ") + event + " ignored: its text " + std::to_string(index) +
                    (index < data.size() ? " \"" + data[index] + "\" is not a number." : " is missing."));
    return false;
}
}  // namespace

// The containers exist from construction on; the four models stay null until OnInitialize creates
// them.
MachineLearningManager::MachineLearningManager()
    : StepBoundModule(Common::ModuleKeys::ML), level(std::make_shared<ML::LevelContainer>()),
      session(std::make_shared<ML::SessionContainer>()), banner(std::make_shared<ML::BannerAdContainer>()),
      interstitial(std::make_shared<ML::InterstitialAdContainer>()),
      rewarded(std::make_shared<ML::RewardedAdContainer>()) {}

// Each login listener holds this, so they are taken off the facade here. The facade is held
// weakly: if it is already gone, there is nothing to remove them from.
MachineLearningManager::~MachineLearningManager() {
    if (auto facade = loginFacade.lock())
        for (auto handle : loginListeners) facade->LoginSuccessful().Remove(handle);
}

void MachineLearningManager::Initialize(std::shared_ptr<Modules::ML::IMachineLearningSettings> s) {
    // The cast also gives null for a null pointer, so absent settings end in std::bad_cast too,
    // before the base class gets them.
    if (!std::dynamic_pointer_cast<Modules::ML::MachineLearningSettings>(s)) throw std::bad_cast();
    StepBoundModule::Initialize(std::move(s));
}

void MachineLearningManager::OnInitialize() {
    // LoadAll gets bare pointers; ownership stays with the members. Its count serves only the log
    // line below, which shows twice the value.
    int64_t count = LoadAll({level.get(), session.get(), rewarded.get(), interstitial.get(), banner.get()});
    hardcore = std::make_shared<ML::HardcoreUserModel>();
    highValue = std::make_shared<ML::HighValueUserModel>();
    adTolerator = std::make_shared<ML::AdToleratorModel>();
    serialChurner = std::make_shared<ML::SerialChurnerModel>();
    Debug::LogWarning("[ML] Total Data Size: " + std::to_string(count * 2));
}

// Reads the stamp by the same whole-text rule as number(): "1700000000000" is kept, "17x" is
// replaced by the current clock. It has to run before the timed results are checked, because with
// the stamp still 0 their age test would compare the whole clock value with the two-day delay.
void MachineLearningManager::loadInstallation() {
    int64_t stamp = 0;
    const std::string stored = PlayerPrefs::HasKey(InstallationKey) ? PlayerPrefs::GetString(InstallationKey) : "";
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), stamp);
    if (!stored.empty() && ec == std::errc() && end == stored.data() + stored.size()) {
        installationTS = stamp;
    } else {
        // First start (or an unreadable stamp, logged): the device clock of now, never rewritten after.
        if (!stored.empty())
            Debug::LogError("[ML] The installation stamp \"" + stored + "\" is not a number; it is set anew.");
        installationTS = DeviceNowMs();
        PlayerPrefs::SetString(InstallationKey, std::to_string(installationTS));
    }
    hardcoreUserSent = PlayerPrefs::HasKey(HardcoreSentKey) ? PlayerPrefs::GetInt(HardcoreSentKey) : 0;
    highValueUserSent = PlayerPrefs::HasKey(HighValueSentKey) ? PlayerPrefs::GetInt(HighValueSentKey) : 0;
    PlayerPrefs::Save();
}

void MachineLearningManager::subscribe(GameEventType type,
                                       void (MachineLearningManager::*handler)(const std::vector<std::string>&)) {
    // Without a root object or a bus this returns quietly and the handler stays unsubscribed.
    auto* root = ZeltoGameManager::Instance();
    auto bus = root ? root->GameEventManager() : nullptr;
    if (!bus) return;
    bus->SubscribeGameEvent(type, [this, handler](const Modules::GameEvent::GameEventData& data) {
        // An event can come without data. The static empty list gives the handler a valid
        // reference even then, and a handler that needs a text logs it as missing.
        static const std::vector<std::string> none;
        (this->*handler)(data ? *data : none);
    });
}

// The order matters: the stamp and flags are read first, the listeners follow, and
// CompleteInitialization comes last because Update holds back the timed results until
// IsInitCompleted.
void MachineLearningManager::OnStepFinished() {
    loadInstallation();
    subscribe(GameEventType::OnLevelStarted, &MachineLearningManager::OnLevelStarted);
    subscribe(GameEventType::OnLevelPassed, &MachineLearningManager::OnLevelPassed);
    subscribe(GameEventType::OnLevelFailed, &MachineLearningManager::OnLevelFailed);
    subscribe(GameEventType::OnSkipLevelRewardApplied, &MachineLearningManager::OnSkipLevelRewardApplied);
    subscribe(GameEventType::OnLevelResumed, &MachineLearningManager::OnLevelResumed);
    subscribe(GameEventType::OnSessionStart, &MachineLearningManager::OnSessionStart);
    subscribe(GameEventType::OnSessionEnd, &MachineLearningManager::OnSessionEnd);
    subscribe(GameEventType::OnSessionPause, &MachineLearningManager::OnSessionPause);
    subscribe(GameEventType::OnSessionContinue, &MachineLearningManager::OnSessionContinue);
    subscribeAdEvents();
    CompleteInitialization();
}

void MachineLearningManager::subscribeAdEvents() {
    auto* root = ZeltoGameManager::Instance();
    auto ads = root ? root->AdManager() : nullptr;
    if (!ads) {
        Debug::LogError("[ML] No ad module: the ad timelines are not fed.");
        return;
    }
    // Fixes this as the first argument and passes the event's own arguments through, so a
    // handler's parameters have to match what its ad event sends.
    auto on = [this](auto handler) { return std::bind_front(handler, this); };
    ads->SubscribeRewardedAdRequested(on(&MachineLearningManager::OnRewardedAdRequested));
    ads->SubscribeRewardedAdLoaded(on(&MachineLearningManager::OnRewardedAdLoaded));
    ads->SubscribeRewardedAdFailed(on(&MachineLearningManager::OnRewardedAdFailed));
    ads->SubscribeRewardedAdTriggered(on(&MachineLearningManager::OnRewardedAdTriggered));
    ads->SubscribeRewardedAdImpression(on(&MachineLearningManager::OnRewardedAdImpression));
    ads->SubscribeRewardedAdClicked(on(&MachineLearningManager::OnRewardedAdClicked));
    ads->SubscribeRewardedAdDismissed(on(&MachineLearningManager::OnRewardedAdDismissed));
    ads->SubscribeRewardedAdRewarded(on(&MachineLearningManager::OnRewardedAdRewarded));
    ads->SubscribeRewardedAdExpired(on(&MachineLearningManager::OnRewardedAdExpired));
    ads->SubscribeInterstitialAdRequested(on(&MachineLearningManager::OnInterstitialAdRequested));
    ads->SubscribeInterstitialAdLoaded(on(&MachineLearningManager::OnInterstitialAdLoaded));
    ads->SubscribeInterstitialAdFailed(on(&MachineLearningManager::OnInterstitialAdFailed));
    ads->SubscribeInterstitialAdTriggered(on(&MachineLearningManager::OnInterstitialAdTriggered));
    ads->SubscribeInterstitialAdImpression(on(&MachineLearningManager::OnInterstitialAdImpression));
    ads->SubscribeInterstitialAdClicked(on(&MachineLearningManager::OnInterstitialAdClicked));
    ads->SubscribeInterstitialAdDismissed(on(&MachineLearningManager::OnInterstitialAdDismissed));
    ads->SubscribeInterstitialAdExpired(on(&MachineLearningManager::OnInterstitialAdExpired));
    ads->SubscribeBannerAdRequested(on(&MachineLearningManager::OnBannerAdRequested));
    ads->SubscribeBannerAdLoaded(on(&MachineLearningManager::OnBannerAdLoaded));
    ads->SubscribeBannerAdFailed(on(&MachineLearningManager::OnBannerAdFailed));
    ads->SubscribeBannerImpression(on(&MachineLearningManager::OnBannerAdImpression));
    ads->SubscribeBannerAdClicked(on(&MachineLearningManager::OnBannerAdClicked));
}

void MachineLearningManager::flushAll() {
    // Set for every caller, so a flush on pause also restarts the interval that Update measures.
    lastFlush = Engine::Time::realtimeSinceStartup();
    for (BaseCollectionContainer* c : std::initializer_list<BaseCollectionContainer*>{
             level.get(), session.get(), rewarded.get(), interstitial.get(), banner.get()})
        if (c) c->Flush();
}

// The flush interval is taken from the real-time clock, not summed from deltaTime. With lastFlush
// at 100, the next flush comes on the first update at or past 100 + FlushInterval; as lastFlush
// starts at 0, the first one counts from engine start-up.
void MachineLearningManager::Update(float deltaTime) {
    if (session) session->UpdateOnlineStatus(deltaTime);
    if (level) level->UpdateOnlineStatus(deltaTime);
    if (IsInitCompleted()) sendTimedResults();
    if (Engine::Time::realtimeSinceStartup() - lastFlush >= BaseCollectionContainer::FlushInterval) flushAll();
}

void MachineLearningManager::dispatch(GameEventType type, std::vector<std::string> texts) {
    auto* root = ZeltoGameManager::Instance();
    auto bus = root ? root->GameEventManager() : nullptr;
    // With no bus the event is dropped, without a log line or a retry.
    if (bus) bus->DispatchGameEvent(type, std::move(texts));
}

// Once per installation, the first frame more than two days after the stamp with a login answer.
// The flags are stored before the events go out; with both unset the high-value result goes twice.
void MachineLearningManager::sendTimedResults() {
    if (hardcoreUserSent >= 1 && highValueUserSent >= 1) return;
    auto facade = ZeltoExternals::PlatformFacade();
    // The age must exceed the delay of 2 x 24 x 60 x 60 x 1000 = 172800000 ms: with a stamp of
    // 1000000000, a clock of 1172800000 still waits and 1172800001 sends. The facade is tested for
    // null before it is asked about the login.
    if (!facade || !facade->HasLoginResponse() || DeviceNowMs() - installationTS <= ResultDelayMs) return;
    // Each flag guards its own block. With both at 0, both blocks run and four events go out; with
    // this one at 1 and the high-value flag at 0, only the second block runs and sends one.
    if (hardcoreUserSent < 1) {
        hardcoreUserSent = 1;
        PlayerPrefs::SetInt(HardcoreSentKey, 1);
        // Saving before the dispatches means that a run which ends during them does not send the
        // same results again at the next start.
        PlayerPrefs::Save();
        dispatch(GameEventType::OnHardcoreUserModelRan, hardcore->EventParameters());
        dispatch(GameEventType::OnHighValueUserModelRan, highValue->EventParameters());
        dispatch(GameEventType::OnAdChurnFeaturesReadyToSend, AdChurnParameters());
    }
    if (highValueUserSent < 1) {
        highValueUserSent = 1;
        PlayerPrefs::SetInt(HighValueSentKey, 1);
        PlayerPrefs::Save();
        dispatch(GameEventType::OnHighValueUserModelRan, highValue->EventParameters());
    }
}

std::vector<std::string> MachineLearningManager::AdChurnParameters() const {
    // All six texts come from this one reading, so they describe the same moment. The list has no
    // keys, so position is the meaning; TrackAdChurnModel in NamedEventAdaptor takes its
    // parameters in this same order.
    ML::MLFeaturesMVP::Reading r;
    auto text = [](float v) { return Common::ZeltoExtensions::ToInvariantFixedPointString(v); };
    return {text(r.ProbabilityOfAdChurn()),
            text(r.ProbabilityOfInterstitialAdChurn()),
            text(r.ProbabilityOfRewardedAdChurn()),
            text(r.ProbabilityOfNotComingBackAfterAdChurn()),
            text(r.ProbabilityOfNotComingBackAfterInterstitialAdChurn()),
            text(r.ProbabilityOfNotComingBackAfterRewardedAdChurn())};
}

void MachineLearningManager::DispatchChurnModels() {
    ML::MLFeaturesMVP::Reading r;  // one reading of the timelines for both verdicts and the probabilities
    // A model that is null counts as false, so the event still carries all four texts.
    const bool churner = serialChurner && serialChurner->IsSerialChurner(r);
    const bool tolerator = adTolerator && adTolerator->IsAdTolerator(r);
    auto text = [](float v) { return Common::ZeltoExtensions::ToInvariantFixedPointString(v); };
    dispatch(GameEventType::OnAdChurnerSegmentAssignmentReady,
             {ZeltoExtensions::BoolText(churner), ZeltoExtensions::BoolText(tolerator),
              text(r.ProbabilityOfInterstitialAdChurn()),
              text(r.ProbabilityOfNotComingBackAfterInterstitialAdChurn())});
}

void MachineLearningManager::OnPauseChanged(bool pause) {
    // Only the change into pause writes. Mobile systems can end a paused app without another call,
    // so the pending texts cannot wait for the next interval.
    if (pause) flushAll();
}

void MachineLearningManager::OnQuitting() { flushAll(); }

// ---- bus handlers ----

void MachineLearningManager::OnLevelStarted(const std::vector<std::string>& data) {
    // The declaration leaves id unset; it is read only when number() has returned true. The next
    // two handlers follow the same pattern.
    if (int32_t id; number(data, 0, "OnLevelStarted", id)) level->StartLevel(id);
}

void MachineLearningManager::OnLevelPassed(const std::vector<std::string>& data) {
    if (int32_t id; number(data, 0, "OnLevelPassed", id)) level->FinishLevel(id, true);
}

void MachineLearningManager::OnLevelFailed(const std::vector<std::string>& data) {
    if (int32_t id; number(data, 0, "OnLevelFailed", id)) level->FinishLevel(id, false);
}

void MachineLearningManager::OnSkipLevelRewardApplied(const std::vector<std::string>&) { level->SkippedLevel(); }

void MachineLearningManager::OnLevelResumed(const std::vector<std::string>& data) {
    if (data.size() < 3) {
        Debug::LogError("[ML] OnLevelResumed ignored: its text 2 is missing.");
        return;
    }
    // An exact, case-sensitive match: a resume from another source leaves the timeline alone and
    // logs nothing.
    if (data[2] == "RewardedVideo") level->RetryAtLevel();
}

void MachineLearningManager::OnSessionStart(const std::vector<std::string>& data) {
    // The segments are handled before the two numbers are checked, so they go out, or wait for a
    // login, even when the id or instant does not read. With a login answer they are also sent
    // before StartSession below.
    int64_t id = 0, instant = 0;
    // The segments go out now with a login answer, else at the next login (one listener per such
    // start), on the main thread with the values of that moment.
    if (auto facade = ZeltoExternals::PlatformFacade()) {
        if (facade->HasLoginResponse()) {
            DispatchChurnModels();
        } else {
            loginFacade = facade;
            std::weak_ptr<int> token = alive;
            // Weak on purpose: a listener stored in the facade that owned the facade would keep it
            // alive in a cycle.
            std::weak_ptr<ZeltoExternals::IPlatformFacade> weakFacade = facade;
            loginListeners.push_back(facade->LoginSuccessful().Add([this, token, weakFacade](bool) {
                if (auto f = weakFacade.lock())
                    f->RunFromMainThread([this, token] {
                        // Tested when the queued task runs, not when it is queued, since the
                        // module can be destroyed in between. The token expires with the module,
                        // and this is then not touched.
                        if (token.lock()) DispatchChurnModels();
                    });
            }));
        }
    }
    // Text 0 is not read. The test stops at the first bad text, so one line is logged, and neither
    // timeline changes unless both numbers read.
    if (!number(data, 1, "OnSessionStart", id) || !number(data, 2, "OnSessionStart", instant)) return;
    session->StartSession(id, instant);
    level->ContinueLevel(instant);
}

void MachineLearningManager::OnSessionEnd(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionEnd", id) || !number(data, 2, "OnSessionEnd", instant)) return;
    // The end of a session pauses the level but does not finish it; ContinueLevel at the next
    // session start or continue takes it up again.
    session->EndSession(id, instant);
    level->PauseLevel(instant);
}

void MachineLearningManager::OnSessionPause(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionPause", id) || !number(data, 2, "OnSessionPause", instant)) return;
    // Session and level get the same instant, here and in OnSessionContinue, which keeps the two
    // timelines in step.
    session->PauseSession(id, instant);
    level->PauseLevel(instant);
}

void MachineLearningManager::OnSessionContinue(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionContinue", id) || !number(data, 2, "OnSessionContinue", instant)) return;
    session->ContinueSession(id, instant);
    level->ContinueLevel(instant);
}

// ---- ad handlers ----

void MachineLearningManager::OnRewardedAdRequested(const std::string& adUnitID, const std::string&) {
    rewarded->AdRequested(adUnitID);
}
// The ad unit stops here: the container learns only that a load happened, not for which unit.
void MachineLearningManager::OnRewardedAdLoaded(const std::string&) { rewarded->AdLoaded(); }
void MachineLearningManager::OnRewardedAdFailed(const std::string&, const std::string&) { rewarded->AdFailed(); }
void MachineLearningManager::OnRewardedAdTriggered(const std::string& context, const std::string&) {
    rewarded->AdTriggered(context);
}
void MachineLearningManager::OnRewardedAdImpression(const std::string&, const std::string& adNetwork,
                                                    const std::string& placementId, double revenue, const std::string&,
                                                    int priority) {
    rewarded->AdImpression(adNetwork, placementId, revenue, priority);
}
void MachineLearningManager::OnRewardedAdClicked(const std::string&, const std::string&) { rewarded->AdClicked(); }
void MachineLearningManager::OnRewardedAdDismissed(const std::string&, const std::string&, bool) {
    // The bool of the event is dropped, here and for the reward below, so both of its values enter
    // the timeline alike.
    rewarded->AdDismissed();
}
void MachineLearningManager::OnRewardedAdRewarded(const std::string&, const std::string&, bool) {
    rewarded->AdRewarded();
}
void MachineLearningManager::OnRewardedAdExpired(const std::string&) { rewarded->AdExpired(); }

void MachineLearningManager::OnInterstitialAdRequested(const std::string&, const std::string& adUnitID,
                                                       const std::string&) {
    // The context comes first in interstitial events and the ad unit second, while the rewarded
    // request starts with the ad unit. Both are strings, so a mix-up would still compile.
    interstitial->AdRequested(adUnitID);
}
void MachineLearningManager::OnInterstitialAdLoaded(const std::string&, const std::string&) {
    interstitial->AdLoaded();
}
void MachineLearningManager::OnInterstitialAdFailed(const std::string&, const std::string&, const std::string&) {
    interstitial->AdFailed();
}
void MachineLearningManager::OnInterstitialAdTriggered(const std::string& context, const std::string&) {
    interstitial->AdTriggered(context);
}
void MachineLearningManager::OnInterstitialAdImpression(const std::string&, const std::string& adNetwork,
                                                        const std::string& placementId, double revenue,
                                                        const std::string&, int priority) {
    interstitial->AdImpression(adNetwork, placementId, revenue, priority);
}
void MachineLearningManager::OnInterstitialAdClicked(const std::string&, const std::string&) {
    interstitial->AdClicked();
}
void MachineLearningManager::OnInterstitialAdDismissed(const std::string&, const std::string&) {
    interstitial->AdDismissed();
}
void MachineLearningManager::OnInterstitialAdExpired(const std::string&, const std::string&) {
    interstitial->AdExpired();
}

void MachineLearningManager::OnBannerAdRequested(const std::string& adUnitID, bool autoRefresh, const std::string&) {
    // autoRefresh reaches the timeline only with the request; the loaded and failed handlers drop
    // it.
    banner->AdRequested(adUnitID, autoRefresh);
}
void MachineLearningManager::OnBannerAdLoaded(const std::string&, bool) { banner->AdLoaded(); }
void MachineLearningManager::OnBannerAdFailed(const std::string&, const std::string&, bool) { banner->AdFailed(); }
void MachineLearningManager::OnBannerAdImpression(const std::string& adNetwork, const std::string& placementId,
                                                  double revenue, const std::string&, int priority) {
    // No context or reward type leads the arguments, unlike the other two impression handlers, so
    // the network comes first.
    banner->AdImpression(adNetwork, placementId, revenue, priority);
}
void MachineLearningManager::OnBannerAdClicked(bool, const std::string&) { banner->AdClicked(); }

}  // namespace Zelto::Common::Classes::ML
