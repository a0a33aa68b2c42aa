// The invoke route's check against libcurl's own Signature Version 4 signer, over HTTP; a refusal with the function service's status, error type and message
// for an unsigned request, a wrong key, secret or token, an altered body or query, a request time
// outside five minutes and expired credentials, with nothing written; a copy of a signed write
// within its time is refused as a replayed request, also after a restart.
#include "tests/server/ServerTestSupport.h"

#include "server/Gateway.h"
#include "server/HttpServer.h"
#include "server/detail/Replays.h"
#include "server/identity/RequestCheck.h"

#include "sdk/functions/SigV4.h"

#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace ServerTest;
namespace SigV4 = Sdk::Functions::SigV4;

namespace {

constexpr const char* kHost = "127.0.0.1:8080";

// The errorMessage of a function's reply; "" for a success.
std::string Message(const std::string& body) { return Parse(body).value("errorMessage", ""); }

class SignedCalls : public ::testing::Test {
protected:
    TestBackend tb;
    Server::Gateway gateway{tb.backend};
    Server::IssuedCredentials creds;

    void SetUp() override {
        Server::IdentityError e;
        auto id = tb.backend->Identities().GetId(tb.backend->Config().identity.poolId, {}, e);
        ASSERT_TRUE(id) << e.message;
        auto c = tb.backend->Identities().GetCredentialsForIdentity(*id, {}, e);
        ASSERT_TRUE(c) << e.message;
        creds = *c;
    }

    // What a signing client sends; `tamper` changes it after signing.
    struct Signing {
        std::string function = "Trevolo-doInitChecks";
        std::string body = R"({"FBid":"p","email":"anna@example.com"})";
        std::string query = "Qualifier=multidraw";
        int64_t atMs = 0;                           // 0: the backend's now
        std::string accessKeyId, secretKey, token;  // "": the issued ones
        std::string region = "eu-west-2", service = "lambda";
        std::string invocationId = "inv-1";
    };
    // A signed addLine of a new line for the player "p".
    static Signing NewLine() {
        Signing line;
        line.function = "Trevolo-addLine";
        line.body = R"({"FBid":"p","numbers":[1,2,3,4,5],"bonus":["Paw","Tree"],"id":"twohours"})";
        line.invocationId = "inv-2";
        return line;
    }
    Server::ServiceRequest Signed(const Signing& s, const std::function<void(Server::ServiceRequest&)>& tamper = {}) {
        const std::string date = SigV4::AmzDate(s.atMs ? s.atMs : tb.backend->Now());
        SigV4::Request r;
        r.method = "POST";
        r.path = "/2015-03-31/functions/" + s.function + "/invocations";
        r.query = s.query;
        r.headers = {{"Content-Type", "application/json"},
                     {"Host", kHost},
                     {"X-Amz-Date", date},
                     {"X-Amz-Security-Token", s.token.empty() ? creds.sessionToken : s.token}};
        if (!s.invocationId.empty()) r.headers.emplace_back("amz-sdk-invocation-id", s.invocationId);
        r.body = s.body;
        auto signing = SigV4::Sign(r,
                                   {s.accessKeyId.empty() ? creds.accessKeyId : s.accessKeyId,
                                    s.secretKey.empty() ? creds.secretKey : s.secretKey},
                                   date, s.region, s.service);
        Server::ServiceRequest out{"POST", r.path, r.query, r.headers, r.body};
        out.headers.emplace_back("Authorization", signing.authorization);
        if (tamper) tamper(out);
        return out;
    }

    // The same store served by a new backend, as after a restart of the server.
    std::shared_ptr<Server::Gateway> Restarted() {
        Server::BackendSettings s;
        s.storePath = tb.StorePath();
        s.clock = [now = tb.now] { return now->load(); };
        std::string error;
        auto backend = Server::Backend::Open(std::move(s), &error);
        EXPECT_TRUE(backend) << error;
        return std::make_shared<Server::Gateway>(backend);
    }
    int64_t Tokens() { return tb.Scalar("SELECT tokens FROM players WHERE uid = 'p'"); }
    static void ExpectReplayRefused(const Server::ServiceReply& r, const char* what) {
        EXPECT_EQ(r.status, 403) << what;
        ASSERT_EQ(r.headers.size(), 1u) << what;
        EXPECT_EQ(r.headers[0].first, "x-amzn-ErrorType");
        EXPECT_EQ(r.headers[0].second, "InvalidSignatureException");
        EXPECT_NE(Parse(r.body).value("message", "").find("Replayed request"), std::string::npos) << what << r.body;
    }
};

TEST_F(SignedCalls, RefusalsCarryTheServicesErrorAndWriteNothing) {
    auto unsignedCall = [](Server::ServiceRequest& r) {
        r.headers.pop_back();
        r.headers.erase(r.headers.begin() + 3);  // no token either
    };
    auto alteredBody = [](Server::ServiceRequest& r) { r.body = R"({"FBid":"q","email":"anna@example.com"})"; };
    auto alteredQuery = [](Server::ServiceRequest& r) { r.query = "Qualifier=other"; };
    auto alteredFunction = [](Server::ServiceRequest& r) {
        r.path = "/2015-03-31/functions/Trevolo-getState/invocations";
    };
    // Rewrites the Authorization header (the last one) after signing.
    auto authorization = [](std::function<void(std::string&)> edit) {
        return [edit](Server::ServiceRequest& r) { edit(r.headers.back().second); };
    };
    auto unsignedHeader = [&](const std::string& name) {
        return authorization([name](std::string& a) { a.erase(a.find(name + ";"), name.size() + 1); });
    };
    auto credentialDate = authorization([](std::string& a) {
        a.replace(a.find('/', a.find("Credential=")) + 1, 8, "19990101");  // the scope's date, not X-Amz-Date's
    });
    struct Case {
        const char* what;
        Signing signing;
        std::function<void(Server::ServiceRequest&)> tamper;
        int64_t advanceMs;
        std::string type, message;
    };
    Signing plain;
    auto with = [&](auto change) {
        Signing s = plain;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"unsigned", plain, unsignedCall, 0, "InvalidSignatureException", "Missing Authentication Token"},
        {"an unknown access key",
         with([](Signing& s) { s.accessKeyId = "ASIAAAAAAAAAAAAAAAAA"; }),
         {},
         0,
         "UnrecognizedClientException",
         "security token included in the request is invalid"},
        {"the wrong secret",
         with([](Signing& s) { s.secretKey = "not-the-secret"; }),
         {},
         0,
         "InvalidSignatureException",
         "signature we calculated does not match"},
        {"another session token",
         with([](Signing& s) { s.token = "stolen-elsewhere"; }),
         {},
         0,
         "UnrecognizedClientException",
         "security token included in the request is invalid"},
        {"an altered body", plain, alteredBody, 0, "InvalidSignatureException", "does not match"},
        {"an altered query", plain, alteredQuery, 0, "InvalidSignatureException", "does not match"},
        {"another function", plain, alteredFunction, 0, "InvalidSignatureException", "does not match"},
        {"host not signed", plain, unsignedHeader("host"), 0, "InvalidSignatureException",
         "signed headers must include host and x-amz-date"},
        {"x-amz-date not signed", plain, unsignedHeader("x-amz-date"), 0, "InvalidSignatureException",
         "signed headers must include host and x-amz-date"},
        {"a credential dated another day", plain, credentialDate, 0, "InvalidSignatureException",
         "credential's date does not match X-Amz-Date"},
        {"six minutes stale",
         with([&](Signing& s) { s.atMs = tb.backend->Now() - 6 * 60000; }),
         {},
         0,
         "InvalidSignatureException",
         "Signature expired"},
        {"six minutes ahead",
         with([&](Signing& s) { s.atMs = tb.backend->Now() + 6 * 60000; }),
         {},
         0,
         "InvalidSignatureException",
         "Signature not yet current"},
        {"another region",
         with([](Signing& s) { s.region = "us-east-1"; }),
         {},
         0,
         "InvalidSignatureException",
         "scoped to a valid region"},
        {"another service",
         with([](Signing& s) { s.service = "s3"; }),
         {},
         0,
         "InvalidSignatureException",
         "scoped to correct service"},
        {"expired credentials", plain, {}, kHourMs, "ExpiredTokenException", "is expired"},
    };
    for (const auto& c : cases) {
        tb.Advance(c.advanceMs);
        const std::string before = tb.Dump();
        const uint64_t refused = gateway.Refusals();
        auto r = gateway.Handle(Signed(c.signing, c.tamper));
        EXPECT_EQ(r.status, 403) << c.what;
        ASSERT_EQ(r.headers.size(), 1u) << c.what;
        EXPECT_EQ(r.headers[0].first, "x-amzn-ErrorType");
        EXPECT_EQ(r.headers[0].second, c.type) << c.what;
        EXPECT_NE(Parse(r.body).value("message", "").find(c.message), std::string::npos) << c.what << ": " << r.body;
        EXPECT_EQ(tb.Dump(), before) << c.what << ": the function ran";
        EXPECT_EQ(gateway.Refusals(), refused + 1) << c.what;
        tb.Advance(-c.advanceMs);
    }
    EXPECT_EQ(gateway.SignedCalls(), 0u);

    // Within five minutes either way, and correctly signed: it runs.
    for (int64_t off : {-4 * 60000, 4 * 60000}) {
        auto r = gateway.Handle(Signed(with([&](Signing& s) {
            s.atMs = tb.backend->Now() + off;
            s.invocationId = std::to_string(off);
        })));
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(Message(r.body), "") << r.body;
    }
    EXPECT_EQ(gateway.SignedCalls(), 2u);
}

TEST_F(SignedCalls, ACopyOfASignedWriteIsRefusedAsAReplayWithinItsTimeAndAsStaleAfter) {
    ASSERT_EQ(gateway.Handle(Signed({})).status, 200);  // the player
    Signing line = NewLine();
    const auto request = Signed(line);
    auto first = gateway.Handle(request);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(Message(first.body), "") << first.body;
    tb.Advance(4 * 60000);
    const uint64_t refused = gateway.Refusals();
    ExpectReplayRefused(gateway.Handle(request), "a copy");
    EXPECT_EQ(gateway.Refusals(), refused + 1);
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM lines"), 1);

    // The same write as a new call (another invocation id) runs, and is refused by the function.
    line.invocationId = "inv-3";
    EXPECT_NE(Message(gateway.Handle(Signed(line)).body).find("already"), std::string::npos);

    // Past the request's five minutes the copy is refused as stale.
    tb.Advance(60000 + 1000);
    auto late = gateway.Handle(request);
    EXPECT_EQ(late.status, 403);
    EXPECT_NE(late.body.find("Signature expired"), std::string::npos) << late.body;
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM lines"), 1);
}

// Two purchases of slots signed in the same second: without an invocation id, or with the same one,
// they are one request and the second is refused, never answered as done; the game's client signs
// an id per call, so each of its calls runs.
TEST_F(SignedCalls, IdenticalWritesSignedInTheSameSecondAreOneRequest) {
    struct Case {
        const char* what;
        const char *firstId, *secondId;
        bool bothRun;
    };
    for (const auto& c : {Case{"no invocation id", "", "", false}, Case{"the same invocation id", "a", "a", false},
                          Case{"an invocation id per call", "b", "c", true}}) {
        Signing player;
        player.invocationId = std::string("init-") + c.what;
        ASSERT_EQ(gateway.Handle(Signed(player)).status, 200);
        const int64_t before = Tokens();
        Signing buy;
        buy.function = "Trevolo-addMoreLines";
        buy.body = R"({"FBid":"p","fromTokens":true,"id":"twohours"})";
        buy.atMs = tb.backend->Now();
        buy.invocationId = c.firstId;
        auto first = gateway.Handle(Signed(buy));
        EXPECT_EQ(first.status, 200) << c.what;
        EXPECT_EQ(Message(first.body), "") << c.what << ": " << first.body;
        buy.invocationId = c.secondId;
        auto second = gateway.Handle(Signed(buy));
        if (c.bothRun) {
            EXPECT_EQ(second.status, 200) << c.what;
            EXPECT_EQ(Message(second.body), "") << c.what << ": " << second.body;
        } else {
            ExpectReplayRefused(second, c.what);
        }
        EXPECT_EQ(Tokens(), before - (c.bothRun ? 2 : 1) * 20000) << c.what;
        tb.Advance(1000);  // the next case signs in another second
    }
}

TEST_F(SignedCalls, CopiesOfAWriteArrivingAtOnceRunOnceAndTheOthersAreRefused) {
    ASSERT_EQ(gateway.Handle(Signed({})).status, 200);  // the player
    Signing line = NewLine();
    const auto request = Signed(line);
    constexpr int kCopies = 8;
    std::vector<Server::ServiceReply> replies(kCopies);
    std::vector<std::thread> copies;
    for (int i = 0; i < kCopies; ++i) copies.emplace_back([&, i] { replies[i] = gateway.Handle(request); });
    for (auto& t : copies) t.join();
    int ran = 0;
    for (const auto& r : replies) {
        if (r.status == 200) {
            ++ran;
            EXPECT_EQ(Message(r.body), "") << r.body;
        } else {
            ExpectReplayRefused(r, "a copy");
        }
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM lines"), 1);
}

// The memory of applied writes is the store's, written with them: a copy is refused by the server
// that comes next. A refused write stores nothing, yet its copy is refused too.
TEST_F(SignedCalls, TheMemoryOfSignaturesOutlivesARestartAndEndsWithTheirTime) {
    ASSERT_EQ(gateway.Handle(Signed({})).status, 200);  // the player
    Signing buy;
    buy.function = "Trevolo-addMoreLines";
    buy.body = R"({"FBid":"p","fromTokens":true,"id":"twohours"})";
    buy.invocationId = "buy-1";
    const auto applied = Signed(buy);
    ASSERT_EQ(Message(gateway.Handle(applied).body), "");
    const int64_t paid = Tokens();

    Signing twice = NewLine();
    ASSERT_EQ(Message(gateway.Handle(Signed(twice)).body), "");
    twice.invocationId = "inv-again";
    const auto refusedWrite = Signed(twice);
    const std::string before = tb.Dump();
    EXPECT_NE(Message(gateway.Handle(refusedWrite).body).find("already"), std::string::npos);
    EXPECT_EQ(tb.Dump(), before) << "a refused write stores nothing, its signature neither";
    ExpectReplayRefused(gateway.Handle(refusedWrite), "a refused write's copy");

    tb.Advance(60000);
    auto restarted = Restarted();
    ExpectReplayRefused(restarted->Handle(applied), "an applied write's copy after a restart");
    EXPECT_EQ(Tokens(), paid);

    // Once no copy can be accepted, the signatures are forgotten with the next signed write.
    const int64_t kept = tb.Scalar("SELECT COUNT(*) FROM seen_signatures");
    EXPECT_GE(kept, 3);
    tb.Advance(Server::MaxRequestSkewMs + Server::detail::kSeenSlackMs);
    buy.invocationId = "buy-2";
    ASSERT_EQ(Message(restarted->Handle(Signed(buy)).body), "");
    EXPECT_EQ(tb.Scalar("SELECT COUNT(*) FROM seen_signatures"), 1);
}

}  // namespace

namespace {

size_t collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// A signer written by others: libcurl's, over loopback HTTP, on the real clock.
TEST(SignedCallsOverHttp, LibcurlsSignerIsAccepted) {
    TestBackend tb;
    *tb.now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    Server::HttpServer server(tb.backend, Server::HttpServerSettings{});
    ASSERT_TRUE(server.Start());
    httplib::Client identity("127.0.0.1", server.Port());
    auto signer = Signer::Obtain(identity, tb.backend->Config().identity.poolId);

    auto post = [&](bool sign, long& status) {
        CURL* curl = curl_easy_init();
        std::string body;
        const std::string url =
            server.Address() + "/2015-03-31/functions/Trevolo-getGameRules/invocations?Qualifier=multidraw";
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        headers = curl_slist_append(headers, ("X-Amz-Security-Token: " + signer.sessionToken).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (sign) {
            curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, "aws:amz:eu-west-2:lambda");
            curl_easy_setopt(curl, CURLOPT_USERPWD, (signer.accessKeyId + ":" + signer.secretKey).c_str());
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return body;
    };
    long status = 0;
    EXPECT_NE(post(true, status).find("\"prizeAmounts\""), std::string::npos);
    EXPECT_EQ(status, 200);
    post(false, status);
    EXPECT_EQ(status, 403);
}

}  // namespace
