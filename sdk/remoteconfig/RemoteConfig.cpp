/*
 * Keeps remote-config values as text and moves them through three maps: FetchAsync copies remote
 * into fetched, ActivateAsync copies fetched into active, and GetValue looks in active before
 * defaults. A value set with SetRemoteValues therefore shows only after a fetch that reaches the
 * server and a later activation. The active map is also written to a JSON file and reread when the
 * path in use changes. The views of ConfigValue parse the text on each call and throw ValueError
 * where the Parse functions return nothing. The maps are shared under mu, which is released before
 * a fetch continuation runs.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include "sdk/common/TextFile.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <system_error>

namespace Sdk::RemoteConfig {

namespace {
// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
// Unlike std::isspace, this does not depend on the C locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Returns an empty optional so that a parser can report and leave in one statement. The message
// quotes the text as the caller gave it, before trimming.
template <class T>
std::optional<T> failed(std::string* why, std::string_view text, const char* what) {
    if (why) *why = "ConfigValue '" + std::string(text) + "' is not " + what;
    return std::nullopt;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so a char above 127 must go
    // through unsigned char first.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string ToText(const Value& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&value)) {
        char buf[64];
        // std::to_chars writes no terminating zero, so the string is cut at r.ptr. Without a
        // precision it gives the shortest text that reads back exactly: 0.1 becomes "0.1".
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    return std::get<std::string>(value);
}

const char* ToString(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue: return "Static";
        case ValueSource::RemoteValue: return "Remote";
        case ValueSource::DefaultValue: return "Default";
    }
    // Reached only by a number cast to ValueSource that matches no enumerator.
    return "Static";
}

// std::from_chars takes '-' but not '+', so the sign is removed by hand and only a minus is put
// back. " +42 " is trimmed to "+42", reduced to "42" and read as 42.
std::optional<int64_t> ParseLong(std::string_view text, std::string* why) {
    std::string_view s = trimmed(text);
    bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    // Catches a lone sign, and also a second one: "--5" still holds "-5" after one sign is
    // removed, and '-' is no digit.
    if (s.empty() || !std::all_of(s.begin(), s.end(), isDigit)) return failed<int64_t>(why, text, "a 64-bit integer");
    std::string digits(negative ? "-" : "");
    digits += s;
    int64_t value = 0;
    // The minus must be present during the conversion: 9223372036854775808 is out of range on its
    // own, but fits with a minus in front.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return failed<int64_t>(why, text, "a 64-bit integer");
    return value;
}

// Walks the text once and copies what std::from_chars can read into clean, dropping a plus sign
// and the commas: "+1,234.5e3" becomes "1234.5e3" and reads as 1234500.
std::optional<double> ParseDouble(std::string_view text, std::string* why) {
    std::string_view s = trimmed(text);
    std::string clean;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    size_t digits = 0;
    // A comma counts only after a first digit, so ",5" fails. Group sizes are not checked: "1,2"
    // reads as 12.
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == ',' && digits > 0)); ++i)
        if (s[i] != ',') clean += s[i], ++digits;
    if (i < s.size() && s[i] == '.') {
        clean += s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i) clean += s[i], ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "."
    // fails. Words such as "inf" or "nan" also end here and never reach std::from_chars.
    if (digits == 0) return failed<double>(why, text, "a number");
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        size_t exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) clean += s[i], ++exponentDigits;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (exponentDigits == 0) return failed<double>(why, text, "a number");
    }
    // The walk stops at the first character that does not fit, so "12px" ends at 'p' and is
    // refused as a whole.
    if (i != s.size()) return failed<double>(why, text, "a number");
    double value = 0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // A well-formed number can still fail here: "1e999" is beyond the double range.
    if (ec != std::errc() || end != clean.data() + clean.size()) return failed<double>(why, text, "a number");
    return value;
}

std::optional<bool> ParseBoolean(std::string_view text, std::string* why) {
    static const std::set<std::string> yes{"1", "true", "t", "yes", "y", "on"};
    static const std::set<std::string> no{"0", "false", "f", "no", "n", "off", ""};
    // Both sets hold lower-case words, so "TRUE" and "On" match only after this step. The text is
    // not trimmed, so " true" fails, unlike " 1 " in the number parsers.
    std::string l = lower(text);
    if (yes.count(l)) return true;
    if (no.count(l)) return false;
    return failed<bool>(why, text, "a boolean value");
}

// ---- ConfigValue ----

namespace {
// The returned reference points into v, so it must not outlive that ConfigValue.
const std::string& dataOf(const ConfigValue& v, const char* view) {
    if (!v.Data)
        throw ValueError("The service holds no value for the key",
                         std::string("at Sdk::RemoteConfig::ConfigValue::") + view + "()");
    return *v.Data;
}

// Missing data throws from dataOf before the parser runs, so the two failures carry different
// messages. A function pointer has no default arguments, hence the explicit second argument to
// parse.
template <class T>
T parsed(const ConfigValue& v, const char* view, std::optional<T> (*parse)(std::string_view, std::string*)) {
    const std::string& text = dataOf(v, view);
    std::string why;
    if (auto r = parse(text, &why)) return *r;
    throw ValueError(why, std::string("at Sdk::RemoteConfig::ConfigValue::") + view + "()");
}
}  // namespace

std::string ConfigValue::StringValue() const { return dataOf(*this, "StringValue"); }
int64_t ConfigValue::LongValue() const { return parsed<int64_t>(*this, "LongValue", ParseLong); }
double ConfigValue::DoubleValue() const { return parsed<double>(*this, "DoubleValue", ParseDouble); }
bool ConfigValue::BooleanValue() const { return parsed<bool>(*this, "BooleanValue", ParseBoolean); }

// ---- the local service ----

LocalRemoteConfig::LocalRemoteConfig(std::string path) : explicitPath(std::move(path)) {}

// Works out the path on each call, so a changed persistent data folder is noticed at the next use.
// Methods that read or replace active must call this first, with mu held.
void LocalRemoteConfig::loadActivated() {
    std::string path =
        explicitPath.empty() ? Engine::Device::persistentDataPath() + "/remote-config.json" : explicitPath;
    // The path is recorded before the file is read, so a missing or unreadable file is tried once
    // and not again at each GetValue.
    if (path == activatedPath) return;
    activatedPath = path;  // a new data folder: its own activated values
    active.clear();
    auto text = ReadTextFile(activatedPath);
    if (!text) return;
    std::string why;
    if (!Engine::Json::FromJson(*text, active, &why)) {
        // Drops whatever the failed read may have left, so that active is either the whole file or
        // empty.
        active.clear();
        Engine::Debug::LogWarning("[REMOTE CONF] The activated values in " + activatedPath + " cannot be read (" + why +
                                  "); none are active.");
    }
}

void LocalRemoteConfig::saveActivated() {
    // A failed write is only logged; the values stay active in memory.
    if (std::error_code ec = WriteTextFileAtomically(activatedPath, Engine::Json::ToJson(active)))
        Engine::Debug::LogWarning("[REMOTE CONF] The activated values cannot be kept in " + activatedPath + ": " +
                                  ec.message());
}

void LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, Value>& d) {
    std::lock_guard lock(mu);
    // The new defaults replace the earlier ones as a whole: a key absent from d loses its default.
    defaults.clear();
    for (const auto& [key, value] : d) defaults[key] = ToText(value);
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(bool)> continuation) {
    ++fetches;
    lastCacheExpiration = cacheExpirationSeconds;
    int64_t now = Engine::DeviceClock::UtcNowMs();
    bool cached;
    {
        std::lock_guard lock(mu);
        // With 5 s since the last fetch, an expiration of 12 gives 5000 < 12000 and the fetch
        // counts as cached; an expiration of 0 does not. Before a first successful fetch nothing
        // is cached.
        cached = lastFetchMs && static_cast<double>(now - *lastFetchMs) < cacheExpirationSeconds * 1000;
    }
    if (cached) {  // the last fetch is young enough: it stands, nothing is asked of the server
        // Uses a default script, so a failure set in fetchScript does not touch a cached answer.
        completions.Complete(CompletionScript{}, [continuation = std::move(continuation)] {
            if (continuation) continuation(true);
        });
        return;
    }
    // The outcome is fixed when the fetch is asked for; changing fetchScript.fail later affects
    // only later fetches.
    bool fail = fetchScript.fail;
    completions.Complete(fetchScript, [this, fail, now, continuation = std::move(continuation)] {
        if (fail) {
            Engine::Debug::LogWarning("[REMOTE CONF] Remote config fetch failed");
        } else {
            std::lock_guard lock(mu);
            // remote is copied on completion, so values set while the fetch is pending are
            // delivered too. The cache age still counts from the request, as now was taken there.
            // A failed fetch changes neither fetched nor lastFetchMs.
            fetched = remote;
            lastFetchMs = now;
            ++serverFetches;
        }
        // Called after the lock is gone: mu is not recursive, and a continuation may well call
        // ActivateAsync or GetValue.
        if (continuation) continuation(!fail);
    });
}

void LocalRemoteConfig::ActivateAsync() {
    std::lock_guard lock(mu);
    // Must come before the comparison and the save: it sets activatedPath, which saveActivated
    // writes to, and a later load would overwrite active.
    loadActivated();
    // Equal maps need no new file.
    if (fetched == active) return;
    active = fetched;
    saveActivated();
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(mu);
    loadActivated();
    // An active value hides the default of the same key: active "1" and default "2" give "1" with
    // RemoteValue.
    if (auto it = active.find(key); it != active.end()) return {ValueSource::RemoteValue, it->second};
    if (auto it = defaults.find(key); it != defaults.end()) return {ValueSource::DefaultValue, it->second};
    return {};
}

std::vector<std::string> LocalRemoteConfig::Keys() {
    std::lock_guard lock(mu);
    loadActivated();
    // The set merges keys held in both maps and puts them in order.
    std::set<std::string> keys;
    for (const auto& [k, v] : active) keys.insert(k);
    for (const auto& [k, v] : defaults) keys.insert(k);
    return {keys.begin(), keys.end()};
}

void LocalRemoteConfig::SetRemoteValues(const std::map<std::string, Value>& values) {
    std::lock_guard lock(mu);
    remote.clear();
    for (const auto& [key, value] : values) remote[key] = ToText(value);
}

std::map<std::string, std::string> LocalRemoteConfig::Defaults() const {
    std::lock_guard lock(mu);
    return defaults;
}

// ---- settings of the program ----

bool ParseRemoteConfigSettings(const std::string& json, RemoteConfigSettings& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    Engine::Json::Value doc;
    std::string why;
    if (!Engine::Json::Parse(json, doc, &why)) return fail("not JSON: " + why);
    if (!doc.is_object()) return fail("expected an object with the members values and fetch");
    // Filled aside and moved to out only at the end, so a failure leaves out unchanged. An empty
    // object is accepted and keeps the initial settings.
    RemoteConfigSettings parsed;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& member = it.key();
        const auto& v = it.value();
        if (member == "fetch") {
            if (!v.is_string() || (v.get<std::string>() != "succeed" && v.get<std::string>() != "fail"))
                return fail("member 'fetch': expected \"succeed\" or \"fail\"");
            parsed.fetchFails = v.get<std::string>() == "fail";
        } else if (member == "values") {
            if (!v.is_object()) return fail("member 'values': expected an object of remote values");
            for (auto e = v.begin(); e != v.end(); ++e) {
                const auto& x = e.value();
                // A number is stored as its JSON text, so 5 becomes the string "5" and not an
                // int64_t; ToText then passes it on unchanged.
                if (x.is_string()) parsed.values[e.key()] = x.get<std::string>();
                else if (x.is_boolean()) parsed.values[e.key()] = x.get<bool>();
                else if (x.is_number()) parsed.values[e.key()] = x.dump();  // the service keeps texts
                else
                    return fail("member 'values." + e.key() + "': the service holds texts, numbers and booleans, not " +
                                (x.is_null()    ? "null"
                                 : x.is_array() ? "an array"
                                                : "an object"));
            }
        } else {
            return fail("unknown member '" + member + "' (values, fetch)");
        }
    }
    out = std::move(parsed);
    return true;
}

void InstallLocalService(const RemoteConfigSettings& settings) {
    // The service is configured before Default::Set makes it reachable. Its remote values still
    // need a fetch and an activation.
    auto service = std::make_shared<LocalRemoteConfig>();
    service->SetRemoteValues(settings.values);
    service->fetchScript.fail = settings.fetchFails;
    Default::Set(service);
}

}  // namespace Sdk::RemoteConfig
