// The game. With a display it is shown in a window on the real clock, the automation console
// reading standard input beside it; otherwise (or with --headless or --script) it runs headless on
// the simulated clock behind the console: commands come from a script (--script) or from standard
// input, and the screen is printed after each command.
// By default the local backend runs in-process with its store in the persistent data folder, and the
// platform service on a loopback port; --backend points the game at a running trevolo-server, which
// serves both, instead.
#include "app/trevolo/EmbeddedServices.h"

#include "server/Config.h"

#include "backend/scenes/GameScenes.h"

#include "ads/ScriptedAdvert.h"
#include "backend/AWS.h"
#include "backend/PlatformConnection.h"
#include "bonus/CurrencyController.h"
#include "draws/LinesManager.h"
#include "shell/PopupsManager.h"

#include "framework/examples/cutter/CutterSample.h"
#include "framework/ui/consent/ConsentPrefabs.h"

#include "sdk/functions/HttpFunctionClient.h"
#include "sdk/notifications/Notifications.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/social/LocalSocial.h"
#include "sdk/store/Store.h"

#include "wire/platform/Endpoints.h"

#include "engine/DateTime.h"
#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/automation/Console.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/UrlCheck.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SnapshotRecorder.h"
#include "engine/window/WindowFrontEnd.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: trevolo [--headless] [--window WxH] [--script FILE] [--backend URL] [--data DIR] [--social FILE] "
    "[--store FILE] [--remote-config FILE] [--server-config FILE] [--ads FILE] [--attribution-secret FILE] "
    "[--notifications FILE] [--debug-panel] [--snapshot DIR] [--start TIME] [--sample NAME] [--help]\n"
    "  Shows the game in a window when a display is available (the console's commands work on standard\n"
    "  input beside it; closing the window quits). Otherwise it starts the game headless behind the\n"
    "  automation console: without --script it runs the start-up, prints the screen and then reads\n"
    "  commands from standard input (screen, tap, until, wait, clock, quit, ...), printing the screen\n"
    "  after each; it ends at the end of the input or on quit.\n"
    "  --headless      no window even when a display is available\n"
    "  --window WxH    the window's size in pixels (default 540x960); the screen is scaled to fit\n"
    "  --script FILE   runs the commands of FILE from the first frame on and exits with 0 when all\n"
    "                  succeeded, 1 at the first that failed (headless)\n"
    "  --backend URL   uses a running trevolo-server (http://127.0.0.1:PORT) for the server functions,\n"
    "                  the static files and the platform service, instead of the backend and the\n"
    "                  platform service embedded in the game\n"
    "  --data DIR      the persistent data folder (preferences, device id, the embedded backend's store)\n"
    "  --social FILE   scripts the local Facebook and Apple sign-in services from a JSON file (a held\n"
    "                  session, a failing or cancelled login, the profile); without it nobody is logged in\n"
    "  --store FILE    scripts the local store from a JSON file: {\"owned\": [\"trevolo.vip.monthly\"],\n"
    "                  \"outcomes\": [\"cancelled\", {\"fail\": \"Card declined\"}, \"purchased\"]} (subscriptions "
    "owned\n"
    "                  from the start; how the next purchases end, then purchased); without it every purchase\n"
    "                  succeeds. Subscriptions bought are kept in the data folder\n"
    "  --remote-config FILE  the remote values the local remote-config service fetches, from a JSON file:\n"
    "                  {\"values\": {\"useMLConfigs\": true, ...}, \"fetch\": \"succeed\" or \"fail\"}\n"
    "  --server-config FILE  JSON merged over the embedded backend's shipped defaults, as trevolo-server's\n"
    "                  --config (rules, content, scripted draw results); not with --backend\n"
    "  --ads FILE      scripts the ads from a JSON file. \"rewarded\" and \"interstitial\" attach the game's\n"
    "                  scripted ad provider: {\"rewarded\": {\"readyAfter\": 2, \"outcome\": \"reward\",\n"
    "                  \"showSeconds\": 3}, \"interstitial\": {\"readyAfter\": 1, \"outcome\": \"dismiss\"}} (no\n"
    "                  readyAfter: never; outcomes dismiss, reward, noReward, fail; a shown ad is a full-screen\n"
    "                  ADVERT panel). \"networks\" scripts the local ad networks per ad unit id:\n"
    "                  {\"networks\": {\"UNIT\": {\"outcomes\": [{\"fill\": false, \"error\": \"No fill\"}],\n"
    "                  \"otherwise\": {\"fill\": true}, \"latencySeconds\": 0.5, \"expirySeconds\": 1800,\n"
    "                  \"showSeconds\": 5, \"playError\": \"\", \"impression\": {\"networkName\": ...}}},\n"
    "                  and \"bids\" the header bidder per slot id: {\"bids\": {\"SLOT\": [{\"win\": false,\n"
    "                  \"text\": \"No bid\"}]}}; without it every ad fills after half a second\n"
    "  --attribution-secret FILE  the attribution service's app secret, from a local JSON file kept out\n"
    "                  of the program: {\"appSecretID\": 1, \"appSecretInfo1\": ..., \"appSecretInfo4\": ...};\n"
    "                  without it the service starts without a secret\n"
    "  --notifications FILE  scripts the local notification service from a JSON file: whether the player\n"
    "                  lets the game notify and the notification the game was opened from:\n"
    "                  {\"enabled\": true, \"launchIntent\": {\"id\": 1, \"title\": ..., \"text\": ...,\n"
    "                  \"channel\": ...}}; without it notifications are enabled and nothing opened the game\n"
    "  --debug-panel   the embedded platform service marks every login as a developer's, so the\n"
    "                  framework opens its admin panel (a floating ADMIN button); not with --backend\n"
    "  --snapshot DIR  writes a PNG of the screen to DIR each time it changes\n"
    "  --start TIME    starts the clock, the game's and the embedded backend's, at that UTC time\n"
    "                  (2027-01-05T09:30:00Z) instead of now; in the window it runs on from there\n"
    "  --sample NAME   runs a sample scene of the framework instead of the game, over the same local\n"
    "                  services; the samples: cutter (the framework's UI: its panels, settings sub-menu,\n"
    "                  shop badge and level progress)\n";

// The sample scenes of --sample.
constexpr const char* kSamples = "cutter";

struct Options {
    std::string script;
    std::string backend;
    std::string data;
    std::string snapshotDir;
    std::string social;
    std::string store;
    std::string serverConfig;
    std::string remoteConfig;
    std::string ads;
    std::string attributionSecret;
    std::string sample;
    std::string notifications;
    bool debugPanel = false;
    bool help = false;
    bool headless = false;
    Engine::WindowSettings window;
    std::optional<int64_t> start;  // Unix ms
};

// A UTC time written as 2027-01-05T09:30:00Z, in Unix ms; no other form.
std::optional<int64_t> parseStart(std::string_view text) {
    Engine::DateTime t;
    if (text.size() != 20 || text[10] != 'T' || text[19] != 'Z' || !Engine::DateTime::TryParse(text, t)) return {};
    return t.ToUnixMs();
}

// Plain http only to this machine; https to any host; the host read as libcurl will read it.
bool acceptableBackend(const std::string& url, std::string& why) {
    if (Engine::IsSecureOrLoopbackUrl(url, &why)) return true;
    why = "--backend: " + why;
    return false;
}

bool parse(int argc, char** argv, Options& o, std::string& why) {
    struct Flag {
        const char* name;
        std::string* value;  // null: takes no value
    };
    const std::vector<Flag> flags = {{"--script", &o.script},
                                     {"--backend", &o.backend},
                                     {"--data", &o.data},
                                     {"--snapshot", &o.snapshotDir},
                                     {"--social", &o.social},
                                     {"--store", &o.store},
                                     {"--remote-config", &o.remoteConfig},
                                     {"--server-config", &o.serverConfig},
                                     {"--ads", &o.ads},
                                     {"--attribution-secret", &o.attributionSecret},
                                     {"--sample", &o.sample},
                                     {"--notifications", &o.notifications}};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--headless" || arg == "--debug-panel") {
            (arg == "--headless" ? o.headless : o.debugPanel) = true;
            continue;
        }
        if (arg == "--window") {
            if (i + 1 >= argc || !Engine::WindowFrontEnd::ParseSize(argv[++i], o.window.width, o.window.height)) {
                why = "--window takes WxH, e.g. 720x1280";
                return false;
            }
            continue;
        }
        if (arg == "--start") {
            if (i + 1 >= argc || !(o.start = parseStart(argv[++i]))) {
                why = "--start takes a UTC time such as 2027-01-05T09:30:00Z";
                return false;
            }
            continue;
        }
        bool known = false;
        for (const auto& f : flags) {
            if (arg != f.name) continue;
            if (i + 1 >= argc) {
                why = std::string(f.name) + " needs a value";
                if (f.value == &o.sample) why += std::string(": a sample's name (") + kSamples + ")";
                return false;
            }
            *f.value = argv[++i];
            known = true;
            if (f.value == &o.sample && o.sample != "cutter") {
                why = "--sample: no sample named '" + o.sample + "' (the samples: " + kSamples + ")";
                return false;
            }
        }
        if (known) continue;
        why = "unknown option '" + std::string(arg) + "'";
        return false;
    }
    if (!o.backend.empty() && !acceptableBackend(o.backend, why)) return false;
    if (!o.backend.empty() && !o.serverConfig.empty()) {
        why = "--server-config configures the embedded backend: not with --backend";
        return false;
    }
    if (!o.backend.empty() && o.debugPanel) {
        why =
            "--debug-panel configures the embedded platform service: not with --backend (trevolo-server --debug-panel)";
        return false;
    }
    return true;
}

int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Runs the start-up up to the main scene, stopping early while the framework's consent popup waits
// for the player's answer (or giving up after two minutes of game time, leaving the splash up, when
// the framework's consent never completes), then on until the lobby is up with no popup over it, or
// the player has a choice to make (a new player's currency), for at most 30 s of game time.
bool consentWaits() {
    auto* popup = Engine::GameObject::Find(Zelto::UI::ConsentPopupResource);
    return popup && popup->activeInHierarchy();
}

void runStartup(Engine::Runtime& runtime) {
    bool reached = runtime.RunUntil(
        [&] { return consentWaits() || Engine::SceneManager::GetActiveScene().name() == GameScenes::Main; }, 120);
    if (!reached || consentWaits()) return;
    runtime.RunUntil(
        [] {
            auto up = [](const Engine::Ref<Engine::GameObject>& popup) { return popup && popup->activeInHierarchy(); };
            auto* popups = PopupsManager::instance;
            if (LinesManager::instance && LinesManager::instance->lobbyReady && popups && !up(popups->introPopup) &&
                !up(popups->loadingPopup))
                return true;
            auto* currency = CurrencyController::instance;
            return currency && currency->currenciesPopup && currency->currenciesPopup->activeInHierarchy();
        },
        30);
    runtime.Frame();
}

// The sample's start-up: until the framework's consent popup waits for the player's answer or the
// framework has started, for at most two minutes of game time.
void runSampleStartup(Engine::Runtime& runtime) {
    runtime.RunUntil(
        [] {
            auto* root = Zelto::Common::ZeltoGameManager::Instance();
            return consentWaits() || (root && root->Started());
        },
        120);
    runtime.Frame();
}

// The command word of a line; "" for a blank line or a comment.
std::string commandOf(const std::string& line) {
    std::vector<std::string> words;
    if (!Engine::Automation::SplitCommand(line, words)) return "?";
    return words.empty() || words[0].starts_with("#") ? std::string() : words[0];
}

// Reads commands from standard input until its end or quit; prints each answer and the screen.
int runConsole(Engine::Automation::Console& console, Engine::Runtime& runtime, void (*startup)(Engine::Runtime&)) {
    using Engine::Automation::Console;
    bool interactive = isatty(STDIN_FILENO);
    startup(runtime);
    std::cout << Console::ScreenText();
    if (interactive) std::cout << "Type help for the commands.\n";
    std::string line;
    while (!console.quitRequested()) {
        if (interactive) std::cout << "> " << std::flush;
        if (!std::getline(std::cin, line)) break;
        std::string command = commandOf(line);
        if (command.empty()) continue;
        if (!interactive) std::cout << "> " << line << "\n";
        auto result = console.Execute(line);
        std::cout << result.Text();
        if (console.quitRequested()) break;
        if (command != "screen") std::cout << Console::ScreenText();
        std::cout.flush();
    }
    if (interactive) std::cout << "\n";
    return 0;
}

// Reads and parses the settings file of an option; false once the message naming the file is written.
template <class Settings>
bool readSettingsFile(const char* option, const std::string& path, Settings& out,
                      bool (*parse)(const std::string&, Settings&, std::string*)) {
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string why;
    if (file && parse(text, out, &why)) return true;
    std::fprintf(stderr, "trevolo: %s %s: %s\n", option, path.c_str(), file ? why.c_str() : "cannot read the file");
    return false;
}

using FrameworkSetupFn = std::function<Zelto::Common::ZeltoFrameworkSetup()>;

// The local services' scripts (--social, --remote-config) and the embedded backend's configuration
// (--server-config); false once a bad file's message is written.
bool readServiceOptions(const Options& options, std::string& serverConfig) {
    if (!options.social.empty()) {
        Sdk::Social::SocialSettings social;
        if (!readSettingsFile("--social", options.social, social, Sdk::Social::ParseSocialSettings)) return false;
        Sdk::Social::InstallLocalServices(social);
    }
    if (!options.store.empty()) {
        Sdk::Store::LocalStoreSettings store;
        if (!readSettingsFile("--store", options.store, store, Sdk::Store::ParseStoreSettings)) return false;
        Sdk::Store::InstallLocalService(store);
    }
    if (!options.notifications.empty()) {
        Sdk::Notifications::NotificationSettings notifications;
        if (!readSettingsFile("--notifications", options.notifications, notifications,
                              Sdk::Notifications::ParseNotificationSettings))
            return false;
        Sdk::Notifications::InstallLocalService(notifications);
    }
    if (!options.remoteConfig.empty()) {
        Sdk::RemoteConfig::RemoteConfigSettings remoteConfig;
        if (!readSettingsFile("--remote-config", options.remoteConfig, remoteConfig,
                              Sdk::RemoteConfig::ParseRemoteConfigSettings))
            return false;
        Sdk::RemoteConfig::InstallLocalService(remoteConfig);
    }
    if (options.serverConfig.empty()) return true;
    // Checked here, as the backend will load it, so that a bad file ends the program at once.
    auto check = [](const std::string& text, std::string& out, std::string* why) {
        Server::ServerConfig config;
        if (!Server::LoadConfig(text, config, *why)) return false;
        out = text;
        return true;
    };
    return readSettingsFile<std::string>("--server-config", options.serverConfig, serverConfig, check);
}

// The ads' scripts (--ads) and the attribution secret (--attribution-secret), given to the game's
// scenes and to the sample's framework; false once a bad file's message is written.
bool readFrameworkOptions(const Options& options, GameScenes::Settings& scenes, FrameworkSetupFn& sampleFramework) {
    if (!options.ads.empty()) {
        AdsSettings ads;
        if (!readSettingsFile("--ads", options.ads, ads, ParseAdsSettings)) return false;
        if (ads.scriptsAdvert) scenes.main.scriptedAds = ads;
        Sdk::Mediation::InstallLocalAdNetworks(ads.networks);
    }
    if (options.attributionSecret.empty()) return true;
    auto check = [](const std::string& text, std::string& out, std::string* why) {
        auto setup = Zelto::Common::DefaultFrameworkSetup();
        if (!Zelto::Common::ApplyAttributionAppSecret(text, setup, why)) return false;
        out = text;
        return true;
    };
    std::string secret;
    if (!readSettingsFile<std::string>("--attribution-secret", options.attributionSecret, secret, check)) return false;
    auto withSecret = [secret](FrameworkSetupFn framework) {
        return [secret, framework] {
            auto setup = framework();
            Zelto::Common::ApplyAttributionAppSecret(secret, setup);
            return setup;
        };
    };
    scenes.splash.framework = withSecret(GameFrameworkSetup);
    sampleFramework = withSecret(sampleFramework);
    return true;
}

// The embedded backend and platform service, or a running trevolo-server (--backend), for the game's
// function client and platform connection; false once the reason is written.
bool connectServices(const Options& options, GameScenes::Settings& scenes, const std::string& serverConfig,
                     std::unique_ptr<EmbeddedServices>& embedded, std::unique_ptr<PlatformConnection>& platform) {
    PlatformConnection::Settings platformSettings;
    if (options.backend.empty()) {
        std::string error;
        embedded = EmbeddedServices::Start({Engine::Device::persistentDataPath(), scenes.main.addresses.All(),
                                            platformSettings.apiKey, serverConfig, options.debugPanel},
                                           &error);
        if (!embedded) {
            std::fprintf(stderr, "trevolo: the embedded backend cannot start: %s\n", error.c_str());
            return false;
        }
        AWS::SetFunctionClient(embedded->backend.functions);
        platformSettings.calls = embedded->PlatformCalls();
        if (platformSettings.calls) platform = PlatformConnection::Open(platformSettings);
    } else {
        scenes.main.addresses = BackendAddresses::ForServer(options.backend);
        Sdk::Functions::HttpFunctionClientSettings settings;
        settings.endpoint = options.backend;
        settings.identityFile = Engine::Device::persistentDataPath() + "/identity.json";
        AWS::SetFunctionClient(std::make_shared<Sdk::Functions::HttpFunctionClient>(settings));
        // trevolo-server serves the platform service beside the functions.
        std::string base = options.backend;
        while (!base.empty() && base.back() == '/') base.pop_back();
        platformSettings.url = base + ZeltoExternals::Oskel::BackendPath;
        platform = PlatformConnection::Open(platformSettings);
    }
    return true;
}

// The game's splash, or with --sample the sample's scene.
void loadFirstScene(const Options& options, const GameScenes::Settings& scenes, const FrameworkSetupFn& sample) {
    if (options.sample.empty()) {
        GameScenes::Register(scenes);
        Engine::SceneManager::LoadScene(GameScenes::Splash);
    } else {
        Zelto::Examples::Games::Cutter::RegisterCutterScene(sample);
        Engine::SceneManager::LoadScene(Zelto::Examples::Games::Cutter::SceneName);
    }
}

// The runtime and its front-end: the window on the real clock when one can open, else the console
// on the simulated clock (the script's commands, or standard input after the start-up); the exit status.
int runFrontEnd(const Options& options, std::ifstream& script, const GameScenes::Settings& scenes,
                const FrameworkSetupFn& sample) {
    std::string noWindow;
    bool windowed = !options.headless && options.script.empty() && Engine::WindowFrontEnd::Available(&noWindow);
    auto named = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!windowed && !options.headless && options.script.empty() && (named("DISPLAY") || named("WAYLAND_DISPLAY")))
        std::fprintf(stderr, "trevolo: no window (%s): the game runs in the console\n", noWindow.c_str());
    Engine::RuntimeSettings settings;
    settings.simulated = !windowed;
    settings.startUnixMs = options.start;
    if (!settings.startUnixMs && !windowed)
        settings.startUnixMs = systemNowMs();  // simulated frames from the real date on
    Engine::Runtime runtime(settings);
    Engine::ScreenCapture::InstallConsoleSnapshot();
    std::unique_ptr<Engine::SnapshotRecorder> snapshots;
    if (!options.snapshotDir.empty()) snapshots = std::make_unique<Engine::SnapshotRecorder>(options.snapshotDir);

    loadFirstScene(options, scenes, sample);
    runtime.Frame();  // the first scene is up

    Engine::Automation::Console console;
    int status = 0;
    if (windowed) {
        status = Engine::WindowFrontEnd::Run(runtime, options.window);
        if (status != 0) std::fprintf(stderr, "trevolo: the window cannot be opened (--headless runs without one)\n");
    } else {
        status = script.is_open()
                     ? console.RunScript(script, std::cout)
                     : runConsole(console, runtime, options.sample.empty() ? runStartup : runSampleStartup);
    }
    if (!console.quitRequested()) runtime.Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string why;
    if (!parse(argc, argv, options, why)) {
        std::fprintf(stderr, "trevolo: %s\n%s", why.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::fprintf(stderr, "trevolo: cannot read the script '%s'\n", options.script.c_str());
            return 2;
        }
    }
    std::string serverConfig;
    if (!readServiceOptions(options, serverConfig)) return 2;
    if (!options.data.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.data, ec);
        Engine::Device::SetPersistentDataPath(std::filesystem::absolute(options.data).string());
    }
    Engine::Debug::SetConsoleOutput(false);  // the console's `log` command shows the log
    options.window.title = "Trevolo";
    Engine::Device::SetProductName("Trevolo");
    Engine::CurlOptions http;
    http.userAgent = "Trevolo/1.0";
    Engine::Http::SetDefaultOptions(http);

    GameScenes::Settings scenes;
    FrameworkSetupFn sampleFramework = Zelto::Examples::Games::Cutter::CutterFrameworkSetup;
    if (!readFrameworkOptions(options, scenes, sampleFramework)) return 2;
    std::unique_ptr<EmbeddedServices> embedded;
    std::unique_ptr<PlatformConnection> platform;
    if (!connectServices(options, scenes, serverConfig, embedded, platform)) return 1;

    int status = runFrontEnd(options, script, scenes, sampleFramework);
    AWS::SetFunctionClient(nullptr);
    platform.reset();  // the platform client's threads end before its server
    Engine::Http::Shutdown();
    return status;
}
