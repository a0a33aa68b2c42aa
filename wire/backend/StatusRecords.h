#pragma once
// The remote status file "config{version}.json": all values are texts compared with "1".
#include "engine/Json.h"

#include <string>

struct Config {
    std::string mustUpdate;
    std::string isLive;
    std::string awsQualifier;

    bool UserMustUpdate() const { return mustUpdate == "1"; }
    bool isGameLive() const { return isLive == "1"; }
};
JSON_RECORD(Config, mustUpdate, isLive, awsQualifier)
