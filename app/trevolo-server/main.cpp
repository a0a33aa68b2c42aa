// trevolo-server: the local backend as a process, over HTTP on a loopback port by default.
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "server/platform/PlatformConfig.h"
#include "server/platform/PlatformServer.h"

#include "wire/platform/Endpoints.h"

#include "engine/Debug.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text is printed as it stands, so its defaults and exit statuses are kept in step by hand
// with HttpServerSettings and with what main returns. As a raw string it ends at the first closing
// parenthesis followed directly by a double quote, so that pair cannot appear in the text.
const char* const kUsage = R"(Usage: trevolo-server --data DIR [options]

The game's local backend: its server functions over an SQLite store, the function service's invoke
path POST /2015-03-31/functions/{name}/invocations?Qualifier=q, the identity service (POST / with
X-Amz-Target AWSCognitoIdentityService.GetId or .GetCredentialsForIdentity), the static files and
endpoints (.../config{version}.json, .../configBanners.json, .../ZOZInfo.csv, GET /live/time,
POST /live/geo) and the publisher platform service (POST /platform/rpc, store DIR/platform.db), so
that `trevolo --backend http://HOST:PORT` finds every service it has embedded by default. Every
invocation must be signed (Signature Version 4, service "lambda", the pool's region) with temporary
credentials of the identity pool, within five minutes of the server's clock; a refusal answers 403
with x-amzn-ErrorType. The static files and endpoints are open.

Options:
  --listen HOST:PORT    address to listen on (default 127.0.0.1:8080). Port 0 picks a free port.
                        The first line of output is the address listened on, e.g. http://127.0.0.1:8080
  --data DIR            folder of the stores, DIR/trevolo.db and DIR/platform.db (created when
                        missing); required. One server process per folder.
  --config FILE         JSON merged over the shipped defaults: objects member by member, any other
                        value replaces. Keys: qualifiers, rules (the game rules record), players,
                        scratch, vip, status, banners, info, messages, geoCountry, limits, identity
                        (the pool id "region:uuid" and the providers' token keys; see
                        --print-defaults); for tests of the game's recovery, refuse
                        ({"Trevolo-doInitChecks": 3} refuses the first three calls)
  --threads N           event loops serving HTTP and running the functions (default 16); idle and
                        slow connections hold no thread
  --threads-per-loop N  threads running each loop (default 2): while one runs a request, another
                        goes on with the loop's other connections
  --large-body BYTES    a request with a larger body (default 65536) runs on the large workers
  --large-workers N     threads running the functions of larger requests (default 2): however
                        slow those are, they hold no loop's thread
  --max-body BYTES      largest request body (default 1048576); larger requests answer 413
  --keep-alive SECONDS  an idle kept-alive connection closes after this (default 2)
  --max-connections N   connections open at once (default 10000); more are closed on arrival.
                        The open-file limit is raised to match where the hard limit allows
  --peer-share PERCENT  of --max-connections, what one peer address may hold (default 50; IPv6
                        peers count by their /64); more of its connections are closed on arrival
  --platform-key KEY    an SDK API key the platform service accepts (repeatable; default the key
                        the game ships with, trevolo-local)
  --debug-panel         every platform login answer marks a developer, so the game's framework
                        opens its admin panel (for developers' own servers only)
  --print-defaults      print the shipped configuration and exit
  --help                print this text and exit

Stops cleanly on SIGINT or SIGTERM: no new connections, running requests finish; the last line of
the log counts the signed calls answered and the calls refused.
Exit status: 0 after a clean stop, 1 when the store, the configuration or the address is unusable,
2 for a bad command line.
)";

// Returns the exit status of a bad command line, so that main can report and leave in one return
// statement. Writing to standard error keeps standard output free for the address line that a
// calling program may be reading.
int usageError(const std::string& message) {
    std::cerr << "trevolo-server: " << message << "\n(see trevolo-server --help)\n";
    return 2;
}

// Accepts text only when the whole of it is a decimal number within lo..hi, both included, and
// leaves out untouched otherwise. With the bounds 1 and 1024, "16" gives 16, "16k" fails because
// parsing stops at the k, and "0" fails the range.
bool parseCount(const std::string& text, long lo, long hi, long& out) {
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an old error would make a
    // good number fail the test below.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

// Runs in a fixed order: read the options, block the stop signals, open both stores, build the
// routes, start the HTTP server, then sleep until a signal asks it to stop. Each failure before
// the server is up returns at once with 2 for the command line and 1 for the configuration file, a
// store or the address. The options only fill in settings, so a bad command line ends the program
// before any folder or store is touched.
int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:8080", data, configFile;
    std::vector<std::string> platformKeys;
    bool debugPanel = false;
    // An option that is not given leaves its field at the default set by HttpServerSettings; only
    // host and port are always written, from listen.
    Server::HttpServerSettings http;
    long n = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option and moves i past it, so the loop does not
        // read the value as an option of its own. It returns false when the option is the last
        // argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--debug-panel") {
            debugPanel = true;
        } else if (arg == "--print-defaults") {
            std::cout << Server::DefaultConfigText();
            return 0;
        } else if (arg == "--listen") {
            if (!value(listen)) return usageError("--listen needs HOST:PORT");
        } else if (arg == "--data") {
            if (!value(data)) return usageError("--data needs a folder");
        } else if (arg == "--config") {
            if (!value(configFile)) return usageError("--config needs a file");
        } else if (arg == "--threads") {
            // The order of the two tests matters: value fills v before parseCount reads it. Once
            // both pass, n is within the bounds, so the cast to an unsigned type cannot wrap. The
            // other counted options follow the same pattern.
            if (!value(v) || !parseCount(v, 1, 1024, n)) return usageError("--threads needs a count from 1 to 1024");
            http.threads = static_cast<size_t>(n);
        } else if (arg == "--threads-per-loop") {
            if (!value(v) || !parseCount(v, 1, 64, n))
                return usageError("--threads-per-loop needs a count from 1 to 64");
            http.threadsPerLoop = static_cast<size_t>(n);
        } else if (arg == "--large-workers") {
            if (!value(v) || !parseCount(v, 1, 1024, n))
                return usageError("--large-workers needs a count from 1 to 1024");
            http.largeWorkers = static_cast<size_t>(n);
        } else if (arg == "--large-body") {
            if (!value(v) || !parseCount(v, 0, 1L << 30, n)) return usageError("--large-body needs a byte count");
            http.largeBodyBytes = static_cast<size_t>(n);
        } else if (arg == "--peer-share") {
            if (!value(v) || !parseCount(v, 1, 100, n))
                return usageError("--peer-share needs a percentage from 1 to 100");
            http.peerSharePercent = static_cast<int>(n);
        } else if (arg == "--max-body") {
            if (!value(v) || !parseCount(v, 1, 1L << 30, n)) return usageError("--max-body needs a byte count");
            http.maxBodyBytes = static_cast<size_t>(n);
        } else if (arg == "--keep-alive") {
            if (!value(v) || !parseCount(v, 1, 3600, n)) return usageError("--keep-alive needs seconds from 1 to 3600");
            // The option is in seconds and the setting in milliseconds. The upper bound of 3600
            // gives 3600000, which fits an int.
            http.keepAliveTimeoutMs = static_cast<int>(n * 1000);
        } else if (arg == "--platform-key") {
            if (!value(v) || v.empty()) return usageError("--platform-key needs a key");
            // Keys add up over repeated options, whereas a repeated option of another kind
            // replaces its earlier value.
            platformKeys.push_back(v);
        } else if (arg == "--max-connections") {
            if (!value(v) || !parseCount(v, 1, 1000000, n))
                return usageError("--max-connections needs a count from 1 to 1000000");
            http.maxConnections = static_cast<size_t>(n);
        } else {
            return usageError("unknown argument '" + arg + "'");
        }
    }
    // Checked after the loop so that --help and --print-defaults work without a data folder.
    if (data.empty()) return usageError("--data DIR is required");
    auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || !parseCount(listen.substr(colon + 1), 0, 65535, n))
        return usageError("--listen needs HOST:PORT, got '" + listen + "'");
    http.host = listen.substr(0, colon);
    http.port = static_cast<int>(n);

    Server::BackendSettings settings;
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    settings.storePath = (std::filesystem::path(data) / "trevolo.db").string();
    if (!configFile.empty()) {
        std::ifstream in(configFile, std::ios::binary);
        if (!in) {
            std::cerr << "trevolo-server: cannot read '" << configFile << "'\n";
            return 1;
        }
        // The file is handed over as text; its JSON is not examined here, so a mistake in it has
        // to come back through the error of Backend::Open.
        std::ostringstream text;
        text << in.rdbuf();
        settings.configJson = text.str();
    }

    // Signals are taken by sigwait below; every thread started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before anything that may start a thread. A thread without this mask could receive
    // SIGINT or SIGTERM itself, and the default action would end the process without the orderly
    // stop below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed raises SIGPIPE, whose default action kills the
    // process; ignored, the write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    // The settings are moved from, so the store path and the configuration must be complete by now
    // and are not read again.
    auto backend = Server::Backend::Open(std::move(settings), &error);
    if (!backend) {
        std::cerr << "trevolo-server: " << error << "\n";
        return 1;
    }
    Server::Platform::PlatformServerSettings platformSettings;
    platformSettings.databasePath = (std::filesystem::path(data) / "platform.db").string();
    // Keys from the command line replace the built-in one rather than joining it: with a single
    // --platform-key, clients using the default key are accepted only if that key is passed as
    // well.
    platformSettings.apiKeys =
        platformKeys.empty() ? std::vector<std::string>{ZeltoExternals::Oskel::LocalApiKey} : platformKeys;
    platformSettings.config = Server::Platform::ShippedPlatformConfig();  // the player models' configuration
    platformSettings.debugPanel = debugPanel;
    auto platform = std::make_unique<Server::Platform::PlatformServer>(platformSettings);
    if (!platform->StoreOpen()) {
        std::cerr << "trevolo-server: " << platform->StoreProblem() << "\n";
        return 1;
    }
    // Shared with the routes because main still needs it after the server has stopped, to read the
    // counters for the last log line.
    auto gateway = std::make_shared<Server::Gateway>(backend);
    auto routes = Server::BackendRoutes(gateway);
    // The platform's routes have to be added before the table is moved into the server. The
    // platform object is declared ahead of the server, so it is also destroyed after it.
    platform->AddRoutes(routes, ZeltoExternals::Oskel::BackendPath);
    // Every connection is a descriptor; the store, its journal and the loop need a few more.
    size_t files = Server::RaiseOpenFileLimit(http.maxConnections + 64);
    if (files < http.maxConnections + 64)
        Engine::Debug::LogWarning("[SERVER] open-file limit " + std::to_string(files) + " is below --max-connections");
    Server::HttpServer server(std::move(routes), http);
    if (!server.Start(&error)) {
        std::cerr << "trevolo-server: " << error << "\n";
        return 1;
    }
    // Printed only after Start has succeeded, so a program that reads this line can connect, and
    // with port 0 it learns the port here. The flush of endl matters when the output is a pipe,
    // where the line could otherwise sit in a buffer while main sleeps.
    std::cout << server.Address() << std::endl;
    Engine::Debug::Log("[SERVER] serving " + data + " on " + server.Address());

    int signal = 0;
    // A stop signal that arrived during the start-up has stayed pending because of the mask and is
    // taken here at once. The shutdown then runs as ordinary code on the main thread, free of the
    // limits of a signal handler.
    sigwait(&stopSignals, &signal);
    Engine::Debug::Log(std::string("[SERVER] ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ": stopping");
    // Stops before the counters are read, so that requests finishing during the stop are included
    // in the totals.
    server.Stop();
    Engine::Debug::Log("[SERVER] " + std::to_string(gateway->SignedCalls()) + " signed calls answered, " +
                       std::to_string(gateway->Refusals()) + " refused");
    return 0;
}
