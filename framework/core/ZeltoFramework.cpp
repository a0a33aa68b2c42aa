/*
 * Assembles the framework and starts it. DefaultFrameworkSetup builds the graph of SDK steps and
 * the installers that carry each module's settings, the two Apply functions write JSON text into
 * that setup, and CreateZeltoGameManager turns it into scene objects. The setup holds shared
 * pointers, so what the Apply functions write reaches the very settings objects that the
 * installers bind later; they belong before the manager is created. During the scene build,
 * ZeltoSceneContext runs the installers and then injects the filled container into the manager.
 */
#include "framework/core/ZeltoFramework.h"

#include "framework/core/ContextSelector.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/SettingsSections.h"
#include "framework/core/ZeltoGameInstaller.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/ZeltoMainThreadRunner.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"
#include "framework/core/modules/advertisement/IAdManager.h"
#include "framework/core/modules/analytics/IAnalyticsManager.h"
#include "framework/core/modules/attribution/IAttributionManager.h"
#include "framework/core/modules/consent/IConsentManager.h"
#include "framework/core/modules/data/IDataManager.h"
#include "framework/core/modules/gameeconomics/IGameEconomicsManager.h"
#include "framework/core/modules/gameevent/IGameEventManager.h"
#include "framework/core/modules/gamemod/CatalogueSettingsReader.h"
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/core/modules/gamestate/IGameStateManager.h"
#include "framework/core/modules/ml/IMachineLearningManager.h"
#include "framework/core/modules/ui/IUIManager.h"
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/core/steps/StartupSteps.h"
#include "framework/measurement/AdjustAttributionAdaptor.h"
#include "framework/measurement/FacebookAnalyticsAdaptor.h"
#include "framework/measurement/FirebaseAnalyticsAdaptor.h"
#include "framework/measurement/GameAnalyticsAdaptor.h"
#include "framework/measurement/ZeltoPlatformAnalyticsAdaptor.h"
#include "framework/ui/UISettingsReader.h"

#include "engine/Json.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <initializer_list>

namespace Zelto::Common {

using namespace Zelto::Modules;
using StepPtr = SDKInitializationStep::StepPtr;

// These names are also the list of members a ZeltoGlobalConfig section may have, as readSection
// refuses anything its record does not visit. A new field can be set from JSON only once it is
// added here.
JSON_RECORD(ZeltoGlobalConfig, iosAppId, buildNumber, analyticsEnabled, advertisementEnabled, attributionEnabled,
            abTestingEnabled)
}  // namespace Zelto::Common

namespace Zelto::Modules::Attribution {
// The lists stand in the records' own namespace because readSection's helper calls RecordVisit
// unqualified and relies on argument-dependent lookup. The adaptor list and appSecret are left out
// on purpose of the record: the first is read by readAttribution, the second by
// ApplyAttributionAppSecret, and an "appSecret" member in the settings text is reported as
// unknown.
JSON_RECORD(AttributionSettings, level20PassedToken, rewardedImpressionToken, interstitialImpressionToken)
JSON_RECORD(AdjustAttributionAdaptor, eventBuffering, sendInBackground, launchDeferredDeeplink, appToken, logLevel,
            environment)
}  // namespace Zelto::Modules::Attribution

namespace Zelto::Common {

namespace {
// A settings installer for every context name of its module, its settings waiting for step.
template <class Installer>
std::shared_ptr<IInstaller> installer(const char* moduleKey, StepPtr step) {
    auto i = std::make_shared<Installer>();
    i->settings->_moduleInitializationStep = std::move(step);
    // Widens the key list to all of the module's context names, so that InstallBindings matches
    // whichever of them the selector returns.
    i->SetContextKeys(ModuleFactory::ContextNames(moduleKey));
    return i;
}
}  // namespace

ZeltoFrameworkSetup DefaultFrameworkSetup(std::shared_ptr<Common::ZeltoGlobalConfig> globalConfig) {
    ZeltoFrameworkSetup s;
    // A null argument keeps the globalConfig that a new setup starts with.
    if (globalConfig) s.globalConfig = std::move(globalConfig);

    for (const char* key : {ModuleKeys::ABTesting, ModuleKeys::GameState, ModuleKeys::Data, ModuleKeys::Advertisement,
                            ModuleKeys::Analytics, ModuleKeys::Attribution, ModuleKeys::UI, ModuleKeys::GameEvent,
                            ModuleKeys::GameMod, ModuleKeys::GameEconomics, ModuleKeys::ML, ModuleKeys::Consent}) {
        // The first name becomes the module's default, so the order in ModuleFactory's list
        // matters. Every key in the loop must have at least one name, because front() on an empty
        // vector is undefined.
        auto names = ModuleFactory::ContextNames(key);
        s.defaultContextOptions.push_back({key, names.front()});
        for (auto& n : names) s.possibleContextOptions.push_back({key, n});
    }

    // Steps are built from the leaves up, since each takes its dependencies at construction. The
    // one firebase object is in two lists, so Firebase analytics and remote config depend on the
    // same initialization.
    auto firebase = std::make_shared<FirebaseSDKInitializationStep>();
    auto firebaseAnalytics = std::make_shared<FirebaseAnalyticsInitializationStep>(
        "FirebaseAnalyticsInitializationStep", std::vector<StepPtr>{firebase});
    auto remoteConfig = std::make_shared<FirebaseABTestingInitializationStep>("FirebaseABTestingInitializationStep",
                                                                              std::vector<StepPtr>{firebase});
    auto facebook = std::make_shared<FacebookSDKInitializationStep>();
    auto gameAnalytics = std::make_shared<GameAnalyticsSDKInitializationStep>();
    // Groups the three analytics SDK steps under one name, which gives the analytics module a
    // single step to wait for.
    auto analytics = std::make_shared<SDKInitializationStep>(
        "AnalyticsInitializationStep", std::vector<StepPtr>{firebaseAnalytics, gameAnalytics, facebook});
    auto mediation = std::make_shared<MoPubSDKInitializationStep>();
    auto ads = std::make_shared<AdManagerInitializationStep>("AdManagerInitializationStep",
                                                             std::vector<StepPtr>{mediation}, mediation);
    auto consent = std::make_shared<ConsentInitializationStep>();
    // Has no dependencies of its own; the eight module installers below that are not tied to
    // consent, ads, analytics or remote config share it.
    auto core = std::make_shared<SDKInitializationStep>("CoreModulesInitializationStep");

    auto platform = std::make_shared<ZeltoSDKInitializationStep>();
    // Platform events carry the framework session of the data module's tracking record.
    platform->gameSessionId = [] {
        // Looked up at each call, not captured now, because the tracking record need not exist
        // while the setup is built. The id is 0 until both the record and its data are there.
        auto tracking = Modules::Data::RootTracking();
        return tracking && tracking->Data() ? tracking->Data()->SessionID() : int64_t{0};
    };

    // The platform step first: the platform must be initialized before consent starts its login.
    std::vector<StepPtr> rootDeps;
    // The facade is tested at this moment, so it has to be in place before this function is called
    // for the platform step to join the root. The step is entered in the name map below either
    // way.
    if (ZeltoExternals::PlatformFacade()) rootDeps.push_back(platform);
    // The explicit StepPtr conversions give the initializer list one element type, as the pointers
    // are of different step classes.
    for (StepPtr st : {StepPtr(consent), StepPtr(core), StepPtr(analytics), StepPtr(remoteConfig), StepPtr(ads)})
        rootDeps.push_back(st);
    s.rootInitStep = std::make_shared<SDKInitializationStep>("ZeltoRootInitializationStep", rootDeps);
    // The settings text refers to steps through this map, so each step needs a name of its own and
    // a new step must be added here to be found.
    for (StepPtr st : {StepPtr(firebase), StepPtr(firebaseAnalytics), StepPtr(remoteConfig), StepPtr(facebook),
                       StepPtr(gameAnalytics), StepPtr(analytics), StepPtr(mediation), StepPtr(ads), StepPtr(consent),
                       StepPtr(core), StepPtr(platform), s.rootInitStep})
        s.steps.emplace(st->name(), st);

    // ZeltoSceneContext runs the installers in this order. One appended later for the same
    // settings type replaces the earlier binding when its context matches, and ZeltoGameInstaller
    // runs after the module settings installers.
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

namespace {
using Settings::readSection;

bool readABTesting(const Engine::Json::Value& section, ABTesting::ABTestingSettings& settings, std::string& why) {
    // The adapter is a name in the text but an object in the settings, so readSection is told to
    // leave it alone and it is resolved below. Without the member, the present adapter stays.
    if (!readSection(section, settings, why, {"abtestingAdapter"})) return false;
    if (auto adapter = section.find("abtestingAdapter"); adapter != section.end()) {
        // A value that is not a string is turned into its JSON text, so that the reason can still
        // show what was given, such as 5.
        std::string name = adapter->is_string() ? adapter->get<std::string>() : adapter->dump();
        settings.abtestingAdapter = ABTesting::MakeABTestingAdapter(name);
        if (!settings.abtestingAdapter) {
            why = "abtestingAdapter: no adapter named " + name +
                  " (FirebaseABTestingAdapter, EngineRemoteSettingsAdapter)";
            return false;
        }
    }
    return true;
}

// One adaptor object: its kind under "adaptor" and that kind's editor fields.
std::shared_ptr<Attribution::AttributionAdaptor> readAttributionAdaptor(const Engine::Json::Value& entry,
                                                                        std::string& why) {
    // For a non-object, end() stands in for "not found", so one test and one message cover a wrong
    // entry type, a missing kind and an unknown kind. The order of the tests keeps end() from
    // being dereferenced.
    auto kind = entry.is_object() ? entry.find("adaptor") : entry.end();
    if (kind == entry.end() || !kind->is_string() || kind->get<std::string>() != "AdjustAttributionAdaptor") {
        why = "adaptor: expected \"AdjustAttributionAdaptor\"";
        return nullptr;
    }
    auto adjust = std::make_shared<Attribution::AdjustAttributionAdaptor>();
    if (!readSection(entry, *adjust, why, {"adaptor"})) return nullptr;
    using Sdk::Attribution::AdjustEnvironment;
    using Sdk::Attribution::AdjustLogLevel;
    // The text gives these enums as numbers, so the range is checked after reading: environment 2
    // or logLevel 8 yields a reason, not an adaptor.
    if (adjust->environment != AdjustEnvironment::Sandbox && adjust->environment != AdjustEnvironment::Production) {
        why = "environment: expected 0 (Sandbox) or 1 (Production)";
        return nullptr;
    }
    if (adjust->logLevel < AdjustLogLevel::Verbose || adjust->logLevel > AdjustLogLevel::Suppress) {
        why = "logLevel: expected 1 (Verbose) to 7 (Suppress)";
        return nullptr;
    }
    return adjust;
}

bool readAttribution(const Engine::Json::Value& section, Attribution::AttributionSettings& settings, std::string& why) {
    if (!readSection(section, settings, why, {"attributionAdaptors"})) return false;
    auto list = section.find("attributionAdaptors");
    // An absent list keeps the adaptors already set, whereas an empty array replaces them with
    // none.
    if (list == section.end()) return true;
    if (!list->is_array()) {
        why = "attributionAdaptors: expected an array";
        return false;
    }
    // Adaptors are collected apart and handed over only when every entry has been read, so a bad
    // entry leaves the previous list in place. The token fields have been written by then.
    std::vector<std::shared_ptr<Attribution::AttributionAdaptor>> adaptors;
    for (size_t i = 0; i < list->size(); ++i) {
        auto adaptor = readAttributionAdaptor((*list)[i], why);
        if (!adaptor) {
            // Puts the position in front of the entry's own reason, as in "attributionAdaptors[1]:
            // environment: expected 0 (Sandbox) or 1 (Production)".
            why = "attributionAdaptors[" + std::to_string(i) + "]: " + why;
            return false;
        }
        adaptors.push_back(std::move(adaptor));
    }
    settings.SetAttributionAdaptors(std::move(adaptors));
    return true;
}

// Quoted in the reason for an unknown kind; it has to be kept in step with the names tested in
// makeAnalyticsAdaptor.
constexpr const char* analyticsKinds =
    "ZeltoPlatformAnalyticsAdaptor, FirebaseAnalyticsAdaptor, GameAnalyticsAdaptor, FacebookAnalyticsAdaptor";

// A new analytics adaptor of the kind; null for a kind there is not.
std::shared_ptr<Analytics::AnalyticsAdaptor> makeAnalyticsAdaptor(const std::string& kind) {
    if (kind == "ZeltoPlatformAnalyticsAdaptor") return std::make_shared<Analytics::ZeltoPlatformAnalyticsAdaptor>();
    if (kind == "FirebaseAnalyticsAdaptor") return std::make_shared<Analytics::FirebaseAnalyticsAdaptor>();
    if (kind == "GameAnalyticsAdaptor") return std::make_shared<Analytics::GameAnalyticsAdaptor>();
    if (kind == "FacebookAnalyticsAdaptor") return std::make_shared<Analytics::FacebookAnalyticsAdaptor>();
    return nullptr;
}

// One analytics adaptor object (at `path` in the section): its kind under "adaptor" and the name
// of a step of the setup under "initStep".
std::shared_ptr<Analytics::AnalyticsAdaptor> readAnalyticsAdaptor(const Engine::Json::Value& entry,
                                                                  const ZeltoFrameworkSetup& setup,
                                                                  const std::string& path, std::string& why) {
    if (!entry.is_object()) {
        why = path + ": expected an object";
        return nullptr;
    }
    // Members are checked by hand because both are names to resolve, not record fields that
    // readSection could fill.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "adaptor" && it.key() != "initStep") {
            why = path + ": unknown member '" + it.key() + "'";
            return nullptr;
        }
    auto kind = entry.find("adaptor");
    // An absent kind gives an empty name, which makeAnalyticsAdaptor refuses like any unknown one;
    // the message then tells the two apart. A number such as 7 is reported as no adaptor "7".
    std::string kindName = kind == entry.end() ? "" : kind->is_string() ? kind->get<std::string>() : kind->dump();
    auto adaptor = makeAnalyticsAdaptor(kindName);
    if (!adaptor) {
        why = path + (kind == entry.end() ? ".adaptor: missing"
                                          : ".adaptor: no adaptor \"" + kindName + "\" (" + analyticsKinds + ")");
        return nullptr;
    }
    auto step = entry.find("initStep");
    if (step == entry.end()) {
        why = path + ".initStep: missing";
        return nullptr;
    }
    std::string stepName = step->is_string() ? step->get<std::string>() : step->dump();
    // Any step in the setup's map may be named, including the platform step when it is not among
    // the root's dependencies.
    auto found = setup.steps.find(stepName);
    if (found == setup.steps.end()) {
        why = path + ".initStep: no step \"" + stepName + "\"";
        return nullptr;
    }
    adaptor->name = kindName;
    // The adaptor shares the setup's step object, so it refers to the same initialization as the
    // rest of the graph.
    adaptor->initStep = found->second;
    return adaptor;
}

bool readAnalytics(const Engine::Json::Value& section, Analytics::AnalyticsSettings& settings,
                   const ZeltoFrameworkSetup& setup, std::string& why) {
    if (!section.is_object()) {
        why = "expected an object";
        return false;
    }
    // The adaptor list is the only member this section can have, so no record is read and anything
    // else is refused.
    for (auto it = section.begin(); it != section.end(); ++it)
        if (it.key() != "analyticsAdaptors") {
            why = "unknown member '" + it.key() + "'";
            return false;
        }
    auto list = section.find("analyticsAdaptors");
    if (list == section.end()) return true;
    if (!list->is_array()) {
        why = "analyticsAdaptors: expected an array";
        return false;
    }
    std::vector<std::shared_ptr<Analytics::AnalyticsAdaptor>> adaptors;
    for (size_t i = 0; i < list->size(); ++i) {
        // The path is passed down because the entry reader builds complete reasons itself, such as
        // "analyticsAdaptors[0].initStep: missing".
        auto adaptor = readAnalyticsAdaptor((*list)[i], setup, "analyticsAdaptors[" + std::to_string(i) + "]", why);
        if (!adaptor) return false;
        adaptors.push_back(std::move(adaptor));
    }
    settings.SetAnalyticsAdaptors(std::move(adaptors));
    return true;
}

// The setup's installer of type I; null when it has none.
template <class I>
std::shared_ptr<I> findInstaller(const ZeltoFrameworkSetup& setup) {
    std::shared_ptr<I> found;
    // There is no early exit: a later match overwrites an earlier one, which is how the last
    // installer of the type is returned.
    for (auto& i : setup.installers)
        if (auto match = std::dynamic_pointer_cast<I>(i)) found = match;
    return found;
}

// Reads the section into the settings of the setup's last installer of that type (the one whose
// binding wins).
template <class Installer, class Read>
bool readInstalled(const ZeltoFrameworkSetup& setup, const Engine::Json::Value& section, std::string& why, Read read) {
    auto last = findInstaller<Installer>(setup);
    if (!last) {
        why = "the setup has no installer for it";
        return false;
    }
    // The reader writes straight into the object that the installer will bind, so the installer's
    // settings pointer must be set, as default construction leaves it.
    return read(section, *last->settings, why);
}
}  // namespace

bool ApplyFrameworkSettings(std::string_view json, ZeltoFrameworkSetup& setup, std::string* error) {
    std::string why;
    // why is captured by reference and read when fail runs, so each reader has to fill it before
    // returning false. A section of the wrong type then reads "member 'ZeltoGlobalConfig':
    // expected an object". With a null error pointer the text is dropped and only the result
    // remains.
    auto fail = [&](const std::string& member) {
        if (error) *error = (member.empty() ? "" : "member '" + member + "': ") + why;
        return false;
    };
    Engine::Json::Value doc;
    if (!Engine::Json::Parse(json, doc, &why)) return fail("");
    if (!doc.is_object()) {
        why = "expected an object";
        return fail("");
    }
    // Sections are applied one by one and the first failure ends the loop; sections read before it
    // stay applied, so a false result can leave the setup partly changed.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& member = it.key();
        if (member == "ZeltoGlobalConfig") {
            // Gives the section an object to fill when the setup came without one;
            // CreateZeltoGameManager later hands that object to the manager.
            if (!setup.globalConfig) setup.globalConfig = std::make_shared<ZeltoGlobalConfig>();
            if (!readSection(it.value(), *setup.globalConfig, why)) return fail(member);
        } else if (member == ModuleKeys::ABTesting) {
            if (!readInstalled<ABTesting::ABTestingSettingsInstaller>(setup, it.value(), why, readABTesting))
                return fail(member);
        } else if (member == ModuleKeys::Advertisement) {
            // readSection is a template with a defaulted fourth parameter, so it cannot be passed
            // on as it is; the lambda fixes the record type and the three-argument form that
            // readInstalled calls.
            auto read = [](const Engine::Json::Value& section, Advertisement::AdSettings& settings, std::string& w) {
                return readSection(section, settings, w);
            };
            if (!readInstalled<Advertisement::AdSettingsInstaller>(setup, it.value(), why, read)) return fail(member);
        } else if (member == ModuleKeys::Attribution) {
            if (!readInstalled<Attribution::AttributionSettingsInstaller>(setup, it.value(), why, readAttribution))
                return fail(member);
        } else if (member == ModuleKeys::GameMod) {
            if (!readInstalled<GameMod::GameModSettingsInstaller>(setup, it.value(), why, GameMod::ReadGameModSettings))
                return fail(member);
        } else if (member == ModuleKeys::GameEconomics) {
            if (!readInstalled<GameEconomics::GameEconomicsSettingsInstaller>(setup, it.value(), why,
                                                                              GameEconomics::ReadGameEconomicsSettings))
                return fail(member);
        } else if (member == ModuleKeys::Analytics) {
            // Captures the setup because the entries name steps that have to be looked up in it.
            auto read = [&setup](const Engine::Json::Value& section, Analytics::AnalyticsSettings& settings,
                                 std::string& w) { return readAnalytics(section, settings, setup, w); };
            if (!readInstalled<Analytics::AnalyticsSettingsInstaller>(setup, it.value(), why, read))
                return fail(member);
        } else if (member == ModuleKeys::UI) {
            // The UI reader gets a lookup function and not the setup itself; an unknown step name
            // comes back as null.
            auto steps = [&setup](const std::string& name) {
                auto found = setup.steps.find(name);
                return found == setup.steps.end() ? nullptr : found->second;
            };
            auto read = [&steps](const Engine::Json::Value& section, UI::UISettings& settings, std::string& w) {
                return UI::ReadUISettings(section, settings, steps, w);
            };
            if (!readInstalled<UI::UISettingsInstaller>(setup, it.value(), why, read)) return fail(member);
        } else {
            // Modules without a branch above, such as game state or consent, end here too,
            // although the setup has installers for them. A new branch needs its name added to
            // this text.
            why = "no such module or asset (ZeltoGlobalConfig, ab-testing-module, advertisement-module, "
                  "attribution-module, analytics-module, game-mod-module, game-economics-module, ui-module)";
            return fail(member);
        }
    }
    return true;
}

bool ApplyAttributionAppSecret(std::string_view json, ZeltoFrameworkSetup& setup, std::string* error) {
    std::string why;
    auto fail = [&] {
        if (error) *error = why;
        return false;
    };
    Engine::Json::Value doc;
    if (!Engine::Json::Parse(json, doc, &why)) return fail();
    // Read into a local object first, so no adaptor is changed until all checks have passed.
    Attribution::AdjustAppSecret secret;
    if (!readSection(doc, secret, why)) return fail();
    // readSection's own check finds unknown members, not missing ones, so presence is tested here
    // and an incomplete secret is refused by name.
    for (const char* name : {"appSecretID", "appSecretInfo1", "appSecretInfo2", "appSecretInfo3", "appSecretInfo4"})
        if (!doc.contains(name)) {
            why = std::string("member '") + name + "' is missing";
            return fail();
        }
    // Reaches just the Adjust adaptors present now, in the last attribution installer. Settings
    // text with an adaptor list puts new adaptors in their place, so it has to be applied before
    // this call. Finding no installer or no such adaptor is not an error, and the result is still
    // true.
    if (auto attribution = findInstaller<Attribution::AttributionSettingsInstaller>(setup))
        for (auto& adaptor : attribution->settings->attributionAdaptors)
            if (auto adjust = std::dynamic_pointer_cast<Attribution::AdjustAttributionAdaptor>(adaptor))
                adjust->appSecret = secret;
    return true;
}

void ZeltoSceneContext::Awake() {
    auto* target = root.get();
    // Instance() can still be null here, because this Awake comes before the manager's own; that
    // counts as leave to go on. If another manager is already the instance, nothing is bound or
    // injected for this one.
    if (!target || (ZeltoGameManager::Instance() && ZeltoGameManager::Instance() != target)) return;
    for (auto& i : installers)
        if (i) i->InstallBindings(container);
    // Injection follows the whole loop, because a later installer may replace an earlier binding
    // and the manager must see the final ones.
    target->Inject(container);
}

ZeltoGameManager* CreateZeltoGameManager(const ZeltoFrameworkSetup& setup) {
    // A repeated call returns the existing manager and ignores the setup it was given.
    if (auto* existing = ZeltoGameManager::Instance()) return existing;
    ZeltoGameManager* root = nullptr;
    // Awake runs once everything exists, in creation order: selector, scene context, runner, root.
    Engine::Runtime::Current().Build([&] {
        // The selector has to awake before the scene context, since the settings installers ask
        // ContextSelector::Instance() for each module's context and get an empty one without it.
        Engine::GameObject::Create("ContextSelector")
            ->AddComponent<ContextSelector>(setup.defaultContextOptions, setup.possibleContextOptions,
                                            setup.debugContextOptions);
        auto* go = Engine::GameObject::Create("ZeltoGameManager");
        // Added ahead of the manager so that its Awake injects the manager before the manager's
        // own Awake runs.
        auto* context = go->AddComponent<ZeltoSceneContext>();
        auto* runner = go->AddComponent<ZeltoMainThreadRunner>();
        root = go->AddComponent<ZeltoGameManager>();
        // Assigning after the components are created is still in time, because Awake waits until
        // this function has finished. Without context->root, the context would return at once and
        // inject nothing.
        context->installers = setup.installers;
        context->root = root;
        root->zeltoGlobalConfig = setup.globalConfig;
        root->_zeltoMono = runner;
        root->_rootInitStep = setup.rootInitStep;
    });
    return root;
}

}  // namespace Zelto::Common
