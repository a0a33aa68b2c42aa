#pragma once
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {

// What a local service was asked, in order: each call kept as a line and logged with the
// service's tag ("[TAG] line"). Record and Calls from any thread.
// A number in a call line: the shortest text that reads back as the same value ("0.25", "120",
// "1e-07"), invariant of the process locale.
std::string NumberText(double value);
std::string NumberText(float value);

class CallLog {
public:
    explicit CallLog(std::string tag) : tag(std::move(tag)) {}

    void Record(std::string call);
    std::vector<std::string> Calls() const;

private:
    const std::string tag;
    mutable std::mutex mu;
    std::vector<std::string> calls;  // guarded by mu
};

}  // namespace Sdk
