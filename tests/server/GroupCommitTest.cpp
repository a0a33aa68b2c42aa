// Concurrent writes committed together: one transaction a batch, each work undone alone when it is
// refused, fails or ends the transaction, and every writer answered only after the commit.
#include "server/detail/GroupCommit.h"

#include "tests/server/ServerTestSupport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace ServerTest;
using Server::detail::GroupCommit;
using Server::detail::WriteResult;

namespace {

using Kind = WriteResult::Kind;

// A work that inserts `value` into t and ends as `kind`; Failed throws, as a failing statement does.
Server::detail::WriteWork Insert(int value, Kind kind) {
    return [value, kind](Server::Connection& db) {
        auto q = db.Prepare("INSERT INTO t(v) VALUES(?)");
        q->Bind(1, value).Run();
        if (kind == Kind::Failed) throw Server::StoreError("failing statement");
        return WriteResult{kind, std::to_string(value), {value}, false};
    };
}

struct Fixture {
    TestBackend tb;  // a store with the backend's schema; the test writes a table of its own
    Server::Store store{tb.StorePath()};
    std::atomic<int> commits{0};
    std::vector<int64_t> touched;  // written by the leading writer only
    GroupCommit writes{store.OpenWriter(), [this](const std::vector<int64_t>& players, bool) {
                           ++commits;
                           touched.insert(touched.end(), players.begin(), players.end());
                       }};
    Fixture() {
        auto r = writes.Run([](Server::Connection& db) {
            db.Exec("CREATE TABLE t(v INTEGER)");
            return WriteResult{Kind::Done, "", {}, false};
        });
        EXPECT_EQ(r.kind, Kind::Done);
    }

    // Runs works[0] first; it holds its batch open until every other work is queued behind it, so
    // that all of them form the next batch.
    std::vector<WriteResult> RunQueuedBehindOne(const std::vector<Server::detail::WriteWork>& works) {
        std::vector<WriteResult> results(works.size());
        const Server::detail::WriteWork first = [&](Server::Connection& db) {
            while (writes.Queued() < works.size()) std::this_thread::yield();
            return works[0](db);
        };
        std::thread leader([&] { results[0] = writes.Run(first); });
        while (writes.Queued() == 0) std::this_thread::yield();  // the first leads
        std::vector<std::thread> others;
        for (size_t i = 1; i < works.size(); ++i) others.emplace_back([&, i] { results[i] = writes.Run(works[i]); });
        leader.join();
        for (auto& t : others) t.join();
        return results;
    }
};

TEST(GroupCommit, ConcurrentWritesShareACommitAndARefusedOrFailedOneIsUndoneAlone) {
    Fixture f;
    f.commits = 0;
    std::vector<Server::detail::WriteWork> works{Insert(0, Kind::Done)};
    for (int i = 1; i < 16; ++i)
        works.push_back(Insert(i, i % 5 == 0 ? Kind::Refused : i % 7 == 0 ? Kind::Failed : Kind::Done));
    auto results = f.RunQueuedBehindOne(works);

    EXPECT_EQ(f.commits.load(), 2);  // the first alone, then the fifteen queued behind it

    std::string kept;
    for (int i = 0; i < 16; ++i) {
        const Kind want = i % 5 == 0 && i ? Kind::Refused : i % 7 == 0 && i ? Kind::Failed : Kind::Done;
        EXPECT_EQ(results[i].kind, want) << i;
        const bool stored = f.tb.Scalar("SELECT COUNT(*) FROM t WHERE v = " + std::to_string(i)) == 1;
        EXPECT_EQ(stored, want == Kind::Done) << i;
    }
    EXPECT_EQ(results[7].body, "internal error");
    // Only what was kept is reported as touched.
    std::sort(f.touched.begin(), f.touched.end());
    EXPECT_EQ(f.touched, (std::vector<int64_t>{0, 1, 2, 3, 4, 6, 8, 9, 11, 12, 13}));
}

TEST(GroupCommit, AWorkThatEndsTheTransactionFailsAloneAndTheRestOfItsBatchIsRunAgain) {
    Fixture f;
    const Server::detail::WriteWork endsIt = [](Server::Connection& db) {
        auto q = db.Prepare("INSERT INTO t(v) VALUES(100)");
        q->Run();
        db.Exec("ROLLBACK");  // as SQLite does on a full disk or an I/O error
        return WriteResult{Kind::Failed, "internal error", {}, false};
    };
    auto results = f.RunQueuedBehindOne({Insert(1, Kind::Done), Insert(2, Kind::Done), endsIt, Insert(3, Kind::Done)});
    EXPECT_EQ(results[0].kind, Kind::Done);
    EXPECT_EQ(results[1].kind, Kind::Done);
    EXPECT_EQ(results[2].kind, Kind::Failed);
    EXPECT_EQ(results[3].kind, Kind::Done);
    for (int v : {1, 2, 3}) EXPECT_EQ(f.tb.Scalar("SELECT COUNT(*) FROM t WHERE v = " + std::to_string(v)), 1) << v;
    EXPECT_EQ(f.tb.Scalar("SELECT COUNT(*) FROM t WHERE v = 100"), 0);
}

TEST(GroupCommit, ABatchWithNothingKeptIsRolledBackNotCommitted) {
    Fixture f;
    f.commits = 0;
    const auto walBytes = [&] { return std::filesystem::file_size(f.tb.StorePath() + "-wal"); };
    const auto before = walBytes();
    auto results = f.RunQueuedBehindOne({Insert(1, Kind::Refused), Insert(2, Kind::Failed), Insert(3, Kind::Refused)});
    for (const auto& r : results) EXPECT_NE(r.kind, Kind::Done);
    EXPECT_EQ(f.commits.load(), 0);
    EXPECT_EQ(walBytes(), before) << "an error reply wrote to the log";
    EXPECT_EQ(f.tb.Scalar("SELECT COUNT(*) FROM t"), 0);

    // The writer goes on: the next work commits.
    EXPECT_EQ(f.writes.Run(Insert(4, Kind::Done)).kind, Kind::Done);
    EXPECT_EQ(f.commits.load(), 1);
    EXPECT_EQ(f.tb.Scalar("SELECT COUNT(*) FROM t"), 1);
}

}  // namespace
