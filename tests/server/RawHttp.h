#pragma once
// A loopback TCP client that sends exactly the bytes it is given: malformed, partial, slow or idle
// requests, and reads replies byte for byte.
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace RawHttp {

struct Reply {
    int status = 0;
    std::string head;  // status line and header fields
    std::string body;
    bool Has(const std::string& field) const { return head.find("\r\n" + field) != std::string::npos; }
};

// A connected TCP_NODELAY socket to 127.0.0.1:port from the loopback address `from` (any of
// 127.0.0.0/8: each is another peer to the server); -1 when the connection is refused.
inline int ConnectLoopback(int port, const char* from = "127.0.0.1") {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    ::close(fd);
    return -1;
}

class Connection {
public:
    explicit Connection(int port, const char* from = "127.0.0.1") : fd(ConnectLoopback(port, from)) {}
    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Ok() const { return fd >= 0; }
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // The next reply, or none when the connection closes or `timeoutMs` passes first.
    std::optional<Reply> Read(int timeoutMs = 2000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        Reply r;
        size_t headEnd;
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos)
            if (!fill(end)) return std::nullopt;
        r.head = pending.substr(0, headEnd + 2);
        pending.erase(0, headEnd + 4);
        r.status = std::atoi(r.head.c_str() + 9);
        if (r.status == 100) return Read(timeoutMs);  // an interim reply: the final one follows
        size_t length = 0;
        auto at = r.head.find("Content-Length: ");
        if (at != std::string::npos) length = std::strtoul(r.head.c_str() + at + 16, nullptr, 10);
        while (pending.size() < length)
            if (!fill(end)) return std::nullopt;
        r.body = pending.substr(0, length);
        pending.erase(0, length);
        return r;
    }

    // Whether the peer closes the connection within `timeoutMs` (further input is read and dropped).
    bool Closed(int timeoutMs) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            pending.clear();
            if (!fill(end)) return !timedOut;
        }
    }

    // Only the interim "100 Continue" reply, if one comes within `timeoutMs`.
    bool ReadContinue(int timeoutMs) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
        while (pending.size() < interim.size())
            if (!fill(end)) return false;
        if (pending.compare(0, interim.size(), interim) != 0) return false;
        pending.erase(0, interim.size());
        return true;
    }

private:
    bool fill(std::chrono::steady_clock::time_point end) {
        timedOut = false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) {
            timedOut = true;
            return false;
        }
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        pending.append(buf, static_cast<size_t>(n));
        return true;
    }

    int fd = -1;
    std::string pending;
    bool timedOut = false;
};

}  // namespace RawHttp
