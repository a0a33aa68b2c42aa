#pragma once
// One HTTP exchange as the backend's routes see it, whatever HTTP library carries it.
#include "engine/Http.h"

#include <string>
#include <string_view>

namespace Server {

struct ServiceRequest {
    std::string method;
    std::string path;             // as sent, before "?" (still percent-encoded)
    std::string query;            // as sent, after "?"; "" when none
    Engine::HttpHeaders headers;  // as received, repeated ones included
    std::string body;

    std::string Header(std::string_view name) const;  // the first, case-insensitive; "" when absent
    int HeaderCount(std::string_view name) const;
};

struct ServiceReply {
    int status = 200;
    std::string contentType = "application/json";
    Engine::HttpHeaders headers;  // besides Content-Type
    std::string body;
};

// The value of a query parameter, decoded; "" when absent.
std::string QueryParam(std::string_view query, std::string_view name);

}  // namespace Server
