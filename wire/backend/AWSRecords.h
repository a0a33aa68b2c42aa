#pragma once
// Records of the backend client: the error reply of every server function and the event log's batch.
#include "engine/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace AWSRecords {

// The error reply of a server function. A fresh one has no message.
struct LambdaError {
    std::optional<std::string> errorMessage;
};
JSON_RECORD(LambdaError, errorMessage)

// One logged event, stamped with the player, session, device and version.
struct EventInfo {
    std::string UID;
    std::string gameName = "trevolo";
    std::string eventDescription;
    std::string sessionID;
    float numberInfo = 0;
    std::string IDFA;
    std::string deviceModel;
    std::string os;
    std::string version;
    std::string eventDescription2;
    float numberInfo2 = 0;
    std::string location;
    std::string DBID;
    std::string country;
};
JSON_RECORD(EventInfo, UID, gameName, eventDescription, sessionID, numberInfo, IDFA, deviceModel, os, version,
            eventDescription2, numberInfo2, location, DBID, country)

// Request of "Framework-RecordEventBatch": the events in recording order.
struct EventDataBatch {
    std::vector<EventInfo> events;
};
JSON_RECORD(EventDataBatch, events)

}  // namespace AWSRecords
