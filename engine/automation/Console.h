#pragma once
// The automation console: one text protocol to drive a running game as a player would, without a
// window. Each command answers with one line, "ok" or "error: <reason>", followed by its output.
//
//   screen                 the visible UI as an indented tree (path, kind, text, sprite; [tap] marks
//                          controls a tap reaches now)
//   tap PATH | tap "TEXT"  taps the topmost reachable object with that path (a full path or its
//                          end, "Home/Play") or showing that text (exact, else containing it)
//   point PATH | point "TEXT"  the screen point (pixels, origin bottom left) where `tap` would
//                          press that object, as "X Y"
//   drag PATH DX DY        presses on PATH, moves by DX, DY screen pixels (y up) and releases
//   type PATH "TEXT"       focuses the input field at PATH, replaces its text by typing TEXT
//   key NAME               presses and releases a key ("Escape"/"Back", "Return", "A", ...)
//   wait SECONDS           runs the game for that much game time at the target frame rate
//   until "TEXT" [SECONDS] runs frames until a visible text contains TEXT (10 s by default);
//                          fails with the screen printed when it does not appear
//   clock +SECONDS         time spent away: the device's wall clock jumps (pause, focus, resume)
//   pause | resume         application pause and focus lost / regained
//   prefs KEY              the stored preference
//   log [TAG]              log lines since the previous `log`, those tagged "[TAG]" when given
//   snapshot FILE          draws the screen to a PNG (once drawing is registered)
//   quit                   asks the application to quit
// Blank lines and lines starting with '#' do nothing.
#include <cstdint>
#include <functional>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Automation {

struct Result {
    bool ok = true;
    std::string error;                  // without the "error: " prefix
    std::string output;                 // lines after the status line, each ending in '\n'
    std::string Text() const;           // "ok\n" or "error: ...\n", then the output
};

class Console {
public:
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Runs one command line on the current runtime (main thread).
    Result Execute(std::string_view line);
    // Runs a script line by line, writing every answer to out; stops at the first error.
    // Returns 0 when every command succeeded, 1 otherwise.
    int RunScript(std::istream& in, std::ostream& out);
    // Runs one script line: blank and comment lines do nothing; otherwise writes "> LINE" and the
    // answer to out. False when the command failed.
    bool RunLine(std::string_view line, std::ostream& out);
    bool quitRequested() const { return quit; }

    // The visible UI tree as `screen` prints it.
    static std::string ScreenText();

    // Writes a snapshot of the screen to a PNG file; false with a reason when it cannot.
    using SnapshotFn = std::function<bool(const std::string& file, std::string* error)>;
    static void SetSnapshotHandler(SnapshotFn fn);

private:
    Result run(const std::vector<std::string>& words);
    std::mutex logMu;
    std::vector<std::string> logLines;
    size_t logCursor = 0;
    uint64_t logHandle = 0;
    bool quit = false;
};

// Splits a command line into words; "double quoted" words may hold spaces and \" or \\.
// False when a quote is not closed.
bool SplitCommand(std::string_view line, std::vector<std::string>& words);

}  // namespace Engine::Automation
