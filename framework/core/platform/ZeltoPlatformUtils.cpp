/*
 * Converts analytics events and the request queue to JSON text and back, and supplies the GUID,
 * time and hash helpers used around them. An event goes through ToCacheValue on the way out and
 * FromCacheValue on the way in, so a change to the member names in one must be made in the other.
 * Reading is strict for a single event, where one wrong type rejects it whole, but lenient for the
 * queue, where a bad element is dropped and the rest are kept. The functions hold no state of
 * their own; SerializeQueue locks the mutex its caller passes in.
 */
#include "framework/core/platform/ZeltoPlatformUtils.h"

#include "framework/core/platform/RequestHandlers.h"

#include "engine/Debug.h"

#include <array>
#include <cstdio>
#include <openssl/rand.h>
#include <random>

namespace ZeltoExternals {

int64_t ZeltoPlatformUtils::ToUnixTimeMilliseconds(UtcTime date) { return date.time_since_epoch().count(); }

UtcTime ZeltoPlatformUtils::FromMilliseconds(int64_t timestamp) {
    return UtcTime(std::chrono::milliseconds(timestamp));
}

std::optional<std::string> ZeltoPlatformUtils::NullifyIfEmpty(const std::optional<std::string>& s) {
    if (!s || s->empty()) return std::nullopt;
    return s;
}

std::string ZeltoPlatformUtils::NewGuid() {
    std::array<unsigned char, 16> b{};
    // RAND_bytes returns 1 only on success; on any other result every byte is drawn again from
    // random_device.
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    // Sets the version 4 and variant bits and leaves the other bits random: 0xab in byte 6 becomes
    // 0x4b, and 0xff in byte 8 becomes 0xbf.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::string ZeltoPlatformUtils::ToPrettyString(const Oskel::AnalyticsEvent& e) {
    std::string out = "[AnalyticsEvent] " + e.name + " " + e.replay_id + ":\n";
    out += "timestamp: " + std::to_string(e.timestamp) + "\n";
    out += std::string("offline: ") + (e.isOffline ? "true" : "false") + "\n";
    out += "gameSessionId: " + std::to_string(e.gameSessionID) + "\n";
    for (const auto& [key, value] : e.data) out += "\"" + key + "\" : \"" + value + "\"\n";
    return out;
}

std::string ZeltoPlatformUtils::ToCacheJson(const Oskel::AnalyticsEvent& e) {
    // The replace handler substitutes bytes that are not valid UTF-8; the default handler would
    // throw on them, and event text can come from anywhere.
    return ToCacheValue(e).dump(-1, ' ', false, Engine::Json::Value::error_handler_t::replace);
}

std::optional<Oskel::AnalyticsEvent> ZeltoPlatformUtils::FromCacheJson(const std::string& text) {
    Engine::Json::Value v;
    if (!Engine::Json::Parse(text, v)) return std::nullopt;
    return FromCacheValue(v);
}

Engine::Json::Value ZeltoPlatformUtils::ToCacheValue(const Oskel::AnalyticsEvent& e) {
    Engine::Json::Value v = Engine::Json::Value::object();
    v["Name"] = e.name;
    v["Timestamp"] = e.timestamp;
    // Created before the loop so that an event without parameters still writes an empty object.
    v["Data"] = Engine::Json::Value::object();
    for (const auto& [key, value] : e.data) v["Data"][key] = value;
    v["Replay_id"] = e.replay_id;
    v["GameSessionID"] = e.gameSessionID;
    v["IsOffline"] = e.isOffline;
    // The values above are written whether set or not; these flags let the reader restore which of
    // them were really set.
    v["__isset"] = {{"name", e.__isset.name},
                    {"timestamp", e.__isset.timestamp},
                    {"data", e.__isset.data},
                    {"replay_id", e.__isset.replay_id},
                    {"gameSessionID", e.__isset.gameSessionID},
                    {"isOffline", e.__isset.isOffline}};
    return v;
}

// Checks the types of all members before filling the event. A member that is absent or null is
// left unset, except Replay_id, which must be a string even when its flag is false.
std::optional<Oskel::AnalyticsEvent> ZeltoPlatformUtils::FromCacheValue(const Engine::Json::Value& v) {
    if (!v.is_object()) return std::nullopt;
    // Stands in for absent members. The lambda returns references to it, so it must live as long
    // as they are used.
    const Engine::Json::Value none;
    auto member = [&](const char* name) -> const Engine::Json::Value& {
        auto it = v.find(name);
        return it == v.end() ? none : *it;
    };
    const auto& isset = member("__isset");
    if (!isset.is_null() && !isset.is_object()) return std::nullopt;
    auto flag = [&](const char* name) {
        if (!isset.is_object()) return true;  // no flags: every present member counts as set
        // Once a flags object exists, a missing or non-boolean flag counts as not set.
        auto it = isset.find(name);
        return it != isset.end() && it->is_boolean() && it->get<bool>();
    };
    Oskel::AnalyticsEvent e;
    const auto& name = member("Name");
    const auto& ts = member("Timestamp");
    const auto& data = member("Data");
    const auto& replay = member("Replay_id");
    const auto& session = member("GameSessionID");
    const auto& offline = member("IsOffline");
    if (!name.is_null() && !name.is_string()) return std::nullopt;
    // The integer check is on the JSON type: 5 passes, 5.0 does not.
    if (!ts.is_null() && !ts.is_number_integer()) return std::nullopt;
    if (!data.is_null() && !data.is_object()) return std::nullopt;
    if (!replay.is_string()) return std::nullopt;  // the cache is keyed by it
    if (!session.is_null() && !session.is_number_integer()) return std::nullopt;
    if (!offline.is_null() && !offline.is_boolean()) return std::nullopt;
    // The __set_ calls store the value and raise its __isset flag together; assigning the field
    // directly would leave it marked as unset.
    if (name.is_string() && flag("name")) e.__set_name(name.get<std::string>());
    if (ts.is_number_integer() && flag("timestamp")) e.__set_timestamp(ts.get<int64_t>());
    if (data.is_object() && flag("data")) {
        std::map<std::string, std::string> m;
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (!it.value().is_string()) return std::nullopt;
            m[it.key()] = it.value().get<std::string>();
        }
        e.__set_data(m);
    }
    if (flag("replay_id")) e.__set_replay_id(replay.get<std::string>());
    if (session.is_number_integer() && flag("gameSessionID")) e.__set_gameSessionID(session.get<int64_t>());
    if (offline.is_boolean() && flag("isOffline")) e.__set_isOffline(offline.get<bool>());
    return e;
}

std::string ZeltoPlatformUtils::SerializeQueue(const RequestQueue& requestQueue, std::mutex& queueLock) {
    Engine::Json::Value all = Engine::Json::Value::array();
    {
        // Held only while the handlers are turned into JSON values; the text is built after
        // release. The caller must not already hold this mutex, as std::mutex is not recursive.
        std::lock_guard lock(queueLock);
        for (const auto& r : requestQueue)
            if (r) all.push_back(r->ToJson());
    }
    return all.dump(-1, ' ', false, Engine::Json::Value::error_handler_t::replace);
}

RequestQueue ZeltoPlatformUtils::DeserializeQueue(const std::string& serializedQueue) {
    RequestQueue queue;
    Engine::Json::Value all;
    if (!Engine::Json::Parse(serializedQueue, all) || !all.is_array()) {
        Engine::Debug::LogError("[ZELTO PLATFORM] The serialized request queue is not a JSON array; nothing is "
                                "restored.");
        return queue;
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& element = all[i];
        std::string why;
        std::shared_ptr<RequestHandler> request;
        // For a non-object, find is not called and the iterator is never dereferenced, because the
        // first branch below takes that case. The branches depend on their order: each relies on
        // the checks before it.
        auto type = element.is_object() ? element.find("RequestType") : element.end();
        if (!element.is_object()) why = "not an object";
        else if (type == element.end() || !type->is_string()) why = "no RequestType";
        else if (!(request = RequestTypeResolver::ResolveRequestFromType(type->get<std::string>())))
            why = "unknown RequestType \"" + type->get<std::string>().substr(0, 64) + "\"";
        else if (!request->ReadJson(element, why)) request.reset();
        // Every failure above leaves request null, so this one test covers them all. ReadJson
        // supplies its own reason through why.
        if (!request) {
            Engine::Debug::LogError("[ZELTO PLATFORM] Queued request " + std::to_string(i) +
                                    " does not read and is skipped: " + why);
            continue;
        }
        queue.push_back(std::move(request));
    }
    return queue;
}

// Unset fields are not mixed in, so a leftover value in one cannot give equal events different
// hashes. The result depends on std::hash and is meant for containers in memory, not for storage.
size_t AnalyticsEventHash::operator()(const Oskel::AnalyticsEvent& e) const {
    size_t h = 0;
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    if (e.__isset.name) mix(std::hash<std::string>{}(e.name));
    if (e.__isset.timestamp) mix(std::hash<int64_t>{}(e.timestamp));
    // Multiplying the key's hash makes the pair a/b mix differently from b/a.
    if (e.__isset.data)
        for (const auto& [k, v] : e.data) mix(std::hash<std::string>{}(k)*31 + std::hash<std::string>{}(v));
    if (e.__isset.replay_id) mix(std::hash<std::string>{}(e.replay_id));
    if (e.__isset.gameSessionID) mix(std::hash<int64_t>{}(e.gameSessionID));
    if (e.__isset.isOffline) mix(e.isOffline ? 2 : 1);
    return h;
}

}  // namespace ZeltoExternals
