#pragma once
// The player-model module ("ml-module"): owns the five timelines for the whole run, loads them in
// Initialize and, once its start-up step has finished, feeds the session and level timelines from
// the game-event bus. Each frame it records the online status of running session and level timers
// and writes the timelines' pending collection texts; pause and quit write them at once.
#include <memory>
#include <string_view>

#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gameevent/GameEvent.h"
#include "framework/core/modules/gameevent/GameEventType.h"
#include "framework/core/modules/ml/IMachineLearningManager.h"
#include "framework/measurement/MLContainers.h"

namespace Zelto::Common::Classes::ML {

class MachineLearningManager
    : public Common::StepBoundModule<Modules::ML::IMachineLearningManager, Modules::ML::IMachineLearningSettings> {
public:
    enum class SupportedContextKeys { Base = 0 };
    static bool IsValidContext(std::string_view contextKey) { return contextKey == "Base"; }
    static bool IsCurrentContext(std::string_view contextKey) { return contextKey == "Base"; }

    MachineLearningManager();

    std::shared_ptr<ML::LevelContainer> LevelCollectionContainer() override { return level; }
    void SetLevelCollectionContainer(std::shared_ptr<ML::LevelContainer> c) override { level = std::move(c); }
    std::shared_ptr<ML::SessionContainer> SessionCollectionContainer() override { return session; }
    void SetSessionCollectionContainer(std::shared_ptr<ML::SessionContainer> c) override { session = std::move(c); }
    std::shared_ptr<ML::BannerAdContainer> BannerAdCollectionContainer() override { return banner; }
    void SetBannerAdCollectionContainer(std::shared_ptr<ML::BannerAdContainer> c) override { banner = std::move(c); }
    std::shared_ptr<ML::InterstitialAdContainer> InterstitialAdCollectionContainer() override { return interstitial; }
    void SetInterstitialAdCollectionContainer(std::shared_ptr<ML::InterstitialAdContainer> c) override {
        interstitial = std::move(c);
    }
    std::shared_ptr<ML::RewardedAdContainer> RewardedAdCollectionContainer() override { return rewarded; }
    void SetRewardedAdCollectionContainer(std::shared_ptr<ML::RewardedAdContainer> c) override { rewarded = std::move(c); }

    // The settings must be MachineLearningSettings (else std::bad_cast).
    void Initialize(std::shared_ptr<Modules::ML::IMachineLearningSettings> settings) override;
    void Update(float deltaTime) override;
    void OnPauseChanged(bool pause) override;
    void OnQuitting() override;

protected:
    void OnInitialize() override;
    void OnStepFinished() override;

private:
    void subscribe(Modules::GameEvent::GameEventType type, void (MachineLearningManager::*handler)(const std::vector<std::string>&));
    void flushAll();   // every timeline's pending collection text

    void OnLevelStarted(const std::vector<std::string>& data);
    void OnLevelPassed(const std::vector<std::string>& data);
    void OnLevelFailed(const std::vector<std::string>& data);
    void OnSkipLevelRewardApplied(const std::vector<std::string>& data);
    void OnLevelResumed(const std::vector<std::string>& data);
    void OnSessionStart(const std::vector<std::string>& data);
    void OnSessionEnd(const std::vector<std::string>& data);
    void OnSessionPause(const std::vector<std::string>& data);
    void OnSessionContinue(const std::vector<std::string>& data);

    std::shared_ptr<ML::LevelContainer> level;
    std::shared_ptr<ML::SessionContainer> session;
    std::shared_ptr<ML::BannerAdContainer> banner;
    std::shared_ptr<ML::InterstitialAdContainer> interstitial;
    std::shared_ptr<ML::RewardedAdContainer> rewarded;
    double lastFlush = 0;   // real seconds since start-up
};

}  // namespace Zelto::Common::Classes::ML
