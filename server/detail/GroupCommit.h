#pragma once
// Internal: the backend's write transactions. Writers queue their work; the writer at the front of
// the queue runs every queued work as one batch in one transaction on the store's writer connection,
// each work inside a savepoint of its own (a refused or failed work is undone alone), commits once,
// and only then answers every writer of the batch; it leads the next batches too while writers
// queue, up to kMaxRounds, then hands over to the front writer. A batch with nothing kept (every
// work refused or failed) is rolled back instead: an error reply costs no commit. A commit is
// durable as the store's settings make it (WAL, synchronous=NORMAL: it survives a crash of the
// process).
#include "server/Store.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Server::detail {

struct WriteResult {
    enum class Kind { Done, Refused, Failed };
    Kind kind = Kind::Failed;
    std::string body;              // the reply; for Refused and Failed the error message
    std::vector<int64_t> touched;  // Done: the players the work may have changed
    bool touchedAll = false;
};

// Runs inside the batch's transaction; may run more than once (a batch whose transaction SQLite
// ends is run again without the work that ended it), so it must depend only on the store.
using WriteWork = std::function<WriteResult(Connection&)>;

class GroupCommit {
public:
    // `committed` is called after each durable commit, before any writer of it is answered (not for a
    // batch rolled back whole).
    using Committed = std::function<void(const std::vector<int64_t>& players, bool all)>;
    GroupCommit(std::unique_ptr<Connection> writer, Committed committed);
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Returns once the work's batch is committed (or undone). Never throws.
    WriteResult Run(const WriteWork& work);
    // The works queued and not yet answered, a running batch's included.
    size_t Queued() const;

    static constexpr size_t kMaxBatch = 64;
    static constexpr int kMaxRounds = 8;  // batches one writer leads before it hands over

private:
    struct Job {
        const WriteWork* work;
        WriteResult result;
        bool done = false;
        std::condition_variable wake;
    };
    void runBatch(const std::vector<Job*>& batch);
    // Runs the works in one transaction; false when SQLite ended it at `failed` (whose result is kept).
    bool tryBatch(const std::vector<Job*>& jobs, size_t& failed);

    std::unique_ptr<Connection> db;  // used by the leading writer only
    Committed committed;
    mutable std::mutex mu;
    std::deque<Job*> queue;  // guarded by mu; the front leads when no one does
    bool leading = false;    // guarded by mu
};

}  // namespace Server::detail
