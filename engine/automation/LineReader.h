#pragma once
// Reads text lines from a file descriptor (standard input for the console beside a window) on a
// worker thread and hands each one, without its line end, to the main thread through the
// main-thread queue, in order. A last line without a line end is handed over at end of input.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Engine::Automation {

class LineReader {
public:
    using OnLine = std::function<void(const std::string& line)>;
    static constexpr size_t kMaxLine = 1 << 20;  // longer lines are dropped, with a warning

    // Starts reading; onLine runs on the main thread during frames (in the main-thread queue).
    LineReader(int fd, OnLine onLine);
    // Stops reading (within a tenth of a second) and hands over no more lines, even those posted.
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool atEnd() const { return ended; }  // end of input or a read error

private:
    void run(int fd);
    std::shared_ptr<OnLine> target;  // shared with the posted callbacks; emptied on destruction
    std::atomic<bool> stopping{false}, ended{false};
    std::thread worker;
};

}  // namespace Engine::Automation
