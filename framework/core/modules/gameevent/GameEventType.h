/*
 * Numbers the events of the bus. The number is the index of the event's channel in
 * GameEventManager, so the values and GameEventTypeCount must change together.
 */
#pragma once
#include <cstdint>

namespace Zelto::Modules::GameEvent {

// The framework bus's event types. 25-28 and 33 are reserved and carry no events.
enum class GameEventType : int32_t {
    None = 0,
    OnInventoryUpdated = 1,
    OnNewChallange = 2,
    OnRankingsUpdated = 3,
    OnNewGift = 4,
    OnShopUpdated = 5,
    // Sent by SetLevelProgress, without the level state update that follows
    // OnTriggerTrackLevelProgress.
    OnLevelProgress = 6,
    OnLevelPassed = 7,
    OnLevelFailed = 8,
    OnLevelStarted = 9,
    OnLevelResumed = 10,
    OnProgressionCurrencyEarned = 11,
    OnRewardCollected = 12,
    OnRetryAccepted = 13,
    OnRetryRejected = 14,
    OnRewardMultiplyAccepted = 15,
    OnRewardMultiplyRejected = 16,
    OnCoreGameEvent = 17,
    OnCustomTrackingEvent = 18,
    OnSessionStart = 19,
    OnSessionEnd = 20,
    OnSessionContinue = 21,
    OnSessionPause = 22,
    OnTriggerTrackLevelProgress = 23,
    // IntegrationEvents dispatches it with no array, so listeners must test the optional first.
    OnSkipLevelRewardApplied = 24,
    OnHardcoreUserModelRan = 29,
    OnHighValueUserModelRan = 30,
    OnAdChurnFeaturesReadyToSend = 31,
    OnAdChurnerSegmentAssignmentReady = 32,
    SignUp = 34,
    OnSessionStateUpdate = 35,
    OnLevelStateUpdate = 36,
    IDFAResponse = 37,
    OnExternalEventCallback = 38,
    OnZeltoConsentPopupOpened = 39,
    OnZeltoConsentPopupResult = 40,
    OnATTPopupOpened = 41,
    OnATTPopupResult = 42,
    // The highest value: a new event numbered 44 needs a GameEventTypeCount of 45, or subscribing
    // to it returns 0 and dispatching it does nothing.
    OnATTBypassed = 43,
};

// One channel per value 0..43.
inline constexpr int GameEventTypeCount = 44;

}  // namespace Zelto::Modules::GameEvent
