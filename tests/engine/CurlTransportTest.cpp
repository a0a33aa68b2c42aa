/*
 * Runs CurlTransport against real HTTP and HTTPS servers on loopback addresses, each living in the
 * test process on its own thread. A test registers handlers, starts the server, sends requests and
 * checks the reply, or status 0 with an error text when no usable reply came. Completions arrive
 * on the transport's worker thread, so fetch waits on a promise, while the tests of the Http
 * facade pump the main thread queue instead. Handlers run on server threads too, so what they
 * share with a test is atomic or under a mutex and is declared before the server that uses it.
 */
#include "engine/http/CurlTransport.h"

#include "engine/Http.h"
#include "engine/MainThreadQueue.h"

#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Engine::CurlTransport;
using Engine::HttpRequest;
using Engine::HttpResponse;

namespace {
using clock_type = std::chrono::steady_clock;

// An HTTP server on a free loopback port, running on its own thread for the test's lifetime.
template <class S = httplib::Server>
class LoopbackServer {
public:
    // The arguments go to the server's constructor: none for plain HTTP, a certificate and key for
    // the SSL server.
    template <class... A>
    explicit LoopbackServer(A&&... a) : server(std::forward<A>(a)...) {}
    // Binding happens before the thread starts, so port is known and url() is usable as soon as
    // this returns. Handlers are registered before the call.
    void start(const char* host = "127.0.0.1") {
        server.new_task_queue = [] {
            return new httplib::ThreadPool(64);
        };  // kept-alive connections hold a thread each
        // Turns off Nagle's algorithm, so small replies are not held back and do not distort the
        // timings measured here.
        server.set_tcp_nodelay(true);
        this->host = host;
        port = server.bind_to_any_port(host);
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the listen loop runs would leave the loop running and the join hanging.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server.stop();
        // A server that was not started has no thread to join; destroying a thread that is still
        // joinable would end the process.
        if (thread.joinable()) thread.join();
    }
    // Usable after start(), which sets both host and port.
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://" + host + ":" + std::to_string(port) + path;
    }
    S server;
    std::string host;
    int port = 0;
    std::thread thread;
};

// Blocks until the transport completes the request (on its worker thread).
HttpResponse fetch(CurlTransport& t, HttpRequest r) {
    std::promise<HttpResponse> p;
    auto f = p.get_future();
    t.Send(std::move(r), [&p](HttpResponse resp) { p.set_value(std::move(resp)); });
    // Far longer than the 5 s that /slow can hold a reply, so a lost completion shows up as a
    // failed check with its own error text instead of a hanging run.
    if (f.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
        return HttpResponse{0, {}, {}, "test: no completion"};
    return f.get();
}

// Headers, timeout and redirect handling keep HttpRequest's defaults; tests change them on the
// returned object.
HttpRequest request(std::string url, std::string method = "GET", std::string body = {}) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

// Gives each test a freshly started server with a fixed set of routes, a switch that lets /slow
// finish, and a count of the requests answered.
class CurlTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = srv.server;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello world", "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            // Joins what the server received into one text, so a single comparison covers method,
            // headers and body.
            res.set_content(req.method + "|" + req.get_header_value("X-Token") + "|" +
                                req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        s.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.body, "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"errorMessage":"not here"})", "application/json");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(slowMu);
            // The predicate handles spurious wake-ups and a release that came before the wait.
            // After 5 s the reply goes out anyway.
            slowCv.wait_for(lock, std::chrono::seconds(5), [this] { return releaseSlow; });
            res.set_content("slow", "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            // The marker tells a request without the header from one with an empty value.
            res.set_content(req.has_header("User-Agent") ? req.get_header_value("User-Agent") : "(none)", "text/plain");
        });
        s.set_logger([this](const httplib::Request&, const httplib::Response&) { ++served; });
        srv.start();
    }
    // Lets a /slow handler that is still waiting finish now; otherwise stopping the server would
    // wait out the rest of its 5 s.
    void TearDown() override {
        {
            // Setting the flag under the mutex keeps a handler from missing the notification
            // between testing the predicate and going to sleep.
            std::lock_guard lock(slowMu);
            releaseSlow = true;
        }
        slowCv.notify_all();
    }
    std::mutex slowMu;
    std::condition_variable slowCv;
    bool releaseSlow = false;
    std::atomic<int> served{0};
    LoopbackServer<> srv;  // last: stopped before what its handlers use
};
}  // namespace

TEST_F(CurlTransportTest, GetPostAndErrorStatusesCarryStatusHeadersAndBody) {
    CurlTransport t;
    HttpResponse hello = fetch(t, request(srv.url("/hello")));
    EXPECT_EQ(hello.status, 200);
    EXPECT_TRUE(hello.Ok()) << hello.error;
    EXPECT_EQ(hello.body, "hello world");
    // The server sent this as X-Reply: header lookup ignores case.
    EXPECT_EQ(hello.Header("x-reply"), "yes");
    EXPECT_EQ(hello.Header("Content-Type"), "text/plain");

    HttpRequest post = request(srv.url("/echo"), "POST", R"({"UID":"p1"})");
    post.headers = {{"X-Token", "abc"}, {"Content-Type", "application/json"}};
    HttpResponse echoed = fetch(t, post);
    EXPECT_EQ(echoed.status, 201);
    EXPECT_EQ(echoed.body, R"(POST|abc|application/json|{"UID":"p1"})");

    EXPECT_EQ(fetch(t, request(srv.url("/echo"), "PUT", "data")).body, "PUT|data");

    HttpResponse missing = fetch(t, request(srv.url("/missing")));
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(missing.error.empty());  // a reply arrived: not a transport failure
    EXPECT_EQ(missing.body, R"({"errorMessage":"not here"})");

    // Redirects are followed without asking for it, since request() leaves that setting alone.
    HttpResponse redirected = fetch(t, request(srv.url("/redirect")));
    EXPECT_EQ(redirected.status, 200);
    EXPECT_EQ(redirected.body, "hello world");
    EXPECT_EQ(redirected.Header("Location"), "");  // headers of the final reply only
}

// A redirect's target is checked before anything goes there: https, or plain http to this machine
// only (127.0.0.2 is loopback to the kernel, but neither https nor one of this machine's names), and
// a few hops at most; a request that follows none gets the redirect as its reply.
TEST(CurlTransportRedirects, OnlyToHttpsOrThisMachineAndAFewHopsAtMost) {
    std::mutex mu;
    std::vector<std::string> foreignSaw;  // what reached 127.0.0.2
    LoopbackServer<> foreign;
    foreign.server.set_logger([&](const httplib::Request& req, const httplib::Response&) {
        // The logger runs on the server's threads, while the test reads the list at its end under
        // the same mutex.
        std::lock_guard lock(mu);
        foreignSaw.push_back(req.method + " " + req.path + " token=" + req.get_header_value("X-Amz-Security-Token"));
    });
    foreign.server.Get("/hello",
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("far", "text/plain"); });
    // Must be started before the /away routes are registered, because they take its port into
    // their target.
    foreign.start("127.0.0.2");
    if (foreign.port <= 0) GTEST_SKIP() << "no 127.0.0.2 on this machine";

    std::atomic<int> hops{0};
    LoopbackServer<> srv;
    // Makes a handler that holds its own copy of the target, since it runs long after this call.
    // Status 307 keeps a POST a POST, so the POST case would arrive with its body if it were
    // followed.
    auto to = [](std::string target) {
        return [target](const httplib::Request&, httplib::Response& res) {
            res.status = 307;
            res.set_header("Location", target);
        };
    };
    srv.server.Get("/away", to(foreign.url("/hello")));
    srv.server.Post("/away", to(foreign.url("/hello")));
    srv.server.Get("/loop", [&](const httplib::Request&, httplib::Response& res) {
        // Counts requests, not redirects followed: the first request is included.
        ++hops;
        res.status = 302;
        res.set_header("Location", "/loop");
    });
    srv.server.Post("/see-other", [](const httplib::Request&, httplib::Response& res) {
        res.status = 303;
        res.set_header("Location", "/echo");
    });
    srv.server.Post("/again", [](const httplib::Request&, httplib::Response& res) {
        res.status = 307;
        res.set_header("Location", "/echo");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + "|" + req.get_header_value("Authorization") + "|" + req.body, "text/plain");
    };
    srv.server.Get("/echo", echo);
    srv.server.Post("/echo", echo);
    srv.server.Get("/named", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        // Built when the request is handled, because srv has no port until start(). It is the same
        // server under another host name, which is enough for Authorization to be dropped.
        res.set_header("Location", "http://localhost:" + std::to_string(srv.port) + "/echo");
    });
    srv.start();

    CurlTransport t;
    auto signedLike = [&](std::string path, std::string method = "GET", std::string body = {}) {
        HttpRequest r = request(srv.url(path), std::move(method), std::move(body));
        // Credentials on the request let the echo route show which of them go along to the
        // redirect's target.
        r.headers = {{"X-Amz-Security-Token", "secret-token"}, {"Authorization", "AWS4 secret"}};
        return r;
    };
    // The expected status also selects the check: 0 looks for bodyOrError inside the error, 200
    // compares it with the whole body, and otherwise the Location header is compared and
    // bodyOrError is not used.
    struct Case {
        const char* what;
        HttpRequest request;
        bool follow;
        long status;
        std::string bodyOrError;  // the reply's body, or a part of the failure
    };
    const Case cases[] = {
        {"to plain http elsewhere", signedLike("/away"), true, 0, "refused"},
        {"a POST to plain http elsewhere", signedLike("/away", "POST", "{}"), true, 0, "refused"},
        {"none followed: the redirect is the reply", signedLike("/away"), false, 307, ""},
        {"303 after a POST: a GET without the body", signedLike("/see-other", "POST", "b"), true, 200,
         "GET|AWS4 secret|"},
        {"307 keeps the method and the body", signedLike("/again", "POST", "b"), true, 200, "POST|AWS4 secret|b"},
        {"another of this machine's names: no Authorization there", signedLike("/named"), true, 200, "GET||"},
        {"a loop", request(srv.url("/loop")), true, 0, "more than 5 redirects"},
    };
    // Takes each case by value, because the array is const and followRedirects is set on the copy.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        c.request.followRedirects = c.follow;
        HttpResponse r = fetch(t, c.request);
        EXPECT_EQ(r.status, c.status) << r.error;
        if (c.status == 0) EXPECT_NE(r.error.find(c.bodyOrError), std::string::npos) << r.error;
        else if (c.status == 200) EXPECT_EQ(r.body, c.bodyOrError);
        else EXPECT_EQ(r.Header("Location"), foreign.url("/hello"));
    }
    // The sixth answer is again a redirect; following it would be hop six, one over the limit, so
    // no seventh request is made.
    EXPECT_EQ(hops, 6) << "the first request and five hops";
    std::lock_guard lock(mu);
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(foreignSaw.empty()) << foreignSaw.front();
}

TEST(CurlTransportReplyCap, EndlessAndDecompressedRepliesOverTheCapAreTransportFailures) {
    std::atomic<size_t> sent{0};
    const std::string zeros(64 * 1024, '0');
    std::string bomb;
    LoopbackServer<> srv;  // after what its handlers read: stopped first
    // Without a length: chunks of text until the client hangs up, or 512 MiB.
    srv.server.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        // The server calls this again and again, with offset being the bytes sent so far, until
        // done() is called or it returns false.
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            if (offset >= (512u << 20)) {
                sink.done();
                return true;
            }
            sent += zeros.size();
            // A failed write means the client has gone; returning its result ends the reply.
            return sink.write(zeros.data(), zeros.size());
        });
    });
    // 64 MiB of zeros, gzip-compressed beforehand: 64 kB on the wire.
    {
        httplib::detail::gzip_compressor gzip;
        // 1,024 pieces of 64 KiB make the 64 MiB. The flag passed with the last piece, i == 1023,
        // closes the gzip stream; without it the data would be cut short.
        for (int i = 0; i < 1024; ++i)
            gzip.compress(zeros.data(), zeros.size(), i == 1023, [&](const char* d, size_t n) {
                bomb.append(d, n);
                return true;
            });
    }
    // The compressed body lies under the 1 MiB cap used below, so the cap can be exceeded only if
    // decompressed bytes are counted.
    ASSERT_LT(bomb.size(), 1u << 20);
    srv.server.Get("/bomb", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(bomb, "application/octet-stream");
    });
    srv.server.Get("/under", [](const httplib::Request&, httplib::Response& res) {
        // 921,600 bytes, just below the cap of 1,048,576, to show that a large reply within it
        // still arrives whole.
        res.set_content(std::string(900 * 1024, 'u'), "application/octet-stream");
    });
    srv.start();

    Engine::CurlOptions options;
    options.maxReplyBytes = 1 << 20;
    CurlTransport t(options);
    TestSupport::PeakMemory memory;
    for (const char* path : {"/endless", "/bomb"}) {
        HttpResponse r = fetch(t, request(srv.url(path)));
        EXPECT_EQ(r.status, 0) << path;
        EXPECT_EQ(r.error, "reply too long: over 1048576 bytes") << path;
        EXPECT_TRUE(r.body.empty()) << path;
    }
    // The server can run ahead of the client by what the socket buffers hold, so the bound is well
    // above the 1 MiB cap, yet an eighth of the full 512 MiB.
    EXPECT_LT(sent.load(), 64u << 20) << "the endless reply was cut off early";
    HttpResponse under = fetch(t, request(srv.url("/under")));
    EXPECT_TRUE(under.Ok()) << under.error;
    EXPECT_EQ(under.body.size(), 900u * 1024);
    if (TestSupport::kMemoryFiguresHold) {
        // Server and client share this process, so both count. Holding the decompressed 64 MiB at
        // once would go past these 24 MiB.
        EXPECT_LT(memory.Growth(), 24u << 20);
    }
}

TEST_F(CurlTransportTest, RefusedConnectionsAndTimeOutsGiveStatusZeroWithAnError) {
    // A port that was just free: nothing listens there.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which makes the kernel choose a free one; getsockname then reads
    // it back. The socket is closed without ever listening.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int freePort = ntohs(a.sin_port);
    close(fd);

    CurlTransport t;
    HttpResponse refused = fetch(t, request("http://127.0.0.1:" + std::to_string(freePort) + "/x"));
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(refused.Ok());

    HttpRequest slow = request(srv.url("/slow"));
    slow.timeoutSeconds = 0.3;
    auto start = clock_type::now();
    HttpResponse timedOut = fetch(t, slow);
    double took = std::chrono::duration<double>(clock_type::now() - start).count();
    EXPECT_EQ(timedOut.status, 0);
    // Leaves out the first letter to match both "Timeout" and "timeout".
    EXPECT_NE(timedOut.error.find("imeout"), std::string::npos) << timedOut.error;
    EXPECT_TRUE(timedOut.body.empty());
    EXPECT_GE(took, 0.25);
    // Well under the 5 s the handler would take, so the request ended by its own 0.3 s limit and
    // not by the reply.
    EXPECT_LT(took, 2.0);
}

TEST_F(CurlTransportTest, RequestsRunAtOnceAndASlowOneHoldsUpNoOther) {
    CurlTransport t;
    std::promise<HttpResponse> slowDone;
    // Sent first, so a transport that worked through requests one by one would hold up the four
    // below.
    t.Send(request(srv.url("/slow")), [&](HttpResponse r) { slowDone.set_value(std::move(r)); });
    constexpr int n = 4;  // the test server's listen backlog is 5: a bigger burst waits for SYN retries
    std::atomic<int> ok{0}, completions{0};
    std::promise<void> all;
    for (int i = 0; i < n; ++i)
        t.Send(request(srv.url("/hello")), [&](HttpResponse r) {
            // Counted before completions, so ok is final once the last callback fulfils the
            // promise.
            if (r.status == 200 && r.body == "hello world") ++ok;
            // The atomic increment gives the value n to exactly one callback; fulfilling the
            // promise twice would throw.
            if (++completions == n) all.set_value();
        });
    ASSERT_EQ(all.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(ok, n);
    auto slow = slowDone.get_future();
    // Still unanswered after the four others have finished, which shows that they overtook it.
    EXPECT_EQ(slow.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    {
        std::lock_guard lock(slowMu);
        releaseSlow = true;
    }
    slowCv.notify_all();
    EXPECT_EQ(slow.get().body, "slow");
}

TEST_F(CurlTransportTest, DestroyingTheTransportAnswersRequestsInFlightAndJoins) {
    auto t = std::make_unique<CurlTransport>();
    std::promise<HttpResponse> p;
    t->Send(request(srv.url("/slow")), [&](HttpResponse r) { p.set_value(std::move(r)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the request is on the wire
    // The transport registers its request with the process-wide queue; the count must be back at 0
    // once the transport is gone.
    EXPECT_EQ(Engine::MainThreadQueue::Main().OperationsInFlight(), 1);
    auto start = clock_type::now();
    // The destructor has to run the pending callback before it returns, which is why the future is
    // checked below without any waiting.
    t.reset();
    EXPECT_EQ(Engine::MainThreadQueue::Main().OperationsInFlight(), 0);
    // Shorter than the 5 s of /slow: the request is given up, not waited for.
    EXPECT_LT(std::chrono::duration<double>(clock_type::now() - start).count(), 1.0);
    auto f = p.get_future();
    ASSERT_EQ(f.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    HttpResponse r = f.get();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("shut down"), std::string::npos);
}

TEST_F(CurlTransportTest, RequestsThatCouldSplitOnTheWireAreRefusedUnsent) {
    CurlTransport t;
    HttpRequest injected = request(srv.url("/hello"));
    // The line break would end this header and begin a second one on the wire.
    injected.headers = {{"X-A", "1\r\nX-Injected: 1"}};
    HttpRequest badName = request(srv.url("/hello"));
    // A space is not allowed in a header name.
    badName.headers = {{"X A", "1"}};
    // The remaining three put a request line into the method, use a scheme other than http or
    // https, and leave a raw space in the URL.
    for (const HttpRequest& r : {injected, badName, request(srv.url("/hello"), "GET /x HTTP/1.1\r\n"),
                                 request("file:///etc/passwd"), request(srv.url("/hello x"))}) {
        HttpResponse resp = fetch(t, r);
        EXPECT_EQ(resp.status, 0) << r.url;
        EXPECT_NE(resp.error.find("invalid request"), std::string::npos) << resp.error;
    }
    // The refusal came before sending: the server answered nothing in the whole test.
    EXPECT_EQ(served, 0);
}

TEST_F(CurlTransportTest, HttpFacadeDeliversCurlRepliesOnTheMainThread) {
    // The queue is shared by the whole process, so the test starts without anything left over from
    // earlier ones.
    Engine::MainThreadQueue::Main().Clear();
    Engine::Http::SetDefaultTransport(std::make_shared<CurlTransport>());
    std::vector<HttpResponse> replies;
    std::thread::id where;
    Engine::Http::Get(srv.url("/hello"), [&](const HttpResponse& r) {
        replies.push_back(r);
        where = std::this_thread::get_id();
    });
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return !replies.empty(); }));
    // The worker ends its operation just after posting the reply, which may already have run.
    EXPECT_TRUE(TestSupport::PumpUntil([] { return Engine::MainThreadQueue::Main().OperationsInFlight() == 0; }));
    // Checked after the operation has ended, so a reply delivered twice would show.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "hello world");
    // The callback ran on the thread that pumps the queue, not on the transport's worker.
    EXPECT_EQ(where, std::this_thread::get_id());
    Engine::Http::Shutdown();
}

TEST_F(CurlTransportTest, TheUserAgentIsTheProgramsAndNoneByDefault) {
    CurlTransport plain;
    EXPECT_EQ(fetch(plain, request(srv.url("/agent"))).body, "(none)");

    Engine::MainThreadQueue::Main().Clear();
    Engine::CurlOptions options;
    options.userAgent = "Game/2.0";
    Engine::Http::SetDefaultOptions(options);  // for the default transport made on first use
    Engine::Http::Shutdown();
    std::string agent;
    Engine::Http::Get(srv.url("/agent"), [&](const HttpResponse& r) { agent = r.body; });
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return !agent.empty(); }));
    EXPECT_EQ(agent, "Game/2.0");
    // The default options outlast the test, so they are reset, and the transport made from them is
    // shut down as well.
    Engine::Http::SetDefaultOptions({});
    Engine::Http::Shutdown();
}

namespace {
// A self-signed certificate for 127.0.0.1, made for the test.
struct TestCertificate {
    // Fills in all fields and extensions first and signs last, because the signature covers them
    // and a later change would make it invalid.
    TestCertificate() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago to an hour ahead, which leaves room for small clock differences.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate needs.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The client matches an IP address in the URL against the alternative name. CA:TRUE lets
        // the certificate act as the root that the caBundle names.
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // Adds a copy, so the extension is still ours to free.
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());
        FILE* f = fopen(pemPath.c_str(), "w");
        // Writes the certificate without its key; this is the file a client is told to trust.
        PEM_write_X509(f, cert);
        fclose(f);
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    TestSupport::TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string pemPath = dir / "ca.pem";
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};
}  // namespace

TEST(CurlTransportTls, PeerIsVerifiedAgainstTheTrustedRoots) {
    TestCertificate certificate;
    // Uses the certificate and key made just above, which are declared first and so are freed
    // after the server has stopped.
    LoopbackServer<httplib::SSLServer> srv(certificate.cert, certificate.key);
    srv.server.Get("/secure",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    srv.start();

    CurlTransport systemRoots;
    // Same server and URL as the trusted request below; the set of roots is the one difference.
    // The handshake fails, so no body is handed over.
    HttpResponse untrusted = fetch(systemRoots, request(srv.url("/secure", "https")));
    EXPECT_EQ(untrusted.status, 0);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_TRUE(untrusted.body.empty());

    Engine::CurlOptions options;
    options.caBundle = certificate.pemPath;
    CurlTransport trusting(options);
    HttpResponse trusted = fetch(trusting, request(srv.url("/secure", "https")));
    EXPECT_EQ(trusted.status, 200) << trusted.error;
    EXPECT_EQ(trusted.body, "secret");
}
