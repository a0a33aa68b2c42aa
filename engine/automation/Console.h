#pragma once
// The automation console: one text protocol to drive a running game as a player would, without a
// window. Each command answers with one line, "ok" or "error: <reason>", followed by its output.
// The commands are one table, Console::commands() in Console.cpp: each row gives a command's name,
// usage, argument count, what it does and its handler. `help` prints it, and an unknown command or a
// wrong argument is answered from it ("usage: wait SECONDS").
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
    std::string error;         // without the "error: " prefix
    std::string output;        // lines after the status line, each ending in '\n'
    std::string Text() const;  // "ok\n" or "error: ...\n", then the output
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
    struct Command;  // a row of the command table
    static const std::vector<Command>& commands();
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
