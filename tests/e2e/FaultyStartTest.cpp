// A new player's start against a backend that misbehaves for its first calls, then answers: every
// fault ends in the lobby, the error popup's OK (above the currency choice) tries again at once, the
// signing clock follows the service without a burst of calls, and nothing reaches a redirect's target.
#include "tests/e2e/FaultyProxy.h"
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using E2E::FaultyProxy;
using E2E::Has;
using Fault = FaultyProxy::Fault;

// The state fails twice: the error popup comes over the currency choice, its OK tries again (and
// fails, so the popup is back), its second OK gets the state.
const char* const kStateFailsTwice = R"(until "ACCEPT" 30
tap "ACCEPT"
until "OOPS!" 120
tap "ErrorCloseButton"
wait 1
until "OOPS!" 120
tap "ErrorCloseButton"
until "CHOOSE YOUR CURRENCY" 60
tap "£ GBP"
tap "PLAY"
)";
// The identity fails once: the start-up checks' error popup, whose OK leads to the currency choice.
const char* const kIdentityFailsOnce = R"(until "ACCEPT" 30
tap "ACCEPT"
until "OOPS!" 120
tap "ErrorCloseButton"
until "CHOOSE YOUR CURRENCY" 120
tap "£ GBP"
tap "PLAY"
)";
// Nothing the player sees: the currency choice comes as it would.
const char* const kUnseen = R"(until "ACCEPT" 30
tap "ACCEPT"
until "CHOOSE YOUR CURRENCY" 60
tap "£ GBP"
tap "PLAY"
)";
const char* const kLobby = R"(until "NEXT DRAW AT" 120
wait 2
screen
quit
)";

struct StartFault {
    const char* name;
    FaultyProxy::Rule rule;
    const char* script;
    int requestsAtLeast;  // of the rule's kind, the faulty ones included
};

void PrintTo(const StartFault& f, std::ostream* os) { *os << f.name; }

class FaultyStart : public ::testing::TestWithParam<StartFault> {};

}  // namespace

TEST_P(FaultyStart, TheGameReachesTheLobbyOnceTheBackendAnswers) {
    const StartFault& f = GetParam();
    E2E::TempDir dir;
    E2E::Background server({E2E::Program("trevolo-server"), "--listen", "127.0.0.1:0", "--data", dir / "server"});
    const std::string upstream = server.FirstLine();
    ASSERT_EQ(upstream.rfind("http://127.0.0.1:", 0), 0u) << upstream;
    FaultyProxy proxy(upstream, {f.rule});
    std::ofstream(dir / "script.txt") << f.script << kLobby;
    auto run = E2E::Run(
        E2E::Game({"--backend", proxy.Address(), "--data", dir / "game", "--script", dir / "script.txt"}), 280);
    ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 20000 ? run.output.size() - 20000 : 0);

    const std::string lobby = E2E::After(run.output, "> wait 2\n");
    EXPECT_TRUE(Has(lobby, "DrawsList/Draw twohours")) << lobby;
    for (const char* gone : {"ErrorPopup", "LoadingPopup", "LoadingScreen", "CurrencyPopup"})
        EXPECT_FALSE(Has(lobby, gone)) << gone << "\n" << lobby;
    EXPECT_GE(proxy.Count(f.rule.kind), f.requestsAtLeast);
    // The signing clock follows the service: each refused call once more, credentials once a run.
    EXPECT_LE(proxy.Count("GetCredentialsForIdentity"), 2);
    EXPECT_LE(proxy.Count("Trevolo-doInitChecks"), f.script == kIdentityFailsOnce ? 3 : 2);
    EXPECT_TRUE(proxy.Foreign().empty()) << proxy.Foreign().front().head;
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, FaultyStart,
    ::testing::Values(
        StartFault{"StateWithoutReply", {"Trevolo-getState", Fault::NoReply, 2}, kStateFailsTwice, 3},
        StartFault{"StateTricklingAByteASecond", {"Trevolo-getState", Fault::Trickle, 2}, kStateFailsTwice, 3},
        StartFault{"StateRedirected", {"Trevolo-getState", Fault::Redirect, 2}, kStateFailsTwice, 3},
        StartFault{"StateAMillionLevelsDeep", {"Trevolo-getState", Fault::DeepJson, 2}, kStateFailsTwice, 3},
        StartFault{"StateWithANumberOutOfRange", {"Trevolo-getState", Fault::OutOfRange, 2}, kStateFailsTwice, 3},
        StartFault{"IdentityWithoutReplyOnce", {"GetId", Fault::NoReply, 1}, kIdentityFailsOnce, 2},
        StartFault{"ServerClockThreeDaysAhead", {"/live/time", Fault::DaysAhead, 2}, kUnseen, 1}),
    [](const ::testing::TestParamInfo<StartFault>& info) { return std::string(info.param.name); });
