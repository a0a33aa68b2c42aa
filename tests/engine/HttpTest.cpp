/*
 * Drives the static Http front end against test transports and checks routing, the order in which
 * scripted replies are chosen, delays, failures and the rule that a request gets one reply. A test
 * installs its transports, sends with get() or Http::Post, then calls pump(), because callbacks
 * run from the main-thread queue and not inside the sending call. The callbacks append to one
 * replies list, so an index in the checks is a position in delivery order. Transports and queue
 * are process-wide state, which is why the fixture resets them around a test.
 */
#include "engine/Http.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/http/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using Engine::Http;
using Engine::HttpRequest;
using Engine::HttpResponse;
using Engine::ScriptedTransport;
using Reply = Engine::ScriptedTransport::Reply;

namespace {
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::MainThreadQueue::Main().Clear();
        Http::SetDefaultTransport(fallbackTransport);
        fallbackTransport->SetFallback(Reply::Ok("default"));
    }
    void TearDown() override {
        Http::Shutdown();
        // Callbacks from get() hold a raw pointer to this fixture. The queue is emptied before the
        // fixture goes away, so that a reply still waiting here cannot run in a later test on a
        // destroyed object.
        Engine::MainThreadQueue::Main().Clear();
    }
    // Both time arguments get the same number, so a test moves time by hand: pump(2.0) runs what
    // is due at two seconds without any waiting.
    void pump(double realNow = 0) { Engine::MainThreadQueue::Main().RunDue(realNow, realNow); }

    // Sends through Http and returns the replies delivered so far (by reference, filled as they come).
    std::vector<HttpResponse>& get(const std::string& url) {
        Http::Get(url, [this](const HttpResponse& r) { replies.push_back(r); });
        return replies;
    }

    std::shared_ptr<ScriptedTransport> fallbackTransport = std::make_shared<ScriptedTransport>();
    std::vector<HttpResponse> replies;
};

// Completes every request twice, from another thread.
class DoubleReplyTransport : public Engine::IHttpTransport {
public:
    void Send(HttpRequest, std::function<void(HttpResponse)> done) override {
        // The thread is joined before Send returns, so both replies are in by then and the outcome
        // does not depend on timing. They still come from a thread other than the one that runs
        // the queue.
        std::thread([done] {
            HttpResponse r;
            r.status = 200;
            done(r);
            done(r);
        }).join();
    }
};

class ThrowingTransport : public Engine::IHttpTransport {
public:
    void Send(HttpRequest, std::function<void(HttpResponse)>) override { throw std::runtime_error("boom"); }
};
}  // namespace

TEST_F(HttpTest, RoutesToTheLongestMatchingBaseAtPathBoundaries) {
    auto site = std::make_shared<ScriptedTransport>();
    auto api = std::make_shared<ScriptedTransport>();
    Http::Route("http://127.0.0.1:8000", site);
    Http::Route("http://127.0.0.1:8000/api/", api);
    struct Case {
        const char* url;
        Engine::IHttpTransport* expected;
    };
    // A base matches when the URL goes on at a path boundary. ":8000?q" belongs to site because
    // '?' ends the authority, but ":80001/" merely shares the leading text and falls to the
    // default. "/api" without its final slash does not match the base "/api/", so the shorter site
    // base takes it.
    for (auto c :
         {Case{"http://127.0.0.1:8000", site.get()}, Case{"http://127.0.0.1:8000/x", site.get()},
          Case{"http://127.0.0.1:8000?q", site.get()}, Case{"http://127.0.0.1:8000/api/v1", api.get()},
          Case{"http://127.0.0.1:8000/api", site.get()}, Case{"http://127.0.0.1:80001/", fallbackTransport.get()},
          Case{"https://127.0.0.1:8000/x", fallbackTransport.get()}})
        EXPECT_EQ(Http::TransportFor(c.url).get(), c.expected) << c.url;

    auto replacement = std::make_shared<ScriptedTransport>();
    Http::Route("http://127.0.0.1:8000/api/", replacement);
    EXPECT_EQ(Http::TransportFor("http://127.0.0.1:8000/api/v1").get(), replacement.get());
    // Passing null removes the route for that base. The same URL then falls back to the next
    // shorter match, site, and not directly to the default transport.
    Http::Route("http://127.0.0.1:8000/api/", nullptr);
    EXPECT_EQ(Http::TransportFor("http://127.0.0.1:8000/api/v1").get(), site.get());
    Http::ClearRoutes();
    EXPECT_EQ(Http::TransportFor("http://127.0.0.1:8000/x").get(), fallbackTransport.get());
}

TEST_F(HttpTest, RepliesArriveThroughTheMainThreadQueueWithTheRequestAsSent) {
    auto backend = std::make_shared<ScriptedTransport>();
    Http::Route("http://127.0.0.1:9/", backend);
    Reply created = Reply::Status(201, R"({"ok":true})");
    created.headers = {{"Content-Type", "application/json"}};
    backend->On("http://127.0.0.1:9/live/geo", created);

    Http::Post("http://127.0.0.1:9/live/geo", R"({"UID":"u"})", [this](const HttpResponse& r) { replies.push_back(r); },
               {{"X-Key", "k"}});
    EXPECT_TRUE(replies.empty());  // not inside the call, even for a synchronous transport
    pump();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 201);
    EXPECT_TRUE(replies[0].Ok());
    EXPECT_EQ(replies[0].body, R"({"ok":true})");
    EXPECT_EQ(replies[0].Header("content-TYPE"), "application/json");
    EXPECT_EQ(replies[0].Header("Missing"), "");

    HttpRequest sent = backend->LastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, R"({"UID":"u"})");
    EXPECT_EQ(sent.headers, (Engine::HttpHeaders{{"X-Key", "k"}}));
    EXPECT_EQ(fallbackTransport->RequestCount(), 0u);
}

TEST_F(HttpTest, ScriptedRepliesTakeUrlQueueThenAnyQueueThenNewestRuleThenFallback) {
    auto t = std::make_shared<ScriptedTransport>();
    Http::SetDefaultTransport(t);
    const std::string a = "http://127.0.0.1/a", b = "http://127.0.0.1/b";
    t->On(a, Reply::Ok("rule-old"));
    t->When([](const HttpRequest& r) { return r.url.find("/a") != std::string::npos; },
            [](const HttpRequest& r) { return Reply::Ok("rule-new " + r.method); });
    t->Queue(Reply::Ok("any"));
    t->Queue(a, Reply::Ok("queued-a"));
    // The first request for a takes the reply queued for its URL, though "any" was queued earlier.
    // The second finds that queue empty and takes "any". The third reaches the rules, where the
    // later When() wins over the older On(). The request for b matches no rule, as its URL has no
    // "/a", and no fallback is set yet.
    for (const auto& url : {a, a, a, b}) get(url);
    pump();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].body, "queued-a");
    EXPECT_EQ(replies[1].body, "any");
    EXPECT_EQ(replies[2].body, "rule-new GET");
    EXPECT_EQ(replies[3].status, 0);  // nothing scripted for b
    EXPECT_NE(replies[3].error.find("no scripted reply for GET " + b), std::string::npos);
    EXPECT_FALSE(replies[3].Ok());
    EXPECT_EQ(t->RequestsTo(a).size(), 3u);

    t->SetFallback(Reply::Status(404));
    get(b);
    pump();
    EXPECT_EQ(replies.back().status, 404);
    EXPECT_TRUE(replies.back().error.empty());
}

TEST_F(HttpTest, ScriptedFailuresDelaysAndHeldRequests) {
    auto t = std::make_shared<ScriptedTransport>();
    Http::SetDefaultTransport(t);
    Reply broken = Reply::Failure("Couldn't connect to server");
    broken.status = 200;  // a failure never carries a status
    t->Queue(broken);
    t->Queue(Reply::Ok("late").After(2.0));
    t->Queue(Reply::None());
    get("http://127.0.0.1/1");
    get("http://127.0.0.1/2");
    get("http://127.0.0.1/3");
    pump(0);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 0);
    EXPECT_EQ(replies[0].error, "Couldn't connect to server");
    // Two passes are made at each time, so a reply that needs a second pass to get through the
    // queue has had it. One released too early at 1.9 would show up at 1.95.
    pump(1.9);
    pump(1.95);
    EXPECT_EQ(replies.size(), 1u);  // the delay runs in real time
    pump(2.0);
    pump(2.0);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].body, "late");
    EXPECT_EQ(t->Held(), 1u);
    pump(100);
    EXPECT_EQ(replies.size(), 2u);  // a held request is never answered by itself
    // Releasing answers the held request, but the reply goes through the queue like the others, so
    // a further pump() must come before the count reaches three.
    t->ReleaseHeld(Reply::Status(503));
    pump(100);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2].status, 503);
    EXPECT_EQ(t->Held(), 0u);
    EXPECT_EQ(t->RequestCount(), 3u);
}

TEST_F(HttpTest, EveryRequestIsAnsweredExactlyOnceWhateverTheTransportDoes) {
    Http::Route("http://twice/", std::make_shared<DoubleReplyTransport>());
    Http::Route("http://throws/", std::make_shared<ThrowingTransport>());
    get("http://twice/x");
    get("http://throws/x");
    // Neither route matches the next URL, so with the default gone there is no transport at all.
    // The caller still gets a reply, with status 0 and an error text, and not silence.
    Http::SetDefaultTransport(nullptr);
    get("http://127.0.0.1/none");
    pump();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].status, 200);
    EXPECT_EQ(replies[1].status, 0);
    EXPECT_NE(replies[1].error.find("boom"), std::string::npos);
    EXPECT_EQ(replies[2].status, 0);
    EXPECT_NE(replies[2].error.find("no HTTP transport"), std::string::npos);
    // A second reply from DoubleReplyTransport that was merely late would arrive in this extra
    // pass and make the count four.
    pump();
    EXPECT_EQ(replies.size(), 3u);
}
