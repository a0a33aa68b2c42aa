// The function service's HTTP client against scripted function and identity services: signed
// invocations, the identity and its logins, credentials renewed before they expire and after an
// expired refusal, the identity kept across runs.
#include "tests/engine/TestSupport.h"

#include "sdk/functions/HttpFunctionClient.h"
#include "sdk/functions/IdentityRecords.h"
#include "sdk/functions/SigV4.h"

#include "engine/Http.h"
#include "engine/http/ScriptedTransport.h"

#include <filesystem>
#include <gtest/gtest.h>

using Sdk::Functions::HttpFunctionClient;
using Sdk::Functions::InvokeResult;
using Reply = Engine::ScriptedTransport::Reply;
namespace SigV4 = Sdk::Functions::SigV4;
namespace R = Sdk::Functions::IdentityRecords;

namespace {

// The settings below name no region. The signature test expects eu-west-2, the part of this id
// before the colon.
constexpr const char* kPool = "eu-west-2:5d3f6a1c-2b7e-4c9a-8f10-6e4b2d9c7a35";

// Borrows the response type's header lookup, so that a request's headers can be read by name in
// the same way.
std::string header(const Engine::HttpHeaders& headers, const std::string& name) {
    Engine::HttpResponse r;
    r.headers = headers;
    return r.Header(name);
}

// The identity service: a new identity per GetId, numbered credentials expiring at `expiresMs`;
// scripted refusals come first.
struct IdentityScript {
    std::shared_ptr<Engine::ScriptedTransport> transport = std::make_shared<Engine::ScriptedTransport>();
    // Milliseconds, on the same scale as the fixture's clock. It is read when credentials are
    // issued, so a change affects only the credentials issued afterwards.
    int64_t expiresMs = 0;
    int identities = 0;
    // Counts only the credentials handed out; a scripted refusal leaves it alone. The number ends
    // up in the key, secret and token, so a test can tell from a request which issue signed it.
    int issued = 0;
    std::vector<std::pair<std::string, std::string>> refusals;  // (operation, error type), in order
    int unanswered = 0;                                         // GetId requests left without an answer

    // The handler keeps a pointer to this object, so the script must stay where it was built for
    // as long as the transport can be asked.
    IdentityScript() {
        transport->When([](const Engine::HttpRequest&) { return true; },
                        [this](const Engine::HttpRequest& r) {
                            // The target header is the service's prefix followed by the operation.
                            // A header shorter than the prefix would make substr throw.
                            const std::string op =
                                header(r.headers, "X-Amz-Target").substr(std::string(R::TargetPrefix).size());
                            // Checked ahead of the refusals, so a GetId left unanswered uses up no
                            // refusal. The request stays held until a test releases it.
                            if (op == "GetId" && unanswered > 0) {
                                --unanswered;
                                return Reply::None();
                            }
                            // Only the front refusal is considered. It waits until its own
                            // operation is asked for, and other operations are answered normally
                            // meanwhile, so one queued for GetCredentialsForIdentity does not
                            // disturb a GetId before it.
                            if (!refusals.empty() && refusals.front().first == op) {
                                // This is a copy, because the erase on the next line destroys the
                                // string it came from.
                                auto type = refusals.front().second;
                                refusals.erase(refusals.begin());
                                return Reply::Status(400, R"({"__type":")" + type + R"(","message":"refused"})");
                            }
                            // One digit completes the last group of the id to twelve, so the ids
                            // keep their shape up to the ninth identity.
                            if (op == "GetId")
                                return Reply::Ok(Engine::Json::ToJson(R::GetIdResponse{
                                    "eu-west-2:00000000-0000-4000-8000-00000000000" + std::to_string(++identities)}));
                            R::GetCredentialsForIdentityRequest in;
                            Engine::Json::FromJson(r.body, in);
                            ++issued;
                            // The identity asked for is echoed back. The expiry goes out in
                            // seconds, so the fixture's first value of 1709292600000 ms is sent as
                            // 1709292600.
                            R::GetCredentialsForIdentityResponse out{
                                in.IdentityId,
                                {"ASIAKEY" + std::to_string(issued), "secret-" + std::to_string(issued),
                                 "token-" + std::to_string(issued), static_cast<double>(expiresMs) / 1000}};
                            return Reply::Ok(Engine::Json::ToJson(out));
                        });
    }
    // Copies of the requests for one operation, in the order they came. Refused and unanswered
    // requests are included, so the size counts attempts rather than successes.
    std::vector<Engine::HttpRequest> Of(const std::string& op) const {
        std::vector<Engine::HttpRequest> out;
        for (const auto& r : transport->Requests())
            if (header(r.headers, "X-Amz-Target") == R::TargetPrefix + op) out.push_back(r);
        return out;
    }
};

class HttpFunctions : public ::testing::Test {
protected:
    // Stands for the function service alone; the identity service has its own transport, so the
    // two can be scripted and counted separately.
    std::shared_ptr<Engine::ScriptedTransport> transport = std::make_shared<Engine::ScriptedTransport>();
    IdentityScript identity;
    TestSupport::TempDir dir;
    // The device's clock, which the client reads through its settings. Tests move time by changing
    // this number, without waiting.
    int64_t deviceNow = 1709289000000;  // 2024-03-01 10:30:00 UTC
    std::unique_ptr<HttpFunctionClient> client;

    // Both hosts are routed to their scripts before a client exists. The first credentials last
    // one hour from the device's starting time.
    void SetUp() override {
        Engine::Http::Route("http://functions.test", transport);
        Engine::Http::Route("http://identity.test", identity.transport);
        identity.expiresMs = deviceNow + 3'600'000;
        client = makeClient();
    }
    // The routes are not held by the fixture, so without this they would carry over into the next
    // test.
    void TearDown() override { Engine::Http::ClearRoutes(); }

    // With no file named, the client starts without an identity. Tests of what survives a run pass
    // the same path to two clients in turn.
    std::unique_ptr<HttpFunctionClient> makeClient(std::string identityFile = "") {
        Sdk::Functions::HttpFunctionClientSettings s;
        // This endpoint ends in a slash and the identity endpoint does not. The expected URLs have
        // exactly one slash after the host in both cases.
        s.endpoint = "http://functions.test/";
        s.identityEndpoint = "http://identity.test";
        s.poolId = kPool;
        s.identityFile = std::move(identityFile);
        s.timeoutSeconds = 7;
        // The clock looks the value up at each reading, so a client already made follows later
        // changes to deviceNow.
        s.clock = [this] { return deviceNow; };
        return std::make_unique<HttpFunctionClient>(s);
    }

    // Turns the callback into a return value by pumping until the answer comes. If none comes, the
    // expectation fails and an empty result is returned, so the test carries on instead of reading
    // an empty optional.
    InvokeResult Call(const std::string& fn, const std::string& payload, const std::string& qualifier) {
        std::optional<InvokeResult> got;
        client->Invoke(fn, payload, qualifier, [&](const InvokeResult& r) { got = r; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return got.has_value(); }));
        return got.value_or(InvokeResult{});
    }
    // Counts attempts at the function service, so a call that is tried twice adds two. Requests to
    // the identity service are not in it.
    size_t Invocations() const { return transport->RequestCount(); }
};

TEST_F(HttpFunctions, PostsASignedInvocationToTheInvokePathWithTheQualifier) {
    transport->Queue(Reply::Ok(R"({"tokens":5})"));
    // The device says 10:30:00, and ninety minutes more make the 12:00:00 expected in the signing
    // date below. The correction has to be set before the call, because the request is signed
    // during it.
    client->SetClockCorrectionMs(90 * 60000);
    auto r = Call("Trevolo-getState", R"({"FBid":"p"})", "multi draw");
    EXPECT_TRUE(r.Replied());
    // A reply arrived and carries no function error; the two are separate facts, and the next test
    // takes them apart.
    EXPECT_FALSE(r.functionError);
    EXPECT_EQ(r.payload, R"({"tokens":5})");
    auto req = transport->LastRequest();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.url,
              "http://functions.test/2015-03-31/functions/Trevolo-getState/invocations?Qualifier=multi%20draw");
    EXPECT_EQ(req.body, R"({"FBid":"p"})");
    EXPECT_EQ(req.timeoutSeconds, 7);
    EXPECT_FALSE(req.followRedirects) << "its credentials go to the endpoint alone";
    EXPECT_EQ(header(req.headers, "Content-Type"), "application/json");
    EXPECT_EQ(header(req.headers, "Host"), "functions.test");
    EXPECT_EQ(header(req.headers, "X-Amz-Date"), "20240301T120000Z");  // device time plus the correction
    EXPECT_EQ(header(req.headers, "X-Amz-Security-Token"), "token-1");

    // Every header the request carries but the Authorization is signed, by the issued key pair, for
    // the function service in the region; the body and the query are covered.
    SigV4::Authorization auth;
    std::string why;
    // Parsing must succeed before anything else is read from auth, hence the assertion that stops
    // the test.
    ASSERT_TRUE(SigV4::ParseAuthorization(header(req.headers, "Authorization"), auth, why)) << why;
    EXPECT_EQ(auth.accessKeyId, "ASIAKEY1");
    EXPECT_EQ(SigV4::Scope(auth.date, auth.region, auth.service), "20240301/eu-west-2/lambda/aws4_request");
    // Signature Version 4 lists the signed header names in lower case and in sorted order, so the
    // order here is part of the check.
    EXPECT_EQ(auth.signedHeaders,
              (std::vector<std::string>{"amz-sdk-invocation-id", "content-type", "host", "x-amz-date",
                                        "x-amz-invocation-type", "x-amz-security-token"}));
    // The signature is worked out again from what was actually sent and compared. The query is
    // given in its escaped form, as it stands in the URL.
    SigV4::Request signedPart{
        "POST", "/2015-03-31/functions/Trevolo-getState/invocations", "Qualifier=multi%20draw", {}, req.body};
    // The Authorization header is left out because it holds the signature itself.
    for (const auto& h : req.headers)
        if (h.first != "Authorization") signedPart.headers.push_back(h);
    // The secret does not travel in the request, so an equal signature shows that the client
    // signed with the secret issued together with ASIAKEY1.
    EXPECT_EQ(auth.signature,
              SigV4::Sign(signedPart, {"ASIAKEY1", "secret-1"}, "20240301T120000Z", "eu-west-2", "lambda").signature);

    // The identity came from the identity service's own protocol.
    auto getId = identity.Of("GetId");
    // Stops the test here if the count is wrong, since the lines below index the first request.
    ASSERT_EQ(getId.size(), 1u);
    EXPECT_EQ(getId[0].url, "http://identity.test/");
    EXPECT_EQ(header(getId[0].headers, "Content-Type"), "application/x-amz-json-1.1");
    EXPECT_FALSE(getId[0].followRedirects) << "its logins' tokens go to the service alone";
    R::GetIdRequest sent;
    ASSERT_TRUE(Engine::Json::FromJson(getId[0].body, sent));
    EXPECT_EQ(sent.IdentityPoolId, kPool);
    EXPECT_TRUE(sent.Logins.empty());
}

TEST_F(HttpFunctions, TellsFunctionErrorsFromTransportFailures) {
    struct Case {
        Reply reply;
        bool replied;
        bool functionError;
    };
    // A function that failed still answers with status 200; only the header marks it. The call
    // therefore counts as replied, with functionError set.
    auto flagged = Reply::Ok(R"({"errorMessage":"unknown player"})");
    flagged.headers = {{"x-amz-function-error", "Unhandled"}};
    auto refused = Reply::Status(403, R"({"message":"The request signature we calculated does not match"})");
    refused.headers = {{"x-amzn-ErrorType", "InvalidSignatureException"}};
    // Redirects are not followed, so a 307 is a transport failure like any other status without a
    // usable reply.
    auto redirect = Reply::Status(307);
    redirect.headers = {{"Location", "http://elsewhere.test/"}};
    for (const auto& c : {Case{Reply::Ok("{}"), true, false}, Case{flagged, true, true}, Case{redirect, false, false},
                          Case{Reply::Status(404, "not found"), false, false}, Case{Reply::Status(500), false, false},
                          Case{refused, false, false}, Case{Reply::Failure("connection refused"), false, false}}) {
        // One reply is queued for one call, which also means that none of these failures may lead
        // to a second attempt.
        transport->Queue(c.reply);
        auto r = Call("Trevolo-getState", "{}", "multidraw");
        EXPECT_EQ(r.Replied(), c.replied) << c.reply.status << " " << c.reply.error;
        EXPECT_EQ(r.functionError, c.functionError) << c.reply.status;
        // transportError is filled exactly when there was no reply. A function error leaves it
        // empty and reports its type separately.
        EXPECT_EQ(r.transportError.empty(), c.replied);
        EXPECT_EQ(r.functionErrorType, c.functionError ? "Unhandled" : "");
    }
    // Seven calls share the credentials obtained for the first one.
    EXPECT_EQ(identity.issued, 1) << "a refusal other than an expired token asks for no new credentials";
}

TEST_F(HttpFunctions, KeepsTheIdentityAndLinksItsLoginsOnTheNextCredentials) {
    // Making a client asks for nothing; the identity is obtained by the first call that needs it.
    EXPECT_EQ(client->IdentityId(), "");
    transport->Queue(Reply::Ok("{}"));
    Call("f", "{}", "");
    const std::string id = client->IdentityId();
    EXPECT_EQ(id, "eu-west-2:00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(transport->LastRequest().url.find("Qualifier"), std::string::npos);  // none given

    // Adding the login leaves the identity in place but puts the current credentials out of use.
    // The login itself reaches the service with the next request for credentials, which the next
    // call makes.
    client->AddLogin("graph.facebook.com", "fb-token");
    EXPECT_TRUE(client->HasLogin("graph.facebook.com"));
    transport->Queue(Reply::Ok("{}"));
    Call("f", "{}", "");
    EXPECT_EQ(client->IdentityId(), id);
    auto creds = identity.Of("GetCredentialsForIdentity");
    ASSERT_EQ(creds.size(), 2u) << "a new login asks for new credentials";
    R::GetCredentialsForIdentityRequest sent;
    ASSERT_TRUE(Engine::Json::FromJson(creds[1].body, sent));
    EXPECT_EQ(sent.IdentityId, id);
    EXPECT_EQ(sent.Logins, (std::map<std::string, std::string>{{"graph.facebook.com", "fb-token"}}));
    EXPECT_EQ(header(transport->LastRequest().headers, "X-Amz-Security-Token"), "token-2");

    client->RemoveLogin("graph.facebook.com");
    EXPECT_FALSE(client->HasLogin("graph.facebook.com"));
    // Forgetting the identity, unlike removing a login, makes the next call ask for a new one, so
    // the id ends in 2 afterwards.
    client->ClearCachedIdentityId();
    EXPECT_EQ(client->IdentityId(), "");
    transport->Queue(Reply::Ok("{}"));
    Call("f", "{}", "");
    EXPECT_EQ(client->IdentityId(), "eu-west-2:00000000-0000-4000-8000-000000000002");
}

TEST_F(HttpFunctions, RenewsCredentialsShortlyBeforeTheyExpireByTheCorrectedClock) {
    transport->SetFallback(Reply::Ok("{}"));
    Call("f", "{}", "");
    EXPECT_EQ(identity.issued, 1);
    // The credentials last 60 minutes. With 54 gone they are still used, and with 56 gone they are
    // replaced before the call is sent, so the renewal margin lies between four and six minutes.
    deviceNow += 54 * 60000;  // six minutes left
    Call("f", "{}", "");
    EXPECT_EQ(identity.issued, 1);
    deviceNow += 2 * 60000;  // four minutes left: renewed first
    Call("f", "{}", "");
    EXPECT_EQ(identity.issued, 2);
    // The call that found the old credentials too close to expiry already carries the new token.
    EXPECT_EQ(header(transport->LastRequest().headers, "X-Amz-Security-Token"), "token-2");

    // The device clock an hour slow, corrected: the credentials' expiry is read on the server's time.
    identity.expiresMs = deviceNow + 3'600'000;
    client->ClearCredentials();
    Call("f", "{}", "");
    EXPECT_EQ(identity.issued, 3);
    // Setting the clock back an hour and correcting by an hour leaves the corrected time
    // unchanged. After 57 minutes three remain by corrected time, but 63 by the device's own
    // clock, so the fourth issue happens only if the correction is applied.
    deviceNow -= 3'600'000;
    client->SetClockCorrectionMs(3'600'000);
    deviceNow += 57 * 60000;
    Call("f", "{}", "");
    EXPECT_EQ(identity.issued, 4);
}

TEST_F(HttpFunctions, AnExpiredRefusalGetsNewCredentialsAndOneMoreAttempt) {
    auto expired = Reply::Status(403, R"({"message":"The security token included in the request is expired"})");
    expired.headers = {{"x-amzn-ErrorType", "ExpiredTokenException"}};
    // The replies are used in order, the refusal for the first attempt and the success for the
    // second. The caller sees only the success.
    transport->Queue(expired);
    transport->Queue(Reply::Ok(R"({"ok":1})"));
    auto r = Call("f", "{}", "");
    EXPECT_TRUE(r.Replied());
    EXPECT_EQ(r.payload, R"({"ok":1})");
    ASSERT_EQ(Invocations(), 2u);
    // The two tokens show that new credentials were obtained between the attempts, and that the
    // request was signed again with them.
    EXPECT_EQ(header(transport->Requests()[0].headers, "X-Amz-Security-Token"), "token-1");
    EXPECT_EQ(header(transport->Requests()[1].headers, "X-Amz-Security-Token"), "token-2");

    // Refused again: the call's error, after one more attempt only.
    transport->Queue(expired);
    transport->Queue(expired);
    // Never reached when the limit holds. A third attempt would take this reply and succeed, which
    // the checks below would catch.
    transport->Queue(Reply::Ok("{}"));
    r = Call("f", "{}", "");
    EXPECT_FALSE(r.Replied());
    EXPECT_NE(r.transportError.find("ExpiredTokenException"), std::string::npos) << r.transportError;
    // Two attempts for the first call and two for this one.
    EXPECT_EQ(Invocations(), 4u);
}

TEST_F(HttpFunctions, IdentityServiceRefusalsAndAKeptIdentityTheServiceForgot) {
    identity.refusals = {{"GetId", "NotAuthorizedException"}};
    auto r = Call("f", "{}", "");
    EXPECT_FALSE(r.Replied());
    // The text is built from the step that failed, the service's error type and its message,
    // "refused" being what the script sends.
    EXPECT_EQ(r.transportError, "credentials: NotAuthorizedException: refused");
    // Without credentials there is nothing to sign with, so the function service is not contacted
    // at all.
    EXPECT_EQ(Invocations(), 0u);

    // A kept identity unknown to the service (a new store): a new identity, once.
    transport->SetFallback(Reply::Ok("{}"));
    Call("f", "{}", "");
    const std::string first = client->IdentityId();
    // Clears the credentials but keeps the identity, so the next call goes straight to
    // GetCredentialsForIdentity with the old id and meets the refusal there.
    client->ClearCredentials();
    identity.refusals = {{"GetCredentialsForIdentity", "ResourceNotFoundException"}};
    r = Call("f", "{}", "");
    EXPECT_TRUE(r.Replied()) << r.transportError;
    EXPECT_NE(client->IdentityId(), first);
    // The refused request, the first identity and its replacement. The caller of the last call
    // notices nothing of the change.
    EXPECT_EQ(identity.Of("GetId").size(), 3u);
}

TEST_F(HttpFunctions, TheIdentityIsKeptForTheNextRunInAnOwnerOnlyFile) {
    const std::string file = dir / "identity.json";
    // Replaces the fixture's client, which has no file, before any call is made.
    client = makeClient(file);
    transport->SetFallback(Reply::Ok("{}"));
    Call("f", "{}", "");
    const std::string id = client->IdentityId();
    ASSERT_FALSE(id.empty());
    namespace fs = std::filesystem;
    // The mask drops bits such as set-uid, so exactly read and write for the owner must remain and
    // nothing for group or others.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The new client is built before the assignment destroys the old one. The identity must
    // therefore already be in the file when the call ends, and a client that saved it only on
    // destruction would fail here.
    client = makeClient(file);  // a new run
    EXPECT_EQ(client->IdentityId(), id);
    Call("f", "{}", "");
    // The second run needs credentials of its own but reuses the stored identity, so there is
    // still a single GetId.
    EXPECT_EQ(identity.Of("GetId").size(), 1u);
    EXPECT_EQ(client->IdentityId(), id);

    // The file has to forget the identity as well; otherwise the client made next would read it
    // back.
    client->ClearCachedIdentityId();  // logout
    client = makeClient(file);
    EXPECT_EQ(client->IdentityId(), "");
}

TEST_F(HttpFunctions, ARefusedSigningTimeIsSignedAgainOnceOnTheServicesClock) {
    // The device (corrected) three days ahead, or an hour behind, the service's clock.
    const int64_t service = deviceNow;
    struct Case {
        const char* what;
        // Added to the device's 10:30 on 1 March, these give the refused signing times in the
        // messages: 10:30 on 4 March, and 09:30 the same day.
        int64_t correctionMs;
        std::string message;
    };
    // The service's own time, 20240301T103000Z. In the messages it stands in the parentheses,
    // while the time before them is that moment plus or minus five minutes, 10:35 or 10:25. The
    // second attempt must be signed with the former.
    const std::string at = SigV4::AmzDate(service);
    const Case cases[] = {
        {"ahead", 3 * 86'400'000LL,
         "Signature not yet current: 20240304T103000Z is still later than 20240301T103500Z (" + at + " + 5 min.)"},
        {"behind", -3'600'000LL,
         "Signature expired: 20240301T093000Z is now earlier than 20240301T102500Z (" + at + " - 5 min.)"},
    };
    auto refusal = [](const std::string& message) {
        auto r = Reply::Status(403, Engine::Json::ToJson(Engine::Json::Value{{"message", message}}));
        r.headers = {{"x-amzn-ErrorType", "InvalidSignatureException"}};
        return r;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client and an emptied transport, so the attempt counts start from zero in both
        // cases.
        client = makeClient();
        transport->Reset();
        client->SetClockCorrectionMs(c.correctionMs);
        transport->Queue(refusal(c.message));
        transport->Queue(Reply::Ok(R"({"ok":1})"));
        auto r = Call("f", "{}", "");
        EXPECT_TRUE(r.Replied()) << r.transportError;
        ASSERT_EQ(Invocations(), 2u);
        // The time comes from the refusal's text: the service's clock exactly, without the five
        // minutes.
        EXPECT_EQ(header(transport->Requests()[1].headers, "X-Amz-Date"), at);
        // The new correction is the service's time minus the device's, here zero. It replaces the
        // wrong one for good rather than serving a single attempt.
        EXPECT_EQ(client->ClockCorrectionMs(), 0) << "the device's own clock was right";
        // Both attempts carry the same invocation id, although the date and signature differ.
        EXPECT_EQ(header(transport->Requests()[0].headers, "amz-sdk-invocation-id"),
                  header(transport->Requests()[1].headers, "amz-sdk-invocation-id"))
            << "the same call";

        // Refused again: the call's error after that one more attempt, nothing more.
        client->SetClockCorrectionMs(c.correctionMs);
        transport->Queue(refusal(c.message));
        transport->Queue(refusal(c.message));
        // Would answer a third attempt with success, so the two checks below fail if one is made.
        transport->SetFallback(Reply::Ok("{}"));
        r = Call("f", "{}", "");
        EXPECT_FALSE(r.Replied());
        EXPECT_EQ(Invocations(), 4u);
    }
    // Another signature refusal tells nothing of the clock: no second attempt.
    transport->Reset();
    // The error type is the same as for the clock refusals; only the message differs. The decision
    // to sign again therefore has to rest on a time found in the message.
    transport->Queue(refusal("The request signature we calculated does not match the signature you provided."));
    transport->Queue(Reply::Ok("{}"));
    EXPECT_FALSE(Call("f", "{}", "").Replied());
    EXPECT_EQ(Invocations(), 1u);
}

TEST_F(HttpFunctions, AnUnansweredIdentityRequestHoldsNoCallPastItsTimeOut) {
    // The script swallows the first GetId, so the first call cannot get as far as the function
    // service.
    identity.unanswered = 1;
    transport->SetFallback(Reply::Ok("{}"));
    bool firstAnswered = false;
    InvokeResult first;
    // Invoked directly, because the helper would wait for an answer that is not due yet.
    client->Invoke("f", "{}", "", [&](const InvokeResult& r) {
        firstAnswered = true;
        first = r;
    });
    // The time-out is measured on the settings' clock, so moving deviceNow is enough. At 6 s the
    // pending request is still good and the second call joins it without a GetId of its own.
    deviceNow += 6'000;  // within its time-out (7 s): later calls wait for the same answer
    client->Invoke("f", "{}", "", [](const InvokeResult&) {});
    EXPECT_EQ(identity.Of("GetId").size(), 1u);
    // Now 8 s have passed against a limit of 7. The next call drops the pending request, which
    // fails the first call, and sends a new GetId that the script answers.
    deviceNow += 2'000;  // past it: given up, and asked again
    auto r = Call("f", "{}", "");
    EXPECT_TRUE(r.Replied()) << r.transportError;
    EXPECT_EQ(identity.Of("GetId").size(), 2u);
    EXPECT_TRUE(firstAnswered);
    EXPECT_NE(first.transportError.find("no answer from the identity service"), std::string::npos)
        << first.transportError;
    // Its late answer changes nothing.
    const std::string id = client->IdentityId();
    // The late id is unlike any the script makes up, so adopting it would show in the comparison
    // below.
    identity.transport->ReleaseHeld(Reply::Ok(Engine::Json::ToJson(R::GetIdResponse{"eu-west-2:late"})));
    // Gives the late answer time to be delivered; without pumping, the check could pass before it
    // had arrived.
    TestSupport::PumpUntil([] { return false; }, 0.05);
    EXPECT_EQ(client->IdentityId(), id);
}

TEST_F(HttpFunctions, ALogoutGoesBackToTheDevicesGuestIdentity) {
    const std::string file = dir / "identity.json";
    client = makeClient(file);
    transport->SetFallback(Reply::Ok("{}"));
    Call("f", "{}", "");
    const std::string guest = client->IdentityId();

    // A login that belongs to another identity: the calls go on under that one.
    client->AddLogin("graph.facebook.com", "fb-token");
    // The conflict means that the login is already tied to another identity. The client reacts by
    // taking a new identity instead of failing the call, so the id differs from the guest's
    // afterwards.
    identity.refusals = {{"GetCredentialsForIdentity", "ResourceConflictException"}};
    Call("f", "{}", "");
    const std::string social = client->IdentityId();
    ASSERT_NE(social, guest);

    // Logged out, in this run or the next, the guest's own identity again, with its own credentials.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "next run" : "this run");
        if (restart) {
            client = makeClient(file);
            client->AddLogin("graph.facebook.com", "fb-token");
            identity.refusals = {{"GetCredentialsForIdentity", "ResourceConflictException"}};
            Call("f", "{}", "");
            EXPECT_NE(client->IdentityId(), guest);
        }
        // The login goes first, so that the guest's credentials are then asked for without it, as
        // the empty Logins below confirms.
        client->RemoveLogin("graph.facebook.com");
        client->UseGuestIdentity();
        // Counted before the call, so the check shows that the guest's identity was remembered and
        // not requested anew.
        const size_t getIds = identity.Of("GetId").size();
        Call("f", "{}", "");
        EXPECT_EQ(client->IdentityId(), guest);
        EXPECT_EQ(identity.Of("GetId").size(), getIds);
        R::GetCredentialsForIdentityRequest sent;
        // The last credentials request belongs to the call just made: new credentials for the
        // guest, not those left from the login's identity.
        ASSERT_TRUE(Engine::Json::FromJson(identity.Of("GetCredentialsForIdentity").back().body, sent));
        EXPECT_EQ(sent.IdentityId, guest);
        EXPECT_TRUE(sent.Logins.empty());
    }

    // A guest identity that has gained a login since is out of a guest's reach: a new one, whether
    // the service says so or the login was linked here.
    client->AddLogin("graph.facebook.com", "fb-token");
    identity.refusals = {{"GetCredentialsForIdentity", "ResourceConflictException"}};
    Call("f", "{}", "");
    client->RemoveLogin("graph.facebook.com");
    client->UseGuestIdentity();
    // Refused at the credentials step, a remembered guest identity is given up for a new one and
    // the call still succeeds. The same error type in answer to GetId ends the call instead.
    identity.refusals = {{"GetCredentialsForIdentity", "NotAuthorizedException"}};
    EXPECT_TRUE(Call("f", "{}", "").Replied());
    const std::string second = client->IdentityId();
    EXPECT_NE(second, guest);
    EXPECT_NE(second, "");
    // No refusal is scripted this time, so the login joins the current identity and the id stays
    // the same.
    client->AddLogin("graph.facebook.com", "fb-token");  // linked to the guest's identity itself
    Call("f", "{}", "");
    EXPECT_EQ(client->IdentityId(), second);
    client->RemoveLogin("graph.facebook.com");
    // The remembered guest identity now has a login, so there is none to go back to. The client is
    // left without an identity, and needs no refusal from the service to know it.
    client->UseGuestIdentity();
    EXPECT_EQ(client->IdentityId(), "") << "a fresh identity for the next call";
}

}  // namespace
