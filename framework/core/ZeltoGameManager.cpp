#include "framework/core/ZeltoGameManager.h"

#include "framework/core/MainThreadDispatch.h"
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/notifications/NotificationInitializer.h"
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/measurement/AdminPanelController.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"

#include <exception>
#include <sstream>

namespace Zelto::Common {

using Engine::Debug;
using namespace Zelto::Modules;

namespace {

template <class F>
void guarded(const std::string& what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(what + " threw: " + e.what());
    } catch (...) {
        Debug::LogException(what + " threw");
    }
}
}  // namespace

void ZeltoGameManager::Inject(Engine::Container& c) {
    abTestingSettings = c.Resolve<ABTesting::IABTestingSettings>();
    abTestingManager = c.Resolve<ABTesting::IABTestingManager>();
    gameStateSettings = c.Resolve<GameState::IGameStateSettings>();
    gameStateManager = c.Resolve<GameState::IGameStateManager>();
    dataSettings = c.Resolve<Data::IDataSettings>();
    dataManager = c.Resolve<Data::IDataManager>();
    adSettings = c.Resolve<Advertisement::IAdSettings>();
    adManager = c.Resolve<Advertisement::IAdManager>();
    analyticsSettings = c.Resolve<Analytics::IAnalyticsSettings>();
    analyticsManager = c.Resolve<Analytics::IAnalyticsManager>();
    attributionSettings = c.Resolve<Attribution::IAttributionSettings>();
    attributionManager = c.Resolve<Attribution::IAttributionManager>();
    uiSettings = c.Resolve<UI::IUISettings>();
    uiManager = c.Resolve<UI::IUIManager>();
    gameEventSettings = c.Resolve<GameEvent::IGameEventSettings>();
    gameEventManager = c.Resolve<GameEvent::IGameEventManager>();
    gameModSettings = c.Resolve<GameMod::IGameModSettings>();
    gameModManager = c.Resolve<GameMod::IGameModManager>();
    gameEconomicsSettings = c.Resolve<GameEconomics::IGameEconomicsSettings>();
    gameEconomicsManager = c.Resolve<GameEconomics::IGameEconomicsManager>();
    mlSettings = c.Resolve<ML::IMachineLearningSettings>();
    mlManager = c.Resolve<ML::IMachineLearningManager>();
    consentSettings = c.Resolve<Consent::IConsentSettings>();
    consentManager = c.Resolve<Consent::IConsentManager>();
}

void ZeltoGameManager::Awake() {
    ZeltoGameManager* expected = nullptr;
    if (!instance.compare_exchange_strong(expected, this)) {
        if (expected != this) Engine::Destroy(gameObject());
        return;
    }
    started = false;
    Engine::DontDestroyOnLoad(gameObject());
    SetRootMainThreadQueue(_zeltoMono ? _zeltoMono->Queue() : nullptr);
    if (auto platform = ZeltoExternals::PlatformFacade())
        loginHandle = platform->LoginSuccessful().Add([this](bool debugPanel) { OnLoginSuccessfulEvent(debugPanel); });
    Notifications::NotificationInitializer::Init();
}

void ZeltoGameManager::OnDestroy() {
    if (instance.load() != this) return;
    if (auto platform = ZeltoExternals::PlatformFacade()) {
        platform->LoginSuccessful().Remove(loginHandle);
        platform->IDFAResponseReceived().Remove(idfaHandle);
    }
    if (_rootInitStep) _rootInitStep->Initialized.Remove(rootHandle);
    SetRootMainThreadQueue(nullptr);
    instance = nullptr;
}

template <class M, class S>
void ZeltoGameManager::startModule(const std::shared_ptr<M>& module, const std::shared_ptr<S>& settings,
                                   const char* key) {
    if (!module) {
        Debug::LogError(std::string("[INITIALIZER] No module is bound for ") + key + ".");
        return;
    }
    if (!settings) Debug::LogError(std::string("[INITIALIZER] No settings are bound for ") + key + ".");
    appModules.emplace_back(module, settings);
    guarded(std::string("Initialize of ") + key, [&] { module->Initialize(settings); });
}

void ZeltoGameManager::Start() {
    if (auto platform = ZeltoExternals::PlatformFacade())
        idfaHandle =
            platform->IDFAResponseReceived().Add([this](const std::string& id, bool tracking, const std::string& err) {
                OnIDFAResponseReceived(id, tracking, err);
            });

    startModule(mlManager, mlSettings, ModuleKeys::ML);
    startModule(gameEventManager, gameEventSettings, ModuleKeys::GameEvent);
    startModule(dataManager, dataSettings, ModuleKeys::Data);
    startModule(gameModManager, gameModSettings, ModuleKeys::GameMod);
    startModule(abTestingManager, abTestingSettings, ModuleKeys::ABTesting);
    startModule(gameStateManager, gameStateSettings, ModuleKeys::GameState);
    startModule(adManager, adSettings, ModuleKeys::Advertisement);
    startModule(analyticsManager, analyticsSettings, ModuleKeys::Analytics);
    startModule(attributionManager, attributionSettings, ModuleKeys::Attribution);
    startModule(uiManager, uiSettings, ModuleKeys::UI);
    startModule(gameEconomicsManager, gameEconomicsSettings, ModuleKeys::GameEconomics);
    startModule(consentManager, consentSettings, ModuleKeys::Consent);

    if (!_rootInitStep) {
        Debug::LogError("[INITIALIZER] No root start-up step is set: the framework will not start.");
        return;
    }
    rootHandle = _rootInitStep->Initialized.Add([this] { OnRootInitialized(); });
    waitStartedAt = Engine::Time::realtimeSinceStartup();
    nextWaitLog = waitStartedAt + StartupWaitLogInterval;
    _rootInitStep->Run();
}

void ZeltoGameManager::OnRootInitialized() {
    std::vector<std::pair<StartedHandle, OnZeltoSDKStartedDelegate>> batch;
    {
        std::lock_guard lock(startedMu);
        if (started || raisingStarted) return;
        raisingStarted = true;
        batch = OnZeltoSDKStartedEvent;
    }
    // Listeners in subscription order; then, until none is left, those added meanwhile.
    while (true) {
        for (auto& [handle, callback] : batch) guarded("A framework-started listener", callback);
        std::lock_guard lock(startedMu);
        if (addedWhileRaising.empty()) {
            raisingStarted = false;
            started = true;
            break;
        }
        batch.swap(addedWhileRaising);
        addedWhileRaising.clear();
    }
}

ZeltoGameManager::StartedHandle ZeltoGameManager::SubscribeToZeltoSDKStartedEvent(OnZeltoSDKStartedDelegate callback) {
    if (!callback) return 0;
    {
        std::lock_guard lock(startedMu);
        if (!started) {
            StartedHandle h = ++nextStartedHandle;
            OnZeltoSDKStartedEvent.emplace_back(h, callback);
            if (raisingStarted) addedWhileRaising.emplace_back(h, std::move(callback));
            return h;
        }
    }
    callback();
    return 0;
}

void ZeltoGameManager::UnSubscribeToZeltoSDKStartedEvent(StartedHandle handle) {
    std::lock_guard lock(startedMu);
    std::erase_if(OnZeltoSDKStartedEvent, [&](auto& e) { return e.first == handle; });
    std::erase_if(addedWhileRaising, [&](auto& e) { return e.first == handle; });
}

template <class F>
void ZeltoGameManager::forEachModule(const char* what, F&& call) {
    for (auto& entry : appModules) guarded(what, [&] { call(*entry.first); });
}

void ZeltoGameManager::Update() {
    _internetReachable = Engine::Device::internetReachability() != Engine::NetworkReachability::NotReachable;
    if (started) {
        float dt = Engine::Time::deltaTime();
        forEachModule("A module's Update", [dt](IModule& m) { m.Update(dt); });
    } else if (_rootInitStep && _rootInitStep->IsInitRequested() &&
               Engine::Time::realtimeSinceStartup() >= nextWaitLog) {
        logStartupWait();
    }
}

void ZeltoGameManager::logStartupWait() {
    double now = Engine::Time::realtimeSinceStartup();
    nextWaitLog = now + StartupWaitLogInterval;
    std::string names;
    for (auto* s : SDKInitializationStep::WaitingSteps(*_rootInitStep))
        names += (names.empty() ? "" : ", ") + s->name();
    if (names.empty()) names = _rootInitStep->name();
    std::ostringstream seconds;
    seconds << static_cast<long long>(now - waitStartedAt + 0.5);
    Debug::LogWarning("[INITIALIZER] Start-up still waiting after " + seconds.str() + " s on: " + names);
}

void ZeltoGameManager::OnApplicationPause(bool paused) {
    if (!started) return;
    forEachModule("A module's OnPauseChanged", [paused](IModule& m) { m.OnPauseChanged(paused); });
}

void ZeltoGameManager::OnApplicationQuit() {
    if (!started) return;
    forEachModule("A module's OnQuitting", [](IModule& m) { m.OnQuitting(); });
}

void ZeltoGameManager::RunFromMainThread(std::function<void()> action) {
    if (!action) return;
    if (auto* runner = _zeltoMono.get()) runner->AddMainThreadCallback(std::move(action), 0, false);
    else DispatchToMainThread(std::move(action));
}

Engine::RoutineHandle ZeltoGameManager::DoAfter(std::function<bool()> condition, std::function<void()> action) {
    if (!condition || !action) return 0;
    return StartRoutine(WaitThenRun(std::move(condition), std::move(action)));
}

void ZeltoGameManager::RequestData(const std::string& email, const std::string& phoneNumber, const std::string&) {
    if (auto platform = ZeltoExternals::PlatformFacade()) platform->RequestDataDownload(email, phoneNumber);
    else Debug::LogWarning("[ZELTO PLATFORM] No platform facade: the data download request is not sent.");
}

void ZeltoGameManager::DeleteData(const std::string& email, const std::string&) {
    if (auto platform = ZeltoExternals::PlatformFacade()) platform->RequestDataRemoval(email, "");
    else Debug::LogWarning("[ZELTO PLATFORM] No platform facade: the data removal request is not sent.");
}

void ZeltoGameManager::ZeltoATTCallback(const std::string& status) {
    if (ATTCallbackReceived.Count() > 0) ATTCallbackReceived.Raise(status);
}

void ZeltoGameManager::OnLoginSuccessfulEvent(bool debugPanel) {
    Debug::Log(std::string("[[AdminPanel]]") + ZeltoExtensions::BoolText(debugPanel));
    if (!debugPanel) {
        Debug::Log("[AdminPanel] Debug Mode false");
        return;
    }
    auto platform = ZeltoExternals::PlatformFacade();
    if (!platform) return;
    platform->RunFromMainThread([] {
        Engine::Instantiate(ZeltoAdminPanel::Scripts::AdminPanelController::CanvasResource());
        Debug::Log("[AdminPanel] Initialized");
    });
}

void ZeltoGameManager::OnIDFAResponseReceived(const std::string& advertisementId, bool trackingEnabled,
                                              const std::string& errorMsg) {
    bool empty = advertisementId.empty();
    bool matched = false;
    for (char ch : advertisementId)
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '1' && ch <= '9')) matched = true;
    _idfaReceived = !empty && matched;
    Debug::Log(std::string("[IDFA] null:False:empty_string:") + ZeltoExtensions::BoolText(empty) +
               ":character_condition:" + ZeltoExtensions::BoolText(matched));
    Debug::Log(std::string("[IDFA] idfa received:") + ZeltoExtensions::BoolText(_idfaReceived));
    std::vector<std::string> eventData{advertisementId, ZeltoExtensions::BoolText(trackingEnabled), errorMsg};
    DoAfter([this] { return analyticsManager && analyticsManager->IsReadyToTrack(); },
            [this, advertisementId, eventData] {
                Debug::Log("[IDFA] Dispatching IDFA response event:" + advertisementId);
                if (gameEventManager)
                    gameEventManager->DispatchGameEvent(GameEvent::GameEventType::IDFAResponse, eventData);
            });
}

}  // namespace Zelto::Common
