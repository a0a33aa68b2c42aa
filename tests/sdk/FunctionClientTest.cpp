// The function service's HTTP client against a scripted transport, and the identity hooks.
#include <gtest/gtest.h>

#include "engine/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "sdk/functions/HttpFunctionClient.h"
#include "tests/engine/TestSupport.h"

using Sdk::Functions::HttpFunctionClient;
using Sdk::Functions::InvokeResult;

namespace {

class HttpFunctions : public ::testing::Test {
protected:
    std::shared_ptr<Engine::ScriptedTransport> transport = std::make_shared<Engine::ScriptedTransport>();
    int64_t deviceNow = 1709289000000;   // 2024-03-01 10:30:00 UTC
    std::unique_ptr<HttpFunctionClient> client;

    void SetUp() override {
        Engine::Http::Route("http://functions.test", transport);
        Sdk::Functions::HttpFunctionClientSettings s;
        s.endpoint = "http://functions.test/";
        s.timeoutSeconds = 7;
        s.clock = [this] { return deviceNow; };
        client = std::make_unique<HttpFunctionClient>(s);
    }
    void TearDown() override { Engine::Http::ClearRoutes(); }

    InvokeResult Call(const std::string& fn, const std::string& payload, const std::string& qualifier) {
        std::optional<InvokeResult> got;
        client->Invoke(fn, payload, qualifier, [&](const InvokeResult& r) { got = r; });
        EXPECT_TRUE(TestSupport::PumpUntil([&] { return got.has_value(); }));
        return got.value_or(InvokeResult{});
    }
};

TEST_F(HttpFunctions, PostsThePayloadToTheInvokePathWithTheQualifier) {
    transport->Queue(Engine::ScriptedTransport::Reply::Ok(R"({"tokens":5})"));
    client->SetClockCorrectionMs(90 * 60000);
    auto r = Call("Trevolo-getState", R"({"FBid":"p"})", "multi draw");
    EXPECT_TRUE(r.Replied());
    EXPECT_FALSE(r.functionError);
    EXPECT_EQ(r.payload, R"({"tokens":5})");
    auto req = transport->LastRequest();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.url, "http://functions.test/2015-03-31/functions/Trevolo-getState/invocations?Qualifier=multi%20draw");
    EXPECT_EQ(req.body, R"({"FBid":"p"})");
    EXPECT_EQ(req.timeoutSeconds, 7);
    Engine::HttpResponse headers;
    headers.headers = req.headers;
    EXPECT_EQ(headers.Header("Content-Type"), "application/json");
    EXPECT_EQ(headers.Header("X-Amz-Date"), "20240301T120000Z");   // device time plus the correction
}

TEST_F(HttpFunctions, TellsFunctionErrorsFromTransportFailures) {
    struct Case {
        Engine::ScriptedTransport::Reply reply;
        bool replied;
        bool functionError;
    };
    auto flagged = Engine::ScriptedTransport::Reply::Ok(R"({"errorMessage":"unknown player"})");
    flagged.headers = {{"x-amz-function-error", "Unhandled"}};
    for (const auto& c : {Case{Engine::ScriptedTransport::Reply::Ok("{}"), true, false}, Case{flagged, true, true},
                          Case{Engine::ScriptedTransport::Reply::Status(404, "not found"), false, false},
                          Case{Engine::ScriptedTransport::Reply::Status(500), false, false},
                          Case{Engine::ScriptedTransport::Reply::Failure("connection refused"), false, false}}) {
        transport->Queue(c.reply);
        auto r = Call("Trevolo-getState", "{}", "multidraw");
        EXPECT_EQ(r.Replied(), c.replied) << c.reply.status << " " << c.reply.error;
        EXPECT_EQ(r.functionError, c.functionError) << c.reply.status;
        EXPECT_EQ(r.transportError.empty(), c.replied);
        EXPECT_EQ(r.functionErrorType, c.functionError ? "Unhandled" : "");
    }
}

TEST_F(HttpFunctions, KeepsTheIdentityAndItsLogins) {
    EXPECT_EQ(client->IdentityId(), "");
    transport->Queue(Engine::ScriptedTransport::Reply::Ok("{}"));
    Call("f", "{}", "");
    const std::string id = client->IdentityId();
    EXPECT_EQ(id.rfind("eu-west-2:", 0), 0u) << id;
    EXPECT_EQ(id.size(), 10u + 36u);
    EXPECT_EQ(transport->LastRequest().url.find("Qualifier"), std::string::npos);   // none given
    transport->Queue(Engine::ScriptedTransport::Reply::Ok("{}"));
    Call("f", "{}", "");
    EXPECT_EQ(client->IdentityId(), id);   // cached
    client->ClearCachedIdentityId();
    EXPECT_EQ(client->IdentityId(), "");

    client->AddLogin("graph.facebook.com", "token");
    EXPECT_TRUE(client->HasLogin("graph.facebook.com"));
    client->RemoveLogin("graph.facebook.com");
    EXPECT_FALSE(client->HasLogin("graph.facebook.com"));
}

TEST_F(HttpFunctions, ASignerSeesTheRequestAndTheIdentity) {
    Sdk::Functions::HttpFunctionClientSettings s;
    s.endpoint = "http://functions.test";
    s.clock = [this] { return deviceNow; };
    s.sign = [](Engine::HttpRequest& r, const Sdk::Functions::SigningContext& c) {
        r.headers.emplace_back("Authorization", c.service + "/" + c.region + "/" +
                                                    std::to_string(c.identity.logins.size()) + "/" +
                                                    std::to_string(c.requestTimeMs));
    };
    client = std::make_unique<HttpFunctionClient>(s);
    client->AddLogin("graph.facebook.com", "token");
    transport->Queue(Engine::ScriptedTransport::Reply::Ok("{}"));
    Call("f", "{}", "q");
    Engine::HttpResponse headers;
    headers.headers = transport->LastRequest().headers;
    EXPECT_EQ(headers.Header("Authorization"), "lambda/eu-west-2/1/1709289000000");
}

}  // namespace
