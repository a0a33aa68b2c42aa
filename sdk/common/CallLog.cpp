#include "sdk/common/CallLog.h"

#include "engine/Debug.h"

#include <charconv>

namespace Sdk {

namespace {
template <class T>
std::string shortest(T value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}
}  // namespace

std::string NumberText(double value) { return shortest(value); }
std::string NumberText(float value) { return shortest(value); }

void CallLog::Record(std::string call) {
    Engine::Debug::Log(tag + " " + call);
    std::lock_guard lock(mu);
    calls.push_back(std::move(call));
}

std::vector<std::string> CallLog::Calls() const {
    std::lock_guard lock(mu);
    return calls;
}

}  // namespace Sdk
