#include "engine/Json.h"

#include <algorithm>
#include <charconv>

namespace Engine::Json::detail {
namespace {
bool isWs(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Printable ASCII other than the quote and the backslash.
bool plain(char c) { return c >= 0x20 && c != '"' && c != '\\' && static_cast<unsigned char>(c) < 0x80; }

// Checks the whole text against the JSON grammar and the direct reader's limits. Iterative, so
// deep nesting cannot exhaust the stack.
class Checker {
public:
    explicit Checker(std::string_view t) : p(t.data()), e(t.data() + t.size()) {}

    bool run() {
        ws();
        if (!value()) return false;
        ws();
        return p == e;
    }

private:
    enum Kind : char { Array, Object };
    static constexpr size_t kMaxDepth = 256;

    void ws() {
        while (p < e && isWs(*p)) ++p;
    }

    bool literal(std::string_view word) {
        if (static_cast<size_t>(e - p) < word.size() || std::string_view(p, word.size()) != word) return false;
        p += word.size();
        return true;
    }

    // A string of printable ASCII with the short escapes; `raw` receives the text between the quotes.
    bool string(std::string_view* raw, bool allowEscapes) {
        ++p;  // opening quote
        const char* start = p;
        while (p < e) {
            while (p < e && plain(*p)) ++p;
            if (p == e) break;
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                if (raw) *raw = std::string_view(start, static_cast<size_t>(p - start));
                ++p;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                if (!allowEscapes || ++p == e) return false;
                switch (*p) {
                    case '"':
                    case '\\':
                    case '/':
                    case 'b':
                    case 'f':
                    case 'n':
                    case 'r':
                    case 't': break;
                    default: return false;  // \u escapes are left to the general parser
                }
            }
            ++p;
        }
        return false;
    }

    // A number beyond the double range is left to the general parser, which refuses an overflow
    // wherever it stands (also in a member the direct reader would skip).
    bool number() {
        const char* start = p;
        if (p < e && *p == '-') ++p;
        if (p == e || !isDigit(*p)) return false;
        const char* digits = p;
        if (*p == '0') ++p;
        else
            while (p < e && isDigit(*p)) ++p;
        bool mayOverflow = p - digits > 300;
        if (p < e && *p == '.') {
            ++p;
            if (p == e || !isDigit(*p)) return false;
            while (p < e && isDigit(*p)) ++p;
        }
        if (p < e && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < e && (*p == '+' || *p == '-')) ++p;
            if (p == e || !isDigit(*p)) return false;
            while (p < e && isDigit(*p)) ++p;
            mayOverflow = true;
        }
        if (!mayOverflow) return true;
        double v;
        return std::from_chars(start, p, v).ec == std::errc();
    }

    // Keys of the open objects, for the duplicate check (a duplicate is left to the general parser,
    // which keeps the last value).
    bool closeObject() {
        size_t from = keyStart.back();
        keyStart.pop_back();
        size_t n = keys.size() - from;
        bool unique = true;
        if (n <= 16) {
            for (size_t i = from; i < keys.size() && unique; ++i)
                for (size_t j = i + 1; j < keys.size() && unique; ++j) unique = keys[i] != keys[j];
        } else {
            std::vector<std::string_view> sorted(keys.begin() + static_cast<long>(from), keys.end());
            std::sort(sorted.begin(), sorted.end());
            unique = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
        }
        keys.resize(from);
        return unique;
    }

    bool value() {
        for (;;) {
            // One value starts at p.
            if (p == e) return false;
            char c = *p;
            if (c == '{' || c == '[') {
                if (stack.size() >= kMaxDepth) return false;
                ++p;
                ws();
                if (c == '{') {
                    stack.push_back(Object);
                    keyStart.push_back(keys.size());
                    if (p < e && *p == '}') {
                        ++p;
                        if (!closeObject()) return false;
                        stack.pop_back();
                    } else if (!key()) return false;
                    else continue;
                } else {
                    stack.push_back(Array);
                    if (p < e && *p == ']') {
                        ++p;
                        stack.pop_back();
                    } else continue;
                }
            } else if (c == '"') {
                if (!string(nullptr, true)) return false;
            } else if (c == 't') {
                if (!literal("true")) return false;
            } else if (c == 'f') {
                if (!literal("false")) return false;
            } else if (c == 'n') {
                if (!literal("null")) return false;
            } else if (!number()) {
                return false;
            }
            // After a value: close containers or go on to the next member or element.
            for (;;) {
                if (stack.empty()) return true;
                ws();
                if (p == e) return false;
                if (*p == ',') {
                    ++p;
                    ws();
                    if (stack.back() == Object && !key()) return false;
                    break;
                }
                char close = stack.back() == Object ? '}' : ']';
                if (*p != close) return false;
                ++p;
                if (stack.back() == Object && !closeObject()) return false;
                stack.pop_back();
            }
        }
    }

    // A member's key and colon; leaves p at the member's value.
    bool key() {
        if (p == e || *p != '"') return false;
        std::string_view raw;
        if (!string(&raw, false)) return false;
        keys.push_back(raw);
        ws();
        if (p == e || *p != ':') return false;
        ++p;
        ws();
        return true;
    }

    const char* p;
    const char* e;
    std::vector<Kind> stack;
    std::vector<std::string_view> keys;
    std::vector<size_t> keyStart;
};
}  // namespace

bool DirectReadable(std::string_view text) { return Checker(text).run(); }

bool Cursor::null() {
    if (e - p >= 4 && p[0] == 'n' && p[1] == 'u' && p[2] == 'l' && p[3] == 'l') {
        p += 4;
        return true;
    }
    return false;
}

bool Cursor::boolean(bool& v) {
    if (e - p >= 4 && std::string_view(p, 4) == "true") {
        p += 4;
        v = true;
        return true;
    }
    if (e - p >= 5 && std::string_view(p, 5) == "false") {
        p += 5;
        v = false;
        return true;
    }
    return false;
}

bool Cursor::string(std::string& out) {
    if (p == e || *p != '"') return false;
    const char* start = ++p;
    while (*p != '"' && *p != '\\') ++p;  // checked text: a closing quote follows
    out.assign(start, static_cast<size_t>(p - start));
    while (*p == '\\') {
        ++p;
        char c = *p++;
        switch (c) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: out += c; break;  // " \ /
        }
        start = p;
        while (*p != '"' && *p != '\\') ++p;
        out.append(start, static_cast<size_t>(p - start));
    }
    ++p;
    return true;
}

std::string_view Cursor::key() {
    const char* start = ++p;  // keys hold no escapes (checked)
    while (*p != '"') ++p;
    std::string_view k(start, static_cast<size_t>(p - start));
    ++p;
    ws();
    ++p;  // colon
    ws();
    return k;
}

// Plain integers of up to 18 digits: the general parser reads them to the same value.
bool Cursor::integer(int64_t& v) {
    const char* s = p;
    bool negative = s < e && *s == '-';
    if (negative) ++s;
    const char* digits = s;
    uint64_t x = 0;
    while (s < e && isDigit(*s)) x = x * 10 + static_cast<uint64_t>(*s++ - '0');
    size_t n = static_cast<size_t>(s - digits);
    if (n == 0 || n > 18) return false;
    if (s < e && (*s == '.' || *s == 'e' || *s == 'E')) return false;
    v = negative ? -static_cast<int64_t>(x) : static_cast<int64_t>(x);
    p = s;
    return true;
}

// Numbers with a fraction or an exponent (long integers are left to the general parser, whose
// integer conversions differ from a decimal read).
bool Cursor::number(double& v) {
    const char* s = p;
    bool fractional = false;
    while (s < e && (isDigit(*s) || *s == '-' || *s == '+' || *s == '.' || *s == 'e' || *s == 'E')) {
        fractional = fractional || *s == '.' || *s == 'e' || *s == 'E';
        ++s;
    }
    if (!fractional) return false;
    auto [end, ec] = std::from_chars(p, s, v);
    if (ec != std::errc() || end != s) return false;  // out of range: left to the general parser
    p = s;
    return true;
}

bool Cursor::isNumberStart() const { return p < e && (*p == '-' || isDigit(*p)); }

void Cursor::skip() {
    int depth = 0;
    do {
        ws();
        char c = *p;
        if (c == '"') {
            ++p;
            while (*p != '"') p += *p == '\\' ? 2 : 1;
            ++p;
        } else if (c == '{' || c == '[') {
            ++depth;
            ++p;
        } else if (c == '}' || c == ']') {
            --depth;
            ++p;
        } else if (c == ',' || c == ':') {
            ++p;
        } else {
            while (p < e && !isWs(*p) && *p != ',' && *p != '}' && *p != ']') ++p;
        }
    } while (depth > 0);
}

void AppendString(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    for (unsigned char c : s)
        if (c >= 0x80) {
            // Multi-byte and ill-formed UTF-8: the general writer's rules (ill-formed bytes replaced).
            out += Value(std::string(s)).dump(-1, ' ', false, Value::error_handler_t::replace);
            return;
        }
    out += '"';
    const char* run = s.data();
    const char* end = s.data() + s.size();
    for (const char* q = run; q < end; ++q) {
        unsigned char c = static_cast<unsigned char>(*q);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(run, static_cast<size_t>(q - run));
        run = q + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
        }
    }
    out.append(run, static_cast<size_t>(end - run));
    out += '"';
}

void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(end - buf));
}

void AppendNumber(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void AppendNumber(std::string& out, uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void AppendValue(std::string& out, const Value& v) { out += v.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace Engine::Json::detail
