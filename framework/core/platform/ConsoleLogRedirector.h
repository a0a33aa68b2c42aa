#pragma once
#include <mutex>
#include <streambuf>
#include <string>

namespace ZeltoExternals {

// Collects console text and hands each finished line to the engine log as "[CONSOLE] " + text.
class ConsoleLogWriter : public std::streambuf {
public:
    void Write(const std::string& text);
    void Flush();

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    std::mutex mu;
    std::string collected;
};

// Sends the process's standard output and error streams (std::cout, std::cerr) to the engine log.
class ConsoleLogRedirector {
public:
    static void Redirect();
    static void Restore();
    static bool Redirected();
};

}  // namespace ZeltoExternals
