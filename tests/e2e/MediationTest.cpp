// The mediation adapter and the local ad networks end to end: docs/examples/mediation.txt on fresh
// data folders, without --ads and with its no-fill and expiry files.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {
struct Logs {
    std::string first, second, prefs;  // the two `log` answers and the stored statistics
    // Stays -1 until a run has filled it in, so an unfilled value does not pass for success.
    int status = -1;
    std::string output;
};

// Plays the mediation script on its own fresh data folder and cuts the output into the parts the
// tests look at. An empty adsFile leaves the --ads option out. The pieces are copied into Logs, so
// they outlive the folder object.
Logs runScript(const std::string& adsFile) {
    E2E::TempDir data;
    std::vector<std::string> args = {"--data", data.path(), "--script", E2E::Source("docs/examples/mediation.txt")};
    if (!adsFile.empty()) args.insert(args.end(), {"--ads", E2E::Source(adsFile)});
    auto run = E2E::Run(E2E::Game(args));
    Logs logs;
    logs.status = run.status;
    logs.output = run.output;
    std::string fromFirst = E2E::After(run.output, "> log \"MOPUB AD PROVIDER\"");
    logs.first = fromFirst.substr(0, fromFirst.find("> wait 30"));
    // The same log command occurs twice and fromFirst begins with the first one. Dropping one
    // character breaks that match, so the search goes on to the second.
    std::string fromSecond = E2E::After(fromFirst.substr(1), "> log \"MOPUB AD PROVIDER\"");
    logs.second = fromSecond.substr(0, fromSecond.find("> prefs"));
    logs.prefs = E2E::After(run.output, "> prefs advertisement_data");
    return logs;
}

using E2E::Has;
}  // namespace

TEST(MediationRun, AfterConsentTheServiceInitializesAndTheFirstAdsLoad) {
    auto logs = runScript("");
    ASSERT_EQ(logs.status, 0) << logs.output;
    // The newline after the plain rewarded id matters: the secondary unit's id starts with the
    // same text, so without it the secondary's line would also satisfy the check for the first
    // unit.
    for (const char* line : {"[MOPUB AD PROVIDER] SDK Initialized",
                             "[MOPUB AD PROVIDER] OnInterstitialVideoLoaded adUnitID: trevolo-android-interstitial",
                             "[MOPUB AD PROVIDER] OnRewardedVideoLoaded adUnitID: trevolo-android-rewarded\n",
                             "[MOPUB AD PROVIDER] OnRewardedVideoLoaded adUnitID: trevolo-android-rewarded-secondary"})
        EXPECT_TRUE(Has(logs.first, line)) << line << "\n" << logs.first;
    // Matched as raw stored text, so the two keys must stand side by side in this order, without
    // spaces.
    EXPECT_TRUE(Has(logs.prefs, R"("lastRewardedRequestStatus":true,"lastInterstitialRequestStatus":true)"))
        << logs.prefs;
}

TEST(MediationRun, WithoutFillTheRetriesWaitLongerAndTheFailuresAreStored) {
    auto logs = runScript("docs/examples/mediation-no-fill.json");
    ASSERT_EQ(logs.status, 0) << logs.output;
    // The waits double from 4 seconds: 4 and 8 are looked for in the first log answer, 16, 32 and
    // 64 in the second. Each line may stand anywhere in its answer; their order is not checked.
    for (const char* line : {"- interstitial ad request in 4 seconds", "- interstitial ad request in 8 seconds",
                             "- retry ad request in 4 seconds", "- retry ad request in 8 seconds"})
        EXPECT_TRUE(Has(logs.first, line)) << line << "\n" << logs.first;
    for (const char* line : {"- interstitial ad request in 16 seconds", "- interstitial ad request in 32 seconds",
                             "- retry ad request in 64 seconds"})
        EXPECT_TRUE(Has(logs.second, line)) << line << "\n" << logs.second;
    EXPECT_TRUE(Has(logs.prefs, R"("lastRewardedRequestStatus":false,"lastInterstitialRequestStatus":false)"))
        << logs.prefs;
}

TEST(MediationRun, AnExpiredInterstitialIsAskedForAgainAtOnce) {
    auto logs = runScript("docs/examples/mediation-expiry.json");
    ASSERT_EQ(logs.status, 0) << logs.output;
    // The three lines are one search string, so nothing may be logged between the expiry, the new
    // request with its cooloff of 0 and the start of the asking. The text stops at "after", which
    // leaves the figure that follows open.
    EXPECT_TRUE(Has(logs.second,
                    "[MOPUB AD PROVIDER] OnInterstitialVideoExpired(Dismissed) adUnitID: trevolo-android-interstitial\n"
                    "[MOPUB AD PROVIDER] Request Interstitial Start. cooloff:0, int ready: False, int loading: False\n"
                    "[MOPUB AD PROVIDER] Requesting Interstitial Ad after"))
        << logs.second;
}

TEST(MediationRun, AnAdsFileNamingAnUnknownSettingStopsTheProgram) {
    E2E::TempDir dir;
    std::string path = dir.path() + "/ads.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program reads it. The misspelt key must come back in the error with its full path
    // through the JSON.
    std::ofstream(path) << R"({"networks": {"trevolo-android-interstitial": {"fil": false}}})";
    auto run = E2E::Run(E2E::Game({"--data", dir.path(), "--ads", path}));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.output, "networks.trevolo-android-interstitial.fil: unknown setting")) << run.output;
    // A file that does not exist ends with the same status 2 as a bad setting, so the message is
    // what tells the two apart.
    auto missing = E2E::Run(E2E::Game({"--data", dir.path(), "--ads", dir.path() + "/none.json"}));
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Has(missing.output, "cannot read the file")) << missing.output;
}
