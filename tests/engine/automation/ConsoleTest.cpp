/*
 * Drives the automation Console against a small two-screen UI and compares its answers word for
 * word. Whole scripts go through RunScript, which echoes each command with its answer and stops at
 * the first error; single commands go through Execute, which returns success, output and error
 * separately. The tests also look at what the commands did to the UI: the state machine's current
 * screen, the typed text, the preferences and the runtime's clock. SetUp builds the same scene
 * anew for each test, while the snapshot handler belongs to the Console class and outlives a test
 * unless it is reset.
 */
#include "engine/automation/Console.h"

#include "tests/engine/TestSupport.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace Engine;
using Engine::Automation::Console;

namespace {

// Two screens under a state machine: Home (a welcome text and a PLAY button that opens Game half
// a second later) and Game (a name field and a BACK button).
struct TwoScreens : ::testing::Test {
    // Declared first and therefore destroyed last. TearDown closes the preferences kept in this
    // folder before any member is destroyed.
    TestSupport::TempDir dir;
    Runtime rt;
    Console console;
    StateMachine* machine = nullptr;
    State *home = nullptr, *game = nullptr;
    GameObject* blocker = nullptr;
    std::string typedName;

    void SetUp() override {
        // The screen size fixes the coordinates the tests expect: the centre of 1080 x 1920 is
        // 540, 960.
        Screen::SetSize(1080, 1920);
        Debug::SetConsoleOutput(false);
        PlayerPrefs::Open(dir / "prefs.db");
        auto* canvas = CreateCanvas("Canvas");
        auto* screens = full("Screens", canvas);
        machine = screens->AddComponent<StateMachine>();
        home = full("Home", screens)->AddComponent<State>();
        label("Title", home->gameObject(), "<b>Welcome</b>", {0, 400});
        auto* play = button("Play", home->gameObject(), "PLAY", {0, 0});
        play->onClick.AddListener([this] {
            Debug::Log("[GAME] play pressed");
            // A count kept in the preferences, so that a script can prove with `prefs Plays` that
            // the press arrived exactly once.
            PlayerPrefs::SetInt("Plays", PlayerPrefs::GetInt("Plays") + 1);
            // Because of the delay Home is still showing right after the tap, so a script has to
            // wait with `until` before it addresses anything on Game.
            machine->Invoke("open", 0.5, [this] { machine->ChangeState(game); });
        });
        game = full("Game", screens)->AddComponent<State>();
        label("Title", game->gameObject(), "Game on", {0, 400});
        auto* field = GameObject::Create<RectTransform>("Name", game->gameObject());
        RectOf(field)->SetSizeDelta({600, 100});
        field->AddComponent<Image>();
        auto* input = field->AddComponent<InputField>();
        // Both events store the text, so typedName is right whether the last thing reported was a
        // change of value or the end of editing.
        input->onEndEdit.AddListener([this](const std::string& v) { typedName = v; });
        input->onValueChanged.AddListener([this](const std::string& v) { typedName = v; });
        button("Back", game->gameObject(), "BACK", {0, -300})->onClick.AddListener([this] {
            machine->ChangeState(home);
        });
        machine->defaultState = home;
        // Created after Screens under the same canvas, so when active it lies on top of both
        // screens and takes their taps, although it is half transparent.
        blocker = full("Blocker", canvas);
        blocker->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        blocker->SetActive(false);
        // This frame counts on the runtime's clock: the test of a failing `until` expects 1/30 s
        // on top of the second the command itself waits.
        rt.Frame();
    }
    void TearDown() override { PlayerPrefs::Close(); }

    GameObject* full(const char* name, GameObject* parent) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        // Anchors at opposite corners with no size difference stretch the object over its whole
        // parent.
        RectOf(go)->SetAnchors({0, 0}, {1, 1});
        RectOf(go)->SetSizeDelta({0, 0});
        return go;
    }
    Text* label(const char* name, GameObject* parent, const char* text, Vector2 pos) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        RectOf(go)->SetSizeDelta({800, 100});
        RectOf(go)->SetAnchoredPosition(pos);
        auto* t = go->AddComponent<Text>();
        t->text = text;
        return t;
    }
    Button* button(const char* name, GameObject* parent, const char* text, Vector2 pos) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        RectOf(go)->SetSizeDelta({400, 150});
        RectOf(go)->SetAnchoredPosition(pos);
        go->AddComponent<Image>()->SetSprite("button");
        auto* b = go->AddComponent<Button>();
        auto* t = label("Label", go, text, {0, 0});
        // Cuts the label from the 800 x 100 that label() gives it to the button's own size;
        // otherwise it would stick out 200 units on either side. As a child it is what a search
        // for the button's text finds, which is why errors name ".../Play/Label".
        RectOf(t->gameObject())->SetSizeDelta({400, 150});
        return b;
    }
    // Runs a script from memory and returns all it printed; the exit code is stored only if the
    // caller passes a place for it.
    std::string run(const std::string& script, int* exit = nullptr) {
        std::istringstream in(script);
        std::ostringstream out;
        int code = console.RunScript(in, out);
        if (exit) *exit = code;
        return out.str();
    }
};

}  // namespace

TEST_F(TwoScreens, ScriptTapsThroughBothScreens) {
    int exit = -1;
    std::string out = run("# a person's way through the two screens\n"
                          "tap \"PLAY\"\n"
                          "until \"Game on\" 2\n"
                          "type Game/Name \"Ann\"\n"
                          "tap Back\n"
                          "until \"Welcome\"\n"
                          "prefs Plays\n"
                          "prefs Missing\n"
                          "prefs Missing 7\n"
                          "prefs Missing x\n"
                          "log GAME\n",
                          &exit);
    // The exit code is 1 because `prefs Missing x` fails. That also ends the script, so `log GAME`
    // is not even echoed, and the comment line at the top leaves no trace in the output.
    EXPECT_EQ(exit, 1) << out;
    EXPECT_EQ(out, "> tap \"PLAY\"\nok\n"
                   "> until \"Game on\" 2\nok\n"
                   "> type Game/Name \"Ann\"\nok\n"
                   "> tap Back\nok\n"
                   "> until \"Welcome\"\nok\n"
                   "> prefs Plays\nok\nPlays = 1\n"
                   "> prefs Missing\nok\nMissing is not set\n"
                   "> prefs Missing 7\nok\nMissing = 7\n"
                   "> prefs Missing x\nerror: not an integer: x\n");
    EXPECT_EQ(typedName, "Ann");
    EXPECT_EQ(machine->currentState, home);
}

TEST_F(TwoScreens, ScreenListsWhatIsVisibleAndMarksWhatATapReaches) {
    std::string screen = Console::ScreenText();
    // The search matches anywhere in the text, so the leading spaces ask for at least this much
    // indent, while the line end makes sure nothing follows [tap].
    EXPECT_NE(screen.find("    Canvas/Screens/Home/Play  Image Button sprite=button [tap]\n"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("      Canvas/Screens/Home/Play/Label  Text \"PLAY\"\n"), std::string::npos) << screen;
    // The <b> tags of the title's text are not part of what is listed.
    EXPECT_NE(screen.find("Canvas/Screens/Home/Title  Text \"Welcome\""), std::string::npos);
    EXPECT_EQ(screen.find("Game"), std::string::npos);  // the inactive screen is not listed
    // A control dimmed by its own group says how much; one faded out is not listed.
    auto* group = Engine::GameObject::Find("Canvas/Screens/Home/Play")->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.4f;
    screen = Console::ScreenText();
    EXPECT_NE(screen.find("Home/Play  Image Button sprite=button [tap] alpha=0.4\n"), std::string::npos) << screen;
    group->alpha = 0;
    // The space after the name limits the search to the button's own line; its label's line
    // continues with "/Label".
    EXPECT_EQ(Console::ScreenText().find("Home/Play "), std::string::npos);
    // With the group gone the button shows again. The tap below needs that: it must find the text
    // before it can report what covers it.
    Engine::Destroy(group);

    // Behind a full-screen blocker nothing is tappable, and a tap says what is in the way.
    blocker->SetActive(true);
    screen = Console::ScreenText();
    EXPECT_EQ(screen.find("[tap]"), std::string::npos) << screen;
    auto r = console.Execute("tap \"PLAY\"");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "'Canvas/Screens/Home/Play/Label' is covered by 'Canvas/Blocker'");
    EXPECT_EQ(machine->currentState, home);
}

// `point` finds what `tap` would press and says where, so a script can press it with a real mouse.
TEST_F(TwoScreens, PointTellsWhereATapWouldPress) {
    auto r = console.Execute("point \"PLAY\"");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "540 960\n");  // the button's centre, y up
    // The end of a path is enough to name an object. The label is centred on its button, so
    // searching by text and by path gives the same point.
    EXPECT_EQ(console.Execute("point Home/Play").output, "540 960\n");
    EXPECT_EQ(machine->currentState, home);  // nothing was pressed
    rt.RunFrames(2);
    EXPECT_EQ(machine->currentState, home);

    EXPECT_EQ(console.Execute("point Nowhere").error, "no visible object or text \"Nowhere\"");
    EXPECT_EQ(console.Execute("point").error, "usage: point PATH | point \"TEXT\"");
    blocker->SetActive(true);
    EXPECT_EQ(console.Execute("point \"PLAY\"").error,
              "'Canvas/Screens/Home/Play/Label' is covered by 'Canvas/Blocker'");
}

TEST_F(TwoScreens, FailingUntilStopsTheScriptAndPrintsTheScreen) {
    int exit = 0;
    std::string out = run("until \"Jackpot\" 1\ntap \"PLAY\"\n", &exit);
    EXPECT_EQ(exit, 1);
    // rfind with position 0 matches only at the very start, so the output must begin with the
    // echo, the error and the first line of the screen listing.
    EXPECT_EQ(out.rfind("> until \"Jackpot\" 1\nerror: \"Jackpot\" did not appear within 1 s\nCanvas  Canvas\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("Canvas/Screens/Home/Play  Image Button sprite=button [tap]"), std::string::npos);
    EXPECT_EQ(out.find("> tap"), std::string::npos);          // nothing after the first error
    EXPECT_NEAR(Time::unscaledTime(), 1.0 + 1.0 / 30, 1e-6);  // one second of frames was run
}

TEST_F(TwoScreens, CommandsAnswerErrorsForBadInput) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The cases run one after another on the same scene, so none may change what a later one
    // needs: `resume` expects a runtime that is not paused, and `snapshot` expects that no handler
    // is set.
    const Case cases[] = {
        {"fly", "unknown command 'fly'"},
        {"tap \"PLAY", "unclosed quote"},
        {"tap Nowhere", "no visible object or text \"Nowhere\""},
        {"wait soon", "usage: wait SECONDS"},
        {"wait -1", "usage: wait SECONDS"},
        {"clock 5", "usage: clock +SECONDS"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"type Home/Play \"x\"", "no interactable input field at 'Home/Play'"},
        {"drag Home/Play 10", "usage: drag PATH DX DY"},
        {"screen now", "usage: screen"},
        {"until", "usage: until \"TEXT\" [SECONDS]"},
        {"until \"Welcome\" 1 2", "usage: until \"TEXT\" [SECONDS]"},
        {"log GAME UI", "usage: log [TAG]"},
        {"help tap", "usage: help"},
        {"resume", "not paused"},
        {"snapshot shot.png", "drawing not available"},
    };
    for (auto& c : cases) {
        auto r = console.Execute(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_EQ(r.error, c.error) << c.line;
        EXPECT_EQ(r.Text().substr(0, 7), "error: ");
    }
    // The object is still found by its name; the refusal comes from the button's own state, and
    // the message gives the full path instead of the short name that was typed.
    home->gameObject()->GetComponentInChildren<Button>()->interactable = false;
    EXPECT_EQ(console.Execute("tap Play").error, "'Canvas/Screens/Home/Play' is not interactable");
}

// `help` lists every command by its usage, in columns, so each usage error names a listed form.
TEST_F(TwoScreens, HelpListsEveryCommandByItsUsage) {
    auto r = console.Execute("help");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.output.rfind("screen                     the visible UI as an indented tree", 0), 0u) << r.output;
    // The leading line end ties each text to the start of a line, and the run of spaces checks the
    // padding between the two columns.
    for (const char* line :
         {"\ntap PATH | tap \"TEXT\"      taps the topmost reachable object",
          "\nuntil \"TEXT\" [SECONDS]     runs frames until a visible text contains TEXT",
          "\nclock +SECONDS             time spent away", "\nhelp                       these commands\n"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    // Each of these lacks an argument and so answers with its usage. Dropping the 7 characters of
    // "usage: " leaves the form that must stand in the first column of the help, followed by at
    // least two spaces.
    for (const char* bad : {"wait", "clock", "type Name", "prefs", "snapshot", "key", "drag Home/Play"}) {
        std::string usage = console.Execute(bad).error;
        ASSERT_EQ(usage.rfind("usage: ", 0), 0u) << bad;
        EXPECT_NE(r.output.find("\n" + usage.substr(7) + "  "), std::string::npos) << usage << "\n" << r.output;
    }
}

TEST_F(TwoScreens, ClockPauseAndSnapshotCommands) {
    int64_t before = DeviceClock::UtcNowMs();
    EXPECT_TRUE(console.Execute("clock +3600").ok);
    // The command takes seconds and the clock counts milliseconds: 3600 s are 3,600,000 ms.
    EXPECT_EQ(DeviceClock::UtcNowMs() - before, 3600000);
    EXPECT_TRUE(console.Execute("pause").ok);
    EXPECT_TRUE(rt.paused());
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(console.Execute("resume").ok);
    EXPECT_FALSE(rt.paused());

    std::string written;
    // The handler holds a reference to the local `written`, and it is set for the whole Console
    // class. It is removed below, since a later snapshot would otherwise write to a string that no
    // longer exists.
    Console::SetSnapshotHandler([&](const std::string& file, std::string*) {
        written = file;
        return true;
    });
    EXPECT_EQ(console.Execute("snapshot out/home.png").Text(), "ok\n");
    EXPECT_EQ(written, "out/home.png");
    Console::SetSnapshotHandler(nullptr);

    EXPECT_TRUE(console.Execute("quit").ok);
    // Quitting shows in two places: the console's own flag and the runtime's request.
    EXPECT_TRUE(console.quitRequested());
    EXPECT_TRUE(rt.QuitRequested());
}

TEST_F(TwoScreens, LogShowsTheLinesOfAnyOfItsBarSeparatedTagsSinceThePreviousLog) {
    // Moves the starting point past whatever SetUp logged, so the next `log` begins with "[A]
    // one".
    console.Execute("log");
    Debug::Log("[A] one");
    Debug::Log("[B] two");
    Debug::Log("[C] three");
    // A tag may be given with or without its brackets. "[B] two" is left out here but counts as
    // passed: the later `log B` does not bring it back.
    EXPECT_EQ(console.Execute("log A|[C]").Text(), "ok\n[A] one\n[C] three\n");
    Debug::Log("[B] four");
    EXPECT_EQ(console.Execute("log B").Text(), "ok\n[B] four\n");  // only since the previous log
}
