// The analytics module and its platform adaptor in the program: docs/examples/analytics.txt on a
// fresh data folder, what the platform service stored, and a later start on the same folder.
#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include "engine/Json.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The stored events: name and parameters, in the order the service received them.
std::vector<std::pair<std::string, Engine::Json::Value>> storedEvents(const std::string& store) {
    std::vector<std::pair<std::string, Engine::Json::Value>> out;
    Server::Connection db(store);
    // Events received in the same millisecond are ordered by rowid, which keeps the sequence
    // steady.
    auto q = db.Prepare("SELECT name, data FROM events ORDER BY received_ms, rowid");
    while (q->Step()) {
        Engine::Json::Value data;
        // An event stored without parameters is read as an empty object, so callers can look up
        // names in it and get their defaults.
        Engine::Json::Parse(q->Text(1).empty() ? "{}" : q->Text(1), data);
        out.emplace_back(q->Text(0), data);
    }
    return out;
}

// As a set it answers only whether an id was stored; an event stored twice still counts once.
std::set<std::string> storedReplayIds(const std::string& store) {
    std::set<std::string> out;
    Server::Connection db(store);
    auto q = db.Prepare("SELECT replay_id FROM events");
    while (q->Step()) out.insert(q->Text(0));
    return out;
}

// The replay ids of the events the platform facade tracked in a run's output.
std::vector<std::string> trackedReplayIds(const std::string& output) {
    std::vector<std::string> ids;
    // `\S+` skips the event's name, and group 1 takes the 36 characters of the id up to the colon.
    // The regex is a named variable because the iterators keep a pointer to it.
    const std::regex line(R"re(Tracking "\[AnalyticsEvent\] \S+ ([0-9a-f-]{36}):)re");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    return ids;
}

}  // namespace

TEST(Analytics, TheSessionConsentConfigsAndAdsAreTrackedStoredByThePlatformAndNotLostAcrossARestart) {
    E2E::TempDir data;
    auto first = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/analytics.txt")}));
    ASSERT_EQ(first.status, 0) << first.output;

    std::smatch session;
    ASSERT_TRUE(
        std::regex_search(first.output, session,
                          std::regex(R"(\[TRACK\] TrackSessionStart \| SDK Version:1\.12\.0 \| Session ID:(\d+) )")))
        << first.output;
    // The id differs between runs, so it is taken from the log and built into the expected lines
    // and stored values below.
    const std::string id = session[1];
    const std::string startup = E2E::After(first.output, "> log\n");
    // Checked apart from the ordered list, so the line may come anywhere before the pause.
    EXPECT_TRUE(E2E::Has(startup.substr(0, startup.find("> pause")),
                         "[REMOTE CONF] configs are fetched. Event will be fired."));
    // An empty result means each entry was found after the one before it. Ending the list with ">
    // pause" ties the session, consent and ad events to the time before the pause.
    EXPECT_EQ(E2E::MissingInOrder(
                  startup, {"[TRACK] AnalyticsManager Initialize",
                            "[TRACK] TrackSessionStart | SDK Version:1.12.0 | Session ID:" + id,
                            "[TRACK] TrackSessionStateUpdate:sessionId=" + id + ":",
                            "[TRACK] TrackConsentStatusChange | Reason: Forced | Applicability: Unknown | "
                            "Analytics Consent: True | Ad Consent: True",
                            "[ANALYTICS] ZeltoPlatformAnalyticsAdaptor has been initialized. Clearing the queue.",
                            "[ANALYTICS] UserID has been set to ZeltoPlatformAnalyticsAdaptor.",
                            "[TRACK] TrackRewardedAdRequested", "[TRACK] TrackRewardedAdLoaded",
                            "[TRACK] TrackInterstitialAdRequested", "[TRACK] TrackInterstitialAdLoaded", "> pause"}),
              "")
        << startup;
    const std::string paused = E2E::After(first.output, "> log TRACK\n");
    // The pause and the continue must each be followed by a state update of the same session, all
    // before the script quits.
    EXPECT_EQ(E2E::MissingInOrder(paused, {"[TRACK] TrackSessionPause | SDK Version:1.12.0 | Session ID:" + id,
                                           "[TRACK] TrackSessionStateUpdate:sessionId=" + id + ":",
                                           "[TRACK] TrackSessionContinue | SDK Version:1.12.0 | Session ID:" + id,
                                           "[TRACK] TrackSessionStateUpdate:sessionId=" + id + ":", "> quit"}),
              "")
        << paused;

    // What the platform service stored, with its parameters.
    const std::string store = data / "platform.db";
    std::map<std::string, Engine::Json::Value> firstOf;
    // emplace leaves an existing entry alone, so with the events in the order received the map
    // keeps the first one of each name.
    for (auto& [name, parameters] : storedEvents(store)) firstOf.emplace(name, parameters);
    // Asserted before the lookups below, because operator[] would quietly add an empty value for a
    // name that was never stored.
    for (const char* name : {"SDKSession_Start", "Session_State_Card_Update", "Consent_Status_Change",
                             "Remote_Configs_Fetched", "Ad_Rewarded_Loaded"})
        ASSERT_EQ(firstOf.count(name), 1u) << name;
    EXPECT_EQ(firstOf["SDKSession_Start"].value("session_id", ""), id);
    EXPECT_EQ(firstOf["SDKSession_Start"].value("session_no", ""), "1");
    EXPECT_EQ(firstOf["SDKSession_Start"].value("fresh_memory", ""), "True");
    EXPECT_EQ(firstOf["SDKSession_Start"].value("sdk_version", ""), "1.12.0");
    EXPECT_EQ(firstOf["Session_State_Card_Update"].value("session_id", ""), id);
    // Parameters are stored as text, hence "-1" and "True" in quotes.
    EXPECT_EQ(firstOf["Session_State_Card_Update"].value("end_time", ""), "-1");
    // Comparing parsed objects ignores the order of the keys, but a missing or additional
    // parameter still fails.
    EXPECT_EQ(firstOf["Consent_Status_Change"], Engine::Json::Value::parse(R"({"ad_consent": "True",
        "analytics_consent": "True", "applicability": "Unknown", "reason": "Forced"})"));
    Engine::Json::Value configs;
    // The configs travel as JSON text inside a string parameter, so they need a second parse.
    ASSERT_TRUE(Engine::Json::Parse(firstOf["Remote_Configs_Fetched"].value("config_json", ""), configs));
    EXPECT_TRUE(configs.contains("default")) << configs.dump();
    EXPECT_EQ(firstOf["Ad_Rewarded_Loaded"].value("ad_unit_id", "").rfind("trevolo-android-rewarded", 0), 0u);

    // A later start on the same folder: every event the first run tracked reaches the service.
    const auto tracked = trackedReplayIds(first.output);
    // Guards the final loop, which would pass without checking anything if no ids had been found
    // in the output.
    ASSERT_GE(tracked.size(), 10u);
    E2E::TempDir scripts;
    std::string again = scripts / "again.txt";
    // The wait after the lobby appears gives events left over from the first run time to reach the
    // service.
    std::ofstream(again) << "until \"NEXT DRAW AT\" 30\nwait 3\nquit\n";
    auto second = E2E::Run(
        {E2E::Program("trevolo"), "--start", "2027-01-05T11:00:00Z", "--data", data.path(), "--script", again});
    ASSERT_EQ(second.status, 0) << second.output;
    // Read only after the second run has ended, so it holds the events of both runs. Only the
    // first run's ids are looked up, so what the second run adds does not matter.
    auto stored = storedReplayIds(store);
    for (const auto& replay : tracked) EXPECT_EQ(stored.count(replay), 1u) << replay;
}
