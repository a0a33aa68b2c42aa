#pragma once
#include "wire/platform/Oskel_types.h"

#include "engine/Json.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>

namespace ZeltoExternals {

class RequestHandler;
using RequestQueue = std::deque<std::shared_ptr<RequestHandler>>;

// A UTC instant with millisecond precision.
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class ZeltoPlatformUtils {
public:
    static int64_t ToUnixTimeMilliseconds(UtcTime date);  // ms since 1970-01-01 UTC
    static UtcTime FromMilliseconds(int64_t timestamp);   // 1970-01-01 UTC plus the ms
    static std::optional<std::string> NullifyIfEmpty(const std::optional<std::string>& s);
    static std::string NewGuid();  // random (version 4) GUID text

    // Whether any queued object is exactly of type T (not a subclass).
    template <class T, class Queue>
    static bool HasElementOfType(const Queue& queue) {
        for (const auto& e : queue)
            if (e && typeid(*e) == typeid(T)) return true;
        return false;
    }

    // "[AnalyticsEvent] name replay_id:" then timestamp, offline, gameSessionId and one
    // "\"key\" : \"value\"" line per parameter.
    static std::string ToPrettyString(const Oskel::AnalyticsEvent& analyticsEvent);

    // Cached form of an event: {Name, Timestamp, Data, Replay_id, GameSessionID, IsOffline,
    // __isset: {name, timestamp, data, replay_id, gameSessionID, isOffline}}. Reading gives none
    // for text that is not such an object.
    static std::string ToCacheJson(const Oskel::AnalyticsEvent& analyticsEvent);
    static std::optional<Oskel::AnalyticsEvent> FromCacheJson(const std::string& text);
    static Engine::Json::Value ToCacheValue(const Oskel::AnalyticsEvent& analyticsEvent);
    static std::optional<Oskel::AnalyticsEvent> FromCacheValue(const Engine::Json::Value& value);

    // Under queueLock, every queued request as a JSON object (RequestHandler::ToJson), all of them
    // as one JSON array.
    static std::string SerializeQueue(const RequestQueue& requestQueue, std::mutex& queueLock);
    // The requests of such an array, each restored as the handler its RequestType names, in their
    // order; an element that does not read is logged and skipped.
    static RequestQueue DeserializeQueue(const std::string& serializedQueue);
};

// Hash over the set fields of an event, matching its equality (presence and values).
struct AnalyticsEventHash {
    size_t operator()(const Oskel::AnalyticsEvent& e) const;
};

}  // namespace ZeltoExternals
