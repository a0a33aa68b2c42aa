#pragma once
// Records of the start-up checks ("Trevolo-doInitChecks") and the geo lookup ("/live/geo").
#include "engine/Json.h"

#include <optional>
#include <string>

namespace LoadingRecords {

struct InitChecksRequest {
    std::string FBid;
    std::string email;
    std::string version;
    std::string platform = "Android";
    std::optional<std::string> profilePic;  // unset: written as ""
    std::optional<std::string> name;        // "Anna S"; unset: written as ""
    std::string idfa;
};
JSON_RECORD(InitChecksRequest, FBid, email, version, platform, profilePic, name, idfa)

// `country` is absent when the server does not know it (the client then asks the geo lookup).
struct InitChecksResponse {
    std::string currency;
    bool newUser = false;
    std::string DBID;
    std::optional<std::string> country;
};
JSON_RECORD(InitChecksResponse, currency, newUser, DBID, country)

struct CountryRequest {
    std::string UID;
    std::string gameName = "trevolo";
};
JSON_RECORD(CountryRequest, UID, gameName)

struct CountryResponse {
    std::string country;
};
JSON_RECORD(CountryResponse, country)

}  // namespace LoadingRecords
