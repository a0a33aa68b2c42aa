#pragma once
// Addresses read the way libcurl reads them (its own URL parser), so that a check and the
// connection agree on the host.
#include <string>

namespace Engine {

struct UrlParts {
    std::string scheme;     // lowercase
    std::string host;       // as libcurl connects to it ("[::1]" for IPv6)
    bool userInfo = false;  // a user name or password before the host
};

// False when libcurl would not accept the address.
bool ParseUrl(const std::string& url, UrlParts& out);

// https to any host, plain http only to this machine (127.0.0.1, localhost, [::1]); never with user
// information. False with a reason otherwise.
bool IsSecureOrLoopbackUrl(const std::string& url, std::string* why = nullptr);

}  // namespace Engine
