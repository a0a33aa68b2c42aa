#pragma once
#include "engine/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

// The log's listener list: listeners are added and removed from any thread; a raise calls the
// listeners of that moment outside any lock, so a listener may log, and one removed meanwhile may
// still get that raise's line (a listener keeps what it reaches alive itself).
class LogListeners {
public:
    using Handler = std::function<void(const std::string& message, const std::string& stack, LogType type)>;
    using Handle = uint64_t;

    Handle Add(Handler handler);
    void Remove(Handle handle);
    bool Empty() const;
    void Raise(const std::string& message, const std::string& stack, LogType type) const;

private:
    using List = std::vector<std::pair<Handle, std::shared_ptr<const Handler>>>;
    mutable std::mutex mu;
    std::shared_ptr<const List> list = std::make_shared<const List>();  // replaced whole under mu
    Handle next = 0;
};

// The engine console. Lines go to standard error as given (tags such as "[LOGIN]" kept).
// Safe from any thread; listeners of logMessageReceived run on the logging thread.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view what);
    static void Write(LogType type, std::string_view message, std::string_view stack = {});

    // Raised for every line: (message, stack text, kind), on the logging thread.
    static LogListeners& logMessageReceived();

    // Console output on or off (tests and the console front-end keep it off).
    static void SetConsoleOutput(bool on);
    static bool ConsoleOutput();
};

// Captures every log line while alive (tests).
class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    std::vector<std::string> Messages(std::string_view containing = {}) const;
    bool Contains(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;
    void Clear();

private:
    friend class Debug;
    void add(LogType t, std::string_view m);
    mutable std::mutex mu;
    std::vector<Entry> entries;
};

}  // namespace Engine
