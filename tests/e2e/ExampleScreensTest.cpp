// The screens the example scripts look at (each `screen` and `snapshot` line of docs/examples/),
// with the game run in this process as the program runs it: no two texts' letters overlap unless
// something opaque drawn between them hides the lower one, no opaque image covers part of a text
// (beyond the few meant to), and every text on top reads at a contrast of at least 4.5:1 against
// what lies under it.
#include "tests/e2e/Programs.h"
#include "tests/e2e/ScreenChecks.h"

#include "app/trevolo/EmbeddedServices.h"

#include "backend/scenes/GameScenes.h"

#include "ads/ScriptedAdvert.h"
#include "backend/AWS.h"
#include "backend/PlatformConnection.h"

#include "sdk/social/LocalSocial.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/automation/Console.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Example {
    const char* script;        // in docs/examples/
    const char* serverConfig;  // --server-config, in docs/examples/ ("" for none)
    const char* ads;           // --ads
    const char* social;        // --social
};

const Example kExamples[] = {
    {"first-start.txt", "", "", ""},
    {"guest-login.txt", "", "", ""},
    {"lobby.txt", "", "", ""},
    {"lines.txt", "", "", ""},
    {"animations.txt", "", "", ""},
    {"onboarding.txt", "", "", ""},
    {"menu.txt", "", "", ""},
    {"draw-show.txt", "scripted-draw.json", "", ""},
    {"results.txt", "results-draw.json", "", ""},
    {"claims.txt", "claims-draw.json", "rewarded-ready.json", ""},
    {"history-winners.txt", "messages.json", "", ""},
    {"facebook-profile.txt", "", "", "facebook-social.json"},
};

void PrintTo(const Example& example, std::ostream* out) { *out << example.script; }

// Images meant to lie over part of a text: the reel's shades over the cells scrolling under them,
// the drum's balls tumbling over each other, the top bar over a page's header dropping in under it.
const std::vector<std::string> kMeantCovers = {"/ReelShadeTop", "/ReelShadeBottom", "/BallsContainer/", "/TopBar"};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExamplePath(const char* name) { return E2E::Source(std::string("docs/examples/") + name); }

// The command word of a script line; "" for a blank line or a comment.
std::string CommandOf(const std::string& line) {
    std::vector<std::string> words;
    if (!Engine::Automation::SplitCommand(line, words) || words.empty() || words[0].starts_with("#")) return "";
    return words[0];
}

// Runs the example's script on the game composed as the program composes it, checking each screen
// the script looks at; the faults found, one a line (or why the script could not run).
std::string CheckScreens(const Example& example) {
    E2E::TempDir data;
    Engine::Device::SetPersistentDataPath(data.path());
    Engine::Debug::SetConsoleOutput(false);
    if (*example.social) {
        Sdk::Social::SocialSettings social;
        if (!Sdk::Social::ParseSocialSettings(Read(ExamplePath(example.social)), social))
            return "cannot read " + std::string(example.social);
        Sdk::Social::InstallLocalServices(social);
    }
    GameScenes::Settings scenes;
    if (*example.ads) {
        AdsSettings ads;
        std::string why;
        if (!ParseAdsSettings(Read(ExamplePath(example.ads)), ads, &why)) return why;
        if (ads.scriptsAdvert) scenes.main.scriptedAds = ads;
        Sdk::Mediation::InstallLocalAdNetworks(ads.networks);
    }
    PlatformConnection::Settings platformSettings;
    std::string error;
    auto services = EmbeddedServices::Start({data.path(), scenes.main.addresses.All(), platformSettings.apiKey,
                                             *example.serverConfig ? Read(ExamplePath(example.serverConfig)) : ""},
                                            &error);
    if (!services) return error;
    AWS::SetFunctionClient(services->backend.functions);
    platformSettings.calls = services->PlatformCalls();
    auto platform = PlatformConnection::Open(platformSettings);

    std::string faults;
    {
        Engine::RuntimeSettings settings;
        settings.simulated = true;
        settings.startUnixMs = E2E::kStartMs;
        Engine::Runtime runtime(settings);
        GameScenes::Register(scenes);
        Engine::SceneManager::LoadScene(GameScenes::Splash);
        runtime.Frame();

        Engine::Automation::Console console;
        std::istringstream script(Read(ExamplePath(example.script)));
        std::ostringstream answers;
        std::string line;
        for (int number = 1; std::getline(script, line) && !console.quitRequested(); ++number) {
            const std::string where = std::string(example.script) + ":" + std::to_string(number) + " ";
            const std::string command = CommandOf(line);
            if (command == "screen" || command == "snapshot") {
                const auto drawn = ScreenChecks::DrawnGraphics();
                for (const auto& f : ScreenChecks::Overlaps(drawn)) faults += where + "overlap: " + f + "\n";
                for (const auto& f : ScreenChecks::CutTexts(drawn, kMeantCovers)) faults += where + "cut: " + f + "\n";
                for (const auto& f : ScreenChecks::LowContrast(drawn, 4.5f)) faults += where + "contrast: " + f + "\n";
                continue;  // the checks stand for the snapshot: no picture is written
            }
            if (!console.RunLine(line, answers)) {
                faults += where + "the script stopped:\n" + answers.str();
                break;
            }
        }
        if (!console.quitRequested()) runtime.Quit();
    }
    AWS::SetFunctionClient(nullptr);
    platform.reset();
    Engine::Http::Shutdown();
    return faults;
}

// Each example runs in a child process of its own, as the program would: the game's singletons
// and the installed services do not outlive it.
std::string CheckScreensApart(const Example& example) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const std::string faults = CheckScreens(example);
        for (size_t at = 0; at < faults.size();) {
            const ssize_t n = write(out[1], faults.data() + at, faults.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(out[1]);
    std::string faults;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) faults.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) faults += "the example's process did not end well\n";
    return faults;
}

class ExampleScreens : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleScreens, TextsAreWholeApartAndReadable) {
#if defined(__SANITIZE_THREAD__)
    // Each example runs in a forked child, whose worker threads ThreadSanitizer reports as leaked
    // when the child ends; the checks themselves are single-threaded layout reads.
    GTEST_SKIP() << "forked children under ThreadSanitizer";
#endif
    const std::string faults = CheckScreensApart(GetParam());
    EXPECT_TRUE(faults.empty()) << faults;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleScreens, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             std::string name;
                             for (const char* c = info.param.script; *c && *c != '.'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
