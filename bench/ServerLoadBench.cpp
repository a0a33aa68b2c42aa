// The backend's loads over loopback HTTP, each measured in the same run as a bare server of the
// same HTTP library, with the server's own settings, answering a constant (a real getState reply);
// prints the rates and their ratios. Every call is signed as the game signs it; getState is also
// measured against the same backend with the invoke route unchecked, to show the check's cost.
//   bench_ServerLoadBench [--seconds S]   (each load runs S seconds after a short warm-up; default 2)
#include "bench/LoadGenerator.h"
#include "bench/ServerFixture.h"

#include "server/HttpServer.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace {

using namespace ServerBenchFixture;

std::string Invocation(const std::string& function) {
    return "/2015-03-31/functions/" + function + "/invocations?Qualifier=multidraw";
}

std::string Signed(const Sdk::Functions::SigV4::Request& r) {
    return Load::Request(r.method, r.path + "?" + r.query, r.headers, r.body);
}

Load::RequestMaker Constant(std::string request) {
    return [request = std::move(request)](std::string& out) {
        out = request;
        return true;
    };
}

void Row(const char* load, int connections, const Load::Result& r, double against, const char* goal) {
    std::printf("%-52s %5d %10.0f %10.0f %7.3f   %s%s\n", load, connections, r.Rate(), against, r.Rate() / against,
                goal, r.failures ? "   (failures!)" : "");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = Load::SecondsArgument(argc, argv, 2);
    if (seconds < 0) return 2;
    Fixture f;
    const std::string reply = f.backend->Invoke("Trevolo-getState", kGetState, "multidraw").body;
    Server::Http::Routes constant;
    constant.Add("POST", "/2015-03-31/functions/{}/invocations",
                 [&reply](const Server::Http::Request&, Server::Http::Reply& res) {
                     res.contentType = "application/json";
                     res.body = reply;
                 });
    const Server::HttpServerSettings settings;  // trevolo-server's own: 16 loops of 2 threads, kept alive
    // The invoke route without the signature check, for comparison only.
    Server::Http::Routes unchecked;
    unchecked.Add("POST", "/2015-03-31/functions/{}/invocations",
                  [&f](const Server::Http::Request& req, Server::Http::Reply& res) {
                      auto r = f.fresh->Invoke(req.captures[0], req.body, req.Param("Qualifier"));
                      res.contentType = "application/json";
                      res.body = std::move(r.body);
                      if (r.functionError) res.headers.emplace_back("X-Amz-Function-Error", "Unhandled");
                  });
    Server::HttpServer bare(std::move(constant), settings), reused(f.backend, settings), fresh(f.fresh, settings),
        freshUnchecked(std::move(unchecked), settings);
    for (auto* s : {&bare, &reused, &fresh, &freshUnchecked})
        if (!s->Start()) return 1;

    const auto creds = f.Credentials();
    std::atomic<uint64_t> invocations{0};
    const auto getState = Constant(Signed(SignedInvocation(creds, "Trevolo-getState", kGetState, 0)));
    const auto getStateUnsigned = Constant(Load::Post(Invocation("Trevolo-getState"), kGetState));
    const Load::RequestMaker addLine = [&](std::string& out) {
        std::string line = f.NextLine();
        if (line.empty()) return false;
        out = Signed(SignedInvocation(creds, "Trevolo-addLine", line, ++invocations));
        return true;
    };
    auto run = [&](Server::HttpServer& s, int connections, const Load::RequestMaker& m) {
        return Load::Run(s.Port(), {{connections, m}}, seconds)[0];
    };

    std::printf("%-52s %5s %10s %10s %7s   %s\n", "load", "conns", "req/s", "against", "ratio", "goal");
    std::map<int, double> bareRate;
    for (int c : {1, 2, 4, 8, 16}) {
        auto r = run(bare, c, getState);
        bareRate[c] = r.Rate();
        Row("bare server answering a constant", c, r, r.Rate(), "");
    }
    auto fresh8 = run(fresh, 8, getState);
    Row("Trevolo-getState computed afresh / bare", 8, fresh8, bareRate[8], ">= 0.5");
    auto fresh16 = run(fresh, 16, getState);
    Row("Trevolo-getState computed afresh / bare", 16, fresh16, bareRate[16], ">= 0.5");
    Row("  the same, 16 against 8 connections", 16, fresh16, fresh8.Rate(), ">= 1");
    auto unchecked8 = run(freshUnchecked, 8, getStateUnsigned);
    Row("  the same unchecked (no signature) / bare", 8, unchecked8, bareRate[8], "");
    Row("  signature checking on / off", 8, fresh8, unchecked8.Rate(), ">= 0.5");

    auto alone = run(reused, 8, getState);
    Row("Trevolo-getState reused (no writer)", 8, alone, alone.Rate(), "");
    auto mixed = Load::Run(reused.Port(), {{8, getState}, {1, addLine}}, seconds);
    Row("  the same while one other player adds lines / alone", 8, mixed[0], alone.Rate(), ">= 0.8");
    Row("  the writer's addLine meanwhile", 1, mixed[1], mixed[1].Rate(), "");

    for (int c : {1, 2, 4, 8, 16}) {
        auto r = run(reused, c, addLine);
        Row("Trevolo-addLine, each a new line / bare", c, r, bareRate[c], c == 8 ? ">= 0.1, rising to the cores" : "");
    }
    return 0;
}
