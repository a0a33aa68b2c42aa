/*
 * Follows a push token from the messaging service to the "Trevolo-savePushToken" function. The
 * controller holds the token until Loading reports the start-up checks complete; after that a
 * refreshed token is sent without another report. The local services are process-wide defaults, so
 * SetUp installs them before a test creates the controller and TearDown takes them out again.
 */
#include "tests/backend/BackendTestSupport.h"

#include "backend/FirebaseController.h"
#include "backend/Loading.h"

#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"

#include "engine/Debug.h"
#include "engine/Device.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class PushToken : public BackendTest::GameFixture {
protected:
    std::shared_ptr<Sdk::Firebase::LocalFirebaseApp> app = std::make_shared<Sdk::Firebase::LocalFirebaseApp>();
    std::shared_ptr<Sdk::Firebase::LocalFirebaseMessaging> messaging =
        std::make_shared<Sdk::Firebase::LocalFirebaseMessaging>();
    // Captures from the fixture's construction, so lines logged while the controller starts are
    // included.
    Engine::LogCapture log;
    AWS* aws = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        client->responder = [](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function == "Framework-RecordEventBatch" || c.function == "Trevolo-savePushToken")
                return BackendTest::Replied("{}");
            return std::nullopt;
        };
        Sdk::Firebase::Default::Set(app);
        Sdk::Firebase::DefaultMessaging::Set(messaging);
        aws = CreateAWS();
    }
    void TearDown() override {
        Sdk::Firebase::Default::Set(nullptr);
        Sdk::Firebase::DefaultMessaging::Set(nullptr);
        GameFixture::TearDown();
    }
    // Left to each test instead of SetUp, so that `app` can be scripted to fail before the
    // controller first asks it.
    FirebaseController* Create() { return Engine::GameObject::Create("Firebase")->AddComponent<FirebaseController>(); }
    // The request id is stripped so that whole payloads can be compared with Expected.
    std::vector<std::string> Registrations() const {
        std::vector<std::string> out;
        for (const auto& c : client->Of("Trevolo-savePushToken"))
            out.push_back(BackendTest::WithoutRequestId(c.payload));
        return out;
    }
    // Compared as text, so the order of the fields counts as well as their values.
    std::string Expected(const std::string& token) const {
        return R"({"FBid":")" + FacebookManager::FBid() + R"(","pushToken":")" + token + R"("})";
    }
};

}  // namespace

TEST_F(PushToken, RegisteredOnlyAfterTheChecksAndAgainWhenRefreshed) {
    auto* firebase = Create();
    rt->RunFor(10);  // the token arrives; the start-up checks have not answered
    EXPECT_TRUE(FirebaseController::ready);
    EXPECT_TRUE(log.Contains("received a registration token"));
    EXPECT_TRUE(Registrations().empty());
    // Kept from before the refresh, to prove later that the token changed and that neither value
    // was logged.
    const std::string token = messaging->Token();
    EXPECT_EQ(firebase->loaded, false);

    Loading::OnUserInitChecksComplete.Raise();
    rt->RunFor(4.1);  // within 4 s of the checks
    EXPECT_EQ(Registrations(), (std::vector<std::string>{Expected(token)}));
    EXPECT_TRUE(log.Contains("sent push token to server = "));

    messaging->RefreshToken();
    rt->RunFrames(3);
    ASSERT_EQ(Registrations().size(), 2u);
    EXPECT_NE(messaging->Token(), token);
    EXPECT_EQ(Registrations()[1], Expected(messaging->Token()));

    messaging->Deliver("operators");
    rt->RunFrames(2);
    EXPECT_TRUE(log.Contains("Received a new message from: operators"));
    // The log may say that a token was received or sent, but no line may contain the old or the
    // new value.
    for (const auto& line : log.Messages()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(messaging->Token()), std::string::npos) << line;
    }

    // One token per install: a new run over the same data folder gets the same one.
    Sdk::Firebase::LocalFirebaseMessaging again;
    // The second instance matches the refreshed token, not the first one, so a refresh also
    // replaces what is stored.
    EXPECT_EQ(again.Token(), messaging->Token());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Engine::Device::persistentDataPath()) /
                                        Sdk::Firebase::LocalFirebaseMessaging::TokenFileName));
}

TEST_F(PushToken, AnUnavailableServiceLogsOneErrorAndReceivesNoToken) {
    app->checkScript.fail = true;
    app->failStatus = Sdk::Firebase::DependencyStatus::UnavailableMissing;
    Create();
    // The checks are reported complete here too, so the missing registration is due to the service
    // and not to waiting for them.
    Loading::OnUserInitChecksComplete.Raise();
    rt->RunFor(10);
    EXPECT_FALSE(FirebaseController::ready);
    // Exactly one line over ten seconds: the failure is not logged again and again.
    EXPECT_EQ(log.Messages("Could not resolve all Firebase dependencies: UnavailableMissing").size(), 1u);
    EXPECT_TRUE(Registrations().empty());
}
