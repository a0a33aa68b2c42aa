/*
 * Turns a game's reports into bus events whose texts have a fixed order. The reports, except
 * SkipLevelRewardApplied, check the initialized mark, build their fixed entries and hand them to
 * dispatch(), which appends the custom parameters, sends the event and, where asked, then calls
 * the level state update. The fixed entries carry no labels, so their position is all that tells
 * them apart.
 */
#include "framework/core/modules/gameevent/IntegrationEvents.h"

#include "framework/core/ZeltoExtensions.h"
#include "framework/core/modules/gameevent/IGameEventManager.h"

#include "engine/Debug.h"

namespace Zelto::Modules::GameEvent {

using Common::ZeltoExtensions;
using Engine::Debug;

const char* ToString(ResumeLevelSource source) {
    switch (source) {
        case ResumeLevelSource::RewardedVideo: return "RewardedVideo";
        case ResumeLevelSource::GameCoin: return "GameCoin";
        case ResumeLevelSource::Free: return "Free";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "";
}

namespace {
// Ratios go out in the invariant culture, so the device's language does not change the text.
std::string ratio(float r) { return ZeltoExtensions::ToInvariantFixedPointString(r); }
}  // namespace

// fixed is taken by value and extended: a start of level 3 with 50 coins and one parameter named
// mode with the value hard sends 3, 50, mode, hard.
void IntegrationEvents::dispatch(GameEventType type, std::vector<std::string> fixed,
                                 const std::vector<CustomEventParameter>& parameters, bool thenLevelStateUpdate) {
    for (auto& p : parameters) {
        fixed.push_back(p.name);
        fixed.push_back(p.value);
    }
    bus.DispatchGameEvent(type, GameEventData(std::move(fixed)));
    // Comes after the bus event, whose listeners run synchronously, so the update sees what they
    // have changed. Skipped while no update is set.
    if (thenLevelStateUpdate && levelStateUpdate) levelStateUpdate();
}

void IntegrationEvents::StartLevel(int currentLevel, int playerCoins,
                                   const std::vector<CustomEventParameter>& parameters) {
    if (!_isInitialized) {
        Debug::LogError("[Zelto Game Event] Start Level called before Zelto SDK initialized.");
        return;
    }
    dispatch(GameEventType::OnLevelStarted, {std::to_string(currentLevel), std::to_string(playerCoins)}, parameters,
             true);
}

// Sends the ratio without asking for the level state update, unlike TrackLevelProgress.
void IntegrationEvents::SetLevelProgress(int currentLevel, float levelProgressRatio,
                                         const std::vector<CustomEventParameter>& parameters) {
    if (!_isInitialized) {
        Debug::LogError("[Zelto Game Event] Level Progress called before Zelto SDK initialized.");
        return;
    }
    Debug::Log("Setted Progress " + ratio(levelProgressRatio));
    dispatch(GameEventType::OnLevelProgress, {std::to_string(currentLevel), ratio(levelProgressRatio)}, parameters,
             false);
}

void IntegrationEvents::TrackLevelProgress(int currentLevel, float levelProgressRatio,
                                           const std::vector<CustomEventParameter>& parameters) {
    if (!_isInitialized) {
        Debug::LogError("[Zelto Game Event] Level Progress called before Zelto SDK initialized.");
        return;
    }
    Debug::Log("Tracked Progress " + ratio(levelProgressRatio));
    dispatch(GameEventType::OnTriggerTrackLevelProgress, {std::to_string(currentLevel), ratio(levelProgressRatio)},
             parameters, true);
}

// The third entry is the source's name, such as GameCoin, not its number.
void IntegrationEvents::ResumeLevel(int currentLevel, float levelProgressRatio, ResumeLevelSource resumeLevelSource,
                                    const std::vector<CustomEventParameter>& parameters) {
    if (!_isInitialized) {
        Debug::LogError("[Zelto Game Event] Level Resume called before Zelto SDK initialized.");
        return;
    }
    dispatch(GameEventType::OnLevelResumed,
             {std::to_string(currentLevel), ratio(levelProgressRatio), ToString(resumeLevelSource)}, parameters, true);
}

void IntegrationEvents::FinishLevel(bool levelSuccess, int currentLevel, int playerCoins, float levelProgressRatio,
                                    const std::vector<CustomEventParameter>& parameters) {
    if (!_isInitialized) {
        Debug::LogError("[Zelto Game Event] Finish Level called before Zelto SDK initialized.");
        return;
    }
    // The second entry depends on the outcome: level 7 with 120 coins and ratio 0.5 sends 7 and
    // 120 when passed, but 7 and the text of 0.5 when failed.
    if (levelSuccess)
        dispatch(GameEventType::OnLevelPassed, {std::to_string(currentLevel), std::to_string(playerCoins)}, parameters,
                 true);
    else
        dispatch(GameEventType::OnLevelFailed, {std::to_string(currentLevel), ratio(levelProgressRatio)}, parameters,
                 true);
}

void IntegrationEvents::NewTrackingEvent(const std::string& eventID,
                                         const std::vector<CustomEventParameter>& parameters) {
    if (!_isInitialized) {
        Debug::LogError("[Zelto Game Event] Custom Tracking called before Zelto SDK initialized.");
        return;
    }
    dispatch(GameEventType::OnCustomTrackingEvent, {eventID}, parameters, false);
}

// Sends no array, where the other reports carry at least one entry.
void IntegrationEvents::SkipLevelRewardApplied() {
    bus.DispatchGameEvent(GameEventType::OnSkipLevelRewardApplied, std::nullopt);
}

}  // namespace Zelto::Modules::GameEvent
