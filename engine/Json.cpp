#include "engine/Json.h"

#include "engine/Random.h"

#include <charconv>

namespace Engine::Json::detail {
namespace {
bool isWs(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Printable ASCII other than the quote and the backslash.
bool plain(char c) { return c >= 0x20 && c != '"' && c != '\\' && static_cast<unsigned char>(c) < 0x80; }

std::string tooDeep(size_t maxDepth) { return "malformed JSON: nested deeper than " + std::to_string(maxDepth); }
std::string duplicate(std::string_view key) {
    return "malformed JSON: duplicate member '" + std::string(key.substr(0, 64)) + "'";
}

// A polynomial hash modulo 2^61 - 1 at a base drawn once per process: two different keys share a
// value with a chance of about their length in 2^61, so no text can make its keys collide on purpose.
uint64_t keyHash(std::string_view key) {
    constexpr uint64_t prime = (uint64_t{1} << 61) - 1;
    static const uint64_t base = (uint64_t{1} << 32) + CryptoRandom::Next() % (prime - (uint64_t{1} << 33));
    uint64_t h = 0;
    for (unsigned char c : key) {
        unsigned __int128 x = static_cast<unsigned __int128>(h) * base + c + 1;
        h = static_cast<uint64_t>(x & prime) + static_cast<uint64_t>(x >> 61);
        h = (h & prime) + (h >> 61);
    }
    return h;
}

// The keys of one object's members, for the duplicate check: the first few are compared in turn,
// then found through an open-addressing index of member positions. keyAt(i) gives member i's key.
class KeySet {
public:
    // False when an earlier member has the key; otherwise it becomes the next member's.
    template <class KeyAt>
    bool add(std::string_view key, const KeyAt& keyAt) {
        const size_t pos = count;
        if (slots.empty() && pos < kCompared) {
            for (size_t i = 0; i < pos; ++i)
                if (keyAt(i) == key) return false;
        } else {
            if (2 * (pos + 1) > slots.size()) grow(pos, keyAt);
            if (!place(key, pos, keyAt)) return false;
        }
        ++count;
        return true;
    }

private:
    static constexpr size_t kCompared = 8;

    struct Slot {
        uint64_t hash;
        size_t member;  // position + 1; 0 is free
    };

    template <class KeyAt>
    void grow(size_t members, const KeyAt& keyAt) {
        size_t size = 64;
        while (size < 4 * members) size *= 2;
        slots.assign(size, Slot{0, 0});
        for (size_t i = 0; i < members; ++i) place(keyAt(i), i, keyAt);
    }

    template <class KeyAt>
    bool place(std::string_view key, size_t pos, const KeyAt& keyAt) {
        const size_t mask = slots.size() - 1;
        const uint64_t h = keyHash(key);
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = slots[i];
            if (s.member == 0) {
                s = {h, pos + 1};
                return true;
            }
            if (s.hash == h && keyAt(s.member - 1) == key) return false;
        }
    }

    std::vector<Slot> slots;
    size_t count = 0;
};

// Checks the whole text against the JSON grammar and the direct reader's limits. Iterative, so
// deep nesting cannot exhaust the stack.
class Checker {
public:
    Checker(std::string_view t, size_t maxDepth) : p(t.data()), e(t.data() + t.size()), maxDepth(maxDepth) {}

    bool run() {
        ws();
        if (!value()) return false;
        ws();
        return p == e;
    }

private:
    enum Kind : char { Array, Object };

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

    // A duplicate is left to the general parser, which names it.
    void closeObject() {
        keys.resize(keyStart.back());
        keyStart.pop_back();
        keySets.pop_back();
    }

    bool value() {
        for (;;) {
            // One value starts at p.
            if (p == e) return false;
            char c = *p;
            if (c == '{' || c == '[') {
                if (stack.size() >= maxDepth) return false;
                ++p;
                ws();
                if (c == '{') {
                    stack.push_back(Object);
                    keyStart.push_back(keys.size());
                    keySets.emplace_back();
                    if (p < e && *p == '}') {
                        ++p;
                        closeObject();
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
                if (stack.back() == Object) closeObject();
                stack.pop_back();
            }
        }
    }

    // A member's key and colon; leaves p at the member's value.
    bool key() {
        if (p == e || *p != '"') return false;
        std::string_view raw;
        if (!string(&raw, false)) return false;
        const size_t from = keyStart.back();
        if (!keySets.back().add(raw, [&](size_t i) { return keys[from + i]; })) return false;
        keys.push_back(raw);
        ws();
        if (p == e || *p != ':') return false;
        ++p;
        ws();
        return true;
    }

    const char* p;
    const char* e;
    const size_t maxDepth;
    std::vector<Kind> stack;
    std::vector<std::string_view> keys;  // of the open objects, outermost first
    std::vector<size_t> keyStart;        // where each open object's keys start
    std::vector<KeySet> keySets;
};

// Builds the value tree from the general parser's events. Refuses a container beyond the depth
// limit when it opens, and a duplicate member at its key. An object's members are gathered apart
// and moved into it when it closes: no search for a key, and no copy of a member when they grow.
class TreeBuilder {
public:
    TreeBuilder(Value& root, size_t maxDepth) : root(root), maxDepth(maxDepth) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Value::number_integer_t v) { return put(v); }
    bool number_unsigned(Value::number_unsigned_t v) { return put(v); }
    bool number_float(Value::number_float_t v, const Value::string_t&) { return put(v); }
    bool string(Value::string_t& v) { return put(std::move(v)); }
    bool binary(Value::binary_t&) { return false; }  // not in JSON text
    bool start_object(size_t) { return open(Value::value_t::object); }
    bool start_array(size_t) { return open(Value::value_t::array); }
    bool end_array() {
        frames.pop_back();
        return true;
    }

    bool end_object() {
        Frame& f = frames.back();
        auto& object = static_cast<Value::object_t::Container&>(f.value->get_ref<Value::object_t&>());
        object.reserve(f.members.size());
        for (auto& [k, v] : f.members) object.emplace_back(std::move(k), std::move(v));
        frames.pop_back();
        return true;
    }

    bool key(Value::string_t& k) {
        Frame& f = frames.back();
        if (!f.keys.add(k, [&](size_t i) -> std::string_view { return f.members[i].first; })) {
            error = duplicate(k);
            return false;
        }
        member = &f.members.emplace_back(std::move(k), nullptr).second;
        return true;
    }

    template <class Exception>
    bool parse_error(size_t, const std::string&, const Exception&) {
        error = "malformed JSON";
        return false;
    }

    std::string error;

private:
    struct Frame {
        Value* value;
        std::vector<std::pair<std::string, Value>> members;  // of an object, until it closes
        KeySet keys;
    };

    // Stores a value where the parser is: the root, an array's next element or the member whose key came last.
    template <class T>
    bool put(T&& v) {
        last = frames.empty() ? &(root = Value(std::forward<T>(v)))
               : frames.back().value->is_array()
                   ? &frames.back().value->get_ref<Value::array_t&>().emplace_back(std::forward<T>(v))
                   : &(*member = Value(std::forward<T>(v)));
        return true;
    }

    bool open(Value::value_t kind) {
        if (frames.size() >= maxDepth) {
            error = tooDeep(maxDepth);
            return false;
        }
        put(kind);
        frames.push_back({last, {}, {}});
        return true;
    }

    Value& root;
    const size_t maxDepth;
    std::vector<Frame> frames;
    Value* member = nullptr;
    Value* last = nullptr;
};
}  // namespace

bool DirectReadable(std::string_view text, size_t maxDepth) { return Checker(text, maxDepth).run(); }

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

namespace Engine::Json {

bool Parse(std::string_view text, Value& out, std::string* error, const ReadOptions& o) {
    Value tree;
    detail::TreeBuilder builder(tree, o.maxDepth);
    // The general parser would end the text at a NUL byte.
    bool ok = text.find('\0') == std::string_view::npos &&
              Value::sax_parse(text.begin(), text.end(), &builder, Value::input_format_t::json, true, false);
    if (!ok) {
        out = Value(Value::value_t::discarded);
        if (error) *error = builder.error.empty() ? "malformed JSON" : builder.error;
        return false;
    }
    out = std::move(tree);
    return true;
}

}  // namespace Engine::Json
