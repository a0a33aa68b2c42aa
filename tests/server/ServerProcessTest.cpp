// trevolo-server as a process: the address line, requests, the settings, a clean stop on SIGTERM,
// and no acknowledged write lost to a kill -9.
#include "tests/server/ServerTestSupport.h"

#include "server/Config.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Wall-clock time, because the server under test is a separate process with its own real clock and
// the signed headers carry the time of signing.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The shipped configuration's identity pool.
std::string defaultPool() {
    // The configurations that tests here give to Served do not touch the identity pool, so
    // credentials obtained with this id fit those servers.
    Server::ServerConfig c;
    std::string error;
    EXPECT_TRUE(Server::LoadConfig("", c, error)) << error;
    return c.identity.poolId;
}

const std::string kBinary = std::string(TREVOLO_BINARY_DIR) + "/app/trevolo-server";

// A child process with its standard output and error read through pipes.
struct Child {
    // -1 means that no child is running: it was not started, or Wait has already reaped it. The
    // destructor relies on this.
    pid_t pid = -1;
    int out = -1, err = -1;

    explicit Child(const std::vector<std::string>& args) {
        int o[2], e[2];
        if (pipe(o) != 0 || pipe(e) != 0) return;
        // In the child the write ends become standard output and error, and the read ends, which
        // belong to the parent, are closed.
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, o[1], 1);
        posix_spawn_file_actions_adddup2(&fa, e[1], 2);
        posix_spawn_file_actions_addclose(&fa, o[0]);
        posix_spawn_file_actions_addclose(&fa, e[0]);
        // The pointers borrow from kBinary and args, which outlive the spawn call. The list must
        // end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(kBinary.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave pid unspecified on failure, so pid is
        // set back to -1 and is never signalled.
        if (posix_spawn(&pid, kBinary.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        // The parent gives up its copies of the write ends. While it held them, reading would not
        // reach end of file even after the child had exited.
        close(o[1]);
        close(e[1]);
        out = o[0];
        err = e[0];
    }
    ~Child() {
        // Cleans up after a test that stopped early on a failed assertion. Wait(0) reaps a child
        // that has already ended; -2 means it still runs, so it is killed and then waited for,
        // which leaves no zombie. After an earlier successful Wait, pid is -1 and nothing is
        // signalled.
        if (pid > 0 && Wait(0) == -2) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        if (err >= 0) close(err);
    }
    // One line of standard output, waiting up to `seconds`.
    std::string ReadLine(double seconds = 10) {
        std::string line;
        // Polls in slices of 50 ms so the deadline is noticed while the child is silent. One byte
        // is read at a time so that nothing after the newline is taken from the pipe. On timeout
        // or end of file the part read so far is returned.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char c;
            if (read(out, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    // Blocks until end of file, which comes when the write end is closed, normally at the child's
    // exit. Use it on a child that has ended or is about to, not on a server that keeps running.
    static std::string ReadAll(int fd) {
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
        return s;
    }
    // The exit status, -1 for a signal, -2 when still running after `seconds`.
    int Wait(double seconds = 10) {
        // Looks at the child at least once, even with zero seconds, then every 10 ms. An exit with
        // status 1 gives 1, a death by SIGKILL gives -1.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                // Once reaped, the process number may be given to another process, so it is
                // forgotten here and the destructor cannot kill a stranger.
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() >= end) return -2;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

// The port a started server listens on, from its first line ("http://127.0.0.1:PORT"); 0 without one.
int ListeningPort(Child& server) {
    // A child that could not be started has no output to wait for, and takes the same failure path
    // as a wrong first line. The failure is recorded here; callers stop on port 0 with ASSERT_GT.
    const std::string address = server.pid > 0 ? server.ReadLine() : std::string();
    if (address.rfind("http://127.0.0.1:", 0) != 0) {
        ADD_FAILURE() << "no address line: '" << address << "'";
        return 0;
    }
    return std::stoi(address.substr(address.rfind(':') + 1));
}

// A server on a fresh data folder, with `config` merged over the shipped defaults.
struct Served {
    // Declared before the server so that it is destroyed after it: the process is gone before its
    // data folder is removed.
    TestSupport::TempDir dir;
    std::unique_ptr<Child> server;
    int port = 0;
    explicit Served(const std::string& config) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the server starts and reads it.
        std::ofstream(dir / "config.json") << config;
        // Port 0 lets the system pick a free port, so servers of several tests can run side by
        // side. The chosen one is known only from the address line.
        server = std::make_unique<Child>(
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--data", dir.path(), "--config", dir / "config.json"});
        port = ListeningPort(*server);
    }
};

TEST(ServerProcess, ServesOnAFreePortAndStopsCleanlyOnSigterm) {
    Served s(R"({"geoCountry": "FR"})");
    ASSERT_GT(s.port, 0);

    // Held by pointer so that the test can drop the connection before it asks the server to stop.
    auto client = std::make_unique<httplib::Client>("127.0.0.1", s.port);
    // Invocations are signed with credentials of the server's identity service.
    const std::string target = "/2015-03-31/functions/Trevolo-getGameRules/invocations?Qualifier=multidraw";
    // This refused call and the signed one below are the "1 signed calls answered, 1 refused" that
    // the log must report at the end.
    auto unsignedCall = client->Post(target.c_str(), "{}", "application/json");
    ASSERT_TRUE(unsignedCall);
    EXPECT_EQ(unsignedCall->status, 403);
    EXPECT_EQ(unsignedCall->get_header_value("x-amzn-ErrorType"), "InvalidSignatureException");
    auto signer = ServerTest::Signer::Obtain(*client, defaultPool());
    // The signature is made over this host, target and body, so the same values must be sent. The
    // host includes the port.
    auto rules =
        client->Post(target.c_str(), signer.Headers("127.0.0.1:" + std::to_string(s.port), target, "{}", nowMs()), "{}",
                     "application/json");
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->status, 200);
    EXPECT_NE(rules->body.find("\"prizeAmounts\""), std::string::npos);
    // Sent without signed headers and still answered; the tally in the log does not include it.
    auto geo = client->Post("/live/geo", R"({"UID":"u","gameName":"trevolo"})", "application/json");
    ASSERT_TRUE(geo);
    EXPECT_EQ(geo->body, R"({"country":"FR"})");  // the --config override
    EXPECT_TRUE(std::filesystem::exists(s.dir / "trevolo.db"));

    // A second server on the same store is refused.
    Child second({"--listen", "127.0.0.1:0", "--data", s.dir.path()});
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(Child::ReadAll(second.err).find("in use by another backend process"), std::string::npos);

    client.reset();  // closes the kept-alive connection
    kill(s.server->pid, SIGTERM);
    EXPECT_EQ(s.server->Wait(10), 0);
    // Read after Wait, when the process has ended and its output is complete. The log must also
    // not reveal the secret key or session token of the caller.
    const std::string log = Child::ReadAll(s.server->err);
    EXPECT_NE(log.find("[SERVER] 1 signed calls answered, 1 refused"), std::string::npos) << log;
    EXPECT_EQ(log.find(signer.secretKey), std::string::npos);
    EXPECT_EQ(log.find(signer.sessionToken), std::string::npos);
}

TEST(ServerProcess, EveryAcknowledgedWriteSurvivesAKill9UnderWriteLoad) {
    // Each writer puts up to 40 lines on one player, so 50 slots leave room and no line is refused
    // for want of a slot.
    Served s(R"({"players": {"startingSlots": 50}})");
    ASSERT_GT(s.port, 0);

    // Eight writers, each registering players and adding lines, acknowledged writes noted.
    constexpr int kWriters = 8;
    // The two atomics are shared by all threads. The note lists need no lock: writer w touches
    // only element w, and the main thread reads them after the join.
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledged{0};
    std::vector<std::vector<std::string>> players(kWriters), lines(kWriters);
    // Each writer signs as an identity of its own, obtained before the load starts.
    std::vector<ServerTest::Signer> signers;
    {
        httplib::Client identities("127.0.0.1", s.port);
        for (int w = 0; w < kWriters; ++w) signers.push_back(ServerTest::Signer::Obtain(identities, defaultPool()));
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", s.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            const auto& signer = signers[w];
            const std::string host = "127.0.0.1:" + std::to_string(s.port);
            // True only for a write the server acknowledged: a reply came, with status 200 and no
            // function error. When the kill cuts a request off there is no reply and this is
            // false. Such a write may or may not be in the store, so it is not noted and not
            // checked.
            auto ok = [&](const std::string& fn, const std::string& body) {
                const std::string target = "/2015-03-31/functions/" + fn + "/invocations";
                auto r = client.Post(target, signer.Headers(host, target, body, nowMs()), body, "application/json");
                return r && r->status == 200 && !r->has_header("X-Amz-Function-Error");
            };
            const std::string me = "writer-" + std::to_string(w);
            if (!ok("Trevolo-doInitChecks", R"({"FBid":")" + me + R"("})")) return;
            // A name is noted only after its acknowledgement, and the first failure ends the
            // writer, which is how most of them notice the kill.
            for (int i = 0; !stop; ++i) {
                const std::string uid = me + "-" + std::to_string(i);
                if (ok("Trevolo-doInitChecks", R"({"FBid":")" + uid + R"("})")) players[w].push_back(uid);
                else break;
                // The lines run from "1,41,42,43,44" to "40,41,42,43,44": five different numbers
                // each, and no line twice for the same player. Later rounds only register players.
                if (i < 40) {
                    const std::string n = std::to_string(i + 1) + ",41,42,43,44";
                    if (!ok("Trevolo-addLine", R"({"FBid":")" + me + R"(","numbers":[)" + n +
                                                   R"(],"bonus":["Paw","Car"],"id":"twohours"})"))
                        break;
                    lines[w].push_back(n);
                }
                // Counts rounds, not writes. A round notes one player and, in the first 40, one
                // line, so 400 rounds mean at least 400 noted writes and at most 720, as only 8 x
                // 40 = 320 rounds can carry a line.
                ++acknowledged;
            }
        });
    // The time limit keeps the test from hanging when the server stops answering; too few writes
    // then fail the check on `checked` below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (acknowledged < 400 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(s.server->pid, SIGKILL);  // mid-load: requests are in flight
    EXPECT_EQ(s.server->Wait(10), -1);
    // The flag also ends a writer that is between two requests. The join must come before the
    // lists are read.
    stop = true;
    for (auto& t : writers) t.join();

    // The store, opened afresh, holds every acknowledged write.
    sqlite3* db = nullptr;
    // Opened for writing because SQLite may have to recover a store left behind by a killed
    // process, and recovery changes files.
    ASSERT_EQ(sqlite3_open_v2((s.dir / "trevolo.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Gives -1 when the query fails or has no row, which cannot pass for the expected 1.
    auto count = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    size_t checked = 0;
    // Exactly one row is expected, so a write applied twice fails as well as a lost one. The SQL
    // joins the five number columns with commas to rebuild the text the writer noted, such as
    // "7,41,42,43,44".
    for (int w = 0; w < kWriters; ++w) {
        const std::string me = "writer-" + std::to_string(w);
        for (const auto& uid : players[w])
            EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE uid = '" + uid + "'"), 1) << uid;
        for (const auto& n : lines[w])
            EXPECT_EQ(count("SELECT COUNT(*) FROM lines l JOIN players p ON p.id = l.player_id WHERE p.uid = '" + me +
                            "' AND n1 || ',' || n2 || ',' || n3 || ',' || n4 || ',' || n5 = '" + n + "'"),
                      1)
                << me << " " << n;
        checked += players[w].size() + lines[w].size();
    }
    EXPECT_GE(checked, 400u);
    sqlite3_stmt* st = nullptr;
    // SQLite answers with a single row "ok" when it finds the file sound; otherwise the first row
    // describes a problem.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);

    // And a new server takes the store over.
    Child again({"--listen", "127.0.0.1:0", "--data", s.dir.path()});
    EXPECT_GT(ListeningPort(again), 0);
}

// The memory of signed writes is the store's: a copy sent to the server that starts after a kill -9
// is refused as a replayed request and applies nothing.
TEST(ServerProcess, ASignedWriteReplayedAfterAKill9AndARestartIsRefused) {
    Served s("{}");
    ASSERT_GT(s.port, 0);
    // Kept for the whole test: the signed headers name this host, and the replay sends them
    // unchanged to a server on another port. It must be refused as a replay, not because its
    // headers were rewritten.
    const std::string host = "127.0.0.1:" + std::to_string(s.port);
    // Passes the headers on as given, so a caller can send the same signed request twice. A fresh
    // client per call leaves no connection to the killed server in use.
    auto post = [&](int port, const std::string& fn, const httplib::Headers& headers, const std::string& body) {
        httplib::Client client("127.0.0.1", port);
        return client.Post("/2015-03-31/functions/" + fn + "/invocations", headers, body, "application/json");
    };
    ServerTest::Signer signer;
    {
        httplib::Client identities("127.0.0.1", s.port);
        signer = ServerTest::Signer::Obtain(identities, defaultPool());
    }
    const std::string player = R"({"FBid":"p"})";
    const std::string buy = R"({"FBid":"p","fromTokens":true,"id":"twohours"})";
    const std::string init = "/2015-03-31/functions/Trevolo-doInitChecks/invocations";
    const std::string more = "/2015-03-31/functions/Trevolo-addMoreLines/invocations";
    ASSERT_EQ(post(s.port, "Trevolo-doInitChecks", signer.Headers(host, init, player, nowMs()), player)->status, 200);
    // Signed once and stored. Signing again for the second send would make a new request, not a
    // replay.
    const httplib::Headers signedBuy = signer.Headers(host, more, buy, nowMs());
    auto first = post(s.port, "Trevolo-addMoreLines", signedBuy, buy);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    // A function can fail with status 200 and report it in this header, so the status alone does
    // not show that the purchase went through.
    ASSERT_FALSE(first->has_header("X-Amz-Function-Error")) << first->body;

    // SIGKILL gives the server no chance to save anything on its way out, so the signature must
    // already have been stored when the reply was sent.
    kill(s.server->pid, SIGKILL);
    EXPECT_EQ(s.server->Wait(10), -1);
    Child again({"--listen", "127.0.0.1:0", "--data", s.dir.path()});
    const int port = ListeningPort(again);
    ASSERT_GT(port, 0);
    auto replay = post(port, "Trevolo-addMoreLines", signedBuy, buy);  // the same bytes; Host names the old port
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 403);
    EXPECT_NE(replay->body.find("Replayed request"), std::string::npos) << replay->body;
    kill(again.pid, SIGTERM);
    EXPECT_EQ(again.Wait(10), 0);

    sqlite3* db = nullptr;
    // Read-only is enough here, since the second server has opened the store and ended with status
    // 0.
    ASSERT_EQ(sqlite3_open_v2((s.dir / "trevolo.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT tokens FROM players WHERE uid = 'p'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // A new player starts with 100000 tokens and the slots cost 20000, which leaves 80000; an
    // applied replay would leave 60000.
    EXPECT_EQ(sqlite3_column_int64(st, 0), 100000 - 20000) << "the slots were paid once";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(ServerProcess, HelpDocumentsEverySettingAndBadArgumentsAreRefused) {
    Child help({"--help"});
    // Output is drained before the wait, because a child that fills the pipe blocks and would not
    // exit.
    const std::string text = Child::ReadAll(help.out);
    EXPECT_EQ(help.Wait(), 0);
    for (const char* option :
         {"--listen", "--data", "--config", "--threads", "--threads-per-loop", "--large-body", "--large-workers",
          "--max-body", "--keep-alive", "--max-connections", "--peer-share", "--print-defaults", "--help", "SIGTERM"})
        EXPECT_NE(text.find(option), std::string::npos) << option;

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The damaged store has a folder of its own, so the cases that use `dir` do not meet it.
    TestSupport::TempDir dir, damaged;
    std::ofstream(dir / "bad.json") << R"({"rules": {"prizeAmounts": [1, 2]}})";
    // A run of one repeated byte lacks the fixed header with which every SQLite database begins,
    // so SQLite reports that the file is not a database.
    std::ofstream(damaged / "trevolo.db") << std::string(8192, '\xA5');
    // Status 2 stands for arguments that are missing, malformed or unknown; status 1 for
    // well-formed arguments whose configuration or store cannot be used. The message is looked for
    // as a part of standard error, and a bad configuration must name the setting at fault.
    for (const auto& c : {Case{{"--listen", "127.0.0.1:0"}, 2, "--data DIR is required"},
                          Case{{"--data", dir.path(), "--listen", "nowhere"}, 2, "HOST:PORT"},
                          Case{{"--data", dir.path(), "--threads", "0"}, 2, "--threads"},
                          Case{{"--data", dir.path(), "--peer-share", "0"}, 2, "--peer-share"},
                          Case{{"--data", dir.path(), "--frobnicate"}, 2, "unknown argument"},
                          Case{{"--data", dir.path(), "--config", dir / "bad.json"}, 1, "rules.prizeAmounts"},
                          Case{{"--data", dir.path(), "--config", dir / "missing.json"}, 1, "cannot read"},
                          Case{{"--data", damaged.path()}, 1, "is damaged (file is not a database): restore it"}}) {
        Child child(c.args);
        std::string err = Child::ReadAll(child.err);
        EXPECT_EQ(child.Wait(), c.status) << c.args.back();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
