#pragma once
// An in-tree HTTP load generator for loopback servers: groups of kept-alive connections, each on a
// thread of its own, sending one request at a time for a fixed time and counting the replies.
#include "tests/server/RawHttp.h"

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Load {

// Writes the next request of a connection into `out` (a whole HTTP/1.1 request); false: no more.
using RequestMaker = std::function<bool(std::string& out)>;

struct Group {
    int connections = 1;
    RequestMaker next;
};

struct Result {
    uint64_t replies = 0;   // 200 replies without a function error, counted after the warm-up
    uint64_t failures = 0;  // anything else
    double seconds = 0;
    double Rate() const { return seconds > 0 ? static_cast<double>(replies) / seconds : 0; }
};

inline std::string Post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A whole request from a request line's parts, its header fields as given.
inline std::string Request(const std::string& method, const std::string& target,
                           const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) {
    std::string out = method + " " + target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    return out + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The benches' one argument, "--seconds S"; `fallback` without it, a negative value after printing the
// usage for anything else.
inline double SecondsArgument(int argc, char** argv, double fallback) {
    double seconds = fallback;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
            return -1;
        }
    }
    return seconds;
}

namespace detail {

class Client {
public:
    explicit Client(int port) : fd(RawHttp::ConnectLoopback(port)) { buffer.resize(64 * 1024); }
    ~Client() {
        if (fd >= 0) ::close(fd);
    }

    // Sends one request and reads its reply: true for a 200 without a function error.
    bool Call(const std::string& request, bool& broken) {
        broken = true;
        if (fd < 0) return false;
        for (size_t sent = 0; sent < request.size();) {
            ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        size_t have = 0, headEnd = std::string::npos;
        std::string_view seen;
        while (headEnd == std::string::npos) {
            if (!receive(have)) return false;
            seen = std::string_view(buffer.data(), have);
            headEnd = seen.find("\r\n\r\n");
        }
        std::string_view head = seen.substr(0, headEnd);
        auto at = head.find("\r\nContent-Length: ");
        size_t length = at == std::string_view::npos ? 0 : std::strtoul(head.data() + at + 18, nullptr, 10);
        size_t total = headEnd + 4 + length;
        if (buffer.size() < total) buffer.resize(total);
        while (have < total)
            if (!receive(have)) return false;
        broken = false;  // one request at a time: nothing follows the reply
        return head.substr(0, 12) == "HTTP/1.1 200" && head.find("X-Amz-Function-Error") == std::string_view::npos;
    }

private:
    bool receive(size_t& have) {
        if (have == buffer.size()) buffer.resize(buffer.size() * 2);
        ssize_t n = ::recv(fd, buffer.data() + have, buffer.size() - have, 0);
        if (n <= 0) return false;
        have += static_cast<size_t>(n);
        return true;
    }
    int fd = -1;
    std::string buffer;
};

}  // namespace detail

// Runs every group at once for `warmupSeconds + seconds`; replies count from the end of the warm-up.
inline std::vector<Result> Run(int port, const std::vector<Group>& groups, double seconds, double warmupSeconds = 0.3) {
    using Clock = std::chrono::steady_clock;
    int threads = 0;
    for (const auto& g : groups) threads += g.connections;
    std::barrier start(threads + 1);
    std::vector<Result> results(groups.size());
    std::vector<std::atomic<uint64_t>> replies(groups.size()), failures(groups.size());
    Clock::time_point measureFrom, end;
    std::vector<std::thread> workers;
    for (size_t gi = 0; gi < groups.size(); ++gi)
        for (int c = 0; c < groups[gi].connections; ++c)
            workers.emplace_back([&, gi] {
                detail::Client client(port);
                std::string request;
                uint64_t ok = 0, bad = 0;
                start.arrive_and_wait();
                bool counting = false;
                for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
                    if (!counting && now >= measureFrom) {
                        counting = true;
                        ok = bad = 0;
                    }
                    if (!groups[gi].next(request)) break;
                    bool broken = false;
                    if (client.Call(request, broken)) ++ok;
                    else ++bad;
                    if (broken) break;
                }
                replies[gi] += ok;
                failures[gi] += bad;
            });
    measureFrom =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmupSeconds));
    end = measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    start.arrive_and_wait();
    for (auto& w : workers) w.join();
    for (size_t gi = 0; gi < groups.size(); ++gi) results[gi] = {replies[gi].load(), failures[gi].load(), seconds};
    return results;
}

}  // namespace Load
