// Who may act for whom: a player id belongs to the identity that first acted for it (or the one
// holding its login). The guest, Facebook, Apple, upgrade and merge flows work; acting for another
// identity's player is refused with nothing written.
#include "tests/server/ServerTestSupport.h"

#include "server/InProcessFunctionClient.h"

#include "sdk/social/SocialTokens.h"

#include <gtest/gtest.h>

using namespace ServerTest;

namespace {

const char* kFacebook = "graph.facebook.com";
const char* kOthers = "the player id belongs to another identity";

// One phone: its own function client, so its own identity.
struct Phone {
    std::shared_ptr<Server::InProcessFunctionClient> client;
    ClientCaller caller;
    explicit Phone(std::shared_ptr<Server::Backend> b)
        : client(std::make_shared<Server::InProcessFunctionClient>(b)), caller(client) {}

    Sdk::Functions::InvokeResult Call(const std::string& fn, const std::string& payload) {
        return caller.Call(fn, payload);
    }
    void FacebookLogin(const std::string& user) {
        client->AddLogin(kFacebook,
                         Sdk::Social::MakeFacebookToken(user, Sdk::Social::DefaultFacebookTokenKey, kStartMs));
    }
    void Logout() {
        client->RemoveLogin(kFacebook);
        client->ClearCachedIdentityId();
    }
};

std::string Player(const std::string& uid) { return R"({"FBid":")" + uid + R"(","email":"owner@example.com"})"; }
std::string Merge(const std::string& social, const std::string& guest) {
    return R"({"FBid":")" + social + R"(","guestID":")" + guest + R"(","email":"owner@example.com"})";
}

class Binding : public ::testing::Test {
protected:
    TestBackend tb{7, R"({"players":{"startingTokens":100000}})"};
    Phone anna{tb.backend}, ben{tb.backend};

    std::string Ok(Phone& p, const std::string& fn, const std::string& payload) {
        auto r = p.Call(fn, payload);
        EXPECT_TRUE(r.Replied()) << fn << ": " << r.transportError;
        EXPECT_EQ(ErrorOf(r), "") << fn << ": " << r.payload;
        return r.payload;
    }
    std::string Error(Phone& p, const std::string& fn, const std::string& payload) {
        auto r = p.Call(fn, payload);
        EXPECT_TRUE(r.Replied()) << fn << ": " << r.transportError;
        return ErrorOf(r);
    }
};

TEST_F(Binding, AnotherIdentitysPlayerIsNotToBeActedFor) {
    Ok(anna, "Trevolo-doInitChecks", Player("guest-anna"));
    const std::string herLine =
        R"({"FBid":"guest-anna","numbers":[1,2,3,4,5],"bonus":["Paw","Tree"],"id":"twohours","requestId":"r-1"})";
    Ok(anna, "Trevolo-addLine", herLine);
    Ok(anna, "Trevolo-getState", R"({"FBid":"guest-anna"})");  // her reply, kept for reuse
    Ok(ben, "Trevolo-doInitChecks", Player("guest-ben"));
    struct Attack {
        const char* what;
        std::string function, payload, error;
    };
    const std::vector<Attack> attacks = {
        {"claiming her cash prize to his e-mail", "Trevolo-claimCashout",
         R"({"FBid":"guest-anna","email":"ben@example.com","id":"twohours"})", kOthers},
        {"spending her tokens", "Trevolo-addMoreLines", R"({"FBid":"guest-anna","fromTokens":true,"id":"twohours"})",
         kOthers},
        {"buying scratch cards with her tokens", "Trevolo-SpendTokensForCards", R"({"FBid":"guest-anna"})", kOthers},
        {"overwriting her profile", "Trevolo-doInitChecks",
         R"({"FBid":"guest-anna","email":"ben@example.com","name":"Ben B"})", kOthers},
        {"overwriting her push token", "Trevolo-savePushToken", R"({"FBid":"guest-anna","pushToken":"bens-phone"})",
         kOthers},
        {"reading her lines", "Trevolo-getState", R"({"FBid":"guest-anna"})", kOthers},
        {"reading her history", "Trevolo-getDrawHistory", R"({"FBid":"guest-anna"})", kOthers},
        {"her messages", "Framework-Messages", R"({"gameName":"trevolo","UID":"guest-anna"})", kOthers},
        {"merging her guest account into his social id", "Trevolo-GuestToFBLogin", Merge("fb-ben", "guest-anna"),
         "the guest id belongs to another identity"},
        {"sending her write again for its stored reply", "Trevolo-addLine", herLine, kOthers},
    };
    for (const auto& a : attacks) {
        const std::string before = tb.Dump();
        EXPECT_EQ(Error(ben, a.function, a.payload), a.error) << a.what;
        EXPECT_EQ(tb.Dump(), before) << a.what << " wrote to the store";
    }
    // She goes on; the account check is a look-up anyone may make.
    Ok(anna, "Trevolo-getState", R"({"FBid":"guest-anna"})");
    EXPECT_NE(Ok(ben, "Trevolo-CheckForFBAccount", R"({"FBid":"guest-anna"})").find("true"), std::string::npos);
}

TEST_F(Binding, AFacebookUserActsFromEveryPhoneHoldingTheLogin) {
    anna.FacebookLogin("fb-anna");
    Ok(anna, "Trevolo-doInitChecks", Player("fb-anna"));
    Phone tablet(tb.backend);
    tablet.FacebookLogin("fb-anna");
    Ok(tablet, "Trevolo-getState", R"({"FBid":"fb-anna"})");
    EXPECT_EQ(tablet.client->IdentityId(), anna.client->IdentityId()) << "the login's identity";
    EXPECT_EQ(Error(ben, "Trevolo-getState", R"({"FBid":"fb-anna"})"), kOthers);

    // A token the local service did not sign obtains nothing.
    ben.client->AddLogin(kFacebook, Sdk::Social::MakeFacebookToken("fb-anna", "a guessed key", kStartMs));
    auto r = ben.Call("Trevolo-getState", R"({"FBid":"fb-anna"})");
    EXPECT_FALSE(r.Replied());
    EXPECT_NE(r.transportError.find("NotAuthorizedException"), std::string::npos) << r.transportError;
}

TEST_F(Binding, TheLoginsHolderTakesOverAPlayerIdClaimedBeforeHer) {
    Ok(ben, "Trevolo-doInitChecks", Player("fb-anna"));    // he got there first
    Ok(ben, "Trevolo-getState", R"({"FBid":"fb-anna"})");  // his reply, kept for reuse
    anna.FacebookLogin("fb-anna");
    Ok(anna, "Trevolo-getState", R"({"FBid":"fb-anna"})");
    EXPECT_EQ(Error(ben, "Trevolo-getState", R"({"FBid":"fb-anna"})"), kOthers);
}

TEST_F(Binding, AGuestUpgradedToFacebookKeepsTheAccountAndFreesTheGuestId) {
    Ok(anna, "Trevolo-doInitChecks", Player("guest-anna"));
    Ok(anna, "Trevolo-addLine",
       R"({"FBid":"guest-anna","numbers":[1,2,3,4,5],"bonus":["Paw","Tree"],"id":"twohours"})");
    const std::string guestIdentity = anna.client->IdentityId();
    anna.FacebookLogin("fb-anna");  // the session is confirmed while the player id is still the guest's
    Ok(anna, "Trevolo-doInitChecks", Player("guest-anna"));
    EXPECT_EQ(anna.client->IdentityId(), guestIdentity) << "the login joins the guest's identity";
    Ok(anna, "Trevolo-CheckForFBAccount", R"({"FBid":"fb-anna"})");
    Ok(anna, "Trevolo-GuestToFBLogin", Merge("fb-anna", "guest-anna"));
    auto state = Parse(Ok(anna, "Trevolo-getState", R"({"FBid":"fb-anna"})"));
    EXPECT_EQ(state["tokens"], 100000);
    EXPECT_EQ(Error(ben, "Trevolo-getState", R"({"FBid":"fb-anna"})"), kOthers);

    // After a logout the phone plays as the guest id again, under a new identity.
    anna.Logout();
    auto fresh = Parse(Ok(anna, "Trevolo-doInitChecks", Player("guest-anna")));
    EXPECT_EQ(fresh["newUser"], true);
    EXPECT_NE(anna.client->IdentityId(), guestIdentity);
}

TEST_F(Binding, AppleLoginsAndTheGuestToAppleMerge) {
    Ok(anna, "Trevolo-doInitChecks", Player("guest-anna"));
    Ok(anna, "Trevolo-GuestToFBLogin", Merge("apple.anna", "guest-anna"));
    Ok(anna, "Trevolo-getState", R"({"FBid":"apple.anna"})");
    EXPECT_EQ(Error(ben, "Trevolo-getState", R"({"FBid":"apple.anna"})"), kOthers);

    // An Apple player without a guest account first: the identity that acts first.
    Ok(ben, "Trevolo-doInitChecks", Player("apple.ben"));
    EXPECT_EQ(Error(anna, "Trevolo-doInitChecks", Player("apple.ben")), kOthers);

    // A merge into a social id that belongs to another identity is refused.
    Ok(anna, "Trevolo-doInitChecks", Player("guest-anna-2"));
    const std::string before = tb.Dump();
    EXPECT_EQ(Error(anna, "Trevolo-GuestToFBLogin", Merge("apple.ben", "guest-anna-2")), kOthers);
    EXPECT_EQ(tb.Dump(), before);
}

}  // namespace
