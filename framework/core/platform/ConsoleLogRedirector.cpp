#include "framework/core/platform/ConsoleLogRedirector.h"

#include "engine/Debug.h"

#include <iostream>

namespace ZeltoExternals {
namespace {

struct Redirection {
    std::mutex mu;
    ConsoleLogWriter writer;
    std::streambuf* out = nullptr;  // the original buffers while redirected
    std::streambuf* err = nullptr;
};

Redirection& R() {
    static Redirection* r = new Redirection;  // outlives every static that may still print
    return *r;
}

}  // namespace

void ConsoleLogWriter::Write(const std::string& text) {
    std::string line;
    {
        std::lock_guard lock(mu);
        collected += text;
        if (collected.empty() || collected.back() != '\n') return;
        line.swap(collected);
    }
    line.pop_back();
    Engine::Debug::Log("[CONSOLE] " + line);
}

void ConsoleLogWriter::Flush() {
    std::string line;
    {
        std::lock_guard lock(mu);
        line.swap(collected);
    }
    if (!line.empty()) Engine::Debug::Log("[CONSOLE] " + line);
}

ConsoleLogWriter::int_type ConsoleLogWriter::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) Write(std::string(1, traits_type::to_char_type(ch)));
    return traits_type::not_eof(ch);
}

std::streamsize ConsoleLogWriter::xsputn(const char* s, std::streamsize n) {
    Write(std::string(s, static_cast<size_t>(n)));
    return n;
}

int ConsoleLogWriter::sync() { return 0; }

void ConsoleLogRedirector::Redirect() {
    auto& r = R();
    std::lock_guard lock(r.mu);
    if (r.out) return;
    r.out = std::cout.rdbuf(&r.writer);
    r.err = std::cerr.rdbuf(&r.writer);
}

void ConsoleLogRedirector::Restore() {
    auto& r = R();
    std::lock_guard lock(r.mu);
    if (!r.out) return;
    std::cout.rdbuf(r.out);
    std::cerr.rdbuf(r.err);
    r.out = r.err = nullptr;
    r.writer.Flush();
}

bool ConsoleLogRedirector::Redirected() {
    std::lock_guard lock(R().mu);
    return R().out != nullptr;
}

}  // namespace ZeltoExternals
