// The draw show through the console, docs/examples/draw-show.txt with the scripted result of
// docs/examples/scripted-draw.json, and the checks of `--server-config`.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/Programs.h"

TEST(ServerConfigOption, ABadFileEndsTheProgramWithItsReason) {
    E2E::TempDir data;
    struct Case {
        const char* text;
        const char* reason;
    };
    for (auto c : {Case{"not json", "--server-config"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3], "bonus": ["Paw", "Car"]}]}})",
                        "five distinct numbers"},
                   Case{R"({"scriptedDraws": {"twohours": [{"numbers": [1, 2, 3, 4, 5], "bonus": ["Paw", "Cat"]}]}})",
                        "two distinct known symbols"}}) {
        std::ofstream(data / "bad.json") << c.text;
        auto run = E2E::Run({E2E::Program("trevolo"), "--server-config", data / "bad.json", "--script", "/dev/null"}, 30);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
    }
    auto missing = E2E::Run({E2E::Program("trevolo"), "--server-config", data / "none.json", "--script", "/dev/null"}, 30);
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
    auto both = E2E::Run({E2E::Program("trevolo"), "--server-config", E2E::Source("docs/examples/scripted-draw.json"),
                          "--backend", "http://127.0.0.1:1", "--script", "/dev/null"},
                         30);
    EXPECT_EQ(both.status, 2) << both.output;
}
