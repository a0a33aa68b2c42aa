/*
 * Checks the remote config service, from the text rules of its values through fetching, activating
 * and storing them, and the typed reads of the separate remote settings. Values pass through
 * stages: SetRemoteValues changes what the server would answer, FetchAsync collects it, and
 * ActivateAsync makes it visible to GetValue and writes it to the file. Until then GetValue falls
 * back to the defaults, and then to a static value without data. Most completions arrive through
 * the engine's queue, so the tests pump it before they look at a result.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include "tests/engine/TestSupport.h"

#include "sdk/remotesettings/RemoteSettings.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace rc = Sdk::RemoteConfig;

namespace {
// The service's completions arrive through the engine's queue.
bool pumpUntil(const std::function<bool()>& done) { return TestSupport::PumpUntil(done, 5); }

// Fetches and activates as the framework's start-up does; true when the fetch ran to completion.
bool fetchAndActivate(rc::LocalRemoteConfig& service, double cacheAge = 0) {
    // Two flags, because a failed fetch also ends the wait: done says that the callback ran,
    // completed what it reported.
    bool done = false, completed = false;
    service.FetchAsync(cacheAge, [&](bool ok) {
        completed = ok;
        if (ok) service.ActivateAsync();
        done = true;
    });
    // The callback holds references to the locals above, so it has to run before this function
    // returns.
    EXPECT_TRUE(pumpUntil([&] { return done; }));
    return completed;
}

// A file that cannot be opened reads as an empty text.
std::string textOf(const std::string& path) {
    std::ifstream f(path);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(RemoteConfigText, ViewsReadTheInvariantFormsAndRefuseTheRest) {
    struct LongCase {
        const char* text;
        std::optional<int64_t> value;
    };
    // Spaces around the number are accepted, but not between sign and digits. 9223372036854775808
    // is one more than an int64_t holds and is refused, not wrapped. Digit groups are refused
    // here, though ParseDouble takes them.
    for (auto c : {LongCase{"42", 42},
                   {" -7 ", -7},
                   {"+3", 3},
                   {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                   {"9223372036854775808", {}},
                   {"1.5", {}},
                   {"1,000", {}},
                   {"", {}},
                   {"abc", {}},
                   {"- 1", {}}})
        EXPECT_EQ(rc::ParseLong(c.text), c.value) << c.text;

    struct DoubleCase {
        const char* text;
        std::optional<double> value;
    };
    // Commas are skipped once a digit has come, without checking the group size: "0,5." becomes
    // 05. and so 5. A leading comma is refused. An exponent needs digits, and a result too large
    // for a double gives no value instead of infinity.
    for (auto c : {DoubleCase{"0.5", 0.5},
                   {" -2 ", -2},
                   {"1,234.5", 1234.5},
                   {"1e3", 1000},
                   {".25", 0.25},
                   {"5.", 5},
                   {"1,5", 15},  // ',' separates digit groups in the invariant culture, never decimals
                   {"0,5.", 5},
                   {",5", {}},
                   {"1e", {}},
                   {"", {}},
                   {"inf", {}},
                   {"nan", {}},
                   {"1e999", {}},
                   {"3 4", {}}})
        EXPECT_EQ(rc::ParseDouble(c.text), c.value) << c.text;

    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    // Case does not matter, but spaces do: unlike the numbers, " true" is refused. The empty text
    // is false here, where the number parsers give no value.
    for (auto c : {BoolCase{"TRUE", true},
                   {"yes", true},
                   {"On", true},
                   {"1", true},
                   {"t", true},
                   {"", false},
                   {"off", false},
                   {"N", false},
                   {"0", false},
                   {"maybe", {}},
                   {" true", {}},
                   {"2", {}}})
        EXPECT_EQ(rc::ParseBoolean(c.text), c.value) << c.text;

    std::string why;
    EXPECT_FALSE(rc::ParseBoolean("maybe", &why));
    EXPECT_EQ(why, "ConfigValue 'maybe' is not a boolean value");

    // A value's views throw with the message and where it failed; a static value has no text.
    rc::ConfigValue remote{rc::ValueSource::RemoteValue, "12"};
    // A value holds only its text; each view parses it anew, so one "12" serves as integer, double
    // and string.
    EXPECT_EQ(remote.LongValue(), 12);
    EXPECT_EQ(remote.DoubleValue(), 12.0);
    EXPECT_EQ(remote.StringValue(), "12");
    // A try block and not EXPECT_THROW, because the message and the stack trace are checked as
    // well.
    try {
        (void)remote.BooleanValue();
        ADD_FAILURE() << "12 read as a bool";
    } catch (const rc::ValueError& e) {
        EXPECT_STREQ(e.what(), "ConfigValue '12' is not a boolean value");
        EXPECT_EQ(e.StackTrace(), "at Sdk::RemoteConfig::ConfigValue::BooleanValue()");
    }
    // Built without data, so even the string view throws; it does not return an empty text.
    rc::ConfigValue none;
    EXPECT_THROW((void)none.StringValue(), rc::ValueError);
    EXPECT_THROW((void)none.LongValue(), rc::ValueError);

    // These are forms that the parsers above read back, which matters because defaults and
    // activated values are kept as text.
    EXPECT_EQ(rc::ToText(rc::Value(true)), "true");
    EXPECT_EQ(rc::ToText(rc::Value(int64_t{-5})), "-5");
    EXPECT_EQ(rc::ToText(rc::Value(0.1)), "0.1");
    EXPECT_EQ(rc::ToText(rc::Value(std::string("x"))), "x");
}

// The members build on one another in this order: the folder, the file path in it, then the
// service on that path. The clock is simulated because a fetch's age is measured against it.
struct LocalService : ::testing::Test {
    TestSupport::TempDir dir;
    std::string file = dir / "remote-config.json";
    std::shared_ptr<rc::LocalRemoteConfig> service = std::make_shared<rc::LocalRemoteConfig>(file);
    void SetUp() override { Engine::DeviceClock::UseSimulated(1799141400000); }
    void TearDown() override { Engine::DeviceClock::UseReal(); }
};

TEST_F(LocalService, ValuesCarryTheirSourceAndTheKeysListBoth) {
    // The types do not survive: the service keeps each default as text, so the integer 1 reads
    // back as "1" at the end of this test.
    service->SetDefaultsAsync({{"a", int64_t{1}}, {"b", true}, {"c", 0.5}});
    service->SetRemoteValues({{"b", false}, {"z", std::string("remote")}});
    EXPECT_EQ(service->GetValue("b").Source, rc::ValueSource::DefaultValue);  // nothing activated yet
    ASSERT_TRUE(fetchAndActivate(*service));

    auto b = service->GetValue("b");
    EXPECT_EQ(b.Source, rc::ValueSource::RemoteValue);
    // The remote false replaces the default true: a remote value wins because it is there,
    // whatever it holds.
    EXPECT_FALSE(b.BooleanValue());
    EXPECT_EQ(service->GetValue("c").Source, rc::ValueSource::DefaultValue);
    EXPECT_EQ(service->GetValue("c").DoubleValue(), 0.5);
    EXPECT_EQ(service->GetValue("z").StringValue(), "remote");
    auto missing = service->GetValue("nope");
    EXPECT_EQ(missing.Source, rc::ValueSource::StaticValue);
    EXPECT_FALSE(missing.Data.has_value());
    // The union of defaults and active values in sorted order, with b listed once though both have
    // it.
    EXPECT_EQ(service->Keys(), (std::vector<std::string>{"a", "b", "c", "z"}));
    EXPECT_EQ(service->Defaults().at("a"), "1");
}

TEST_F(LocalService, AFailedFetchActivatesNothingAndAYoungFetchIsNotRepeated) {
    service->SetRemoteValues({{"k", int64_t{1}}});
    service->fetchScript.fail = true;
    EXPECT_FALSE(fetchAndActivate(*service));
    // k has no default, so after the failed fetch it has no data at all.
    EXPECT_FALSE(service->GetValue("k").Data.has_value());

    service->fetchScript.fail = false;
    ASSERT_TRUE(fetchAndActivate(*service));
    EXPECT_EQ(service->GetValue("k").LongValue(), 1);
    // The failed attempt is not counted as a server fetch.
    EXPECT_EQ(service->ServerFetchCount(), 1);

    // Within the cache age the last fetch stands; with age 0 the server is asked again.
    service->SetRemoteValues({{"k", int64_t{2}}});
    Engine::DeviceClock::Advance(30);
    // The last fetch is 30 s old, below the 3600 s allowed. The call succeeds without asking the
    // server, and activating again leaves the old value 1.
    ASSERT_TRUE(fetchAndActivate(*service, 3600));
    EXPECT_EQ(service->GetValue("k").LongValue(), 1);
    EXPECT_EQ(service->ServerFetchCount(), 1);
    ASSERT_TRUE(fetchAndActivate(*service, 0));
    EXPECT_EQ(service->GetValue("k").LongValue(), 2);
    // Every FetchAsync call counts here: the failed one, the first success, the one answered from
    // the cache and the last.
    EXPECT_EQ(service->FetchCount(), 4);
    EXPECT_EQ(service->LastCacheExpiration(), 0);
}

TEST_F(LocalService, AHeldFetchCompletesOnTheReleasingThread) {
    service->SetRemoteValues({{"k", std::string("v")}});
    // A held completion does not go through the queue, so this test calls FetchAsync directly
    // instead of pumping.
    service->fetchScript.hold = true;
    std::thread::id completedOn;
    bool done = false;
    service->FetchAsync(0, [&](bool ok) {
        EXPECT_TRUE(ok);
        completedOn = std::this_thread::get_id();
        done = true;
    });
    EXPECT_EQ(service->completions.HeldCount(), 1);
    std::thread releaser([&] { service->completions.ReleaseHeld(); });
    // Read before the join, since a joined std::thread reports an empty id.
    auto releaserId = releaser.get_id();
    releaser.join();
    // The join orders the callback's writes before these reads, so plain variables are enough.
    EXPECT_TRUE(done);
    EXPECT_EQ(completedOn, releaserId);
}

TEST_F(LocalService, ActivatedValuesAreKeptInTheDataFolderForTheNextRun) {
    service->SetRemoteValues({{"k", int64_t{7}}});
    ASSERT_TRUE(fetchAndActivate(*service));
    // Numbers are stored as text too: the integer 7 becomes "7" in quotes.
    EXPECT_EQ(textOf(file), R"({"k":"7"})");

    // The next run: active before any fetch, and a failing fetch keeps them.
    auto next = std::make_shared<rc::LocalRemoteConfig>(file);
    EXPECT_EQ(next->GetValue("k").Source, rc::ValueSource::RemoteValue);
    next->fetchScript.fail = true;
    EXPECT_FALSE(fetchAndActivate(*next));
    EXPECT_EQ(next->GetValue("k").LongValue(), 7);

    // A file that does not read is reported; nothing is active.
    { std::ofstream(file) << "{\"k\": 7"; }
    Engine::LogCapture log;
    // The file now lacks its closing brace. The service starts without active values and logs the
    // reason; it does not throw.
    auto broken = std::make_shared<rc::LocalRemoteConfig>(file);
    EXPECT_FALSE(broken->GetValue("k").Data.has_value());
    EXPECT_TRUE(log.Contains("[REMOTE CONF] The activated values in " + file + " cannot be read"));
}

TEST_F(LocalService, TheDefaultFileFollowsTheDataFolder) {
    TestSupport::TempDir other;
    Engine::Device::SetPersistentDataPath(dir.path());
    // Built without a path, so the service takes its file from the persistent data folder.
    auto local = std::make_shared<rc::LocalRemoteConfig>();
    local->SetRemoteValues({{"k", true}});
    ASSERT_TRUE(fetchAndActivate(*local));
    EXPECT_EQ(textOf(dir / "remote-config.json"), R"({"k":"true"})");
    // The folder is looked up again after the change: the same object stops showing the values of
    // the first one.
    Engine::Device::SetPersistentDataPath(other.path());
    EXPECT_FALSE(local->GetValue("k").Data.has_value());  // another folder, another player
    // The data path is shared by the whole process, so it is reset for the tests that follow.
    Engine::Device::ResetForTests();
}

TEST(RemoteConfigSettings, FileValuesAndFetchOutcome) {
    rc::RemoteConfigSettings s;
    std::string why;
    // The member t holds JSON inside a text and must stay a text; it is not parsed further.
    ASSERT_TRUE(rc::ParseRemoteConfigSettings(
        R"({"values": {"useMLConfigs": true, "n": 3, "f": 0.25, "t": "{\"a\":1}"}, "fetch": "fail"})", s, &why))
        << why;
    EXPECT_TRUE(s.fetchFails);
    EXPECT_EQ(s.values.at("useMLConfigs"), rc::Value(true));
    EXPECT_EQ(rc::ToText(s.values.at("n")), "3");
    EXPECT_EQ(rc::ToText(s.values.at("f")), "0.25");
    EXPECT_EQ(rc::ToText(s.values.at("t")), R"({"a":1})");
    // Parses into the settings filled above, on purpose: a successful parse must clear the old
    // values and the failure flag, not merge with them.
    ASSERT_TRUE(rc::ParseRemoteConfigSettings(R"({})", s));
    EXPECT_FALSE(s.fetchFails);
    EXPECT_TRUE(s.values.empty());

    struct Bad {
        const char* json;
        const char* says;
    };
    // Each message must name the member by its path, as in 'values.k'. A misspelled member is an
    // error, so a typing mistake in the file does not pass unnoticed.
    for (auto c : {Bad{"{", "not JSON"},
                   {"[]", "expected an object"},
                   {R"({"values": {"k": [1]}})",
                    "member 'values.k': the service holds texts, numbers and booleans, not an array"},
                   {R"({"values": {"k": {}}})", "member 'values.k'"},
                   {R"({"values": {"k": null}})", "not null"},
                   {R"({"values": 3})", "member 'values'"},
                   {R"({"fetch": "later"})", "member 'fetch'"},
                   {R"({"vaules": {}})", "unknown member 'vaules'"}}) {
        std::string error;
        EXPECT_FALSE(rc::ParseRemoteConfigSettings(c.json, s, &error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << ": " << error;
    }
}

TEST(RemoteSettings, TypedReadsGiveTheDefaultForAnotherType) {
    Sdk::RemoteSettings::LocalRemoteSettings s;
    s.Set("i", int64_t{5});
    // 2 to the power of 40 does not fit in an int. GetInt gives the default for it, not a
    // truncated number, while GetLong returns it whole.
    s.Set("big", int64_t{1} << 40);
    s.Set("f", 0.5);
    s.Set("b", true);
    s.Set("t", std::string("text"));
    EXPECT_EQ(s.GetInt("i", -1), 5);
    EXPECT_EQ(s.GetInt("big", -1), -1);
    EXPECT_EQ(s.GetLong("big", -1), int64_t{1} << 40);
    // An integer is accepted where a float is asked for, but not the reverse: 0.5 read as an int
    // below gives the default, not 0.
    EXPECT_EQ(s.GetFloat("i", -1), 5.0f);
    EXPECT_EQ(s.GetFloat("f", -1), 0.5f);
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_TRUE(s.GetBool("b", false));
    EXPECT_TRUE(s.GetBool("i", true));
    EXPECT_EQ(s.GetString("t", "d"), "text");
    EXPECT_EQ(s.GetString("missing", "d"), "d");
}
