// A well-behaved client's "Trevolo-getState" over loopback HTTP, its median latency alone and beside
// hostile peers, with trevolo-server's own settings: (1) 16 connections each sending signed 1 MiB
// bodies of 120,000 members, one after another; (2) one peer holding more connections than the
// limit, while the well-behaved peer opens fresh connections. The client's calls go in turns to the
// loaded server and to an idle twin of it in the same process; prints both medians and their ratio.
//   bench_ServerIsolationBench [--seconds S]   (each load is measured S seconds; default 3)
#include "bench/LoadGenerator.h"
#include "bench/ServerFixture.h"

#include "server/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace ServerBenchFixture;
using Clock = std::chrono::steady_clock;

std::string Wire(const Sdk::Functions::SigV4::Request& r) {
    return Load::Request(r.method, r.path + "?" + r.query, r.headers, r.body);
}

// A getState request of about 1 MiB: the player id and 120,000 members of three-character names.
std::string LargeBody() {
    static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string body = R"({"FBid":"reader")";
    for (int i = 0; i < 120000; ++i) {
        body += ",\"";
        for (int k = i, n = 0; n < 3; ++n, k /= 62) body += digits[k % 62];
        body += "\":0";
    }
    return body + "}";
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One call on a kept-alive connection, renewed when it breaks: its time in ms.
double Timed(std::unique_ptr<Load::detail::Client>& client, int port, const std::string& request, uint64_t& failures) {
    if (!client) client = std::make_unique<Load::detail::Client>(port);
    bool broken = false;
    const auto start = Clock::now();
    if (!client->Call(request, broken)) ++failures;
    const double ms = Ms(Clock::now() - start);
    if (broken) client.reset();
    return ms;
}

struct Medians {
    double loaded = 0, alone = 0;
    uint64_t failures = 0;
};

// The well-behaved client's calls for `span`, in turns of 100 ms to the loaded server and to its idle
// twin in the same process, so that the machine's other load weighs on both alike.
Medians Interleaved(int loadedPort, int alonePort, const std::string& request, Clock::duration span) {
    std::unique_ptr<Load::detail::Client> loaded, alone;
    std::vector<double> loadedMs, aloneMs;
    Medians m;
    for (int i = 0; i < 200; ++i) {  // warm
        Timed(alone, alonePort, request, m.failures);
        Timed(loaded, loadedPort, request, m.failures);
    }
    m.failures = 0;
    for (const auto end = Clock::now() + span; Clock::now() < end;) {
        for (const auto turn = Clock::now() + std::chrono::milliseconds(100); Clock::now() < turn;)
            loadedMs.push_back(Timed(loaded, loadedPort, request, m.failures));
        for (const auto turn = Clock::now() + std::chrono::milliseconds(100); Clock::now() < turn;)
            aloneMs.push_back(Timed(alone, alonePort, request, m.failures));
    }
    m.loaded = Median(loadedMs);
    m.alone = Median(aloneMs);
    return m;
}

void Row(const char* what, double median, double against, const char* goal, uint64_t failures) {
    std::printf("%-64s %9.3f %9.3f %7.2f   %s%s\n", what, median, against, median / against, goal,
                failures ? "   (failures!)" : "");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = Load::SecondsArgument(argc, argv, 3);
    if (seconds < 0) return 2;
    const auto span = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Fixture f;
    const auto creds = f.Credentials();
    const std::string getState = Wire(SignedInvocation(creds, "Trevolo-getState", kGetState, 0));

    std::printf("%-64s %9s %9s %7s   %s\n", "getState median (ms)", "loaded", "alone", "ratio", "goal");

    // (1) Large senders, each sending its next body once the last is answered.
    {
        const auto one = Clock::now();
        const auto r = f.fresh->Invoke("Trevolo-getState", LargeBody(), "multidraw");
        std::printf("one 1 MiB body of 120,000 members in-process: %.1f ms (%s)\n", Ms(Clock::now() - one),
                    r.functionError ? "an error reply" : "answered");
        Server::HttpServer loaded(f.fresh, Server::HttpServerSettings{}), alone(f.fresh, Server::HttpServerSettings{});
        if (!loaded.Start() || !alone.Start()) return 1;
        const std::string large = Wire(SignedInvocation(creds, "Trevolo-getState", LargeBody(), 1));
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> largeAnswered{0};
        std::vector<std::thread> senders;
        for (int i = 0; i < 16; ++i)
            senders.emplace_back([&] {
                Load::detail::Client client(loaded.Port());
                while (!stop) {
                    bool broken = false;
                    if (client.Call(large, broken)) ++largeAnswered;
                    if (broken) break;
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every sender's body is in
        const Medians m = Interleaved(loaded.Port(), alone.Port(), getState, span);
        stop = true;
        Row("beside 16 senders of 1 MiB bodies of 120,000 members / alone", m.loaded, m.alone, "<= 2", m.failures);
        std::printf("  large requests answered meanwhile: %llu\n",
                    static_cast<unsigned long long>(largeAnswered.load()));
        std::fflush(stdout);
        loaded.Stop();  // after the large requests queued: each runs, its connection then closes
        for (auto& t : senders) t.join();
    }

    // (2) One peer holding more connections than the limit (scaled to the open-file limit: both ends
    // are in this process), while another opens fresh connections.
    {
        Server::HttpServerSettings settings;
        settings.maxConnections = 2000;
        if (Server::RaiseOpenFileLimit(8192) < 6000) std::printf("open-file limit too low for the second load\n");
        Server::HttpServer loaded(f.fresh, settings), alone(f.fresh, settings);
        if (!loaded.Start() || !alone.Start()) return 1;
        // The peer holds its connections as a slow client does, a header byte now and then, and
        // opens a new one for each that is closed (past its share, or when its header time is up).
        std::atomic<bool> stop{false};
        std::thread holder([&] {
            std::vector<std::unique_ptr<RawHttp::Connection>> held(settings.maxConnections + 500);
            while (!stop) {
                for (auto& c : held) {
                    if (!c || !c->Send("X")) {
                        c = std::make_unique<RawHttp::Connection>(loaded.Port(), "127.0.0.2");
                        c->Send("POST /2015-03-31/functions/Trevolo-getState/invocations HTTP/1.1\r\nX-Slow: ");
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // accepted, or closed past the share
        uint64_t freshFailures = 0;
        std::vector<double> freshMs;
        for (int i = 0; i < 200; ++i) {
            std::unique_ptr<Load::detail::Client> fresh;
            freshMs.push_back(Timed(fresh, loaded.Port(), getState, freshFailures));
        }
        const Medians m = Interleaved(loaded.Port(), alone.Port(), getState, span);
        Row("beside one peer holding the limit + 500 connections / alone", m.loaded, m.alone, "<= 2", m.failures);
        std::printf("  fresh connections of another peer: %llu of 200 failed (goal 0), median %.3f ms\n",
                    static_cast<unsigned long long>(freshFailures), Median(freshMs));
        stop = true;
        holder.join();
    }
    return 0;
}
