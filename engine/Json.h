#pragma once
// JSON records: a record declares its fields once, in order, and is written and read by name.
//
//   struct DrawTime { int hours = 0; int minutes = 0; };
//   JSON_RECORD(DrawTime, hours, minutes)
//
//   std::string text = Engine::Json::ToJson(DrawTime{4, 30});      // {"hours":4,"minutes":30}
//   DrawTime t; std::string error;
//   bool ok = Engine::Json::FromJson(text, t, &error);
//
// Writing: keys in declaration order, case kept; an empty std::optional<std::string> is ""
// (or null with WriteOptions::nullTexts). Reading: a missing member keeps the field's initial
// value, an extra member is ignored, a member of the wrong type or malformed text is an error, and
// so is a number outside its field's range (checked before it is converted) or text after the
// document. Text with a duplicate member, or nested deeper than ReadOptions::maxDepth, is malformed
// on every path.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Json {

using Value = nlohmann::ordered_json;

struct WriteOptions {
    bool nullTexts = false;  // unset optional texts as null instead of ""
};

struct ReadOptions {
    // Containers open at once, the document itself included; text that opens one more is refused
    // at that container, before the levels below it cost memory (every record needs far fewer).
    size_t maxDepth = 256;
};

// Parses text; malformed JSON is an error, never an exception. The text is the whole document:
// anything after it but white space, a NUL byte included, is malformed. Members are checked for
// duplicates through an index while they are read, so the time grows with the text's size.
bool Parse(std::string_view text, Value& out, std::string* error = nullptr, const ReadOptions& o = {});

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class T, class C, class A>
struct IsMap<std::map<std::string, T, C, A>> : std::true_type {};

struct NoVisit {};
template <class T>
concept Record = requires(T& r) {
    RecordVisit(r, std::declval<NoVisit&>());
};

inline const char* kindOf(const Value& v) {
    switch (v.type()) {
        case Value::value_t::null: return "null";
        case Value::value_t::boolean: return "boolean";
        case Value::value_t::string: return "string";
        case Value::value_t::array: return "array";
        case Value::value_t::object: return "object";
        case Value::value_t::binary: return "binary";
        case Value::value_t::discarded: return "invalid";
        default: return "number";
    }
}

template <class T>
void write(Value& out, const T& v, const WriteOptions& o);

struct Writer {
    Value& obj;
    const WriteOptions& o;
    template <class F>
    void operator()(const char* name, const F& field) {
        write(obj[name], field, o);
    }
};

template <class T>
void write(Value& out, const T& v, const WriteOptions& o) {
    if constexpr (std::is_same_v<T, Value>) {
        out = v;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = v;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        out = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = v;
    } else if constexpr (IsOptional<T>::value) {
        if (v) write(out, *v, o);
        else if constexpr (std::is_same_v<typename T::value_type, std::string>)
            out = o.nullTexts ? Value(nullptr) : Value("");
        else out = nullptr;
    } else if constexpr (IsVector<T>::value) {
        out = Value::array();
        for (const auto& e : v) {
            Value item;
            write(item, e, o);
            out.push_back(std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        out = Value::object();
        for (const auto& [k, e] : v) write(out[k], e, o);
    } else {
        static_assert(Record<T>, "field type is not a JSON record (missing JSON_RECORD)");
        out = Value::object();
        Writer w{out, o};
        RecordVisit(const_cast<T&>(v), w);
    }
}

template <class T>
bool read(const Value& in, T& v, std::string& path, std::string& err);

struct Reader {
    const Value& obj;
    std::string& path;
    std::string& err;
    bool ok = true;
    template <class F>
    void operator()(const char* name, F& field) {
        if (!ok) return;
        auto it = obj.find(name);
        if (it == obj.end()) return;
        auto saved = path.size();
        path += path.empty() ? "" : ".";
        path += name;
        ok = read(*it, field, path, err);
        if (ok) path.resize(saved);
    }
};

inline std::string fieldName(const std::string& path) { return path.empty() ? std::string("<root>") : path; }

inline bool fail(std::string& err, const std::string& path, const char* expected, const Value& got) {
    err = "field '" + fieldName(path) + "': expected " + expected + ", got " + kindOf(got);
    return false;
}

inline bool outOfRange(std::string& err, const std::string& path) {
    err = "field '" + fieldName(path) + "': number out of range";
    return false;
}

// Whether an integer or a whole double fits T: checked before any conversion.
template <class T>
bool fits(int64_t x) {
    if constexpr (std::is_unsigned_v<T>) return x >= 0 && static_cast<uint64_t>(x) <= std::numeric_limits<T>::max();
    else return x >= std::numeric_limits<T>::min() && x <= std::numeric_limits<T>::max();
}
template <class T>
bool fits(uint64_t x) {
    return x <= static_cast<uint64_t>(std::numeric_limits<T>::max());
}
template <class T>
bool fitsWhole(double d) {
    const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);  // 2^digits, exact
    return d < top && (std::is_unsigned_v<T> ? d >= 0 : d >= -top);
}
// Whether a finite double fits the floating-point type T (infinities and NaN pass as they are).
template <class T>
bool fitsFloat(double d) {
    return !std::isfinite(d) || std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

template <class T>
bool read(const Value& in, T& v, std::string& path, std::string& err) {
    if constexpr (std::is_same_v<T, Value>) {
        v = in;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) return fail(err, path, "boolean", in);
        v = in.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U u{};
        if (!read(in, u, path, err)) return false;
        v = static_cast<T>(u);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (in.is_number_unsigned()) {
            uint64_t u = in.get<uint64_t>();
            if (!fits<T>(u)) return outOfRange(err, path);
            v = static_cast<T>(u);
            return true;
        }
        if (in.is_number_integer()) {
            int64_t i = in.get<int64_t>();
            if (!fits<T>(i)) return outOfRange(err, path);
            v = static_cast<T>(i);
            return true;
        }
        if (in.is_number_float()) {
            double d = in.get<double>();
            if (!std::isfinite(d) || std::floor(d) != d) return fail(err, path, "integer", in);
            if (!fitsWhole<T>(d)) return outOfRange(err, path);
            v = static_cast<T>(d);
            return true;
        }
        return fail(err, path, "integer", in);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) return fail(err, path, "number", in);
        if (in.is_number_float() && !fitsFloat<T>(in.get<double>())) return outOfRange(err, path);
        v = in.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.is_null()) {
            v.clear();
            return true;
        }
        if (!in.is_string()) return fail(err, path, "string", in);
        v = in.get<std::string>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            v.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!read(in, inner, path, err)) return false;
        v = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (in.is_null()) {
            v.clear();
            return true;
        }
        if (!in.is_array()) return fail(err, path, "array", in);
        T out;
        out.reserve(in.size());
        auto saved = path.size();
        for (size_t i = 0; i < in.size(); ++i) {
            typename T::value_type e{};
            path += '[';
            path += std::to_string(i);
            path += ']';
            if (!read(in[i], e, path, err)) return false;
            path.resize(saved);
            out.push_back(std::move(e));
        }
        v = std::move(out);
        return true;
    } else if constexpr (IsMap<T>::value) {
        if (in.is_null()) {
            v.clear();
            return true;
        }
        if (!in.is_object()) return fail(err, path, "object", in);
        T out;
        auto saved = path.size();
        for (auto it = in.begin(); it != in.end(); ++it) {
            typename T::mapped_type e{};
            path += '.';
            path += it.key();
            if (!read(it.value(), e, path, err)) return false;
            path.resize(saved);
            out.emplace(it.key(), std::move(e));
        }
        v = std::move(out);
        return true;
    } else {
        static_assert(Record<T>, "field type is not a JSON record (missing JSON_RECORD)");
        if (in.is_null()) return true;
        if (!in.is_object()) return fail(err, path, "object", in);
        Reader r{in, path, err};
        RecordVisit(v, r);
        return r.ok;
    }
}
// Direct text writer and reader. They give exactly what the value-tree path gives (ToValue then
// dump; Parse then FromValue) without building the tree. The reader takes only text it is sure of
// (see DirectReadable) and hands anything else, and every error, to the value-tree path.
// Strict JSON within the depth limit, ASCII strings, short escapes, unique keys.
bool DirectReadable(std::string_view text, size_t maxDepth);
void AppendString(std::string& out, std::string_view s);
void AppendNumber(std::string& out, double v);
void AppendNumber(std::string& out, int64_t v);
void AppendNumber(std::string& out, uint64_t v);
void AppendValue(std::string& out, const Value& v);

template <class T>
void emit(std::string& out, const T& v, const WriteOptions& o);

struct Emitter {
    std::string& out;
    const WriteOptions& o;
    bool first = true;
    template <class F>
    void operator()(const char* name, const F& field) {
        if (!first) out += ',';
        first = false;
        AppendString(out, name);
        out += ':';
        emit(out, field, o);
    }
};

template <class T>
void emit(std::string& out, const T& v, const WriteOptions& o) {
    if constexpr (std::is_same_v<T, Value>) {
        AppendValue(out, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        emit(out, static_cast<std::underlying_type_t<T>>(v), o);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T>) AppendNumber(out, static_cast<uint64_t>(v));
        else AppendNumber(out, static_cast<int64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, v);
    } else if constexpr (IsOptional<T>::value) {
        if (v) emit(out, *v, o);
        else if constexpr (std::is_same_v<typename T::value_type, std::string>) out += o.nullTexts ? "null" : "\"\"";
        else out += "null";
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            emit(out, static_cast<const typename T::value_type&>(e), o);
        }
        out += ']';
    } else if constexpr (IsMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v) {
            if (!first) out += ',';
            first = false;
            AppendString(out, k);
            out += ':';
            emit(out, e, o);
        }
        out += '}';
    } else {
        static_assert(Record<T>, "field type is not a JSON record (missing JSON_RECORD)");
        out += '{';
        Emitter w{out, o};
        RecordVisit(const_cast<T&>(v), w);
        out += '}';
    }
}

// A position in text that DirectReadable accepted.
struct Cursor {
    const char* p;
    const char* e;
    size_t maxDepth;
    void ws() {
        while (p < e && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }
    bool null();
    bool boolean(bool& v);
    bool string(std::string& out);
    bool integer(int64_t& v);
    bool number(double& v);
    bool isNumberStart() const;
    std::string_view key();  // at a member's opening quote; leaves the cursor at its value
    void skip();             // one value
    char peek() const { return p < e ? *p : '\0'; }
};

template <class T>
bool fastRead(Cursor& c, T& v);

struct FieldMatcher {
    Cursor& c;
    std::string_view key;
    bool matched = false;
    bool ok = true;
    template <class F>
    void operator()(const char* name, F& field) {
        if (matched || key != name) return;
        matched = true;
        ok = fastRead(c, field);
    }
};

// False when the value is not one the value-tree path would read the same way (or is an error).
template <class T>
bool fastRead(Cursor& c, T& v) {
    c.ws();
    if constexpr (std::is_same_v<T, Value>) {
        const char* start = c.p;
        c.skip();
        return Parse(std::string_view(start, static_cast<size_t>(c.p - start)), v, nullptr, {c.maxDepth});
    } else if constexpr (std::is_same_v<T, bool>) {
        return c.boolean(v);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> u{};
        if (!fastRead(c, u)) return false;
        v = static_cast<T>(u);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        int64_t x;
        if (!c.integer(x) || !fits<T>(x)) return false;
        v = static_cast<T>(x);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        int64_t x;
        if (c.integer(x)) {
            v = static_cast<T>(x);
            return true;
        }
        double d;
        if (!c.number(d) || !fitsFloat<T>(d)) return false;
        v = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (c.null()) {
            v.clear();
            return true;
        }
        return c.string(v);
    } else if constexpr (IsOptional<T>::value) {
        if (c.null()) {
            v.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!fastRead(c, inner)) return false;
        v = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (c.null()) {
            v.clear();
            return true;
        }
        if (c.peek() != '[') return false;
        ++c.p;
        T out;
        if constexpr (std::is_arithmetic_v<typename T::value_type> ||
                      std::is_same_v<typename T::value_type, std::string>)
            out.reserve(8);  // short lists of numbers and symbols: one allocation
        c.ws();
        if (c.peek() == ']') {
            ++c.p;
            v = std::move(out);
            return true;
        }
        for (;;) {
            typename T::value_type e{};
            if (!fastRead(c, e)) return false;
            out.push_back(std::move(e));
            c.ws();
            if (*c.p++ == ']') break;  // else a comma
        }
        v = std::move(out);
        return true;
    } else if constexpr (IsMap<T>::value) {
        if (c.null()) {
            v.clear();
            return true;
        }
        if (c.peek() != '{') return false;
        ++c.p;
        T out;
        c.ws();
        if (c.peek() == '}') {
            ++c.p;
            v = std::move(out);
            return true;
        }
        for (;;) {
            std::string_view k = c.key();
            typename T::mapped_type e{};
            if (!fastRead(c, e)) return false;
            out.insert_or_assign(std::string(k), std::move(e));
            c.ws();
            if (*c.p++ == '}') break;
            c.ws();
        }
        v = std::move(out);
        return true;
    } else {
        static_assert(Record<T>, "field type is not a JSON record (missing JSON_RECORD)");
        if (c.null()) return true;
        if (c.peek() != '{') return false;
        ++c.p;
        c.ws();
        if (c.peek() == '}') {
            ++c.p;
            return true;
        }
        for (;;) {
            FieldMatcher m{c, c.key()};
            RecordVisit(v, m);
            if (!m.ok) return false;
            if (!m.matched) c.skip();
            c.ws();
            if (*c.p++ == '}') break;
            c.ws();
        }
        return true;
    }
}
}  // namespace detail

template <class T>
Value ToValue(const T& record, const WriteOptions& o = {}) {
    Value v;
    detail::write(v, record, o);
    return v;
}

template <class T>
std::string ToJson(const T& record, const WriteOptions& o = {}) {
    std::string out;
    out.reserve(256);
    detail::emit(out, record, o);  // the same text as ToValue(record, o).dump(…, replace)
    return out;
}

// Reads a record from a parsed value; on failure `out` may be partly filled and error says why.
template <class T>
bool FromValue(const Value& v, T& out, std::string* error = nullptr) {
    std::string path, err;
    bool ok = detail::read(v, out, path, err);
    if (!ok && error) *error = err;
    return ok;
}

template <class T>
bool FromJson(std::string_view text, T& out, std::string* error = nullptr, const ReadOptions& o = {}) {
    if (detail::DirectReadable(text, o.maxDepth)) {
        detail::Cursor c{text.data(), text.data() + text.size(), o.maxDepth};
        if (detail::fastRead(c, out)) return true;
        // An error or a value the direct reader leaves alone: the value-tree path decides. It
        // rewrites every member the direct reader may have stored (keys are unique here).
    }
    Value v;
    if (!Parse(text, v, error, o)) return false;
    return FromValue(v, out, error);
}

}  // namespace Engine::Json

// Field list machinery (up to 128 fields).
#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...)                                                                                        \
    ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...)                                                                                       \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...)                                                                                       \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...)                                                                                       \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER(macro, a1, ...)                                                                    \
    macro(a1) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_HELPER
#define ENGINE_JSON_VISIT_FIELD(f) v(#f, r.f);

// Declares the fields of a record, in order. Use at namespace scope, in the record's namespace.
#define JSON_RECORD(Type, ...)                                                                                         \
    template <class V>                                                                                                 \
    inline void RecordVisit(Type& r, V& v) {                                                                           \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                                                     \
    }
