#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/ZeltoGlobalConfig.h"
#include "framework/core/ZeltoMainThreadRunner.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/modules/analytics/IAnalyticsManager.h"
#include "framework/core/modules/attribution/IAttributionManager.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/modules/data/IDataManager.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"
#include "framework/core/modules/gameevent/IGameEventManager.h"
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/core/modules/gamestate/IGameStateManager.h"
#include "framework/core/modules/ml/IMachineLearningManager.h"
#include "framework/core/modules/ui/IUIManager.h"
#include "framework/core/platform/ConcurrentEvent.h"

#include "engine/Container.h"
#include "engine/Object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelto::Common {

// The framework's root object: kept across scene loads (a second one destroys itself), owns the
// twelve modules, starts them in module order, runs the root start-up step and, once that step has
// finished, raises the framework-started event, sets Started and forwards frame updates, pause and
// quit to every module.
class ZeltoGameManager : public Engine::Component {
public:
    using OnZeltoSDKStartedDelegate = std::function<void()>;
    using StartedHandle = uint64_t;

    // Set in the scene before the object wakes.
    std::shared_ptr<Common::ZeltoGlobalConfig> zeltoGlobalConfig;
    Engine::Ref<ZeltoMainThreadRunner> _zeltoMono;
    std::shared_ptr<SDKInitializationStep> _rootInitStep;

    static ZeltoGameManager* Instance() { return instance.load(); }

    // Fills the twelve modules and their settings from the container (as the scene installs).
    void Inject(Engine::Container& container);

    bool Started() const { return started.load(); }
    // Invoked at once (and not kept; 0 returned) when the framework has started, else kept until
    // it starts. A listener added while the started event is being raised still runs, once.
    StartedHandle SubscribeToZeltoSDKStartedEvent(OnZeltoSDKStartedDelegate callback);
    void UnSubscribeToZeltoSDKStartedEvent(StartedHandle handle);

    std::shared_ptr<Modules::ABTesting::IABTestingManager> ABTestingManager() const { return abTestingManager; }
    std::shared_ptr<Modules::GameState::IGameStateManager> GameStateManager() const { return gameStateManager; }
    std::shared_ptr<Modules::Data::IDataManager> DataManager() const { return dataManager; }
    std::shared_ptr<Modules::Advertisement::IAdManager> AdManager() const { return adManager; }
    std::shared_ptr<Modules::Analytics::IAnalyticsManager> AnalyticsManager() const { return analyticsManager; }
    std::shared_ptr<Modules::Attribution::IAttributionManager> AttributionManager() const { return attributionManager; }
    std::shared_ptr<Modules::UI::IUIManager> UIManager() const { return uiManager; }
    std::shared_ptr<Modules::GameEvent::IGameEventManager> GameEventManager() const { return gameEventManager; }
    std::shared_ptr<Modules::GameMod::IGameModManager> GameModManager() const { return gameModManager; }
    std::shared_ptr<Modules::GameEconomics::IGameEconomicsManager> GameEconomicsManager() const {
        return gameEconomicsManager;
    }
    std::shared_ptr<Modules::ML::IMachineLearningManager> MLManager() const { return mlManager; }
    std::shared_ptr<Modules::Consent::IConsentManager> ConsentManager() const { return consentManager; }
    const std::shared_ptr<Common::ZeltoGlobalConfig>& ZeltoGlobalConfig() const { return zeltoGlobalConfig; }
    void SetZeltoGlobalConfig(std::shared_ptr<Common::ZeltoGlobalConfig> config) {
        zeltoGlobalConfig = std::move(config);
    }

    // The modules with their settings, in start order.
    const std::vector<std::pair<std::shared_ptr<IModule>, std::shared_ptr<ModuleSettings>>>& AppModules() const {
        return appModules;
    }

    // Internet reachability as refreshed by the root object's last frame.
    static bool InternetReachable() { return _internetReachable.load(); }
    bool IdfaReceived() const { return _idfaReceived; }

    // Any thread: queues the action on the root's main-thread queue (no delay, real time); it runs
    // at the earliest in the next frame's queue pass.
    void RunFromMainThread(std::function<void()> action);
    // Checks condition once per frame from this frame on; runs action once, in the first frame it holds.
    Engine::RoutineHandle DoAfter(std::function<bool()> condition, std::function<void()> action);

    // Asks the platform service for a download, or the removal, of the player's data.
    void RequestData(const std::string& email, const std::string& phoneNumber, const std::string& identifier);
    void DeleteData(const std::string& email, const std::string& identifier);

    // Called by name from the iOS tracking-authorisation bridge.
    void ZeltoATTCallback(const std::string& status);
    ZeltoExternals::ConcurrentEvent<const std::string&> ATTCallbackReceived;

    // The advertising-id answer of the platform facade.
    void OnIDFAResponseReceived(const std::string& advertisementId, bool trackingEnabled, const std::string& errorMsg);

    // Real seconds between two logs of the steps a stuck start-up is waiting on.
    static constexpr double StartupWaitLogInterval = 10;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    template <class M, class S>
    void startModule(const std::shared_ptr<M>& module, const std::shared_ptr<S>& settings, const char* key);
    template <class F>
    void forEachModule(const char* what, F&& call);
    void OnRootInitialized();
    void OnLoginSuccessfulEvent(bool debugPanel);
    void logStartupWait();

    std::vector<std::pair<std::shared_ptr<IModule>, std::shared_ptr<ModuleSettings>>> appModules;
    bool _idfaReceived = false;
    std::atomic<bool> started{false};

    // The framework-started listeners: kept under a lock so that a listener added during the raise
    // (from any thread) still runs once before Started is set.
    std::mutex startedMu;
    std::vector<std::pair<StartedHandle, OnZeltoSDKStartedDelegate>> OnZeltoSDKStartedEvent;  // guarded
    std::vector<std::pair<StartedHandle, OnZeltoSDKStartedDelegate>> addedWhileRaising;       // guarded
    bool raisingStarted = false;                                                              // guarded
    StartedHandle nextStartedHandle = 0;                                                      // guarded

    std::shared_ptr<Modules::ABTesting::IABTestingSettings> abTestingSettings;
    std::shared_ptr<Modules::ABTesting::IABTestingManager> abTestingManager;
    std::shared_ptr<Modules::GameState::IGameStateSettings> gameStateSettings;
    std::shared_ptr<Modules::GameState::IGameStateManager> gameStateManager;
    std::shared_ptr<Modules::Data::IDataSettings> dataSettings;
    std::shared_ptr<Modules::Data::IDataManager> dataManager;
    std::shared_ptr<Modules::Advertisement::IAdSettings> adSettings;
    std::shared_ptr<Modules::Advertisement::IAdManager> adManager;
    std::shared_ptr<Modules::Analytics::IAnalyticsSettings> analyticsSettings;
    std::shared_ptr<Modules::Analytics::IAnalyticsManager> analyticsManager;
    std::shared_ptr<Modules::Attribution::IAttributionSettings> attributionSettings;
    std::shared_ptr<Modules::Attribution::IAttributionManager> attributionManager;
    std::shared_ptr<Modules::UI::IUISettings> uiSettings;
    std::shared_ptr<Modules::UI::IUIManager> uiManager;
    std::shared_ptr<Modules::GameEvent::IGameEventSettings> gameEventSettings;
    std::shared_ptr<Modules::GameEvent::IGameEventManager> gameEventManager;
    std::shared_ptr<Modules::GameMod::IGameModSettings> gameModSettings;
    std::shared_ptr<Modules::GameMod::IGameModManager> gameModManager;
    std::shared_ptr<Modules::GameEconomics::IGameEconomicsSettings> gameEconomicsSettings;
    std::shared_ptr<Modules::GameEconomics::IGameEconomicsManager> gameEconomicsManager;
    std::shared_ptr<Modules::ML::IMachineLearningSettings> mlSettings;
    std::shared_ptr<Modules::ML::IMachineLearningManager> mlManager;
    std::shared_ptr<Modules::Consent::IConsentSettings> consentSettings;
    std::shared_ptr<Modules::Consent::IConsentManager> consentManager;

    // Platform subscriptions, removed when this object goes.
    ZeltoExternals::ConcurrentEvent<bool>::Handle loginHandle = 0;
    ZeltoExternals::ConcurrentEvent<const std::string&, bool, const std::string&>::Handle idfaHandle = 0;
    ZeltoExternals::ConcurrentEvent<>::Handle rootHandle = 0;
    double nextWaitLog = 0;
    double waitStartedAt = 0;

    static inline std::atomic<ZeltoGameManager*> instance{nullptr};
    static inline std::atomic<bool> _internetReachable{true};
};

}  // namespace Zelto::Common
