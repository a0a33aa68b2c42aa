/*
 * Stands between a client and the real server and spoils chosen replies. One acceptor thread polls
 * both listeners and gives each connection a handler thread, which reads the request, records it,
 * uses up a matching fault if one is left, and then either answers by itself or relays the
 * server's reply. The mutex mu guards the rules, the records and the list of handlers. The loops
 * here that wait on a client or a listener also watch the stopping flag, which lets the destructor
 * join the threads.
 */
#pragma once
// A backend that misbehaves for its first calls: a loopback proxy in front of trevolo-server that
// answers the first requests of a kind (a function, an identity operation or a path) with a fault,
// then passes every request through. It also listens on 127.0.0.2, a host that is neither this
// machine's loopback name nor https, and records what reaches it there (a redirect's target).
// One request per connection: every reply closes its connection.
#include "tests/server/RawHttp.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace E2E {

// Both listeners are set up before the constructor returns, so Address() can be handed to a client
// at once. The threads hold a pointer to this object, which is why it cannot be copied.
class FaultyProxy {
public:
    // Only Trickle and DaysAhead need the server's reply; the other faults are answered, or left
    // unanswered, without contacting it.
    enum class Fault {
        NoReply,     // the request is read and never answered
        Trickle,     // the real reply, one byte a second
        Redirect,    // 307 to the same path on the foreign host
        DeepJson,    // 200 with 10^6 nested arrays
        OutOfRange,  // 200 with a number beyond 64 bits
        DaysAhead,   // the real reply with its "time" three days ahead
    };
    // Rules are used up in list order. For one kind, Redirect with times 1 followed by DeepJson
    // with times 2 redirects the first request, spoils the next two and lets the fourth through. A
    // count of zero or less never fires.
    struct Rule {
        std::string kind;  // "Trevolo-getState", "GetId", "/live/time"
        Fault fault;
        int times;
    };
    struct Seen {
        std::string kind;
        std::string head;  // request line and headers
    };

    // upstream: "http://127.0.0.1:PORT" (trevolo-server's first output line).
    FaultyProxy(const std::string& upstream, std::vector<Rule> r) : rules(std::move(r)) {
        // Takes the digits after the last colon, so an address ending in :8080 gives 8080. Text
        // without a number there makes stoi throw.
        upstreamPort = std::stoi(upstream.substr(upstream.rfind(':') + 1));
        main = listenOn("127.0.0.1", mainPort);
        foreign = listenOn("127.0.0.2", foreignPort);
        // Started last, because the thread reads the two sockets and the ports without a lock.
        acceptor = std::thread([this] { acceptLoop(); });
    }
    ~FaultyProxy() {
        stopping = true;
        // The acceptor is joined first, so that no handler can be added after the list is taken
        // below.
        acceptor.join();
        std::vector<std::thread> all;
        {
            // The list is moved out under the lock and joined outside it: a running handler may
            // still need mu to record its request or take a fault, and would never finish if it
            // were held here.
            std::lock_guard lock(mu);
            all.swap(handlers);
        }
        for (auto& t : all) t.join();
        for (int fd : {main, foreign})
            if (fd >= 0) close(fd);
    }
    FaultyProxy(const FaultyProxy&) = delete;
    FaultyProxy& operator=(const FaultyProxy&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(mainPort); }

    // Requests of a kind the proxy saw (faulted or passed), in arrival order.
    int Count(const std::string& kind) const {
        // Requests are recorded once fully read and before any reply, so a client that has its
        // answer is already counted. Requests to the foreign host are kept apart and not counted
        // here.
        std::lock_guard lock(mu);
        int n = 0;
        for (const auto& s : seen) n += s.kind == kind;
        return n;
    }
    // What reached the foreign host.
    std::vector<Seen> Foreign() const {
        std::lock_guard lock(mu);
        return foreignSeen;
    }

private:
    static int listenOn(const char* ip, int& port) {
        // The port is left at zero in the address, so the system picks a free one and getsockname
        // reads it back. On failure the result is -1 and port keeps its value.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, ip, &a.sin_addr);
        socklen_t len = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd, 64) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            if (fd >= 0) close(fd);
            return -1;
        }
        port = ntohs(a.sin_port);
        return fd;
    }

    void acceptLoop() {
        while (!stopping) {
            // poll skips a negative descriptor, so a listener that could not be opened simply
            // never gets a connection. The 50 ms limit is how often stopping is looked at.
            pollfd p[2] = {{main, POLLIN, 0}, {foreign, POLLIN, 0}};
            if (poll(p, 2, 50) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & POLLIN)) continue;
                int client = accept4(p[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) continue;
                const bool isForeign = p[i].fd == foreign;
                std::lock_guard lock(mu);
                // The client socket is captured by value and closed here, so that handle can
                // return early from any branch without leaking it.
                handlers.emplace_back([this, client, isForeign] {
                    handle(client, isForeign);
                    close(client);
                });
            }
        }
    }

    // Reads one request: the head up to its blank line, then Content-Length bytes of body.
    bool readRequest(int fd, std::string& head, std::string& body) {
        std::string data;
        char buf[8192];
        size_t end = std::string::npos;
        while ((end = data.find("\r\n\r\n")) == std::string::npos) {
            if (!waitReadable(fd, 20000)) return false;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
        }
        // The head keeps the line end of its last header, which header and closing rely on. With
        // "A: 1" as the whole head, end is 4, the head is the first 6 bytes and the body starts at
        // 8. The last read may already have brought part of the body.
        head = data.substr(0, end + 2);
        body = data.substr(end + 4);
        // The leading "0" turns a missing header into 0 instead of an exception, and leaves a real
        // value alone: "012" is 12.
        size_t length = static_cast<size_t>(std::stoll("0" + header(head, "Content-Length")));
        while (body.size() < length) {
            if (!waitReadable(fd, 20000)) return false;
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            body.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    bool waitReadable(int fd, int ms) {
        // Waits in 50 ms slices, so 20000 ms is 400 polls. False means timeout or shutdown. A peer
        // that has closed counts as readable, and the read that follows then returns 0.
        for (int waited = 0; waited < ms && !stopping; waited += 50) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }

    static std::string header(const std::string& head, const std::string& name) {
        size_t at = 0;
        // The search starts after the first line end, which skips the request line. Names are
        // compared without regard to case and with their colon, so a longer name does not match;
        // the first hit wins.
        while ((at = head.find("\r\n", at)) != std::string::npos) {
            at += 2;
            if (strncasecmp(head.c_str() + at, (name + ":").c_str(), name.size() + 1) != 0) continue;
            size_t start = head.find_first_not_of(' ', at + name.size() + 1);
            return head.substr(start, head.find("\r\n", start) - start);
        }
        return "";
    }

    static std::string kindOf(const std::string& head) {
        // The target header comes first: a value ending in ".GetId" gives "GetId". Next, a path
        // under the functions prefix gives the segment after it, such as "Trevolo-getState".
        // Anything else is its path without the query, so "/live/time?x=1" counts as "/live/time".
        const std::string target = header(head, "X-Amz-Target");
        if (!target.empty()) return target.substr(target.rfind('.') + 1);
        std::string path = head.substr(head.find(' ') + 1);
        path = path.substr(0, path.find_first_of(" ?"));
        const std::string functions = "/2015-03-31/functions/";
        if (path.rfind(functions, 0) == 0)
            return path.substr(functions.size(), path.find('/', functions.size()) - functions.size());
        return path;
    }

    // The head with its Connection header replaced: every exchange closes its connection.
    static std::string closing(const std::string& head) {
        std::string out;
        size_t at = 0;
        // Needs each line, the last included, to end in CRLF, as readRequest leaves them.
        while (at < head.size()) {
            size_t next = head.find("\r\n", at) + 2;
            std::string line = head.substr(at, next - at);
            if (strncasecmp(line.c_str(), "Connection:", 11) != 0) out += line;
            at = next;
        }
        return out + "Connection: close\r\n\r\n";
    }

    // False once the peer has gone (no SIGPIPE).
    static bool put(int fd, const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            // send may take only part of the bytes, so the loop carries on from where it stopped.
            ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }

    // extra must be whole header lines, each with its CRLF, since it is pasted in just before
    // Content-Length.
    static std::string reply(int status, const std::string& reason, const std::string& body,
                             const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: application/json\r\n" + extra +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    std::optional<Fault> faultFor(const std::string& kind) {
        std::lock_guard lock(mu);
        for (auto& r : rules)
            if (r.kind == kind && r.times > 0) {
                // Counted down under the lock, so two requests arriving together cannot both use
                // the last fault.
                --r.times;
                return r.fault;
            }
        return std::nullopt;
    }

    void handle(int fd, bool isForeign) {
        std::string head, body;
        if (!readRequest(fd, head, body)) return;
        const std::string kind = kindOf(head);
        {
            std::lock_guard lock(mu);
            (isForeign ? foreignSeen : seen).push_back({kind, head});
        }
        if (isForeign) return (void)put(fd, reply(404, "Not Found", "{}"));
        auto fault = faultFor(kind);
        if (fault == Fault::NoReply) {
            // waitReadable also turns true when the client hangs up, so the connection is held
            // until the client gives up or the proxy stops.
            while (!stopping && !waitReadable(fd, 1000)) {}
            return;
        }
        if (fault == Fault::Redirect) {
            // Unlike kindOf, this keeps the query, so the redirect names the full target.
            std::string path = head.substr(head.find(' ') + 1);
            path = path.substr(0, path.find(' '));
            return (void)put(fd, reply(307, "Temporary Redirect", "",
                                       "Location: http://127.0.0.2:" + std::to_string(foreignPort) + path + "\r\n"));
        }
        if (fault == Fault::DeepJson)
            return (void)put(fd, reply(200, "OK", std::string(1000000, '[') + std::string(1000000, ']')));
        if (fault == Fault::OutOfRange)
            return (void)put(fd, reply(200, "OK", R"({"tokens":123456789012345678901234567890,"draws":[]})"));
        RawHttp::Connection up(upstreamPort);
        std::optional<RawHttp::Reply> upstreamReply;
        if (up.Ok() && up.Send(closing(head) + body)) upstreamReply = up.Read(20000);
        // Without a reply from the server the connection is closed with nothing sent.
        if (!upstreamReply) return;
        const std::string& replyHead = upstreamReply->head;
        std::string replyBody = upstreamReply->body;
        if (fault == Fault::DaysAhead) {
            auto v = nlohmann::json::parse(replyBody, nullptr, false);
            // Three days are 259,200,000 ms. A reply without "time" keeps its content.
            if (v.is_object() && v.contains("time")) v["time"] = v["time"].get<int64_t>() + 3LL * 86400 * 1000;
            replyBody = v.dump();
        }
        // Only the status line, the content type and the two error headers are passed on. The
        // length is computed anew, because DaysAhead writes the body again and may change its
        // size.
        const std::string status = replyHead.substr(0, replyHead.find("\r\n"));
        std::string out = status + "\r\nContent-Type: " + header(replyHead, "Content-Type");
        for (const char* name : {"X-Amz-Function-Error", "x-amzn-ErrorType"})
            if (auto value = header(replyHead, name); !value.empty()) out += std::string("\r\n") + name + ": " + value;
        out += "\r\nContent-Length: " + std::to_string(replyBody.size()) + "\r\nConnection: close\r\n\r\n";
        if (fault != Fault::Trickle) return (void)put(fd, out + replyBody);
        bool open = put(fd, out);
        // The head has already promised the full length, so the client keeps waiting: a 120-byte
        // body takes about two minutes. Both the peer and stopping are checked for each byte,
        // which keeps shutdown to about one more second.
        for (size_t i = 0; open && !stopping && i < replyBody.size(); ++i) {
            open = put(fd, replyBody.substr(i, 1));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }

    std::vector<Rule> rules;  // guarded by mu
    int upstreamPort = 0;
    int mainPort = 0, foreignPort = 0;
    int main = -1, foreign = -1;
    // Atomic because the threads read it without holding mu.
    std::atomic<bool> stopping{false};
    // Mutable so that the const readers Count and Foreign can lock it.
    mutable std::mutex mu;
    std::vector<Seen> seen, foreignSeen;  // guarded by mu
    std::vector<std::thread> handlers;    // guarded by mu
    std::thread acceptor;
};

}  // namespace E2E
