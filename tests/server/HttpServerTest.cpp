// The HTTP server on its own: routes, request framing, keep-alive, time-outs, the connection limit,
// stopping; and the backend's getState with a thousand slow and idle connections open beside it.
#include "tests/server/RawHttp.h"
#include "tests/server/ServerTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Server::Http::Reply;
using Server::Http::Request;

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// Stretches waiting times and upper bounds in the timing tests. Lower bounds, such as the 250 ms
// in the time-out test, stay unscaled, because a slower run only makes them easier to meet.
constexpr int kSlowdown = 5;  // sanitizer builds run every handler several times slower
#else
constexpr int kSlowdown = 1;
#endif

// A running server with a few small routes. The handlers capture this, and the server is declared
// last so that it is destroyed before the counters they write to; keep that order when adding
// members.
struct TestServer {
    // Raised by /echo and by /private once its check has let the request through. The other routes
    // and the fallback leave it alone, so tests use it to show which requests never got as far as
    // a handler.
    std::atomic<int> handled{0};
    std::atomic<int> sleeping{0};  // /sleep requests being handled
    std::unique_ptr<Server::HttpServer> server;

    explicit TestServer(Server::HttpServerSettings s = Small()) {
        Server::Http::Routes routes;
        routes.Add("POST", "/echo", [this](const Request& req, Reply& res) {
            ++handled;
            res.contentType = "text/plain";
            res.body = req.body;
        });
        routes.Add("GET", "/items/{}/parts/{}", [](const Request& req, Reply& res) {
            // Joins both captures and the q parameter, so one body shows how each was decoded.
            // Without a q the bar still ends the text, as in "1,2|".
            res.body = std::string(req.captures[0]) + "," + std::string(req.captures[1]) + "|" + req.Param("q");
        });
        routes.Add("GET", "/sleep", [this](const Request&, Reply& res) {
            // Raised before the sleep and lowered after it, so a test that reads 1 knows the
            // handler is in the middle of its 300 ms.
            ++sleeping;
            std::this_thread::sleep_for(300ms);
            res.body = "slept";
            --sleeping;
        });
        routes.Add(
            "GET", "/private",
            [this](const Request&, Reply& res) {
                ++handled;
                res.body = "secret";
            },
            [](const Request& req, Reply& res) {
                // Returning true lets the handler run; returning false sends the reply as the
                // check left it, here a 403 with an empty body.
                if (req.Header("x-key") == "open") return true;
                res.status = 403;
                return false;
            });
        routes.Fallback([](const Request& req, Reply& res) {
            res.status = 404;
            res.body = "fallback " + std::string(req.method) + " " + req.path;
        });
        server = std::make_unique<Server::HttpServer>(std::move(routes), s);
        std::string error;
        // Only records the failure: the fatal ASSERT macros return from the function and cannot be
        // used in a constructor.
        if (!server->Start(&error)) ADD_FAILURE() << error;
    }
    // Two threads: every test below would starve a server with a thread per connection.
    static Server::HttpServerSettings Small() {
        Server::HttpServerSettings s;
        s.threads = 1;
        s.threadsPerLoop = 2;
        // The framing test depends on both limits: its bodies of 2000 and 2048 bytes pass the
        // first, its field of 4096 bytes the second.
        s.maxBodyBytes = 1024;
        s.maxHeaderBytes = 2048;
        return s;
    }
    int Port() const { return server->Port(); }
};

// Builds a whole /echo request with a matching length. The extra text goes in just before the
// blank line, so it must consist of complete header lines, each with its own line end.
std::string Post(const std::string& body, const std::string& extra = "") {
    return "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
           "\r\n" + body;
}

TEST(HttpServer, RoutesBySegmentsRunsChecksFirstAndFallsBack) {
    TestServer t;
    struct Case {
        std::string request;
        int status;
        std::string body;
    };
    // The first case decodes "a%20b" to "a b" and "x+y%21" to "x y!", and picks q although z comes
    // first. An empty segment does not satisfy a placeholder, nor does a path with a segment too
    // few or too many. A known path under another method also ends in the fallback, with 404.
    for (const auto& c : {
             Case{"GET /items/7/parts/a%20b?z=1&q=x+y%21 HTTP/1.1\r\n\r\n", 200, "7,a b|x y!"},
             Case{"GET /items/7/parts HTTP/1.1\r\n\r\n", 404, "fallback GET /items/7/parts"},
             Case{"GET /items//parts/1 HTTP/1.1\r\n\r\n", 404, "fallback GET /items//parts/1"},
             Case{"GET /items/7/parts/8/9 HTTP/1.1\r\n\r\n", 404, "fallback GET /items/7/parts/8/9"},
             Case{"PUT /echo HTTP/1.1\r\nContent-Length: 1\r\n\r\nx", 404, "fallback PUT /echo"},
             Case{"GET /private HTTP/1.1\r\n\r\n", 403, ""},
             Case{"GET /private HTTP/1.1\r\nX-Key: nope\r\n\r\n", 403, ""},
             Case{"GET /private HTTP/1.1\r\nx-KEY: open\r\n\r\n", 200, "secret"},
         }) {
        // Each case has a connection of its own, so what one request does to its connection cannot
        // affect the next.
        RawHttp::Connection c1(t.Port());
        ASSERT_TRUE(c1.Send(c.request));
        auto r = c1.Read();
        ASSERT_TRUE(r) << c.request;
        EXPECT_EQ(r->status, c.status) << c.request;
        EXPECT_EQ(r->body, c.body) << c.request;
    }
    EXPECT_EQ(t.handled, 1);  // refused by its check, the private route's handler never ran
}

TEST(HttpServer, ReadsRequestFramingStrictly) {
    TestServer t;
    struct Case {
        const char* what;
        std::string request;
        int status;  // 0: no reply at all
        std::string body;
    };
    // Stops before the blank line: each case adds its own fields and then ends the header, which
    // is why the case without a length adds just one line end.
    const std::string head = "POST /echo HTTP/1.1\r\nHost: t\r\n";
    // Chunk sizes are hexadecimal: 3 and 2 give "hello", while 800 means 2048 bytes, over the
    // limit of 1024. Two lengths are refused even when they agree, and so is a length beside
    // chunked coding, as they leave two ways to find the end of the body. The length of 2000 comes
    // with no body at all, so the refusal has to come from the header alone.
    for (const auto& c : {
             Case{"a length", head + "Content-Length: 5\r\n\r\nhello", 200, "hello"},
             Case{"no length: an empty body", head + "\r\n", 200, ""},
             Case{"chunked", head + "Transfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2\r\nlo\r\n0\r\n\r\n", 200, "hello"},
             Case{"the same length twice", head + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", 400, ""},
             Case{"two lengths", head + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", 400, ""},
             Case{"a list of lengths", head + "Content-Length: 5, 5\r\n\r\nhello", 400, ""},
             Case{"a negative length", head + "Content-Length: -1\r\n\r\n", 400, ""},
             Case{"length and chunked", head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400,
                  ""},
             Case{"an unknown transfer coding", head + "Transfer-Encoding: gzip\r\n\r\nhello", 400, ""},
             Case{"a body over the limit", head + "Content-Length: 2000\r\n\r\n", 413, ""},
             Case{"chunks over the limit", head + "Transfer-Encoding: chunked\r\n\r\n800\r\n" + std::string(2048, 'x'),
                  413, ""},
             Case{"a header over the limit", head + "X-Big: " + std::string(4096, 'x') + "\r\n\r\n", 431, ""},
             Case{"not HTTP", "HELLO\r\n\r\n", 400, ""},
             Case{"a bad field", head + "No colon here\r\n\r\n", 400, ""},
         }) {
        RawHttp::Connection conn(t.Port());
        ASSERT_TRUE(conn.Send(c.request)) << c.what;
        auto r = conn.Read(1000 * kSlowdown);  // at once: nothing waits for a body that is not coming
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what;
        // After a refusal the server can't tell where the next request would begin, so the reply
        // must announce the close and the connection must then really close. The body of a refusal
        // is not compared.
        if (c.status == 200) {
            EXPECT_EQ(r->body, c.body) << c.what;
        } else {
            EXPECT_TRUE(r->Has("Connection: close")) << c.what;
            EXPECT_TRUE(conn.Closed(1000 * kSlowdown)) << c.what;
        }
    }
    // The three are the cases answered with 200: a length, no length, and chunked.
    EXPECT_EQ(t.handled, 3);  // no refused request reached its handler
}

TEST(HttpServer, KeepsConnectionsAliveAndAnswersPipelinedRequestsInOrder) {
    TestServer t;
    RawHttp::Connection conn(t.Port());
    // All three requests leave in one send, before any reply is read, so the server has to split
    // them itself and keep their order.
    ASSERT_TRUE(conn.Send(Post("one") + Post("two") + "GET /items/1/parts/2 HTTP/1.1\r\n\r\n"));
    for (const char* expected : {"one", "two", "1,2|"}) {
        auto r = conn.Read();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, expected);
        EXPECT_FALSE(r->Has("Connection: close"));
    }
    // Asked to continue, the server answers 100 before the body is sent.
    ASSERT_TRUE(conn.Send("POST /echo HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n"));
    // The body is still unsent here, so the interim reply can only have been prompted by the
    // header.
    EXPECT_TRUE(conn.ReadContinue(1000 * kSlowdown));
    ASSERT_TRUE(conn.Send("later"));
    auto continued = conn.Read();
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->body, "later");
    // "Connection: close", and HTTP/1.0 without keep-alive, end the connection after the reply.
    ASSERT_TRUE(conn.Send(Post("last", "Connection: close\r\n")));
    auto last = conn.Read();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->body, "last");
    EXPECT_TRUE(last->Has("Connection: close"));
    EXPECT_TRUE(conn.Closed(1000 * kSlowdown));

    RawHttp::Connection old(t.Port());
    ASSERT_TRUE(old.Send("GET /items/1/parts/2 HTTP/1.0\r\n\r\n"));
    ASSERT_TRUE(old.Read());
    EXPECT_TRUE(old.Closed(1000 * kSlowdown));
}

TEST(HttpServer, ClosesIdleSlowAndStalledConnections) {
    auto s = TestServer::Small();
    // All three time-outs are equal, so one pair of bounds fits every connection below, whichever
    // of them ends it.
    s.keepAliveTimeoutMs = s.headerTimeoutMs = s.bodyTimeoutMs = 300;
    TestServer t(s);
    auto start = Clock::now();
    // Four ways to be silent: idle never sends anything, slow never finishes its header, stalled
    // promises 10 bytes and sends 3, and kept is served once and then says nothing more.
    RawHttp::Connection idle(t.Port()), slow(t.Port()), stalled(t.Port()), kept(t.Port());
    ASSERT_TRUE(stalled.Send("POST /echo HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"));
    ASSERT_TRUE(kept.Send(Post("x")));
    ASSERT_TRUE(kept.Read());
    // A header sent a few bytes at a time is closed when its time is up, however steadily it comes.
    ASSERT_TRUE(slow.Send("POST /echo HTTP/1.1\r\n"));
    bool slowClosed = false;
    // Sends one field, then watches up to 50 ms for the close. At that pace some six fields of 11
    // bytes go out in 300 ms, far below the header limit of 2048, so size is not what ends the
    // connection. The cap of 3 s makes a server that never closes fail the test instead of hanging
    // it.
    while (!slowClosed && Clock::now() - start < 3s * kSlowdown) {
        slowClosed = !slow.Send("X-Slow: 1\r\n") || slow.Closed(50);
    }
    auto slowAfter = Clock::now() - start;
    EXPECT_TRUE(slowClosed);
    EXPECT_GE(slowAfter, 250ms);
    // A time-out restarted by every field would keep the connection open until the loop's cap and
    // so fail here.
    EXPECT_LT(slowAfter, 1500ms * kSlowdown);
    // Waited for one after another, but their time-outs run side by side, so the total measured
    // from the start still has to stay under 2 s.
    for (auto* c : {&idle, &stalled, &kept}) EXPECT_TRUE(c->Closed(1500 * kSlowdown));
    EXPECT_LT(Clock::now() - start, 2000ms * kSlowdown);
    // Only the request on kept was complete; the stalled body never reached its handler.
    EXPECT_EQ(t.handled, 1);

    RawHttp::Connection fresh(t.Port());  // the server still answers
    ASSERT_TRUE(fresh.Send(Post("again")));
    auto r = fresh.Read();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "again");
}

TEST(HttpServer, ClosesConnectionsPastTheLimitAtOnce) {
    auto s = TestServer::Small();
    s.maxConnections = 3;
    // Every connection here comes from the same address, so a smaller share would close some of
    // the three before the limit itself was reached.
    s.peerSharePercent = 100;  // one peer may take them all
    TestServer t(s);
    std::vector<std::unique_ptr<RawHttp::Connection>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<RawHttp::Connection>(t.Port()));
        ASSERT_TRUE(open.back()->Send(Post("x")));
        // A connect can succeed while the connection still waits in the listen queue. Only a reply
        // shows that the server has accepted it and counts it.
        ASSERT_TRUE(open.back()->Read());  // accepted and served
    }
    RawHttp::Connection extra(t.Port());
    EXPECT_TRUE(extra.Closed(1000 * kSlowdown));
    open.pop_back();
    // Once one has gone, a new one is served again (its closing reaches the server shortly).
    bool served = TestSupport::WaitUntil([&] {
        // Every attempt opens a new connection, because one that arrives too early is closed and
        // can't be used again.
        RawHttp::Connection again(t.Port());
        return again.Send(Post("y")) && again.Read(200).has_value();
    });
    EXPECT_TRUE(served);
}

// One peer holding more connections than the limit takes its share of it, and the others' new
// connections are served.
TEST(HttpServer, APeerHoldsAShareOfTheConnectionLimitAndOthersAreServed) {
    auto s = TestServer::Small();
    s.maxConnections = 6;
    // Half of six: one peer may hold three connections.
    s.peerSharePercent = 50;
    TestServer t(s);
    // Sends and reads one request but leaves the connection open. The vectors below keep the
    // connections alive, so each one served goes on occupying its place.
    auto served = [&](RawHttp::Connection& c) { return c.Send(Post("x")) && c.Read(1000 * kSlowdown).has_value(); };
    std::vector<std::unique_ptr<RawHttp::Connection>> greedy, others;
    int greedyServed = 0;
    for (int i = 0; i < 8; ++i) {
        greedy.push_back(std::make_unique<RawHttp::Connection>(t.Port(), "127.0.0.2"));
        if (served(*greedy.back())) ++greedyServed;
    }
    EXPECT_EQ(greedyServed, 3);
    // These three bring the total to 3 + 3 = 6. The address used twice holds two, still below its
    // share of three.
    for (const char* from : {"127.0.0.1", "127.0.0.3", "127.0.0.3"}) {
        others.push_back(std::make_unique<RawHttp::Connection>(t.Port(), from));
        EXPECT_TRUE(served(*others.back())) << from;
    }
    // The limit itself still holds: a seventh connection is closed whatever its peer.
    RawHttp::Connection seventh(t.Port(), "127.0.0.4");
    // This peer holds no other connection, so its share can't be the reason for the close; only
    // the total of six can.
    EXPECT_TRUE(seventh.Closed(1000 * kSlowdown));
}

// A request that takes long holds up no other connection, not those of its own loop, and large
// requests, however slow, hold none of the loop's threads.
TEST(HttpServer, ASlowRequestDelaysNoOtherConnection) {
    auto s = TestServer::Small();
    s.threads = 1;  // every connection on one loop
    s.threadsPerLoop = 2;
    s.largeWorkers = 1;
    // Separates the two cases below: a body of 10 bytes is small and one of 500 is large, though
    // still within the body limit of 1024.
    s.largeBodyBytes = 64;
    Server::Http::Routes routes;
    routes.Add("POST", "/slow", [](const Request&, Reply& res) {
        std::this_thread::sleep_for(400ms);
        res.body = "slow";
    });
    routes.Add("POST", "/echo", [](const Request& req, Reply& res) { res.body = req.body; });
    Server::HttpServer server(std::move(routes), s);
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* what;
        int slowRequests;
        size_t slowBodyBytes;
    };
    // Three large requests outnumber the loop's two threads. Were they run there, the quick
    // request would wait about 350 ms for a free thread, well over its bound of 150 ms.
    for (const auto& c : {Case{"a slow request on the same loop", 1, 10}, Case{"slow large requests", 3, 500}}) {
        std::vector<std::unique_ptr<RawHttp::Connection>> slow;
        const std::string body(c.slowBodyBytes, 'x');
        for (int i = 0; i < c.slowRequests; ++i) {
            slow.push_back(std::make_unique<RawHttp::Connection>(server.Port()));
            ASSERT_TRUE(slow.back()->Send("POST /slow HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                                          "\r\n\r\n" + body));
        }
        std::this_thread::sleep_for(50ms);  // the slow ones are running
        for (int i = 0; i < 2; ++i) {
            RawHttp::Connection quick(server.Port());
            const auto start = Clock::now();
            ASSERT_TRUE(quick.Send("POST /echo HTTP/1.1\r\nContent-Length: 5\r\n\r\nquick"));
            auto r = quick.Read(2000 * kSlowdown);
            ASSERT_TRUE(r) << c.what;
            EXPECT_EQ(r->body, "quick");
            // Less than what remains of a 400 ms handler after the pause of 50 ms, so a request
            // that had queued behind one would be caught in an ordinary build.
            EXPECT_LT(Clock::now() - start, 150ms * kSlowdown) << c.what;
        }
        for (auto& conn : slow) {
            // The wait is generous because a single large worker takes the three in turn: 3 × 400
            // ms is 1200 ms for the last. Reading every reply also means no slow request runs on
            // into the next case.
            auto r = conn->Read(3000 * kSlowdown);
            ASSERT_TRUE(r) << c.what;
            EXPECT_EQ(r->body, "slow");
        }
    }
}

TEST(HttpServer, StopFinishesRunningRequestsAndClosesTheRest) {
    TestServer t;
    RawHttp::Connection running(t.Port()), idle(t.Port()), partial(t.Port());
    ASSERT_TRUE(running.Send("GET /sleep HTTP/1.1\r\n\r\n"));
    ASSERT_TRUE(partial.Send("POST /echo HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc"));
    // Without this wait Stop could come before the request has been read, and the connection might
    // be closed like the idle one.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return t.sleeping == 1; })) << "the running request is being handled";
    auto start = Clock::now();
    t.server->Stop();
    EXPECT_LT(Clock::now() - start, 1500ms * kSlowdown);  // not the idle time-out
    auto r = running.Read(0);                             // already here: Stop waited for it
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "slept");
    EXPECT_TRUE(r->Has("Connection: close"));
    // A wait of zero is enough, for by the time Stop has returned the connections must already be
    // closed.
    EXPECT_TRUE(idle.Closed(0));
    EXPECT_TRUE(partial.Closed(0));
    // The partial body was dropped, not handed to /echo in its incomplete form; /sleep does not
    // count itself here.
    EXPECT_EQ(t.handled, 0);
    t.server->Stop();  // twice is harmless
}

// The well-behaved client's getState latency, median and 99th percentile, in ms.
struct Latency {
    double median = 0, p99 = 0;
};
// Sends the calls one after another and times each, signing included, so both runs carry the same
// extra cost. The calls count must be at least 1, or the sample would be empty when it is indexed.
Latency Measure(httplib::Client& client, const ServerTest::Signer& signer, int port, int64_t nowMs, int calls) {
    std::vector<double> ms;
    const std::string target = "/2015-03-31/functions/Trevolo-getState/invocations?Qualifier=multidraw";
    const std::string body = R"({"FBid":"player"})";
    for (int i = 0; i < calls; ++i) {
        auto start = Clock::now();
        auto r = client.Post(target.c_str(), signer.Headers("127.0.0.1:" + std::to_string(port), target, body, nowMs),
                             body, "application/json");
        // Stored before the reply is checked, so a failure on the very first call still leaves a
        // value to index below.
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!r || r->status != 200 || r->has_header("X-Amz-Function-Error")) {
            ADD_FAILURE() << "getState failed";
            break;
        }
    }
    std::sort(ms.begin(), ms.end());
    // With 400 calls these are the sorted samples at 200 and 396, so the three slowest lie above
    // the second figure.
    return {ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
}

TEST(HttpServer, AThousandSlowAndIdleConnectionsDoNotDelayAWellBehavedClient) {
    // Both ends of every connection live in this process: a thousand connections take 2000
    // descriptors, and the rest is room for the store, the client and the server.
    ASSERT_GE(Server::RaiseOpenFileLimit(4096), 2200u);
    ServerTest::TestBackend tb;
    tb.backend->Invoke("Trevolo-doInitChecks", R"({"FBid":"player"})", "");
    Server::HttpServer server(tb.backend, Server::HttpServerSettings{});  // the server's own settings
    ASSERT_TRUE(server.Start());

    httplib::Client client("127.0.0.1", server.Port());
    // One reused connection keeps connection set-up out of the figures, and turning off Nagle's
    // algorithm avoids delays that could swamp a bound of 2 ms.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(10, 0);
    const auto signer = ServerTest::Signer::Obtain(client, tb.backend->Config().identity.poolId);
    auto measure = [&](int calls) { return Measure(client, signer, server.Port(), tb.backend->Now(), calls); };
    measure(50);  // warm
    const Latency quiet = measure(400);

    // 400 idle connections, 400 sending a header a byte at a time, 200 whose bodies stall.
    std::vector<std::unique_ptr<RawHttp::Connection>> idle, slow, stalled;
    for (int i = 0; i < 400; ++i) idle.push_back(std::make_unique<RawHttp::Connection>(server.Port()));
    for (int i = 0; i < 400; ++i) {
        slow.push_back(std::make_unique<RawHttp::Connection>(server.Port()));
        // Breaks off inside a field's value, so each byte sent later just lengthens that value and
        // the header never ends.
        ASSERT_TRUE(slow.back()->Send("POST /2015-03-31/functions/Trevolo-getState/invocations HTTP/1.1\r\nX-Slow: "));
    }
    for (int i = 0; i < 200; ++i) {
        stalled.push_back(std::make_unique<RawHttp::Connection>(server.Port()));
        // Promises 100 bytes and delivers four.
        ASSERT_TRUE(stalled.back()->Send(
            "POST /2015-03-31/functions/Trevolo-getState/invocations HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"FB"));
    }
    std::atomic<bool> done{false};
    // Adds a byte to each of the 400 open headers about every 100 ms while the client is being
    // measured. It alone uses these connections until it is joined; they are looked at again only
    // after that.
    std::thread dribble([&] {
        while (!done) {
            for (auto& c : slow) c->Send("a");
            std::this_thread::sleep_for(100ms);
        }
    });
    const Latency loaded = measure(400);
    done = true;
    dribble.join();

    std::cout << "getState latency, quiet: median " << quiet.median << " ms, p99 " << quiet.p99
              << " ms; beside 1000 slow and idle connections: median " << loaded.median << " ms, p99 " << loaded.p99
              << " ms\n";
    // Compares the two runs, not absolute times, so the general speed of the machine largely
    // cancels out.
    EXPECT_LT(loaded.median - quiet.median, 2.0 * kSlowdown);
    EXPECT_LT(loaded.p99 - quiet.p99, 10.0 * kSlowdown);
    // The attackers were held open all along (the header and body time-outs are 5 and 10 s).
    for (auto* group : {&idle, &slow, &stalled}) EXPECT_FALSE(group->front()->Closed(0));
}

}  // namespace
