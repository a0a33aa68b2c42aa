#include "framework/core/ZeltoFramework.h"

#include "engine/Runtime.h"
#include "framework/core/ContextSelector.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ZeltoGameInstaller.h"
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
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/core/steps/StartupSteps.h"

namespace Zelto::Common {

using namespace Zelto::Modules;
using StepPtr = SDKInitializationStep::StepPtr;

namespace {
// A settings installer for every context name of its module, its settings waiting for step.
template <class Installer>
std::shared_ptr<IInstaller> installer(const char* moduleKey, StepPtr step) {
    auto i = std::make_shared<Installer>();
    i->settings->_moduleInitializationStep = std::move(step);
    i->SetContextKeys(ModuleFactory::ContextNames(moduleKey));
    return i;
}
}  // namespace

ZeltoFrameworkSetup DefaultFrameworkSetup(std::shared_ptr<Common::ZeltoGlobalConfig> globalConfig) {
    ZeltoFrameworkSetup s;
    if (globalConfig) s.globalConfig = std::move(globalConfig);

    for (const char* key : {ModuleKeys::ABTesting, ModuleKeys::GameState, ModuleKeys::Data, ModuleKeys::Advertisement,
                            ModuleKeys::Analytics, ModuleKeys::Attribution, ModuleKeys::UI, ModuleKeys::GameEvent,
                            ModuleKeys::GameMod, ModuleKeys::GameEconomics, ModuleKeys::ML, ModuleKeys::Consent}) {
        auto names = ModuleFactory::ContextNames(key);
        s.defaultContextOptions.push_back({key, names.front()});
        for (auto& n : names) s.possibleContextOptions.push_back({key, n});
    }

    auto firebase = std::make_shared<FirebaseSDKInitializationStep>();
    auto firebaseAnalytics = std::make_shared<FirebaseAnalyticsInitializationStep>("FirebaseAnalyticsInitializationStep",
                                                                                  std::vector<StepPtr>{firebase});
    auto remoteConfig = std::make_shared<FirebaseABTestingInitializationStep>("FirebaseABTestingInitializationStep",
                                                                             std::vector<StepPtr>{firebase});
    auto facebook = std::make_shared<FacebookSDKInitializationStep>();
    auto gameAnalytics = std::make_shared<GameAnalyticsSDKInitializationStep>();
    auto analytics = std::make_shared<SDKInitializationStep>(
        "AnalyticsInitializationStep", std::vector<StepPtr>{firebaseAnalytics, gameAnalytics, facebook});
    auto mediation = std::make_shared<MoPubSDKInitializationStep>();
    auto ads = std::make_shared<AdManagerInitializationStep>("AdManagerInitializationStep", std::vector<StepPtr>{mediation},
                                                             mediation);
    auto consent = std::make_shared<ConsentInitializationStep>();
    auto core = std::make_shared<SDKInitializationStep>("CoreModulesInitializationStep");

    // The platform step first: the platform must be initialized before consent starts its login.
    std::vector<StepPtr> rootDeps;
    if (ZeltoExternals::PlatformFacade()) rootDeps.push_back(std::make_shared<ZeltoSDKInitializationStep>());
    for (StepPtr st : {StepPtr(consent), StepPtr(core), StepPtr(analytics), StepPtr(remoteConfig), StepPtr(ads)})
        rootDeps.push_back(st);
    s.rootInitStep = std::make_shared<SDKInitializationStep>("ZeltoRootInitializationStep", rootDeps);

    s.installers = {
        installer<ABTesting::ABTestingSettingsInstaller>(ModuleKeys::ABTesting, remoteConfig),
        installer<GameState::GameStateSettingsInstaller>(ModuleKeys::GameState, core),
        installer<Data::DataSettingsInstaller>(ModuleKeys::Data, core),
        installer<Advertisement::AdSettingsInstaller>(ModuleKeys::Advertisement, ads),
        installer<Analytics::AnalyticsSettingsInstaller>(ModuleKeys::Analytics, analytics),
        installer<Attribution::AttributionSettingsInstaller>(ModuleKeys::Attribution, core),
        installer<UI::UISettingsInstaller>(ModuleKeys::UI, core),
        installer<GameEvent::GameEventSettingsInstaller>(ModuleKeys::GameEvent, core),
        installer<GameMod::GameModSettingsInstaller>(ModuleKeys::GameMod, core),
        installer<GameEconomics::GameEconomicsSettingsInstaller>(ModuleKeys::GameEconomics, core),
        installer<ML::MachineLearningSettingsInstaller>(ModuleKeys::ML, core),
        installer<Consent::ConsentSettingsInstaller>(ModuleKeys::Consent, consent),
        std::make_shared<ZeltoGameInstaller>(),
    };
    return s;
}

void ZeltoSceneContext::Awake() {
    auto* target = root.get();
    if (!target || (ZeltoGameManager::Instance() && ZeltoGameManager::Instance() != target)) return;
    for (auto& i : installers)
        if (i) i->InstallBindings(container);
    target->Inject(container);
}

ZeltoGameManager* CreateZeltoGameManager(const ZeltoFrameworkSetup& setup) {
    if (auto* existing = ZeltoGameManager::Instance()) return existing;
    ZeltoGameManager* root = nullptr;
    // Awake runs once everything exists, in creation order: selector, scene context, runner, root.
    Engine::Runtime::Current().Build([&] {
        Engine::GameObject::Create("ContextSelector")
            ->AddComponent<ContextSelector>(setup.defaultContextOptions, setup.possibleContextOptions,
                                            setup.debugContextOptions);
        auto* go = Engine::GameObject::Create("ZeltoGameManager");
        auto* context = go->AddComponent<ZeltoSceneContext>();
        auto* runner = go->AddComponent<ZeltoMainThreadRunner>();
        root = go->AddComponent<ZeltoGameManager>();
        context->installers = setup.installers;
        context->root = root;
        root->zeltoGlobalConfig = setup.globalConfig;
        root->_zeltoMono = runner;
        root->_rootInitStep = setup.rootInitStep;
    });
    return root;
}

}  // namespace Zelto::Common
