// The identity service through its wire protocol (JSON 1.1 on POST /): new identities, the same
// provider user giving the same identity, logins linked elsewhere, bad pools and tokens, and the
// credentials it issues (stored with the session token hashed).
#include "tests/server/ServerTestSupport.h"

#include "server/Gateway.h"

#include "sdk/common/Crypto.h"
#include "sdk/functions/IdentityRecords.h"
#include "sdk/social/SocialTokens.h"

#include <gtest/gtest.h>
#include <regex>

using namespace ServerTest;
namespace R = Sdk::Functions::IdentityRecords;

namespace {

// The provider name under which a login is passed. The pool accepts it, unlike the other provider
// tried among the refusals.
const char* kFacebook = "graph.facebook.com";

// GoogleTest builds this fixture anew for each test, so every test starts with its own backend and
// store. The backend must stay the first member, since the gateway and the pool id are initialised
// from it.
class IdentityService : public ::testing::Test {
protected:
    TestBackend tb;
    Server::Gateway gateway{tb.backend};
    const std::string pool = tb.backend->Config().identity.poolId;

    Server::ServiceReply Call(const std::string& op, const std::string& body) {
        Server::ServiceRequest r;
        r.method = "POST";
        r.path = "/";
        // The operation is named only in this header, as prefix plus name; method and path are the
        // same for every call.
        r.headers = {{"X-Amz-Target", std::string(R::TargetPrefix) + op}, {"Content-Type", R::ContentType}};
        r.body = body;
        return gateway.Handle(r);
    }
    // Issued at the fixed start time. Another key gives a well-formed token that fails
    // verification.
    static std::string Token(const std::string& user, const std::string& key = Sdk::Social::DefaultFacebookTokenKey) {
        return Sdk::Social::MakeFacebookToken(user, key, kStartMs);
    }
    std::string GetId(std::map<std::string, std::string> logins = {}) {
        auto r = Call("GetId", Engine::Json::ToJson(R::GetIdRequest{"", pool, std::move(logins)}));
        EXPECT_EQ(r.status, 200) << r.body;
        // A refused call records a failure and yields an empty id, so this helper is only for
        // calls meant to succeed; refusals go through Call and ErrorType.
        return Parse(r.body).value("IdentityId", "");
    }
    Server::ServiceReply Credentials(const std::string& id, std::map<std::string, std::string> logins = {}) {
        // Hands back the raw reply, because tests expect success from some calls and a refusal
        // from others.
        return Call("GetCredentialsForIdentity",
                    Engine::Json::ToJson(R::GetCredentialsForIdentityRequest{id, std::move(logins), ""}));
    }
    // The error type of a refusal (status 400, the service's JSON error shape); "" otherwise.
    static std::string ErrorType(const Server::ServiceReply& r) {
        EXPECT_EQ(r.contentType, R::ContentType);
        auto v = Parse(r.body);
        // A wrong status or a missing field gives an empty name, so comparing the result with the
        // expected type checks the whole shape at once.
        if (r.status != 400 || !v.contains("__type") || !v.contains("message")) return "";
        return v["__type"].get<std::string>();
    }
};

TEST_F(IdentityService, NewIdentitiesAndTheirCredentials) {
    const std::string a = GetId(), b = GetId();
    // The region followed by a random UUID: the third group starts with the version, 4, and the
    // fourth with one of the variant digits 8, 9, a or b.
    const std::regex form("eu-west-2:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_NE(a, b) << "no logins: a new unauthenticated identity each time";

    auto r = Credentials(a);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.contentType, R::ContentType);
    R::GetCredentialsForIdentityResponse c;
    ASSERT_TRUE(Engine::Json::FromJson(r.body, c)) << r.body;
    EXPECT_EQ(c.IdentityId, a);
    EXPECT_TRUE(std::regex_match(c.Credentials.AccessKeyId, std::regex("ASIA[A-Z2-7]{16}")))
        << c.Credentials.AccessKeyId;
    EXPECT_EQ(c.Credentials.SecretKey.size(), 40u);
    EXPECT_GE(c.Credentials.SessionToken.size(), 100u);
    // Expiration is in seconds, the clock in milliseconds; dividing by 1000.0 keeps any fraction.
    EXPECT_EQ(c.Credentials.Expiration, (kStartMs + kHourMs) / 1000.0) << "an hour ahead by the server's clock";

    // The session token is kept only as its hash; the secret key is kept for checking signatures.
    const std::string store = tb.Dump();
    EXPECT_EQ(store.find(c.Credentials.SessionToken), std::string::npos);
    // Needed beside the check above, which would also pass if nothing had been stored at all.
    EXPECT_NE(store.find(Sdk::Crypto::Sha256Hex(c.Credentials.SessionToken)), std::string::npos);
}

TEST_F(IdentityService, AProviderUserHasOneIdentity) {
    const std::string anna = GetId({{kFacebook, Token("fb-anna")}});
    // Five milliseconds later makes it a different token, so the match must rest on the user in it
    // and not on the token's text.
    EXPECT_EQ(GetId({{kFacebook,
                      Sdk::Social::MakeFacebookToken("fb-anna", Sdk::Social::DefaultFacebookTokenKey, kStartMs + 5)}}),
              anna)
        << "another token of the same user";
    EXPECT_NE(GetId({{kFacebook, Token("fb-ben")}}), anna);

    // An authenticated identity needs one of its logins.
    EXPECT_EQ(Credentials(anna, {{kFacebook, Token("fb-anna")}}).status, 200);
    // First no login at all, then a valid token of a user not linked to this identity: both are
    // refused alike.
    EXPECT_EQ(ErrorType(Credentials(anna)), "NotAuthorizedException");
    EXPECT_EQ(ErrorType(Credentials(anna, {{kFacebook, Token("fb-carl")}})), "NotAuthorizedException");

    // A guest's identity takes a new login (the upgrade); a login linked elsewhere is refused.
    const std::string guest = GetId();
    EXPECT_EQ(Credentials(guest, {{kFacebook, Token("fb-dora")}}).status, 200);
    // Shows that the credentials call above stored the link: the login now leads back to the
    // guest's identity and creates no new one.
    EXPECT_EQ(GetId({{kFacebook, Token("fb-dora")}}), guest);
    const std::string other = GetId();
    // Taken after GetId, which itself stores an identity. From here on the refused call must leave
    // everything as it was, including the link to anna.
    const std::string before = tb.Dump();
    EXPECT_EQ(ErrorType(Credentials(other, {{kFacebook, Token("fb-anna")}})), "ResourceConflictException");
    EXPECT_EQ(tb.Dump(), before);
}

TEST_F(IdentityService, RefusalsInTheServicesErrorShape) {
    // A real identity, so that the altered token is the only thing wrong in the case that uses it.
    const std::string id = GetId();
    struct Case {
        const char* what;
        std::string op, body, type;
    };
    // Each request is wrong in one respect. The unknown provider, for instance, comes with a token
    // made with the usual key, so the provider's name alone causes the refusal.
    const std::vector<Case> cases = {
        {"another pool", "GetId", R"({"IdentityPoolId":"eu-west-2:00000000-0000-4000-8000-000000000000"})",
         "ResourceNotFoundException"},
        {"an unverifiable token", "GetId",
         Engine::Json::ToJson(R::GetIdRequest{"", pool, {{kFacebook, Token("fb-anna", "another key")}}}),
         "NotAuthorizedException"},
        {"a token that is no token", "GetId", Engine::Json::ToJson(R::GetIdRequest{"", pool, {{kFacebook, "EAAB123"}}}),
         "NotAuthorizedException"},
        {"an altered token", "GetCredentialsForIdentity",
         Engine::Json::ToJson(R::GetCredentialsForIdentityRequest{id, {{kFacebook, Token("fb-anna") + "x"}}, ""}),
         "NotAuthorizedException"},
        {"a provider the pool does not know", "GetId",
         Engine::Json::ToJson(R::GetIdRequest{"", pool, {{"accounts.google.com", Token("g-1")}}}),
         "InvalidParameterException"},
        {"an unknown identity", "GetCredentialsForIdentity",
         R"({"IdentityId":"eu-west-2:00000000-0000-4000-8000-000000000000"})", "ResourceNotFoundException"},
        {"not an identity id", "GetCredentialsForIdentity", R"({"IdentityId":"me"})", "InvalidParameterException"},
        {"a malformed body", "GetId", "{", "InvalidParameterException"},
        {"an operation it does not have", "DeleteIdentities", "{}", "UnknownOperationException"},
    };
    const std::string before = tb.Dump();
    for (const auto& c : cases) {
        auto r = Call(c.op, c.body);
        // ErrorType insists on status 400, so an unknown pool or identity is expected to give 400
        // too, not 404.
        EXPECT_EQ(ErrorType(r), c.type) << c.what << ": " << r.status << " " << r.body;
        EXPECT_FALSE(Parse(r.body).value("message", "").empty()) << c.what;
        // Compared after every case, so a stray write is pinned to the request that made it.
        EXPECT_EQ(tb.Dump(), before) << c.what << " wrote to the store";
    }
}

}  // namespace
