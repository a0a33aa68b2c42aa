/*
 * Sends each log message to stderr, to the live LogCapture objects and then to the registered
 * listeners. Console and captures are served under one global lock, while listeners run with no
 * lock of this code held, on a snapshot of their list. A handler may therefore add or remove
 * listeners, or log again, without deadlock, though one that logs unconditionally calls itself
 * without end.
 */
#include "engine/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace Engine {
namespace {
// Created on first use, so logging also works while other files' static objects are being
// constructed.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> c;
    return c;
}
std::atomic<bool> consoleOn{true};
}  // namespace

LogListeners::Handle LogListeners::Add(Handler handler) {
    // An empty handler is not stored, and 0 tells the caller so.
    if (!handler) return 0;
    std::lock_guard lock(mu);
    // Changes a copy and swaps it in, so a Raise in progress keeps walking its own unchanged list.
    auto grown = std::make_shared<List>(*list);
    grown->emplace_back(++next, std::make_shared<const Handler>(std::move(handler)));
    list = std::move(grown);
    return next;
}

void LogListeners::Remove(Handle handle) {
    std::lock_guard lock(mu);
    auto kept = std::make_shared<List>(*list);
    // An unknown handle matches nothing and is harmless.
    std::erase_if(*kept, [&](const auto& entry) { return entry.first == handle; });
    list = std::move(kept);
}

bool LogListeners::Empty() const {
    std::lock_guard lock(mu);
    return list->empty();
}

void LogListeners::Raise(const std::string& message, const std::string& stack, LogType type) const {
    std::shared_ptr<const List> now;
    {
        std::lock_guard lock(mu);
        // Holding the old list keeps its handlers alive; one removed during this Raise can still
        // receive the current message.
        now = list;
    }
    for (const auto& entry : *now) (*entry.second)(message, stack, type);
}

LogListeners& Debug::logMessageReceived() {
    static LogListeners listeners;
    return listeners;
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogException(std::string_view m) { Write(LogType::Exception, m); }

void Debug::SetConsoleOutput(bool on) { consoleOn = on; }
bool Debug::ConsoleOutput() { return consoleOn; }

void Debug::Write(LogType type, std::string_view message, std::string_view stack) {
    {
        std::lock_guard lock(sinkMutex());
        if (consoleOn) {
            const char* prefix = type == LogType::Warning ? "warning: " : (type == LogType::Log ? "" : "error: ");
            // The length is passed along because a string_view need not end in a null character.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
        }
        // Takes each capture's lock inside the global one; code holding a capture's lock must not
        // log, or the two could block each other.
        for (auto* c : captures()) c->add(type, message);
    }
    auto& ev = logMessageReceived();
    // Skips building the two strings when nobody listens.
    if (!ev.Empty()) ev.Raise(std::string(message), std::string(stack), type);
}

LogCapture::LogCapture() {
    std::lock_guard lock(sinkMutex());
    // Registers its own address, so the object must stay in place until its destructor removes it.
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    // Waits for a Write in progress, so no thread is still adding to this capture when its members
    // go away.
    std::lock_guard lock(sinkMutex());
    auto& c = captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
void LogCapture::add(LogType t, std::string_view m) {
    std::lock_guard lock(mu);
    entries.push_back({t, std::string(m)});
}
std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(mu);
    return entries;
}
std::vector<std::string> LogCapture::Messages(std::string_view containing) const {
    std::lock_guard lock(mu);
    std::vector<std::string> out;
    for (auto& e : entries)
        if (containing.empty() || e.message.find(containing) != std::string::npos) out.push_back(e.message);
    return out;
}
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mu);
    // An empty text is found in any message, so it counts all entries.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& e) { return e.message.find(text) != std::string::npos; }));
}
void LogCapture::Clear() {
    std::lock_guard lock(mu);
    entries.clear();
}

}  // namespace Engine
