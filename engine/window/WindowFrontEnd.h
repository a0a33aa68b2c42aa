#pragma once
// The desktop stand-in for the phone's display and touch screen: the screen (Screen::width() x
// height(), 1080 x 1920 portrait) shown in an SDL window, scaled to fit with its aspect kept.
//
// While it runs, on the real clock at the target frame rate (sleeping between frames):
// - each frame's draw step redraws the window only when what the screen shows changed
//   (UiRenderer::FrameSignature); uncovering or resizing the window shows the last picture again;
// - a left mouse press, drag and release on the picture are pointer 0 (a touch) in screen pixels;
//   keys are key events (Escape is the phone's back key) and typed characters are text input;
// - closing the window (or SIGINT) is the application's quit; losing the window's focus is focus
//   lost then pause, regaining it resume then focus;
// - console commands (automation/Console.h), one a line from a file descriptor (standard input),
//   run between frames; their answers go to standard output.
#include "engine/window/Letterbox.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Runtime;

struct WindowSettings {
    int width = 540, height = 960;  // window pixels
    std::string title;              // the window's caption
    bool resizable = true;
    int consoleFd = 0;                   // console commands, one a line; -1 for none
    std::ostream* consoleOut = nullptr;  // their answers; standard output when null
};

class WindowFrontEnd {
public:
    explicit WindowFrontEnd(WindowSettings settings = {});
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Whether a window can be opened here: a display is named (DISPLAY or WAYLAND_DISPLAY, or a
    // driver chosen with SDL_VIDEODRIVER) and SDL's video starts. The reason when not.
    static bool Available(std::string* why = nullptr);
    // "WxH" (e.g. "720x1280") as a window size, each side 64 to 16384 pixels.
    static bool ParseSize(std::string_view text, int& width, int& height);

    // Opens the window; false with the reason when it cannot.
    bool Open(std::string* why = nullptr);
    // Runs the runtime with the window (opened first if need be) until the window closes or quit
    // is asked, then quits the runtime. 0, or 1 when the window cannot be opened.
    int Run(Runtime& runtime);
    // Opens a window with these settings and runs the runtime with it.
    static int Run(Runtime& runtime, const WindowSettings& settings);

    int redraws() const;          // pictures drawn and shown so far
    int frames() const;           // frames run with the window
    Letterbox letterbox() const;  // where the screen is in the window now
    uint32_t windowId() const;    // SDL's id of the window (0 when not open)

    struct State;

private:
    WindowSettings settings;
    std::unique_ptr<State> s;
};

}  // namespace Engine
