// The headless game's launch, side by side with its baselines, in one run:
// - resident memory at the lobby of `trevolo --headless` (a returning player, the embedded
//   default) against a program linked to nothing (bench_bare: the C library only);
// - wall time from launch to the lobby on the simulated clock against `trevolo --help`.
// Prints the median of each over the runs and the ratios. Not a test: a person runs it.
//   ./build/bench/bench_LaunchBench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input
    int out = -1;  // its standard output and error
};

Child spawn(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::exit(1);
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(in[1]);
        close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    c.in = in[1];
    c.out = out[0];
    return c;
}

// Reads the child's output until it holds `text` (or the output ends, or 60 s pass).
bool readUntil(const Child& c, const std::string& text) {
    std::string seen;
    auto deadline = Clock::now() + std::chrono::seconds(60);
    char buf[8192];
    while (seen.find(text) == std::string::npos) {
        if (Clock::now() > deadline) return false;
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// The child's resident memory now, in bytes.
double residentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb * 1024;
        }
    return 0;
}

void finish(Child& c) {
    close(c.in);
    char buf[8192];
    while (read(c.out, buf, sizeof buf) > 0) {}
    close(c.out);
    waitpid(c.pid, nullptr, 0);
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[++i]));
    fs::path bench = fs::canonical("/proc/self/exe").parent_path();
    std::string game = (bench.parent_path() / "app" / "trevolo").string();
    std::string bare = (bench / "bench_bare").string();

    // A returning player: a first run chooses the currency.
    std::string pattern = (fs::temp_directory_path() / "trevolo-launch-XXXXXX").string();
    std::string data = mkdtemp(pattern.data());
    {
        std::ofstream script(data + "/first.txt");
        script << "until \"ACCEPT\" 30\ntap \"ACCEPT\"\nuntil \"CHOOSE YOUR CURRENCY\" 30\ntap \"£ GBP\"\ntap "
                  "\"PLAY\"\nuntil \"NEXT DRAW AT\" 30\nwait 1\nquit\n";
    }
    Child first = spawn({game, "--data", data, "--script", data + "/first.txt"});
    if (!readUntil(first, "> quit")) {
        std::fprintf(stderr, "bench: the first run did not reach the lobby\n");
        return 1;
    }
    finish(first);

    std::vector<double> lobbyTime, helpTime, lobbyMemory, bareMemory;
    for (int r = 0; r < runs; ++r) {
        auto start = Clock::now();
        Child help = spawn({game, "--help"});
        finish(help);
        helpTime.push_back(seconds(start));

        start = Clock::now();
        Child headless = spawn({game, "--headless", "--data", data});
        if (!readUntil(headless, "NEXT DRAW AT")) {
            std::fprintf(stderr, "bench: the game did not reach the lobby\n");
            return 1;
        }
        lobbyTime.push_back(seconds(start));
        lobbyMemory.push_back(residentBytes(headless.pid));
        finish(headless);

        Child idle = spawn({bare});
        readUntil(idle, "ready");
        bareMemory.push_back(residentBytes(idle.pid));
        finish(idle);
    }
    fs::remove_all(data);

    const double MiB = 1024.0 * 1024.0;
    double lm = median(lobbyMemory), bm = median(bareMemory), lt = median(lobbyTime), ht = median(helpTime);
    std::string title = "median of " + std::to_string(runs) + " runs";
    std::printf("%-50s %12s %12s %8s\n", title.c_str(), "game", "baseline", "ratio");
    std::printf("%-50s %8.1f MiB %8.1f MiB %7.1fx   (game - baseline: %.1f MiB)\n",
                "resident memory at the lobby / linked to nothing", lm / MiB, bm / MiB, lm / bm, (lm - bm) / MiB);
    std::printf("%-50s %10.3f s %10.3f s %7.1fx\n", "launch to the lobby / trevolo --help", lt, ht, lt / ht);
    return 0;
}
