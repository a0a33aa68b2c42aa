#pragma once
// A private X display for window tests: an Xvfb server whose framebuffer is a file, the xdotool
// program to move and press its mouse, and a child process whose standard input and output the
// test speaks through (the console beside the window).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace XTest {

using Clock = std::chrono::steady_clock;

// A program on the PATH, or empty.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');) {
        auto p = std::filesystem::path(d.empty() ? "." : d) / name;
        if (access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// Starts a program (no shell, found on the PATH) with extra environment entries; its pid or -1.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const posix_spawn_file_actions_t* fa) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], fa, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// Runs a program to its end (no shell); its exit status and standard output.
inline std::pair<int, std::string> Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    int out[2];
    if (pipe(out) != 0) return {-1, ""};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid = Spawn(args, env, &fa);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    if (pid > 0) {
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) < 0) return {-1, text};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// An RGB picture, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The Xvfb server: started on a free display number, its screen kept in dir/Xvfb_screen0 (XWD).
class Xvfb {
public:
    std::string display;  // ":N"
    std::string why;      // why it did not start

    Xvfb(const std::string& dir, int width, int height) : dir(dir) {
        std::string program = FindProgram("Xvfb");
        if (program.empty()) {
            why = "Xvfb is not installed";
            return;
        }
        int fd[2];
        if (pipe(fd) != 0) return;
        std::vector<std::string> args = {
            program,   "-displayfd", std::to_string(fd[1]),
            "-screen", "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
            "-fbdir",  dir,          "-nolisten",
            "tcp",     "-noreset"};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fd[0]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid = Spawn(args, {}, &fa);
        posix_spawn_file_actions_destroy(&fa);
        close(fd[1]);
        if (pid <= 0) {
            why = "Xvfb did not start";
            close(fd[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fd[0], POLLIN, 0};
        auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 100) <= 0) continue;
            char c[16];
            ssize_t n = read(fd[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        close(fd[0]);
        if (number.find('\n') == std::string::npos) {
            why = "Xvfb did not start";
            return;
        }
        display = ":" + number.substr(0, number.find('\n'));
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    bool ok() const { return !display.empty(); }
    std::string env() const { return "DISPLAY=" + display; }

    // The whole screen as Xvfb holds it now.
    std::optional<Picture> Screen() const { return Decode(ScreenFile()); }
    // The screen's file as it stands: cheap to read and compare, decoded only when looked at.
    std::string ScreenFile() const {
        std::ifstream in(dir + "/Xvfb_screen0", std::ios::binary | std::ios::ate);
        std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }
    static std::optional<Picture> Decode(const std::string& d) {
        auto field = [&](int i) {
            auto* b = reinterpret_cast<const unsigned char*>(d.data()) + 4 * i;
            return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        };
        if (d.size() < 100 || field(1) != 7 || field(2) != 2 || field(11) != 32) return std::nullopt;
        uint32_t header = field(0), w = field(4), h = field(5), order = field(7), line = field(12), colors = field(19);
        size_t offset = header + size_t(colors) * 12;
        if (d.size() < offset + size_t(line) * h) return std::nullopt;
        Picture pic{static_cast<int>(w), static_cast<int>(h), {}};
        pic.pixels.resize(size_t(w) * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                auto* b = reinterpret_cast<const unsigned char*>(d.data()) + offset + size_t(y) * line + 4 * x;
                uint32_t v = order == 0 ? (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0])
                                        : (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
                pic.pixels[size_t(y) * w + x] = v & 0xFFFFFF;
            }
        return pic;
    }

private:
    std::string dir;
    pid_t pid = -1;
};

// xdotool on the display: finding the window and moving and pressing the mouse.
class Mouse {
public:
    explicit Mouse(const Xvfb& x) : env{x.env()} {}
    bool available() const { return !program.empty(); }

    // The id of the window titled exactly so, once it is mapped (or 0).
    uint64_t WaitForWindow(const std::string& title, double seconds) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < until) {
            auto [rc, out] = XTest::Run({program, "search", "--onlyvisible", "--name", "^" + title + "$"}, env);
            if (rc == 0 && !out.empty()) return std::stoull(out);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }
    // The window's top-left corner on the screen and its size.
    bool Geometry(uint64_t window, int& x, int& y, int& width, int& height) {
        auto [rc, out] = XTest::Run({program, "getwindowgeometry", "--shell", std::to_string(window)}, env);
        if (rc != 0) return false;
        std::stringstream lines(out);
        int found = 0;
        for (std::string l; std::getline(lines, l);) {
            for (auto [key, field] :
                 {std::pair<const char*, int*>{"X=", &x}, {"Y=", &y}, {"WIDTH=", &width}, {"HEIGHT=", &height}})
                if (l.rfind(key, 0) == 0) {
                    *field = std::stoi(l.substr(std::strlen(key)));
                    ++found;
                }
        }
        return found == 4;
    }
    // xdotool's command chain, e.g. {"mousemove", "10", "20", "mousedown", "1"}.
    bool Do(const std::vector<std::string>& chain) {
        std::vector<std::string> args = {program};
        args.insert(args.end(), chain.begin(), chain.end());
        return XTest::Run(args, env).first == 0;
    }
    // Presses at (x, y), moves by (dx, dy) in steps, releases: screen pixels of the X display.
    bool Press(int x, int y, int dx = 0, int dy = 0, int steps = 1) {
        if (!Do({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"})) return false;
        for (int i = 1; i <= steps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            if (!Do({"mousemove", std::to_string(x + dx * i / steps), std::to_string(y + dy * i / steps)}))
                return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return Do({"mouseup", "1"});
    }

private:
    std::vector<std::string> env;
    std::string program = FindProgram("xdotool");
};

// What a window manager does to a window: asking it to close, giving or taking its focus
// (XDisplay.cpp, through Xlib).
class WindowManager {
public:
    explicit WindowManager(const Xvfb& x);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool ok() const { return display != nullptr; }
    void Close(uint64_t window);  // the close button: WM_DELETE_WINDOW sent to the window
    void Focus(uint64_t window);  // the keyboard focus to the window, or away from every window (0)

private:
    void* display;
};

// A child process (the game) with its standard input and output on pipes.
class Child {
public:
    // Spawns a program with extra environment entries.
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
        pid = Spawn(args, env, &fa);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        toChild = in[1];
        fromChild = out[0];
    }
    ~Child() {
        if (toChild >= 0) close(toChild);
        if (pid > 0 && !Exited(3)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (fromChild >= 0) close(fromChild);
    }
    bool started() const { return pid > 0; }
    void CloseInput() {
        if (toChild >= 0) close(toChild);
        toChild = -1;
    }

    // Sends a console line and reads its answer: the echo, the status line and `extra` lines more.
    // The status line ("ok" or "error: ...") followed by the extra lines; "" on a time-out.
    std::string Ask(const std::string& line, int extra = 0, double seconds = 15) {
        std::string l = line + "\n";
        if (write(toChild, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "";
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::string echo = "> " + line;
        for (;;) {  // earlier output is not this answer
            auto next = ReadLine(until);
            if (!next) return "";
            if (*next == echo) break;
        }
        auto status = ReadLine(until);
        if (!status) return "";
        std::string got = *status + "\n";
        if (status->rfind("error: ", 0) == 0) return got;
        for (int i = 0; i < extra; ++i) {
            auto next = ReadLine(until);
            if (!next) return "";
            got += *next + "\n";
        }
        return got;
    }
    // Sends a console line and reads its whole answer (status line and output), however long.
    std::string AskAll(const std::string& line, double seconds = 15) {
        std::string l = line + "\nwait 0\n";  // the second answer marks the end of the first
        if (write(toChild, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "";
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            auto next = ReadLine(until);
            if (!next) return "";
            if (*next == "> " + line) break;
        }
        std::string got;
        for (;;) {
            auto next = ReadLine(until);
            if (!next) return "";
            if (*next == "> wait 0") break;
            got += *next + "\n";
        }
        ReadLine(until);  // its "ok"
        return got;
    }
    // Everything the child writes until it closes its output (or the time is up).
    std::string ReadToEnd(double seconds) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (ReadLine(until)) {}
        return transcript;
    }
    // Waits for the child's end; true when it exited (its status in exitCode).
    bool Exited(double seconds) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < until) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                pid = -1;
                return true;
            }
            if (r < 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    int exitCode = -1;
    std::string transcript;  // everything read from the child

private:
    std::optional<std::string> ReadLine(Clock::time_point until) {
        for (;;) {
            if (auto nl = buffer.find('\n'); nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fromChild, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            ssize_t n = read(fromChild, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            buffer.append(buf, static_cast<size_t>(n));
            transcript.append(buf, static_cast<size_t>(n));
        }
    }
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;
    std::string buffer;
};

}  // namespace XTest
