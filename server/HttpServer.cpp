#include "server/HttpServer.h"

#include "server/WorkerPool.h"

#include "engine/Debug.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/status.hpp>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unordered_map>

namespace Server {
namespace Http {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void appendDecoded(std::string& out, std::string_view s, bool plusIsSpace) {
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        int hi = 0, lo = 0;
        if (c == '%' && i + 2 < s.size() && (hi = hexDigit(s[i + 1])) >= 0 && (lo = hexDigit(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
}

}  // namespace

std::string_view Request::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (equalsIgnoringCase(n, name)) return v;
    return {};
}

std::string Request::Param(std::string_view name) const {
    std::string_view rest = query;
    std::string key;
    while (!rest.empty()) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        auto eq = pair.find('=');
        key.clear();
        appendDecoded(key, pair.substr(0, eq), true);
        if (key != name) continue;
        std::string value;
        if (eq != std::string_view::npos) appendDecoded(value, pair.substr(eq + 1), true);
        return value;
    }
    return {};
}

Routes& Routes::Add(std::string method, std::string_view pattern, Handler handler, Check check) {
    Route r{std::move(method), {}, std::move(handler), std::move(check)};
    if (!pattern.empty() && pattern[0] == '/') pattern.remove_prefix(1);
    for (;;) {
        auto slash = pattern.find('/');
        r.segments.emplace_back(pattern.substr(0, slash));
        if (slash == std::string_view::npos) break;
        pattern.remove_prefix(slash + 1);
    }
    routes.push_back(std::move(r));
    return *this;
}

Routes& Routes::Fallback(Handler handler, Check check) {
    fallback.handler = std::move(handler);
    fallback.check = std::move(check);
    return *this;
}

const Routes::Route* Routes::Match(Request& request) const {
    for (const auto& r : routes) {
        if (r.method != request.method) continue;
        request.captures.clear();
        std::string_view rest = request.path;
        if (rest.empty() || rest[0] != '/') break;
        rest.remove_prefix(1);
        size_t i = 0;
        bool matches = true;
        for (;;) {
            auto slash = rest.find('/');
            std::string_view segment = rest.substr(0, slash);
            if (i == r.segments.size()) {
                matches = false;
                break;
            }
            if (r.segments[i] == "{}") {
                if (segment.empty()) {
                    matches = false;
                    break;
                }
                request.captures.push_back(segment);
            } else if (r.segments[i] != segment) {
                matches = false;
                break;
            }
            ++i;
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        if (matches && i == r.segments.size()) return &r;
    }
    request.captures.clear();
    return fallback.handler ? &fallback : nullptr;
}

}  // namespace Http

namespace {

namespace net = boost::asio;
namespace bhttp = boost::beast::http;
using tcp = net::ip::tcp;
using boost::beast::error_code;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string_view view(boost::beast::string_view s) { return {s.data(), s.size()}; }

int statusFor(const error_code& ec) {
    if (ec == bhttp::error::body_limit) return 413;
    if (ec == bhttp::error::header_limit) return 431;
    return 400;
}

// A refused or lingering connection's last bytes are read and dropped this long at most, so that
// closing with unread input does not reset the connection before the client has the reply.
constexpr int kLingerMs = 1000;

class HttpConnection;

// Parses one request into its connection's storage: no allocation per field.
class RequestParser final : public bhttp::basic_parser<true> {
public:
    explicit RequestParser(HttpConnection& c) : c(c) {}

private:
    void on_request_impl(bhttp::verb, boost::beast::string_view method, boost::beast::string_view target, int,
                         error_code&) override;
    void on_response_impl(int, boost::beast::string_view, int, error_code&) override {}
    void on_field_impl(bhttp::field f, boost::beast::string_view name, boost::beast::string_view value,
                       error_code& ec) override;
    void on_header_impl(error_code& ec) override;
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override;
    size_t on_body_impl(boost::beast::string_view body, error_code&) override;
    void on_chunk_header_impl(std::uint64_t, boost::beast::string_view, error_code&) override {}
    size_t on_chunk_body_impl(std::uint64_t, boost::beast::string_view body, error_code&) override;
    void on_finish_impl(error_code&) override {}

    HttpConnection& c;
};

// An event loop run by `threads` threads: its connections' reads, handlers and writes. A thread that
// takes a completion runs it, a request's handler included, while another of the loop's threads goes
// on with the loop's other connections (Asio hands the waiting for I/O on): the request waits for
// no other thread, and the loop for none of its handlers while a thread is free.
struct Loop {
    explicit Loop(size_t threads)
        : io(static_cast<int>(std::max<size_t>(threads, 1))), work(io.get_executor()),
          count(std::max<size_t>(threads, 1)) {}
    net::io_context io;
    net::executor_work_guard<net::io_context::executor_type> work;
    const size_t count;
    std::vector<std::thread> threads;
    std::atomic<int> connections{0};  // on this loop
    std::atomic<int> handling{0};     // handlers running on its threads
};

// Who a connection counts against: its peer's address, an IPv6 peer by its /64 network (the least
// one host is given).
std::string peerOf(const net::ip::address& a) {
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return peerOf(net::ip::make_address_v4(net::ip::v4_mapped, a.to_v6()));
    if (a.is_v4()) {
        auto b = a.to_v4().to_bytes();
        return std::string(b.begin(), b.end());
    }
    auto b = a.to_v6().to_bytes();
    return std::string(b.begin(), b.begin() + 8);
}

}  // namespace

struct HttpServer::Impl {
    Impl(Http::Routes r, HttpServerSettings s)
        : routes(std::move(r)), settings(std::move(s)),
          peerLimit(std::max<size_t>(1, settings.maxConnections * std::clamp(settings.peerSharePercent, 1, 100) / 100)),
          control(1), acceptor(control.io), acceptRetry(control.io), watchdog(control.io) {
        for (size_t i = 0; i < std::max<size_t>(settings.threads, 1); ++i)
            loops.push_back(std::make_unique<Loop>(settings.threadsPerLoop));
        largeWorkers = std::make_unique<WorkerPool>(settings.largeWorkers);
    }

    void Accept();
    void Adopt(tcp::socket socket, Loop& loop);
    Loop& LeastLoaded();
    void Tick();
    std::vector<std::shared_ptr<HttpConnection>> Live();

    const Http::Routes routes;
    const HttpServerSettings settings;
    const size_t peerLimit;  // connections one peer may hold
    std::mutex mu;
    std::condition_variable allClosed;
    std::list<std::weak_ptr<HttpConnection>> connections;     // guarded by mu
    std::unordered_map<std::string, size_t> peerConnections;  // by peerOf; guarded by mu
    std::atomic<bool> stopping{false};
    bool started = false;
    int port = 0;
    bool acceptFailureLogged = false;  // on the control loop
    // Destroyed before the members above: handlers left in a loop may hold connections.
    std::vector<std::unique_ptr<Loop>> loops;
    Loop control;  // accepts, and watches the deadlines; never runs a handler
    tcp::acceptor acceptor;
    net::steady_timer acceptRetry;
    net::steady_timer watchdog;
    // Runs the handlers of requests whose body is over largeBodyBytes, so that however long those
    // take, they hold no loop's thread. Destroyed first: a queued job holds its connection.
    std::unique_ptr<WorkerPool> largeWorkers;
};

namespace {

// One accepted connection: reads requests one after another, runs each one's handler, writes the
// reply. Its work is one chain (each step starts the next: a read, a handler, a write), so however
// many threads run its loop, one step runs at a time; a large request's handler and the write
// after it run on a large worker. From outside the chain only `deadline` is read and the socket
// shut down (Expire, StopRequested), under `closeMu`: the chain then ends at its next step.
// The watchdog expires the connection when `deadline` passes: idle between requests, a header or a
// body too slow to arrive, a reply not taken.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(HttpServer::Impl& server, Loop& loop, tcp::socket socket, std::string peer)
        : socket(std::move(socket)), server(server), loop(loop), peer(std::move(peer)) {
        ++loop.connections;
    }
    ~HttpConnection() {
        --loop.connections;
        std::lock_guard lock(server.mu);
        server.connections.erase(slot);
        if (auto it = server.peerConnections.find(peer); it != server.peerConnections.end() && --it->second == 0)
            server.peerConnections.erase(it);
        if (server.connections.empty()) server.allClosed.notify_all();
    }

    void Start() {
        if (server.stopping) return close();
        nextRequest();
    }
    // Any thread.
    void Expire() {
        int64_t d = deadline.load(std::memory_order_relaxed);
        if (d != 0 && d <= nowNs()) shutdown(SHUT_RDWR);
    }
    // Any thread: no more requests are read; a running one still sends its reply.
    void StopRequested() { shutdown(SHUT_RD); }

    tcp::socket socket;
    std::list<std::weak_ptr<HttpConnection>>::iterator slot;  // in server.connections
    std::atomic<int64_t> deadline{0};                         // steady clock, ns; 0: none

private:
    friend class RequestParser;

    void setDeadline(int ms) {
        deadline.store(ms > 0 ? nowNs() + int64_t(ms) * 1'000'000 : 0, std::memory_order_relaxed);
    }

    void nextRequest() {
        if (server.stopping) return close();
        const auto& s = server.settings;
        parser.emplace(*this);
        parser->header_limit(static_cast<std::uint32_t>(std::min<size_t>(s.maxHeaderBytes, UINT32_MAX)));
        parser->body_limit(s.maxBodyBytes);
        request.method = request.target = request.query = {};
        contentLengths = 0;
        transferEncoding = expectContinue = headerDone = false;
        started = buffer.size() > 0;  // pipelined: the next request has begun
        setDeadline(started ? s.headerTimeoutMs : s.keepAliveTimeoutMs);
        parse();
    }

    void parse() {
        for (;;) {
            if (buffer.size() == 0) return read();
            error_code ec;
            size_t n = parser->put(buffer.data(), ec);
            buffer.consume(n);
            if (ec == bhttp::error::need_more) return read();
            if (ec) return refuse(statusFor(ec));
            if (!headerDone && parser->is_header_done()) {
                headerDone = true;
                setDeadline(server.settings.bodyTimeoutMs);
                if (expectContinue && !parser->is_done()) return sendContinue();
            }
            if (parser->is_done()) return handle();
        }
    }

    void read() {
        size_t want = 4096;
        if (headerDone) {
            auto remaining = parser->content_length_remaining();
            want = remaining ? std::clamp<size_t>(*remaining, 4096, 65536) : 16384;
        }
        socket.async_read_some(buffer.prepare(want), [self = shared_from_this()](error_code ec, size_t n) {
            if (ec) return self->close();  // end of stream, reset, or closed by the watchdog or Stop
            self->buffer.commit(n);
            if (!self->started) {
                self->started = true;
                self->setDeadline(self->server.settings.headerTimeoutMs);
            }
            self->parse();
        });
    }

    void sendContinue() {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(socket, net::buffer(kContinue), [self = shared_from_this()](error_code ec, size_t) {
            if (ec) return self->close();
            self->parse();
        });
    }

    void handle() {
        setDeadline(0);
        busy = true;
        resetReply();
        if (request.body.size() > server.settings.largeBodyBytes) {
            server.largeWorkers->Post([self = shared_from_this()] {
                self->runHandler();
                self->answer();
            });
            return;
        }
        ++loop.handling;
        runHandler();
        --loop.handling;
        answer();
    }

    void answer() {
        const bool keepAlive = parser->keep_alive() && ++served < server.settings.keepAliveMaxCount && !server.stopping;
        send(keepAlive, request.method != "HEAD");
    }

    void runHandler() {
        try {
            const auto* route = server.routes.Match(request);
            if (!route) {
                reply.status = 404;
                reply.contentType = "text/plain";
                reply.body = "Not Found";
            } else if (!route->check || route->check(request, reply)) {
                route->handler(request, reply);
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogException(std::string("[SERVER] HTTP handler threw: ") + e.what());
            resetReply();
            reply.status = 500;
        } catch (...) {
            Engine::Debug::LogException("[SERVER] HTTP handler threw");
            resetReply();
            reply.status = 500;
        }
    }

    // A request that cannot be read: answered and closed.
    void refuse(int status) {
        busy = true;
        resetReply();
        reply.status = status;
        reply.contentType = "text/plain";
        reply.body = std::string(view(bhttp::obsolete_reason(bhttp::int_to_status(static_cast<unsigned>(status)))));
        send(false, true);
    }

    void resetReply() {
        reply.status = 200;
        reply.contentType.clear();
        reply.body.clear();
        reply.headers.clear();
    }

    void send(bool keepAlive, bool withBody) {
        char number[24];
        auto append = [&](auto v) { head.append(number, std::to_chars(number, number + sizeof number, v).ptr); };
        head.assign("HTTP/1.1 ");
        append(reply.status);
        head += ' ';
        head += view(bhttp::obsolete_reason(bhttp::int_to_status(static_cast<unsigned>(reply.status))));
        head += "\r\n";
        if (!reply.contentType.empty()) head.append("Content-Type: ").append(reply.contentType).append("\r\n");
        head += "Content-Length: ";
        append(reply.body.size());
        head += "\r\n";
        for (const auto& [name, value] : reply.headers) head.append(name).append(": ").append(value).append("\r\n");
        if (!keepAlive) head += "Connection: close\r\n";
        head += "\r\n";
        setDeadline(server.settings.bodyTimeoutMs);
        std::array<net::const_buffer, 2> buffers{net::buffer(head),
                                                 net::buffer(reply.body.data(), withBody ? reply.body.size() : 0)};
        net::async_write(socket, buffers, [self = shared_from_this(), keepAlive](error_code ec, size_t) {
            if (ec) return self->close();
            self->busy = false;
            self->releaseLarge();
            if (keepAlive) return self->nextRequest();
            self->linger();
        });
    }

    // A connection keeps what it needs for ordinary requests; one large request's memory goes.
    void releaseLarge() {
        constexpr size_t kKeep = 64 * 1024;
        if (request.body.capacity() > kKeep) std::string().swap(request.body);
        if (reply.body.capacity() > kKeep) std::string().swap(reply.body);
        if (buffer.capacity() > kKeep && buffer.size() == 0) buffer.shrink_to_fit();
    }

    void linger() {
        error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        setDeadline(server.stopping ? kLingerMs / 10 : kLingerMs);
        drain();
    }
    void drain() {
        buffer.consume(buffer.size());
        socket.async_read_some(buffer.prepare(4096), [self = shared_from_this()](error_code ec, size_t) {
            if (ec) return self->close();
            self->drain();
        });
    }

    void close() {
        setDeadline(0);
        std::lock_guard lock(closeMu);
        closed = true;
        error_code ignored;
        socket.close(ignored);
    }
    // Ends the chain at its next step (a pending read or write fails at once) without touching the
    // socket's state, which the chain may be using on another thread.
    void shutdown(int how) {
        std::lock_guard lock(closeMu);
        if (!closed) ::shutdown(socket.native_handle(), how);
    }

    // Request storage (RequestParser).
    void onRequestLine(std::string_view method, std::string_view target) {
        text.assign(method).append(target);
        methodSize = method.size();
        fields.clear();
    }
    void onField(std::string_view name, std::string_view value) {
        size_t at = text.size();
        text.append(name).append(value);
        fields.push_back({at, name.size(), value.size()});
    }
    void onHeader() {
        std::string_view t = text;
        request.method = t.substr(0, methodSize);
        size_t targetEnd = fields.empty() ? t.size() : fields.front()[0];
        request.target = t.substr(methodSize, targetEnd - methodSize);
        request.headers.clear();
        for (const auto& [at, nameSize, valueSize] : fields)
            request.headers.emplace_back(t.substr(at, nameSize), t.substr(at + nameSize, valueSize));
        auto q = request.target.find('?');
        request.query = q == std::string_view::npos ? std::string_view() : request.target.substr(q + 1);
        request.path.clear();
        Http::appendDecoded(request.path, request.target.substr(0, q), false);
        request.body.clear();
    }

    HttpServer::Impl& server;
    Loop& loop;
    const std::string peer;            // peerOf its address
    boost::beast::flat_buffer buffer;  // received, not yet parsed
    std::optional<RequestParser> parser;
    Http::Request request;
    Http::Reply reply;
    std::string text;                           // request line and fields
    std::vector<std::array<size_t, 3>> fields;  // in text: start, name size, value size
    size_t methodSize = 0;
    std::string head;
    int served = 0;
    int contentLengths = 0;
    bool transferEncoding = false, expectContinue = false;
    bool started = false, headerDone = false, busy = false;
    std::mutex closeMu;
    bool closed = false;  // guarded by closeMu
};

void RequestParser::on_request_impl(bhttp::verb, boost::beast::string_view method, boost::beast::string_view target,
                                    int, error_code&) {
    c.onRequestLine(view(method), view(target));
}

void RequestParser::on_field_impl(bhttp::field f, boost::beast::string_view name, boost::beast::string_view value,
                                  error_code& ec) {
    // One Content-Length with one value: a repeated or listed length is refused, also when the
    // copies agree.
    if (f == bhttp::field::content_length && (++c.contentLengths > 1 || value.find(',') != value.npos))
        ec = bhttp::error::bad_content_length;
    if (f == bhttp::field::transfer_encoding) c.transferEncoding = true;
    if (f == bhttp::field::expect && Http::equalsIgnoringCase(view(value), "100-continue")) c.expectContinue = true;
    c.onField(view(name), view(value));
}

void RequestParser::on_header_impl(error_code& ec) {
    // A request's body length is known only when chunked is its last transfer coding.
    if (c.transferEncoding && !chunked()) ec = bhttp::error::bad_transfer_encoding;
    c.onHeader();
}

void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) {
    // Room for what has come, not for what is declared: a stalled body costs only its bytes.
    if (length) c.request.body.reserve(static_cast<size_t>(std::min<std::uint64_t>(*length, 64 * 1024)));
}

size_t RequestParser::on_body_impl(boost::beast::string_view body, error_code&) {
    c.request.body.append(body.data(), body.size());
    return body.size();
}

size_t RequestParser::on_chunk_body_impl(std::uint64_t, boost::beast::string_view body, error_code&) {
    c.request.body.append(body.data(), body.size());
    return body.size();
}

}  // namespace

void HttpServer::Impl::Accept() {
    Loop& loop = LeastLoaded();
    acceptor.async_accept(loop.io, [this, &loop](error_code ec, tcp::socket socket) {
        if (stopping) return;
        if (ec) {
            if (ec == net::error::operation_aborted) return;
            // Out of descriptors and the like: try again shortly instead of spinning.
            if (!acceptFailureLogged) Engine::Debug::LogWarning("[SERVER] accept failed: " + ec.message());
            acceptFailureLogged = true;
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](error_code e) {
                if (!e && !stopping) Accept();
            });
            return;
        }
        acceptFailureLogged = false;
        Adopt(std::move(socket), loop);
        Accept();
    });
}

// A new connection goes to the loop running the fewest handlers, then to the fewest connections.
Loop& HttpServer::Impl::LeastLoaded() {
    Loop* best = loops.front().get();
    for (auto& l : loops) {
        auto key = [](const Loop& x) { return std::pair(x.handling.load(), x.connections.load()); };
        if (key(*l) < key(*best)) best = l.get();
    }
    return *best;
}

// Past the limit, or past its peer's share of it, a connection is closed at once: one peer holding
// many cannot take the others' room.
void HttpServer::Impl::Adopt(tcp::socket socket, Loop& loop) {
    error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec) return;  // gone already; the socket closes with it
    std::string peer = peerOf(remote.address());
    std::shared_ptr<HttpConnection> c;
    {
        std::lock_guard lock(mu);
        auto held = peerConnections.find(peer);
        if (connections.size() >= settings.maxConnections ||
            (held != peerConnections.end() && held->second >= peerLimit)) {
            error_code ignored;
            socket.close(ignored);
            return;
        }
        ++peerConnections[peer];
        c = std::make_shared<HttpConnection>(*this, loop, std::move(socket), std::move(peer));
        c->slot = connections.insert(connections.end(), c);
    }
    error_code ignored;
    // Without TCP_NODELAY kept-alive requests wait for delayed acknowledgements.
    c->socket.set_option(tcp::no_delay(true), ignored);
    net::post(loop.io, [c] { c->Start(); });
}

std::vector<std::shared_ptr<HttpConnection>> HttpServer::Impl::Live() {
    std::vector<std::shared_ptr<HttpConnection>> out;
    std::lock_guard lock(mu);
    out.reserve(connections.size());
    for (auto& w : connections)
        if (auto c = w.lock()) out.push_back(std::move(c));
    return out;
}

void HttpServer::Impl::Tick() {
    const int64_t now = nowNs();
    for (auto& c : Live()) {
        int64_t d = c->deadline.load(std::memory_order_relaxed);
        if (d != 0 && d <= now) c->Expire();
    }
    int shortest = std::min({settings.headerTimeoutMs, settings.bodyTimeoutMs, settings.keepAliveTimeoutMs, kLingerMs});
    watchdog.expires_after(std::chrono::milliseconds(std::clamp(shortest / 5, 5, 100)));
    watchdog.async_wait([this](error_code ec) {
        if (!ec) Tick();
    });
}

HttpServer::HttpServer(Http::Routes routes, HttpServerSettings settings)
    : impl(std::make_unique<Impl>(std::move(routes), std::move(settings))) {}

HttpServer::HttpServer(std::shared_ptr<Backend> backend, HttpServerSettings settings)
    : HttpServer(BackendRoutes(std::move(backend)), std::move(settings)) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string* error) {
    if (impl->started) return true;
    const auto& s = impl->settings;
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot listen on " + s.host + ":" + std::to_string(s.port) + ": " + why;
        error_code ignored;
        impl->acceptor.close(ignored);
        return false;
    };
    if (impl->stopping) return fail("the server was stopped");
    error_code ec;
    tcp::resolver resolver(impl->control.io);
    auto found = resolver.resolve(s.host, std::to_string(s.port), tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) return fail(ec ? ec.message() : "no such host");
    tcp::endpoint endpoint = *found.begin();
    impl->acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl->acceptor.bind(endpoint, ec);
    if (!ec) impl->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) return fail(ec.message());
    impl->port = impl->acceptor.local_endpoint().port();
    impl->started = true;
    impl->Accept();
    impl->Tick();
    auto run = [](Loop* loop) {
        for (size_t i = 0; i < loop->count; ++i)
            loop->threads.emplace_back([loop] {
                for (;;) {
                    try {
                        loop->io.run();
                        return;
                    } catch (const std::exception& e) {
                        Engine::Debug::LogException(std::string("[SERVER] HTTP loop: ") + e.what());
                    }
                }
            });
    };
    for (auto& l : impl->loops) run(l.get());
    run(&impl->control);
    return true;
}

void HttpServer::Stop() {
    if (!impl->started || impl->stopping.exchange(true)) return;
    net::post(impl->control.io, [i = impl.get()] {
        error_code ignored;
        i->acceptor.close(ignored);
        i->acceptRetry.cancel();
    });
    for (auto& c : impl->Live()) c->StopRequested();
    {
        std::unique_lock lock(impl->mu);
        impl->allClosed.wait(lock, [this] { return impl->connections.empty(); });
    }
    std::vector<Loop*> all;
    for (auto& l : impl->loops) all.push_back(l.get());
    all.push_back(&impl->control);  // last: it accepts and watches the deadlines until then
    for (Loop* l : all) {
        l->work.reset();
        l->io.stop();
        for (auto& t : l->threads) t.join();
    }
}

int HttpServer::Port() const { return impl->port; }

std::string HttpServer::Address() const { return "http://" + impl->settings.host + ":" + std::to_string(impl->port); }

Http::Routes BackendRoutes(std::shared_ptr<Gateway> gateway) {
    Http::Routes routes;
    // The backend's own routes decide (server/Gateway.h); this only carries the exchange.
    routes.Fallback([gateway](const Http::Request& req, Http::Reply& res) {
        ServiceRequest call;
        call.method = std::string(req.method);
        call.path = std::string(req.target.substr(0, req.target.find('?')));
        call.query = std::string(req.query);
        for (const auto& [name, value] : req.headers) call.headers.emplace_back(std::string(name), std::string(value));
        call.body = req.body;
        ServiceReply r = gateway->Handle(call);
        res.status = r.status;
        res.contentType = std::move(r.contentType);
        res.headers = std::move(r.headers);
        res.body = std::move(r.body);
    });
    return routes;
}

Http::Routes BackendRoutes(std::shared_ptr<Backend> backend) {
    return BackendRoutes(std::make_shared<Gateway>(std::move(backend)));
}

size_t RaiseOpenFileLimit(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = std::min<rlim_t>(wanted, limit.rlim_max);
        if (raised.rlim_cur > limit.rlim_cur && setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace Server
