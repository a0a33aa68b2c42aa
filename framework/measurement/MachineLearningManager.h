#pragma once
// The player-model module ("ml-module"): owns the five timelines for the whole run, loads them in
// Initialize and, once its start-up step has finished, feeds the session and level timelines from
// the game-event bus and the ad timelines from its ad handlers (the ad events' listener arguments).
// Each frame it records the online status of running session and level timers and writes the
// timelines' pending collection texts; pause and quit write them at once. It runs the four player
// models: the two logistic results are sent on the bus once per installation, two days after its
// first start with a platform login answer; the churn segments at every session start (at the
// login when there is no answer yet).
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/gameevent/GameEvent.h"
#include "framework/core/modules/gameevent/GameEventType.h"
#include "framework/core/modules/ml/IMachineLearningManager.h"
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/measurement/MLContainers.h"
#include "framework/measurement/MLModels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Common::Classes::ML {

class MachineLearningManager
    : public Common::StepBoundModule<Modules::ML::IMachineLearningManager, Modules::ML::IMachineLearningSettings> {
public:
    enum class SupportedContextKeys { Base = 0 };
    static bool IsValidContext(std::string_view contextKey) { return contextKey == "Base"; }
    static bool IsCurrentContext(std::string_view contextKey) { return contextKey == "Base"; }

    static constexpr char InstallationKey[] = "zelto_ml_module_installation_tstamp";
    static constexpr char HardcoreSentKey[] = "zelto_ml_module_hardcore_user_sent";
    static constexpr char HighValueSentKey[] = "zelto_ml_module_high_value_user_sent";
    static constexpr int64_t ResultDelayMs = 172800000;  // two days after the installation stamp

    MachineLearningManager();
    ~MachineLearningManager() override;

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
    void SetRewardedAdCollectionContainer(std::shared_ptr<ML::RewardedAdContainer> c) override {
        rewarded = std::move(c);
    }
    std::shared_ptr<ML::HardcoreUserModel> HardcoreUserModel() override { return hardcore; }
    void SetHardcoreUserModel(std::shared_ptr<ML::HardcoreUserModel> m) override { hardcore = std::move(m); }
    std::shared_ptr<ML::HighValueUserModel> HighValueUserModel() override { return highValue; }
    void SetHighValueUserModel(std::shared_ptr<ML::HighValueUserModel> m) override { highValue = std::move(m); }
    std::shared_ptr<ML::AdToleratorModel> AdToleratorModel() override { return adTolerator; }
    void SetAdToleratorModel(std::shared_ptr<ML::AdToleratorModel> m) override { adTolerator = std::move(m); }
    std::shared_ptr<ML::SerialChurnerModel> SerialChurnerModel() override { return serialChurner; }
    void SetSerialChurnerModel(std::shared_ptr<ML::SerialChurnerModel> m) override { serialChurner = std::move(m); }
    float GetCoef(const Oskel::ModelConfig& config, HardcodedFeatureKeys key) override {
        return Coefficient(config, key);
    }

    // The ad churn probabilities as fixed-point texts: all ads, interstitial, rewarded, then the
    // three no-return probabilities in the same order.
    std::vector<std::string> AdChurnParameters() const;
    // Bus event 32 with the models' verdicts and the interstitial churn probabilities of now.
    void DispatchChurnModels();

    int64_t InstallationTS() const { return installationTS; }
    int32_t HardcoreUserSent() const { return hardcoreUserSent; }
    int32_t HighValueUserSent() const { return highValueUserSent; }

    // Ad handlers, with the ad events' listener arguments; each reaches its own timeline.
    void OnRewardedAdRequested(const std::string& adUnitID, const std::string& keywords);
    void OnRewardedAdLoaded(const std::string& adUnitID);
    void OnRewardedAdFailed(const std::string& adUnitID, const std::string& reason);
    void OnRewardedAdTriggered(const std::string& context, const std::string& adUnitID);
    void OnRewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                                const std::string& placementId, double revenue, const std::string& adUnitID,
                                int priority);
    void OnRewardedAdClicked(const std::string& context, const std::string& adUnitID);
    void OnRewardedAdDismissed(const std::string& context, const std::string& adUnitID, bool isSecondary);
    void OnRewardedAdRewarded(const std::string& context, const std::string& adUnitID, bool isSecondary);
    void OnRewardedAdExpired(const std::string& adUnitID);
    void OnInterstitialAdRequested(const std::string& context, const std::string& adUnitID,
                                   const std::string& keywords);
    void OnInterstitialAdLoaded(const std::string& context, const std::string& adUnitID);
    void OnInterstitialAdFailed(const std::string& context, const std::string& adUnitID, const std::string& reason);
    void OnInterstitialAdTriggered(const std::string& context, const std::string& adUnitID);
    void OnInterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                    const std::string& placementId, double revenue, const std::string& adUnitID,
                                    int priority);
    void OnInterstitialAdClicked(const std::string& context, const std::string& adUnitID);
    void OnInterstitialAdDismissed(const std::string& context, const std::string& adUnitID);
    void OnInterstitialAdExpired(const std::string& context, const std::string& adUnitID);
    void OnBannerAdRequested(const std::string& adUnitID, bool autoRefresh, const std::string& keywords);
    void OnBannerAdLoaded(const std::string& adUnitID, bool autoRefresh);
    void OnBannerAdFailed(const std::string& adUnitID, const std::string& reason, bool autoRefresh);
    void OnBannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                              const std::string& adUnitID, int priority);
    void OnBannerAdClicked(bool success, const std::string& adUnitID);

    // The settings must be MachineLearningSettings (else std::bad_cast).
    void Initialize(std::shared_ptr<Modules::ML::IMachineLearningSettings> settings) override;
    void Update(float deltaTime) override;
    void OnPauseChanged(bool pause) override;
    void OnQuitting() override;

protected:
    void OnInitialize() override;
    void OnStepFinished() override;

private:
    void subscribe(Modules::GameEvent::GameEventType type,
                   void (MachineLearningManager::*handler)(const std::vector<std::string>&));
    // The ad handlers on the root object's ad module, in the ad events' order.
    void subscribeAdEvents();
    void flushAll();  // every timeline's pending collection text
    void loadInstallation();
    void sendTimedResults();
    void dispatch(Modules::GameEvent::GameEventType type, std::vector<std::string> texts);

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
    std::shared_ptr<ML::HardcoreUserModel> hardcore;
    std::shared_ptr<ML::HighValueUserModel> highValue;
    std::shared_ptr<ML::AdToleratorModel> adTolerator;
    std::shared_ptr<ML::SerialChurnerModel> serialChurner;
    double lastFlush = 0;  // real seconds since start-up
    int64_t installationTS = 0;
    int32_t hardcoreUserSent = 0;
    int32_t highValueUserSent = 0;
    // Login listeners added by session starts without a login answer; removed with the module.
    std::weak_ptr<ZeltoExternals::IPlatformFacade> loginFacade;
    std::vector<uint64_t> loginListeners;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // checked by callbacks queued for the main thread
};

}  // namespace Zelto::Common::Classes::ML
