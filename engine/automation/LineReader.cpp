/*
 * Polls a descriptor on a worker thread, cuts what it reads into lines and posts each to the
 * main-thread queue. Posted callbacks hold the shared target and not the reader, so they may run
 * after it is gone and then find an empty function.
 */
#include "engine/automation/LineReader.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Engine::Automation {

LineReader::LineReader(int fd, OnLine onLine) : target(std::make_shared<OnLine>(std::move(onLine))) {
    worker = std::thread([this, fd] { run(fd); });
}

LineReader::~LineReader() {
    stopping = true;
    if (worker.joinable()) worker.join();
    *target = nullptr;
}

void LineReader::run(int fd) {
    auto deliver = [this](std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        MainThreadQueue::Main().Post([t = target, line = std::move(line)] {
            if (*t) (*t)(line);
        });
    };
    std::string pending;
    bool dropping = false;
    char buf[4096];
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        // The 100 ms timeout lets the loop notice stopping while no input arrives; a plain read
        // would block the join in the destructor.
        int n = ::poll(&p, 1, 100);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (p.revents & POLLNVAL)) break;
        if (n == 0) continue;
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buf[i] == '\n') {
                if (!dropping) deliver(std::move(pending));
                pending.clear();
                dropping = false;
            } else if (!dropping) {
                pending += buf[i];
                // A line of exactly kMaxLine bytes is kept. One byte more drops it, and dropping
                // then discards the rest up to the next '\n', so its tail is not taken for a new
                // line.
                if (pending.size() > kMaxLine) {
                    Debug::LogWarning("[CONSOLE] an input line of more than " + std::to_string(kMaxLine) +
                                      " bytes was dropped");
                    pending.clear();
                    dropping = true;
                }
            }
        }
    }
    if (!stopping && !pending.empty() && !dropping) deliver(std::move(pending));
    ended = true;
}

}  // namespace Engine::Automation
