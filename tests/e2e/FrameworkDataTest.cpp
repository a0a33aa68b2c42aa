// The framework's records and remote configuration in the program: a new player's first start
// stores the seven records' defaults, the next run loads them, and the remote values of
// --remote-config (a malformed override set, a failing fetch) never stop the start. The clock
// starts at E2E::kStart.
#include "tests/e2e/Programs.h"

#include "framework/core/modules/data/DataRecords.h"

#include "engine/Json.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
namespace data = Zelto::Modules::Data;

// `prefs KEY` as the console answers it for the record's default text.
template <class Record>
std::string defaultLine() {
    return std::string(Record::StorageKey) + " = \"" + Engine::Json::ToJson(Record{}) + "\"\n";
}

// The tracking record holds the first session by the time the script reads it.
const std::vector<std::string> kDefaultLines = {
    defaultLine<data::PublicAccountData>(), defaultLine<data::PrivateAccountData>(),
    defaultLine<data::CurrencyData>(),      defaultLine<data::InventoryData>(),
    defaultLine<data::PlayerData>(),        defaultLine<data::AdvertisementData>()};
const std::string kFirstSession = R"(tracking_data = "{"_sessionCountAllTime":1,)";

std::string write(const E2E::TempDir& dir, const std::string& name, const std::string& text) {
    std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The draws page as the script's `screen` prints it (the token counter above it still counts).
std::string lobbyScreen(const std::string& output) {
    std::string screen = E2E::After(output, "> screen");
    screen = screen.substr(0, screen.find("> prefs"));
    std::string page;
    for (size_t at = 0, end; at < screen.size(); at = end + 1) {
        end = screen.find('\n', at);
        if (end == std::string::npos) end = screen.size();
        std::string line = screen.substr(at, end - at);
        if (line.find("MainCanvas/SafeArea/HomeScreen") != std::string::npos) page += line + "\n";
    }
    return page;
}

const std::string kScript = E2E::Source("docs/examples/framework-data.txt");
}  // namespace

TEST(FrameworkData, AFirstStartStoresTheSevenDefaultsAndTheNextRunLoadsThem) {
    E2E::TempDir data;
    auto first = E2E::Run(E2E::Game({"--data", data.path(), "--script", kScript}));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(lobbyScreen(first.output).find("NEXT DRAW AT 10AM"), std::string::npos) << first.output;
    for (const auto& line : kDefaultLines)
        EXPECT_NE(first.output.find(line), std::string::npos) << line << first.output;
    EXPECT_NE(first.output.find(kFirstSession), std::string::npos) << first.output;
    EXPECT_EQ(count(first.output, "ERROR: Data does not exist"), 7) << first.output;
    EXPECT_NE(first.output.find("Override sets are ready."), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("variant key not found"), std::string::npos) << first.output;

    E2E::TempDir scripts;
    auto again = write(scripts, "again.txt", "until \"NEXT DRAW AT\" 30\nlog\nquit\n");
    auto second = E2E::Run(E2E::Game({"--data", data.path(), "--script", again}));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("ERROR: Data does not exist"), std::string::npos) << second.output;
    EXPECT_EQ(count(second.output, "INFO: Data Loaded Succesfully"), 7) << second.output;
}

TEST(FrameworkData, RemoteValuesThatDoNotServeNeverStopTheStart) {
    E2E::TempDir dir, plain, malformed, failing;
    auto reference = E2E::Run(E2E::Game({"--data", plain.path(), "--script", kScript}));
    ASSERT_EQ(reference.status, 0) << reference.output;

    // "useMLConfigs" on and an override set that is not a JSON object: one error line, the start goes on.
    const std::string values = R"({"useMLConfigs": true, "mlAdToleratorTrue": "[1, 2]"})";
    auto remote = write(dir, "remote.json", R"({"values": )" + values + "}");
    auto run = E2E::Run(E2E::Game({"--data", malformed.path(), "--remote-config", remote, "--script", kScript}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count(run.output, "[AB Testing Manager] Could not parse the override set: "), 1) << run.output;
    EXPECT_NE(run.output.find("[AB Testing Manager] Could not parse the override set: [1, 2].\n Exception: "),
              std::string::npos)
        << run.output;
    EXPECT_NE(lobbyScreen(run.output).find("NEXT DRAW AT 10AM"), std::string::npos) << run.output;

    // The same values behind a failing fetch: nothing is activated, the player sees what he sees without them.
    auto failed = write(dir, "failed.json", R"({"values": )" + values + R"(, "fetch": "fail"})");
    run = E2E::Run(E2E::Game({"--data", failing.path(), "--remote-config", failed, "--script", kScript}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[REMOTE CONF] Remote config fetch failed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Could not parse the override set"), std::string::npos) << run.output;
    EXPECT_EQ(lobbyScreen(run.output), lobbyScreen(reference.output));
    for (const auto& line : kDefaultLines) EXPECT_NE(run.output.find(line), std::string::npos) << line;
}

TEST(FrameworkData, AMalformedRemoteConfigFileStopsTheProgramBeforeItStarts) {
    E2E::TempDir dir;
    struct Case {
        std::string path;
        const char* says;
    };
    const std::vector<Case> cases = {
        {dir / "missing.json", "cannot read the file"},
        {write(dir, "array.json", R"({"values": {"excludedLevels": [1, 2]}})"),
         "member 'values.excludedLevels': the service holds texts, numbers and booleans, not an array"},
        {write(dir, "broken.json", R"({"values": )"), "not JSON"},
        {write(dir, "outcome.json", R"({"fetch": "sometimes"})"), "member 'fetch'"},
    };
    for (const auto& c : cases) {
        auto run = E2E::Run(E2E::Game({"--remote-config", c.path}), 30);
        EXPECT_EQ(run.status, 2) << c.path << "\n" << run.output;
        EXPECT_NE(run.output.find("trevolo: --remote-config " + c.path + ": " + c.says), std::string::npos)
            << run.output;
    }
}
