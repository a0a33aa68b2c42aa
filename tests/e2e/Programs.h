#pragma once
// Running the built programs from tests: one run to its end with its output, or a background
// process whose first output line is read (the server's address) and which is stopped with SIGTERM.
// The programs run in UTC, and the game's clock starts at kStart, so what they show does not
// depend on where or when the tests run.
#include "tests/engine/TestSupport.h"

#include "server/Store.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace E2E {

inline std::string Program(const std::string& name) { return std::string(TREVOLO_BINARY_DIR) + "/app/" + name; }
inline std::string Source(const std::string& path) { return std::string(TREVOLO_SOURCE_DIR) + "/" + path; }

// Where the game's clock starts in every run (a Tuesday, half an hour before the two-hour draw at
// 10:00, far from the twelve-hour draw at 19:00), as the docs/examples command lines give it.
inline constexpr const char* kStart = "2027-01-05T09:30:00Z";
inline constexpr int64_t kStartMs = 1799141400000;

// The game's command line, its clock pinned: trevolo --start kStart ARGS...
inline std::vector<std::string> Game(const std::vector<std::string>& args) {
    std::vector<std::string> all{Program("trevolo"), "--start", kStart};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

using TestSupport::TempDir;

struct RunResult {
    int status = -1;     // exit status; -1 when killed or not started
    std::string output;  // standard output and standard error together
};

namespace detail {
inline pid_t spawn(const std::vector<std::string>& args, int stdinFd, int outFd, const std::string& cwd = {}) {
    setenv("TZ", "UTC", 1);  // inherited by the child
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    dup2(stdinFd, STDIN_FILENO);
    dup2(outFd, STDOUT_FILENO);
    dup2(outFd, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}
}  // namespace detail

// Runs args[0] with standard input from /dev/null, in the folder cwd when given (relative paths the
// program writes, such as snapshots, land there); killed after timeoutSeconds.
inline RunResult Run(const std::vector<std::string>& args, double timeoutSeconds = 120, const std::string& cwd = {}) {
    RunResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    int devnull = open("/dev/null", O_RDONLY);
    pid_t pid = detail::spawn(args, devnull, out[1], cwd);
    close(devnull);
    close(out[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buf[4096];
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            r.output += "\n[killed after the time-out]\n";
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        r.output.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    return r;
}

// A program running in the background until the object goes (SIGTERM, then waited for).
class Background {
public:
    explicit Background(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        int devnull = open("/dev/null", O_RDONLY);
        pid = detail::spawn(args, devnull, out[1]);
        close(devnull);
        close(out[1]);
        fd = out[0];
    }
    ~Background() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (fd >= 0) close(fd);
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // The first line the program writes, or "" when none comes within the time.
    std::string FirstLine(double timeoutSeconds = 20) {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        char c;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return "";
    }

    // Stops the program (SIGTERM) and gives what it wrote after the lines read so far.
    std::string Stop(double timeoutSeconds = 20) {
        std::string out;
        if (pid <= 0) return out;
        kill(pid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        char buf[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        waitpid(pid, nullptr, 0);
        pid = -1;
        return out;
    }

private:
    pid_t pid = -1;
    int fd = -1;
};

// A headless game fed console commands on its standard input and read while it runs; killed with
// SIGKILL when the object goes, as a crash would end it.
class Console {
public:
    Console(const std::vector<std::string>& args, const std::string& commands) {
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        pid = detail::spawn(args, in[0], out[1]);
        close(in[0]);
        close(out[1]);
        inFd = in[1];
        outFd = out[0];
        if (write(inFd, commands.data(), commands.size()) != static_cast<ssize_t>(commands.size())) Kill();
    }
    ~Console() {
        Kill();
        if (inFd >= 0) close(inFd);
        if (outFd >= 0) close(outFd);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Reads the output until `done` holds for what was read or the time is up; gives all read so far.
    template <typename Done>
    const std::string& ReadUntil(Done done, double timeoutSeconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        char buf[4096];
        while (outFd >= 0 && !done(output) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{outFd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            ssize_t n = read(outFd, buf, sizeof buf);
            if (n <= 0) break;
            output.append(buf, static_cast<size_t>(n));
        }
        return output;
    }

    pid_t Pid() const { return pid; }

    // Ends the program at once (SIGKILL) and waits for it.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
    int inFd = -1, outFd = -1;
    std::string output;
};

// Whether `text` holds `part`.
inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first of `lines` that `text` does not hold after the ones before it; "" when it holds them all in order.
inline std::string MissingInOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const auto& line : lines) {
        auto found = text.find(line, at);
        if (found == std::string::npos) return line;
        at = found + line.size();
    }
    return "";
}

// The part of a program's output from the first occurrence of `from` on ("" when absent).
inline std::string After(const std::string& text, const std::string& from) {
    auto at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at);
}

// The screen a script printed after the first occurrence of `command`, up to the next command.
inline std::string ScreenAfter(const std::string& output, const std::string& command) {
    std::string s = After(output, "> " + command + "\n");
    s = After(s.substr(1), "> screen\n");
    return s.substr(0, s.find("\n> ", 1));
}

// Whether the file at `path` starts like a PNG picture.
inline bool IsPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, 8);
    return in && std::string(head + 1, 3) == "PNG";
}

// The first column of the first row of `sql` (a string literal) in the backend store at `path`, as
// text ("" when there is no row).
inline std::string StoreValue(const std::string& path, const char* sql) {
    Server::Connection db(path);
    auto q = db.Prepare(sql);
    return q->Step() ? q->Text(0) : std::string();
}

}  // namespace E2E
