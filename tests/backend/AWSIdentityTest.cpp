// The backend client's identity steps: the identity kept across runs, guest, Apple and Facebook logins
// and the identity-ready event's timing, logout and the clock correction.
#include "tests/backend/BackendTestSupport.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"

#include "engine/DateTime.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace BackendTest;

namespace {

class Identity : public GameFixture {
protected:
    AWS* aws = nullptr;
    int raised = 0;
    std::vector<std::string> recordedAtRaise;  // event names sent before each raise

    void SetUp() override {
        GameFixture::SetUp();
        aws = CreateAWS();
        AWS::OnTokenSaved.Add([this] {
            ++raised;
            recordedAtRaise.push_back(std::to_string(Batches(*client).size()));
        });
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const auto& b : Batches(*client)) out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

// A player id is bound to the identity that acts for it, so a new run (a new process, a new client)
// goes on under the identity kept in the data folder, with fresh credentials.
TEST_F(Identity, EveryRunKeepsTheIdentityWithFreshCredentials) {
    const std::string file = dir / "identity.json";
    auto newClient = [&] {
        client = std::make_shared<ScriptedFunctionClient>(file);
        client->responder = [](const Invocation&) { return std::optional(Replied("{}")); };
        AWS::SetFunctionClient(client);
    };
    Restart();
    newClient();
    CreateAWS();  // "App_Initialised" obtains the identity
    std::string first = client->IdentityId();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    Restart();
    newClient();
    CreateAWS();
    ASSERT_EQ(client->calls.size(), 1u);
    EXPECT_EQ(client->calls[0].identityId, first);
    EXPECT_EQ(client->IdentityId(), first);
}

TEST_F(Identity, GuestAndAppleLoginsRaiseTheEventAfterOneSecondThenRecordTheLogin) {
    struct Case {
        const char* what;
        void (AWS::*login)();
        const char* event;
        int guestFlag;
    };
    for (const Case& c :
         {Case{"guest", &AWS::GuestLogin, "Login_Guest", 1}, Case{"apple", &AWS::AppleLogin, "Login_Apple", 0}}) {
        SCOPED_TRACE(c.what);
        Engine::PlayerPrefs::DeleteKey("GuestLogin");
        raised = 0;
        recordedAtRaise.clear();
        client->calls.clear();
        (aws->*c.login)();
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("GuestLogin", 0), c.guestFlag) << "stored at once";
        rt->RunFor(0.95);
        EXPECT_EQ(raised, 0);
        rt->RunFor(0.1);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(recordedAtRaise, (std::vector<std::string>{"0"})) << "raised before the login is recorded";
        rt->RunFor(0.1);
        EXPECT_EQ(EventNames(), (std::vector<std::string>{c.event}));
        AWS::EventDataBatch batch;
        ASSERT_TRUE(Engine::Json::FromJson(client->Of("Framework-RecordEventBatch").at(0).payload, batch));
        EXPECT_EQ(batch.events[0].location, "Login_Popup");
        EXPECT_EQ(batch.events[0].eventDescription2, "Loading_App");
    }
}

TEST_F(Identity, FacebookSessionAddsTheLoginOnceAndRaisesEachTimeAfterAFifthOfASecond) {
    HoldFacebookToken("fb-7", "token-1");
    client->calls.clear();
    FacebookManager::OnInitComplete.Raise();
    EXPECT_EQ(client->CurrentLogins(), (std::map<std::string, std::string>{{"graph.facebook.com", "token-1"}}));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Login_Facebook"}));
    rt->RunFor(0.15);
    EXPECT_EQ(raised, 0);
    rt->RunFor(0.1);
    EXPECT_EQ(raised, 1);

    // A second session event (an upgraded guest): no second login event, a second raise.
    FacebookManager::OnInitComplete.Raise();
    rt->RunFor(0.25);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Login_Facebook"}));

    // The player id of the recorded event is the Facebook user's.
    AWS::EventDataBatch batch;
    ASSERT_TRUE(Engine::Json::FromJson(client->Of("Framework-RecordEventBatch").at(0).payload, batch));
    EXPECT_EQ(batch.events[0].UID, "fb-7");
}

TEST_F(Identity, LogoutDropsTheFacebookLoginAndTheIdentity) {
    HoldFacebookToken("fb-7", "token-1");
    FacebookManager::OnInitComplete.Raise();
    aws->CallLambdaFunctionWithoutCallback("Trevolo-probe", AWS::LambdaError{});
    ASSERT_FALSE(client->IdentityId().empty());
    aws->logout();
    EXPECT_FALSE(client->HasLogin("graph.facebook.com"));
    EXPECT_EQ(client->IdentityId(), "");
    // The next Facebook session adds the login (and records it) again.
    client->calls.clear();
    FacebookManager::OnInitComplete.Raise();
    EXPECT_TRUE(client->HasLogin("graph.facebook.com"));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Login_Facebook"}));
}

TEST_F(Identity, ClockCorrectionIsServerTimeMinusDeviceTime) {
    auto device = Engine::DateTime::UtcNow();
    aws->correctClock(device.AddSeconds(-90));
    EXPECT_EQ(client->ClockCorrectionMs(), -90000);
    aws->correctClock(device.AddHours(2));
    EXPECT_EQ(client->ClockCorrectionMs(), 7200000);
}

TEST_F(Identity, DestroyingTheClientEmptiesTheIdentityEventAndUnhooksTheFacebookStep) {
    Engine::Destroy(aws->gameObject());
    rt->Frame();
    EXPECT_EQ(AWS::OnTokenSaved.Count(), 0);
    EXPECT_EQ(AWS::Instance, nullptr);
    client->calls.clear();
    FacebookManager::OnInitComplete.Raise();
    rt->RunFor(0.5);
    EXPECT_TRUE(client->calls.empty());
}

}  // namespace
