// A new player's first start through the login: a silent guest login, the start-up checks, the
// currency chosen in its popup, and the start-up loading screen closed.
#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include "engine/PlayerPrefs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

TEST(GuestLogin, NewPlayerLogsInAsGuestChoosesACurrencyAndTheLoadingScreenCloses) {
    E2E::TempDir data;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/guest-login.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;

    // The currency popup lists the rules' currencies; the start-up loading screen has gone by then.
    std::string popup = E2E::After(run.output, "> until \"CHOOSE YOUR CURRENCY\"");
    ASSERT_FALSE(popup.empty()) << run.output;
    popup = popup.substr(0, popup.find("> tap"));
    EXPECT_NE(popup.find("CurrencyList/GBP/Text  Text \"£ GBP\""), std::string::npos) << popup;
    EXPECT_NE(popup.find("CurrencyList/USD/Text  Text \"$ USD\""), std::string::npos) << popup;
    EXPECT_EQ(popup.find("StartupLoadingCanvas/LoadingScreen"), std::string::npos) << popup;

    // After the choice the popup is gone; the player is a guest with a database id, a country and a
    // currency the backend holds.
    std::string end = E2E::After(run.output, "> wait 1");
    EXPECT_EQ(end.find("CurrencyPopup"), std::string::npos) << end;
    EXPECT_NE(end.find("GuestLogin = 1"), std::string::npos) << end;
    EXPECT_NE(end.find("DBID = \"1\"\n"), std::string::npos) << end;
    EXPECT_NE(end.find("Country = \"GB\"\n"), std::string::npos) << end;
    EXPECT_NE(end.find("CurrencySet = 1"), std::string::npos) << end;

    Server::Connection db(data / "backend.db");
    auto players = db.Prepare("SELECT uid, currency, platform, created_ms FROM players");
    ASSERT_TRUE(players->Step());
    std::string deviceId;
    std::ifstream(data / "device_id") >> deviceId;
    EXPECT_EQ(players->Text(0), deviceId) << "the guest's player id is the device's";
    EXPECT_EQ(players->Text(1), "GBP");
    EXPECT_EQ(players->Text(2), "Android");
    // The embedded backend's clock started at the pinned start too, a few seconds of game time before.
    const int64_t created = std::stoll(players->Text(3));
    EXPECT_GE(created, E2E::kStartMs);
    EXPECT_LT(created, E2E::kStartMs + 60000);
    EXPECT_FALSE(players->Step()) << "one player";
    auto login = db.Prepare("SELECT count(*) FROM events WHERE name = 'Login_Guest'");
    ASSERT_TRUE(login->Step());
    EXPECT_EQ(login->Text(0), "1");
}

TEST(GuestLogin, AHeldFacebookSessionFromTheSocialSettingsLogsInAsThatPlayer) {
    E2E::TempDir data;
    {
        std::ofstream social(data / "social.json");
        social << R"({"facebook": {"session": {"userId": "1001"},
                     "profile": {"email": "anna@example.com", "first_name": "Anna", "last_name": "Smith"}}})";
    }
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--social", data / "social.json", "--script",
                                   E2E::Source("docs/examples/guest-login.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("GuestLogin is not set"), std::string::npos) << run.output;
    Server::Connection db(data / "backend.db");
    auto players = db.Prepare("SELECT uid, email, name, currency FROM players");
    ASSERT_TRUE(players->Step());
    EXPECT_EQ(players->Text(0), "1001");
    EXPECT_EQ(players->Text(1), "anna@example.com");
    EXPECT_EQ(players->Text(2), "Anna S");
    EXPECT_EQ(players->Text(3), "GBP");

    for (const char* bad : {R"({"facebook": {"login": "maybe"}})", "not json"}) {
        std::ofstream(data / "bad.json") << bad;
        auto refused = E2E::Run({E2E::Program("trevolo"), "--social", data / "bad.json", "--script", "/dev/null"}, 30);
        EXPECT_EQ(refused.status, 2) << refused.output;
        EXPECT_NE(refused.output.find("--social"), std::string::npos) << refused.output;
    }
}

TEST(GuestLogin, AStoredAppleLoginLogsInAsThatApplePlayer) {
    E2E::TempDir data;
    // What an earlier run of an Apple player left in the preferences.
    Engine::PlayerPrefs::Open(data / "prefs.db");
    Engine::PlayerPrefs::SetInt("AppleLogin", 1);
    Engine::PlayerPrefs::SetString("AppleID", "apple-7");
    Engine::PlayerPrefs::Close();

    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/guest-login.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("GuestLogin is not set"), std::string::npos) << run.output;
    Server::Connection db(data / "backend.db");
    auto players = db.Prepare("SELECT uid FROM players");
    ASSERT_TRUE(players->Step());
    EXPECT_EQ(players->Text(0), "apple-7") << "the Apple id is the player id";
    EXPECT_FALSE(players->Step());
    auto logins = db.Prepare("SELECT name, count(*) FROM events WHERE name LIKE 'Login_%' GROUP BY name");
    ASSERT_TRUE(logins->Step());
    EXPECT_EQ(logins->Text(0), "Login_Apple");
    EXPECT_EQ(logins->Int(1), 1);
    EXPECT_FALSE(logins->Step()) << "no other login";
}
