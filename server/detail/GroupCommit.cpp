#include "server/detail/GroupCommit.h"

#include "engine/Debug.h"

#include <algorithm>

namespace Server::detail {

namespace {
WriteResult unavailable() { return {WriteResult::Kind::Failed, "the store is not available", {}, false}; }
}  // namespace

GroupCommit::GroupCommit(std::unique_ptr<Connection> writer, Committed c)
    : db(std::move(writer)), committed(std::move(c)) {}

WriteResult GroupCommit::Run(const WriteWork& work) {
    Job job{&work, {}, false, {}};
    std::unique_lock lock(mu);
    queue.push_back(&job);
    job.wake.wait(lock, [&] { return job.done || (!leading && queue.front() == &job); });
    if (job.done) return std::move(job.result);

    // This writer leads: its batch holds every work queued so far. While more are queued it goes on
    // (a bounded number of batches), so that no commit waits for another thread to wake up and lead.
    leading = true;
    for (int round = 0; round < kMaxRounds && !queue.empty(); ++round) {
        const size_t n = std::min(queue.size(), kMaxBatch);
        std::vector<Job*> batch(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
        lock.unlock();
        runBatch(batch);
        lock.lock();
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
        for (Job* j : batch) {
            j->done = true;
            if (j != &job) j->wake.notify_one();
        }
    }
    leading = false;
    if (!queue.empty()) queue.front()->wake.notify_one();
    return std::move(job.result);
}

size_t GroupCommit::Queued() const {
    std::lock_guard lock(mu);
    return queue.size();
}

bool GroupCommit::tryBatch(const std::vector<Job*>& jobs, size_t& failed) {
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& j = *jobs[i];
        bool kept = false;
        try {
            db->Savepoint();
            j.result = (*j.work)(*db);
            if (j.result.kind == WriteResult::Kind::Done) {
                db->ReleaseSavepoint();
                kept = true;
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[SERVER] write: ") + e.what());
            j.result = {WriteResult::Kind::Failed, "internal error", {}, false};
        }
        if (!kept && !db->RollbackToSavepoint()) {
            failed = i;
            return false;
        }
    }
    return true;
}

void GroupCommit::runBatch(const std::vector<Job*>& batch) {
    std::vector<Job*> jobs = batch;
    while (!jobs.empty()) {
        try {
            db->Begin(true);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[SERVER] write: ") + e.what());
            for (Job* j : jobs) j->result = unavailable();
            return;
        }
        size_t failed = 0;
        if (!tryBatch(jobs, failed)) {
            // SQLite ended the transaction: the work that caused it keeps its failure, the others
            // run again in a new one.
            db->Rollback();
            jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(failed));
            continue;
        }
        // A batch of refusals and failures changed nothing: it is rolled back, costing no commit.
        if (std::none_of(jobs.begin(), jobs.end(),
                         [](const Job* j) { return j->result.kind == WriteResult::Kind::Done; })) {
            db->Rollback();
            return;
        }
        try {
            db->Commit();
        } catch (const std::exception& e) {
            db->Rollback();
            Engine::Debug::LogError(std::string("[SERVER] write: ") + e.what());
            for (Job* j : jobs) j->result = unavailable();
            return;
        }
        std::vector<int64_t> players;
        bool all = false;
        for (Job* j : jobs) {
            if (j->result.kind != WriteResult::Kind::Done) continue;
            players.insert(players.end(), j->result.touched.begin(), j->result.touched.end());
            all = all || j->result.touchedAll;
        }
        committed(players, all);
        return;
    }
}

}  // namespace Server::detail
