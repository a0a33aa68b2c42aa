// The attribution service in the program: docs/examples/attribution.txt on fresh data folders,
// once accepting the consent popup and once declining it. The clock starts at E2E::kStart.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>

namespace {
// Reads the whole file into one string. A file that cannot be opened gives an empty string, which
// the test's check for the tap command then catches.
std::string exampleScript() {
    std::ifstream file(E2E::Source("docs/examples/attribution.txt"));
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The data folder is new on each call, so the answer given in one run cannot carry over into the
// next.
E2E::RunResult runScript(const std::string& script) {
    E2E::TempDir data;
    std::string path = data / "attribution.txt";
    // The stream is a temporary destroyed at the end of this statement, so the script is flushed
    // and closed before the program opens it.
    std::ofstream(path) << script;
    return E2E::Run(E2E::Game({"--data", data.path(), "--attribution-secret",
                               E2E::Source("docs/examples/attribution-secret.json"), "--script", path}));
}
}  // namespace

TEST(Attribution, TheConsentAnswerIsTrackedWithItsResponseAndTheAttributionIdIsLogged) {
    struct Case {
        const char* tap;
        const char* response;
    };
    for (const Case& c : {Case{"ACCEPT", "authorized"}, Case{"DECLINE", "denied"}}) {
        SCOPED_TRACE(c.tap);
        std::string script = exampleScript();
        ASSERT_NE(script.find("tap \"ACCEPT\""), std::string::npos);
        // 12 is the length of tap "ACCEPT": four characters for the word and its space, six for
        // the label, two for the quotes. The ACCEPT case puts the same text back.
        script.replace(script.find("tap \"ACCEPT\""), 12, std::string("tap \"") + c.tap + "\"");
        auto run = runScript(script);
        ASSERT_EQ(run.status, 0) << run.output;
        std::string log = E2E::After(run.output, "> log ADJUST");
        EXPECT_NE(log.find("[ADJUST] start: app token trv0local0ap, environment Sandbox, "), std::string::npos) << log;
        EXPECT_NE(log.find(", with an app secret\n"), std::string::npos) << log;
        // The prompt token of the game's ad settings.
        EXPECT_NE(
            log.find(std::string("[ADJUST] trackEvent trevolo-att-prompt, callback parameters group=b, response=") +
                     c.response + "\n"),
            std::string::npos)
            << log;
        std::smatch adid;
        // The match keeps iterators into log, so log must stay alive and unchanged while adid[1]
        // is read. The group takes exactly 32 hexadecimal digits, and the next check looks for
        // that same id in another log line.
        ASSERT_TRUE(
            std::regex_search(log, adid, std::regex(R"(\[ADJUST\] AttributionChangedCallback: ([0-9a-f]{32})\n)")))
            << log;
        EXPECT_NE(log.find("[ADJUST] attribution changed: adid " + adid[1].str()), std::string::npos) << log;
        // The secret's numbers are in no line of the run.
        for (const char* number : {"1827364510", "564738291", "1029384756", "918273645"})
            EXPECT_EQ(run.output.find(number), std::string::npos) << number;
    }
}
