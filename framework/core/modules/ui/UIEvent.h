#pragma once
#include "framework/core/modules/gameevent/GameEvent.h"

#include <cstdint>

namespace Zelto::Modules::UI {

// The UI module's event types; the values are part of the contract (5 and 6 are reserved).
enum class UIEventType : int32_t {
    None = 0,
    OnSettingsButtonClicked = 1,
    OnSoundButtonClicked = 2,
    OnVibrationButtonClicked = 3,
    OnGDPRButtonClicked = 4,
    OnShopButtonClicked = 7,
    OnGiftButtonClicked = 8,
    OnChallengesButtonClicked = 9,
    OnRankingButtonClicked = 10,
    OnOpenPopup = 11,
    OnRateUsButtonClicked = 12,
    OnGameOver = 13,
    OnRewardedAdButtonClicked = 14,
    OnConsentPopupOpened = 15,
};
// One event per value 0..15.
inline constexpr int UIEventTypeCount = 16;

// What a UI event carries (texts, possibly none at all) and its listeners: a channel like the
// bus's, called in subscription order on the dispatcher's thread.
using UIEventData = GameEvent::GameEventData;
using OnEventSent = GameEvent::OnGameEventSent;
using UIEvent = GameEvent::GameEvent;

}  // namespace Zelto::Modules::UI
