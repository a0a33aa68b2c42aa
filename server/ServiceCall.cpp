/*
 * Looks up header fields and query parameters by scanning the request as received, on each call.
 */
#include "server/ServiceCall.h"

#include "sdk/functions/SigV4.h"

#include <strings.h>

namespace Server {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    // Equal sizes are required first, which also keeps strncasecmp inside both views: they need
    // not end in a NUL.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

std::string ServiceRequest::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (sameName(k, name)) return v;
    return "";
}

int ServiceRequest::HeaderCount(std::string_view name) const {
    int n = 0;
    for (const auto& h : headers) n += sameName(h.first, name);
    return n;
}

std::string QueryParam(std::string_view query, std::string_view name) {
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view part = query.substr(start, end - start);
        size_t eq = part.find('=');
        // Names are decoded before they are compared, and the first match wins. Only the first '='
        // splits, so "k=a=b" gives "a=b"; a bare "k" gives "", as an absent one does.
        if (Sdk::Functions::SigV4::UriDecode(part.substr(0, eq)) == name)
            return eq == std::string_view::npos ? std::string() : Sdk::Functions::SigV4::UriDecode(part.substr(eq + 1));
        start = end + 1;
    }
    return "";
}

}  // namespace Server
