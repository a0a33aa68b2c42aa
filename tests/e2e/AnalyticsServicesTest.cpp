// The Firebase, GameAnalytics and Facebook adaptors in the program: docs/examples/analytics-services.txt
// on a fresh data folder, as each local service records what it receives.
#include "tests/e2e/Programs.h"

#include "server/Store.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// The lines of `text` that start with `tag`.
std::vector<std::string> tagged(const std::string& text, const std::string& tag) {
    // The tag counts only at the very start of a line. A last line without a newline is still
    // taken, because `end` then falls back to the size of the text.
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, tag.size(), tag) == 0) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Whether one of the lines starts with `start`.
bool any(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& l : lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(AnalyticsServices, EachServiceGetsTheSessionConsentConfigsAdsAndUserIdAndFacebookTheActivation) {
    E2E::TempDir data;
    auto run =
        E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/analytics-services.txt")}));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string startup = E2E::After(run.output, "> log FIREBASE|GA|FB\n");
    // The script logs the same tags twice. Searching from the second character on keeps an echo at
    // the very start of `startup` from being found again.
    const std::string resumed = E2E::After(startup.substr(1), "> log FIREBASE|GA|FB\n");
    // Must come after `resumed` is taken: the second log follows the pause, and this cut removes
    // everything from the pause on.
    startup = startup.substr(0, startup.find("> pause"));

    std::smatch session;
    // Group 1 captures the session id, which differs between runs and is needed again for the
    // events after the pause.
    ASSERT_TRUE(
        std::regex_search(startup, session,
                          std::regex(R"(\[FIREBASE\] LogEvent SDKSession_Start sdk_version="1\.12\.0" )"
                                     R"re(session_id="(\d+)" session_no="1" start_time="\d+" fresh_memory="True")re")))
        << startup;
    // The id is not known beforehand, so it is read from the platform's own database in the data
    // folder. The block closes the connection once the text is copied.
    std::string userId;
    {
        Server::Connection db(data / "platform.db");
        auto q = db.Prepare("SELECT user_id FROM users");
        ASSERT_TRUE(q->Step());
        userId = q->Text(0);
    }
    ASSERT_FALSE(userId.empty());

    const auto firebase = tagged(startup, "[FIREBASE] ");
    // Each entry is only the beginning of an expected line, so varying values can follow. The
    // entry ending in `keywords="`, for instance, checks that the parameter is there but not what
    // it holds.
    for (const std::string& line : std::vector<std::string>{
             "[FIREBASE] SetUserProperty sdk_version 1.12.0",
             "[FIREBASE] LogEvent Remote_Configs_Fetched config_json=\"{",
             "[FIREBASE] LogEvent Consent_Status_Change reason=\"Forced\" applicability=\"Unknown\" "
             "analytics_consent=\"True\" ad_consent=\"True\"",
             "[FIREBASE] LogEvent Ad_Rewarded_Requested ad_unit_id=\"trevolo-android-rewarded\" keywords=\"",
             "[FIREBASE] LogEvent Ad_Rewarded_Loaded ad_unit_id=\"trevolo-android-rewarded\"",
             "[FIREBASE] LogEvent Ad_Interstitial_Loaded ad_context=\"Default\" "
             "ad_unit_id=\"trevolo-android-interstitial\"",
             "[FIREBASE] SetUserId " + userId, "[FIREBASE] Crashlytics SetUserId " + userId})
        EXPECT_TRUE(any(firebase, line)) << line << "\n" << startup;

    const auto ga = tagged(startup, "[GA] ");
    // GameAnalytics gets the parameters folded into the event name, separated by colons: a start
    // with version 1.12.0 and fresh memory becomes SDKSession:Start:1.12.0:True. The four consent
    // values are joined by question marks into a single part.
    for (const std::string& line : std::vector<std::string>{
             "[GA] Initialize build 1.0.0", "[GA] NewDesignEvent SDKSession:Start:1.12.0:True value ",
             "[GA] NewDesignEvent Consent:StatusChange:Forced?Unknown?True?True",
             "[GA] NewDesignEvent Ad:Rewarded:Requested:trevolo-android-rewarded",
             "[GA] NewDesignEvent Ad:Rewarded:Loaded:trevolo-android-rewarded",
             "[GA] NewDesignEvent Ad:Interstitial:Requested:trevolo-android-interstitial",
             "[GA] NewDesignEvent Ad:Interstitial:Loaded:trevolo-android-interstitial",
             "[GA] Initializing with custom id: " + userId})
        EXPECT_TRUE(any(ga, line)) << line << "\n" << startup;
    EXPECT_FALSE(any(ga, "[GA] NewDesignEvent Remote")) << startup;  // remote configs do not go to GameAnalytics
    // Checks every [GA] line of the startup, so one dropped event fails the test even when the
    // expected ones are present.
    for (const auto& line : ga) EXPECT_EQ(line.find("dropped"), std::string::npos) << line;

    // Facebook: initialized and activated by its step; no app event comes from the draw game.
    EXPECT_TRUE(any(tagged(startup, "[FB] "), "[FB] ActivateApp")) << startup;
    EXPECT_FALSE(any(tagged(startup, "[FB] "), "[FB] LogAppEvent")) << startup;

    // The pause and the return.
    const std::string sessionId = session[1];
    // The id captured at startup must come back in both the pause and the continue event, which
    // shows that the return resumes the session instead of starting another.
    EXPECT_TRUE(E2E::Has(resumed, "[FIREBASE] LogEvent SDKSession_Pause sdk_version=\"1.12.0\" session_id=\"" +
                                      sessionId + "\""))
        << resumed;
    EXPECT_TRUE(E2E::Has(resumed, "[FIREBASE] LogEvent SDKSession_Continue sdk_version=\"1.12.0\" session_id=\"" +
                                      sessionId + "\""))
        << resumed;
    EXPECT_TRUE(E2E::Has(resumed, "[GA] NewDesignEvent SDKSession:Pause:1.12.0 value ")) << resumed;
    // The name ends in False here, where the session start ended in True.
    EXPECT_TRUE(E2E::Has(resumed, "[GA] NewDesignEvent SDKSession:Continue:1.12.0:False value ")) << resumed;
    // Comparing the whole list allows exactly one Facebook line after the pause: a second
    // activation or an app event would fail it.
    EXPECT_EQ(tagged(resumed, "[FB] "), std::vector<std::string>{"[FB] ActivateApp"}) << resumed;
}
