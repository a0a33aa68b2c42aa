// The window front-end in this process, on SDL's dummy video driver (no display needed): window
// events pushed into SDL's queue must reach the engine as a player's touches, keys, text, focus,
// pause and quit, and the window must redraw only when the screen changes.
#include "engine/window/WindowFrontEnd.h"

#include "tests/window/XDisplay.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if __has_include(<SDL.h>)
#define SDL_MAIN_HANDLED
#include <SDL.h>

using namespace Engine;

namespace {

// Records what the application sees, and plays a list of steps, one every few frames.
class Probe : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<std::function<void()>> steps;
    int every = 4;

protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) log->push_back("key Escape");
        if (!Input::inputString().empty()) log->push_back("text " + Input::inputString());
        if (Input::GetMouseButtonDown(0)) log->push_back("touch down");
        if (Input::GetMouseButtonUp(0)) log->push_back("touch up");
        if (++frame % every == 0 && next < steps.size()) steps[next++]();
    }
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus true" : "focus false"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause true" : "pause false"); }
    void OnApplicationQuit() override { log->push_back("quit"); }

private:
    int frame = 0;
    size_t next = 0;
};

struct WindowEvents : ::testing::Test {
    std::vector<std::string> log;
    Runtime rt{RuntimeSettings{.simulated = false, .targetFrameRate = 60}};
    Probe* probe = nullptr;
    Button* open = nullptr;
    Slider* slider = nullptr;
    Text* title = nullptr;
    int clicks = 0;
    int consoleIn[2] = {-1, -1};
    std::ostringstream answers;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Debug::SetConsoleOutput(false);
        Screen::SetSize(1080, 1920);
        Input::Reset();
        auto* canvas = CreateCanvas("Canvas");
        title = item("Title", canvas, {0, 700}, {800, 100})->AddComponent<Text>();
        title->text = "Lobby";
        auto* button = item("Open", canvas, {0, 300}, {400, 150});
        button->AddComponent<Image>()->SetSprite("button");
        open = button->AddComponent<Button>();
        open->onClick.AddListener([this] {
            ++clicks;
            title->text = "Draw";
        });
        auto* bar = item("Volume", canvas, {0, -300}, {800, 60});
        bar->AddComponent<Image>();
        slider = bar->AddComponent<Slider>();
        auto* fill = GameObject::Create<RectTransform>("Fill", bar);
        fill->AddComponent<Image>()->color = {0.2f, 0.8f, 0.3f, 1};
        slider->fillRect = RectOf(fill);
        slider->SetValueWithoutNotify(0);
        probe = GameObject::Create("Probe")->AddComponent<Probe>();
        probe->log = &log;
        ASSERT_EQ(pipe(consoleIn), 0);
    }
    void TearDown() override {
        for (int fd : consoleIn)
            if (fd >= 0) close(fd);
        unsetenv("SDL_VIDEODRIVER");
    }

    static GameObject* item(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        RectOf(go)->SetSizeDelta(size);
        RectOf(go)->SetAnchoredPosition(pos);
        return go;
    }

    // A 640 x 960 window: the 1080 x 1920 screen at half size, 50 pixels of bar on each side.
    WindowSettings settings() {
        WindowSettings s;
        s.width = 640;
        s.height = 960;
        s.consoleFd = consoleIn[0];
        s.consoleOut = &answers;
        return s;
    }
};

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouse(uint32_t type, uint32_t window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event windowEvent(uint32_t window, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

SDL_Event key(uint32_t type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
}

}  // namespace

TEST_F(WindowEvents, MouseKeysFocusAndCloseReachTheGame) {
    WindowFrontEnd front(settings());
    std::string why;
    ASSERT_TRUE(front.Open(&why)) << why;
    uint32_t id = front.windowId();
    Letterbox box = front.letterbox();
    EXPECT_EQ(box.x, 50);
    EXPECT_EQ(box.width, 540);
    int idleRedraws = -1, framesBeforeClick = 0;
    probe->steps = {
        [&] {
            idleRedraws = front.redraws();
            framesBeforeClick = front.frames();
        },
        // A press on the bar beside the picture is not a touch.
        [&] {
            push(mouse(SDL_MOUSEBUTTONDOWN, id, 10, 330));
            push(mouse(SDL_MOUSEBUTTONUP, id, 10, 330));
        },
        // The button's centre, screen (540, 1260), is window (320, 330).
        [&] { push(mouse(SDL_MOUSEBUTTONDOWN, id, 320, 330)); },
        [&] { push(mouse(SDL_MOUSEBUTTONUP, id, 321, 331)); },
        // Dragging the slider from its left end to window x 470, screen x 840: 7/8 of its width.
        [&] { push(mouse(SDL_MOUSEBUTTONDOWN, id, 122, 630)); },
        [&] { push(mouse(SDL_MOUSEMOTION, id, 300, 630)); },
        [&] {
            push(mouse(SDL_MOUSEMOTION, id, 470, 632));
            push(mouse(SDL_MOUSEBUTTONUP, id, 470, 632));
        },
        [&] { push(key(SDL_KEYDOWN, SDLK_ESCAPE)); },
        [&] {
            push(key(SDL_KEYUP, SDLK_ESCAPE));
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            std::snprintf(text.text.text, sizeof text.text.text, "Ann");
            push(text);
        },
        [&] { push(windowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST)); },
        [&] { push(windowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED)); },
        [&] { ASSERT_EQ(write(consoleIn[1], "point Open\nscreen\n", 18), 18); },
        [] {},
        [] {},
        [&] { push(windowEvent(id, SDL_WINDOWEVENT_CLOSE)); },
    };
    probe->every = 6;

    EXPECT_EQ(front.Run(rt), 0);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(title->text, "Draw");
    EXPECT_NEAR(slider->value(), 0.875f, 0.01f);
    std::vector<std::string> expected = {"touch down",  "touch up",  // the button
                                         "touch down",  "touch up",  // the slider
                                         "key Escape",  "text Ann",   "focus false", "pause true",
                                         "pause false", "focus true", "quit"};
    EXPECT_EQ(log, expected);
    EXPECT_NE(answers.str().find("> point Open\nok\n540 1260\n> screen\nok\n"), std::string::npos) << answers.str();
    EXPECT_NE(answers.str().find("Canvas/Title  Text \"Draw\""), std::string::npos) << answers.str();

    // Idle frames draw nothing new: the first picture only, then one per visible change.
    EXPECT_EQ(idleRedraws, 1) << framesBeforeClick << " frames";
    EXPECT_GE(framesBeforeClick, 5);
    EXPECT_GE(front.redraws(), 4);  // the new title, the slider's fill moving
    EXPECT_LT(front.redraws(), front.frames() / 4);
}

TEST(WindowSize, ParsesWidthByHeight) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    for (auto c : {Case{"540x960", true, 540, 960},
                   {"1080X1920", true, 1080, 1920},
                   {"64x64", true, 64, 64},
                   {"540", false, 0, 0},
                   {"x960", false, 0, 0},
                   {"540x", false, 0, 0},
                   {"-540x960", false, 0, 0},
                   {"540x960x2", false, 0, 0},
                   {"63x960", false, 0, 0},
                   {"540x99999", false, 0, 0},
                   {"5a0x960", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(WindowFrontEnd::ParseSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << c.text;
        }
    }
}

// A display that is named but cannot be reached (a stale DISPLAY): SDL would fall back to its
// offscreen driver, so the game would run an invisible window forever. No window then: the game
// runs in the console and ends with its input.
TEST(WindowAvailability, AnUnreachableDisplayMeansTheConsole) {
    int number = 4000;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string display = ":" + std::to_string(number);
    const char* saved = std::getenv("DISPLAY");
    const std::string savedDisplay = saved ? saved : "";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string why;
    EXPECT_FALSE(WindowFrontEnd::Available(&why));
    EXPECT_NE(why.find("cannot be reached"), std::string::npos) << why;
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a driver asked for is taken as it is
    EXPECT_TRUE(WindowFrontEnd::Available(&why)) << why;
    unsetenv("SDL_VIDEODRIVER");

    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("trevolo-nodisplay-" + std::to_string(getpid()));
    {
        XTest::Child game({std::string(TREVOLO_BINARY_DIR) + "/app/trevolo", "--data", data.string()}, {});
        if (saved) setenv("DISPLAY", savedDisplay.c_str(), 1);
        else unsetenv("DISPLAY");
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.Ask("wait 0"), "ok\n");
        game.CloseInput();
        ASSERT_TRUE(game.Exited(30)) << "the game keeps running without a screen";
        EXPECT_EQ(game.exitCode, 0);
    }
    std::filesystem::remove_all(data);
}

#endif
