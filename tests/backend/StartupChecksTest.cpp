// The start-up checks on the identity-ready event: the request's fields, the answer's effects in
// order, the geo lookup, and the device record.
#include "tests/backend/LoginTestSupport.h"

#include "backend/DeviceChecker.h"
#include "bonus/CurrencyController.h"
#include "shell/PopupsManager.h"

#include "engine/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace LoginTest;
using Engine::PlayerPrefs;
using Reply = Engine::ScriptedTransport::Reply;

namespace {

class StartupChecks : public LoginFixture {
protected:
    std::string initChecksReply;  // empty: the backend answers
    bool initChecksLost = false;  // no answer at all
    void SetUp() override {
        LoginFixture::SetUp();
        Engine::Device::SetAdvertisingIdAnswer({true, "ad-1", true, ""});
    }
    void scriptInitChecks() {
        auto forward = client->responder;
        client->responder = [this,
                             forward](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function == "Trevolo-doInitChecks" && initChecksLost) return std::nullopt;
            if (c.function == "Trevolo-doInitChecks" && !initChecksReply.empty())
                return BackendTest::Replied(initChecksReply);
            return forward(c);
        };
    }
    void loginAsGuest() {
        Build();
        RunToLoginDecision();
        rt->RunFor(1.5);
    }
};

}  // namespace

TEST_F(StartupChecks, RequestFieldsInOrder) {
    auto& p = ProfileVariables::Shared();
    p.email->SetValue(" ");  // what a Facebook profile without e-mail leaves
    p.firstname->SetValue("Anna");
    p.surname->SetValue("Smith");
    loginAsGuest();
    auto calls = client->Of("Trevolo-doInitChecks");
    ASSERT_EQ(calls.size(), 1u);
    std::string requestId;
    EXPECT_EQ(
        BackendTest::WithoutRequestId(calls[0].payload, &requestId),
        R"({"FBid":"device-1","email":"guest","version":"1.0.0","platform":"Android","profilePic":"","name":"Anna S","idfa":"ad-1"})");
    EXPECT_EQ(requestId.size(), 36u) << "a writing call carries its request id last";

    struct Case {
        const char* email;
        const char* first;
        const char* surname;
        const char* pic;
        const char* sentEmail;
        const char* name;
    };
    for (auto c :
         {Case{"", "Anna", "", "", "guest", ""},  // surname empty: no name
          Case{"a", "", "Smith", "", "guest", ""}, Case{"ab", "Jo", "Bloggs", "http://127.0.0.1/p.png", "ab", "Jo B"},
          Case{"anna@example.com", "Anna", "Smith", "", "anna@example.com", "Anna S"}}) {
        p.email->SetValue(c.email);
        p.firstname->SetValue(c.first);
        p.surname->SetValue(c.surname);
        p.profilePicUrl->SetValue(c.pic);
        auto r = login.loading->BuildRequest();
        EXPECT_EQ(r.email, c.sentEmail) << c.email;
        EXPECT_EQ(r.name.value_or(""), c.name) << c.first << "/" << c.surname;
        EXPECT_EQ(r.profilePic.value_or(""), c.pic);
    }
}

TEST_F(StartupChecks, AnswerEffectsInOrderAndTheGeoLookup) {
    struct Seen {
        std::string dbid, country;
        bool countryStored, currencySet;
        size_t geoRequests;
    };
    struct Case {
        const char* reply;
        const char* country;  // stored in the end; nullptr: absent
        bool geo;
        int currencySet;  // "CurrencySet" in the end; -1 absent
        bool currencyComplete;
    };
    const std::string geoUrl = std::string(GeoHost) + "/live/geo";
    for (auto c : {Case{R"({"currency":"","newUser":true,"DBID":"42"})", "GB", true, 0, false},
                   Case{R"({"currency":"GBP","newUser":false,"DBID":"43","country":""})", "", false, -1, true},
                   Case{R"({"currency":"USD","newUser":false,"DBID":"44","country":"FR"})", "FR", false, -1, true}}) {
        SCOPED_TRACE(c.reply);
        NewRun();
        scriptInitChecks();
        initChecksReply = c.reply;
        http->Queue(geoUrl, Reply::Ok(R"({"country":"GB"})"));
        std::vector<Seen> seen;
        std::vector<std::string> order;
        auto h1 = Loading::OnUserInitChecksComplete.Add([&] {
            order.push_back("checks");
            seen.push_back({PlayerPrefs::GetString("DBID"), PlayerPrefs::GetString("Country"),
                            PlayerPrefs::HasKey("Country"), PlayerPrefs::HasKey("CurrencySet"),
                            http->RequestsTo(geoUrl).size()});
        });
        auto h2 = CurrencyController::OnCurrencyComplete.Add([&] { order.push_back("currency"); });
        loginAsGuest();
        Loading::OnUserInitChecksComplete.Remove(h1);
        CurrencyController::OnCurrencyComplete.Remove(h2);

        ASSERT_EQ(seen.size(), 1u);
        Engine::Json::Value reply = Engine::Json::Value::parse(c.reply);
        EXPECT_EQ(seen[0].dbid, reply["DBID"].get<std::string>()) << "stored before the event";
        EXPECT_EQ(seen[0].countryStored, reply.contains("country"));
        if (reply.contains("country")) {
            EXPECT_EQ(seen[0].country, reply["country"].get<std::string>());
        }
        EXPECT_FALSE(seen[0].currencySet) << "the currency is applied after the event";
        EXPECT_EQ(seen[0].geoRequests, 0u) << "the geo lookup starts after the event";
        EXPECT_EQ(order, c.currencyComplete ? (std::vector<std::string>{"checks", "currency"})
                                            : (std::vector<std::string>{"checks"}));

        EXPECT_EQ(login.loading->newUser, reply["newUser"].get<bool>());
        EXPECT_EQ(PlayerPrefs::GetString("DBID"), reply["DBID"].get<std::string>());
        EXPECT_EQ(PlayerPrefs::GetString("Country", "<absent>"), c.country ? c.country : "<absent>");
        auto geo = http->RequestsTo(geoUrl);
        ASSERT_EQ(geo.size(), c.geo ? 1u : 0u);
        if (c.geo) {
            EXPECT_EQ(geo[0].method, "POST");
            EXPECT_EQ(geo[0].body, R"({"UID":"device-1","gameName":"trevolo"})");
        }
        EXPECT_EQ(PlayerPrefs::HasKey("CurrencySet") ? PlayerPrefs::GetInt("CurrencySet") : -1, c.currencySet);
    }
}

TEST_F(StartupChecks, ALostOrRefusedAnswerShowsTheErrorPopupAndTheChecksGoOnUntilOneAnswers) {
    scriptInitChecks();
    initChecksLost = true;
    int raised = 0;
    auto h = Loading::OnUserInitChecksComplete.Add([&] { ++raised; });
    auto calls = [this] { return client->Of("Trevolo-doInitChecks").size(); };
    auto popupsShown = [this] {
        auto names = EventNames();
        return std::count(names.begin(), names.end(), std::string("Error_Popup_Shown"));
    };
    loginAsGuest();
    rt->RunFor(30);  // a lost answer is a failure once the call times out
    EXPECT_EQ(calls(), 1u);
    EXPECT_TRUE(errorPopup->activeSelf());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("DBID"));

    // Refused from now on: sent again in the background after 2 s, 4 s, ... without a new popup.
    initChecksLost = false;
    initChecksReply = R"({"errorMessage":"database unavailable"})";
    rt->RunFor(2.1);
    EXPECT_EQ(calls(), 2u);
    rt->RunFor(4);
    EXPECT_EQ(calls(), 3u);
    EXPECT_EQ(popupsShown(), 1);
    // The popup's OK sends at once; a failure of what the player asked for shows the popup again.
    errorPopup->FindPath("ErrorWindow/ErrorCloseButton")->GetComponent<Engine::Button>()->Press();
    rt->Frame();
    EXPECT_EQ(calls(), 4u);
    EXPECT_TRUE(errorPopup->activeSelf());
    EXPECT_EQ(popupsShown(), 2);
    // Coming back to the app sends at once; the answer releases the lobby and takes the popup down.
    initChecksReply.clear();
    rt->SimulateTimeAway(10);
    rt->RunFrames(2);
    EXPECT_EQ(calls(), 5u);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(PlayerPrefs::GetString("DBID").empty());
    EXPECT_FALSE(errorPopup->activeSelf());
    rt->RunFor(120);
    EXPECT_EQ(calls(), 5u);
    Loading::OnUserInitChecksComplete.Remove(h);
}

// What the player reads, and what the log says: a call the backend answered with a refusal is not a
// connection problem, and the refusal's reason is logged.
TEST_F(StartupChecks, TheErrorPopupTellsARefusalFromNoAnswerAndTheLogGivesTheReason) {
    auto refusedByService = BackendTest::Failed("HTTP 403 UnrecognizedClientException: The security token is invalid.");
    refusedByService.status = 403;
    struct Case {
        const char* what;
        std::optional<Sdk::Functions::InvokeResult> answer;  // none: never answered
        const char* wording;
        std::string logged;
    };
    const Case cases[] = {
        {"no answer", std::nullopt, PopupsManager::ConnectionErrorText,
         "Call of Trevolo-doInitChecks failed: no reply within 30 s"},
        {"an error reply", BackendTest::Replied(R"({"errorMessage":"the player id belongs to another identity"})"),
         PopupsManager::RefusedErrorText,
         "Call of Trevolo-doInitChecks refused: the player id belongs to another identity"},
        {"the function service's refusal", refusedByService, PopupsManager::RefusedErrorText,
         "Call of Trevolo-doInitChecks failed: HTTP 403 UnrecognizedClientException: The security token is invalid."},
        {"no connection", BackendTest::Failed("Couldn't connect to server"), PopupsManager::ConnectionErrorText,
         "Call of Trevolo-doInitChecks failed: Couldn't connect to server"},
    };
    auto forward = client->responder;
    const Case* current = nullptr;
    client->responder = [&](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
        if (c.function == "Trevolo-doInitChecks") return current->answer;
        return forward(c);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogCapture log;
        current = &c;
        if (&c == cases) loginAsGuest();
        else errorPopup->FindPath("ErrorWindow/ErrorCloseButton")->GetComponent<Engine::Button>()->Press();
        rt->RunFor(30.5);
        ASSERT_TRUE(errorPopup->activeSelf());
        EXPECT_EQ(errorPopup->FindPath("ErrorWindow/ErrorMessage")->GetComponent<Engine::Text>()->text, c.wording);
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST_F(StartupChecks, AFailedGeoLookupChangesNothing) {
    scriptInitChecks();
    int raised = 0;
    auto h = Loading::OnUserInitChecksComplete.Add([&] { ++raised; });
    loginAsGuest();

    // A geo lookup that fails, or answers something unreadable, leaves "Country" as it was.
    const std::string geoUrl = std::string(GeoHost) + "/live/geo";
    initChecksReply = R"({"currency":"GBP","newUser":false,"DBID":"7"})";
    PlayerPrefs::SetString("Country", "IE");
    for (auto reply : {Reply::Status(503), Reply::Failure("connection refused"), Reply::Ok("<html>")}) {
        Engine::LogCapture log;
        http->Queue(geoUrl, reply);
        AWS::OnTokenSaved.Raise();
        rt->RunFrames(3);
        EXPECT_EQ(PlayerPrefs::GetString("Country"), "IE");
        EXPECT_TRUE(log.Contains("geo lookup")) << "the error goes to the log";
    }
    EXPECT_EQ(raised, 4);
    Loading::OnUserInitChecksComplete.Remove(h);
}

TEST_F(StartupChecks, NewPlayerAgainstTheBackendAndTheDeviceRecord) {
    loginAsGuest();
    EXPECT_TRUE(login.loading->newUser);
    EXPECT_FALSE(PlayerPrefs::GetString("DBID").empty());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencySet", -1), 0) << "a new player has no currency";
    EXPECT_EQ(login.device->deviceInfo().Idfa, "ad-1");
    EXPECT_TRUE(login.gate->deviceCheckerDone);

    // A platform without an advertising id: the record is complete at once, with an empty id.
    NewRun();
    Engine::Device::SetAdvertisingIdAnswer({false, "", false, ""});
    Build();
    rt->Frame();
    EXPECT_FALSE(login.device->loaded);
    EXPECT_TRUE(login.device->collected());
    EXPECT_EQ(login.device->deviceInfo().Idfa, "");
    EXPECT_EQ(login.device->deviceInfo().Model, Engine::Device::deviceModel());
    EXPECT_TRUE(login.gate->deviceCheckerDone);
}
