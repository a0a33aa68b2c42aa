#pragma once
#include "framework/core/modules/gameevent/GameEventType.h"

#include <functional>
#include <string>
#include <vector>

namespace Zelto::Modules::GameEvent {

class IGameEventManager;

struct CustomEventParameter {
    std::string name;
    std::string value;
};

enum class ResumeLevelSource { RewardedVideo = 0, GameCoin = 1, Free = 2 };
const char* ToString(ResumeLevelSource source);

// What a game calls to report level starts, progress, resumes, ends and custom tracking events.
// Each call becomes one bus event with a fixed text layout: the fixed entries, then the custom
// parameters as name, value pairs. Calls before the bus is initialized are dropped with an error.
class IntegrationEvents {
public:
    explicit IntegrationEvents(IGameEventManager& bus) : bus(bus) {}

    void StartLevel(int currentLevel, int playerCoins, const std::vector<CustomEventParameter>& parameters = {});
    void SetLevelProgress(int currentLevel, float levelProgressRatio,
                          const std::vector<CustomEventParameter>& parameters = {});
    void TrackLevelProgress(int currentLevel, float levelProgressRatio,
                            const std::vector<CustomEventParameter>& parameters = {});
    void ResumeLevel(int currentLevel, float levelProgressRatio, ResumeLevelSource resumeLevelSource,
                     const std::vector<CustomEventParameter>& parameters = {});
    void FinishLevel(bool levelSuccess, int currentLevel, int playerCoins, float levelProgressRatio,
                     const std::vector<CustomEventParameter>& parameters = {});
    void NewTrackingEvent(const std::string& eventID, const std::vector<CustomEventParameter>& parameters = {});
    void SkipLevelRewardApplied();

    bool IsInitialized() const { return _isInitialized; }
    void MarkInitialized() { _isInitialized = true; }

    // Asked after the bus event of a level start, tracked progress, resume or level end: the
    // tracking record's level state update. Set by the data module.
    void SetLevelStateUpdate(std::function<void()> update) { levelStateUpdate = std::move(update); }

private:
    void dispatch(GameEventType type, std::vector<std::string> fixed,
                  const std::vector<CustomEventParameter>& parameters, bool thenLevelStateUpdate);

    IGameEventManager& bus;
    bool _isInitialized = false;
    std::function<void()> levelStateUpdate;
};

}  // namespace Zelto::Modules::GameEvent
