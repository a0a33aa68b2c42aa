/*
 * Feeds a LineReader through a pipe and checks which lines reach its callback, in what order and
 * until when. The reader takes its input in the background and posts lines to the main-thread
 * queue, so the callback runs when a test pumps that queue.
 */
#include "engine/automation/LineReader.h"

#include "tests/engine/TestSupport.h"

#include "engine/Debug.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Engine::Automation::LineReader;

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        closeWrite();
        if (fd[0] >= 0) close(fd[0]);
    }
    void write(const std::string& s) { EXPECT_EQ(::write(fd[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); }
    // Setting the descriptor to -1 lets the destructor call this again after a test has closed the
    // end itself.
    void closeWrite() {
        if (fd[1] >= 0) close(fd[1]);
        fd[1] = -1;
    }
};

}  // namespace

TEST(LineReader, HandsLinesToTheMainThreadInOrder) {
    // The queue is shared by the whole process; tasks left by an earlier test would run here.
    Engine::MainThreadQueue::Main().Clear();
    Pipe p;
    std::vector<std::string> lines;
    LineReader reader(p.fd[0], [&](const std::string& l) { lines.push_back(l); });
    // The split inside "wait" checks that partial reads are joined; the carriage return is dropped
    // and the empty line still counts.
    p.write("tap \"PLAY\"\r\nwa");
    p.write("it 2\n\n");
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return lines.size() == 3; }, 5));
    p.write(std::string(LineReader::kMaxLine + 10, 'x') + "\nquit");  // an endless line is dropped
    p.closeWrite();                                                   // the last line needs no line end
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return reader.atEnd() && lines.size() == 4; }, 5));
    EXPECT_EQ(lines, (std::vector<std::string>{"tap \"PLAY\"", "wait 2", "", "quit"}));
}

TEST(LineReader, StopsPromptlyAndHandsOverNothingAfterwards) {
    Engine::MainThreadQueue::Main().Clear();
    Pipe p;
    std::vector<std::string> lines;
    auto reader = std::make_unique<LineReader>(p.fd[0], [&](const std::string& l) { lines.push_back(l); });
    p.write("screen\n");
    // Pumping here would deliver the line; waiting leaves it queued.
    ASSERT_TRUE(TestSupport::WaitUntil([] { return Engine::MainThreadQueue::Main().Pending() == 1; }))
        << "read and posted, not yet run";
    auto start = std::chrono::steady_clock::now();
    reader.reset();  // its input is still open
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(Engine::MainThreadQueue::Main().Pending(), 1u);
    // Runs the task that was still queued: with its reader gone it must not call back.
    TestSupport::PumpUntil([] { return false; }, 0.1);
    EXPECT_TRUE(lines.empty());
}
