/*
 * Parses addresses with libcurl's URL functions and decides whether one is https or plain http to
 * this machine. IsSecureOrLoopbackUrl judges only the parts ParseUrl extracts, whose scheme and
 * host are lowercased so that plain string comparison is enough.
 */
#include "engine/http/UrlCheck.h"

#include "engine/http/CurlLibrary.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

std::string part(const detail::CurlLibrary& lib, CURLU* u, CURLUPart which) {
    char* text = nullptr;
    // libcurl allocates the text, so it must go back through curl_free; a part the address lacks
    // becomes an empty string.
    if (lib.curl_url_get(u, which, &text, 0) != CURLUE_OK || !text) return "";
    std::string out(text);
    lib.curl_free(text);
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool ParseUrl(const std::string& url, UrlParts& out) {
    out = {};
    const detail::CurlLibrary* lib = detail::LoadCurl();  // without libcurl no address is taken
    if (!lib) return false;
    CURLU* u = lib->curl_url();
    if (!u) return false;
    // With no flags set a scheme is required: "example.com/x" fails here instead of having one
    // guessed.
    bool ok = lib->curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    if (ok) {
        out.scheme = lower(part(*lib, u, CURLUPART_SCHEME));
        out.host = lower(part(*lib, u, CURLUPART_HOST));
        out.userInfo = !part(*lib, u, CURLUPART_USER).empty() || !part(*lib, u, CURLUPART_PASSWORD).empty();
    }
    lib->curl_url_cleanup(u);
    return ok && !out.host.empty();
}

bool IsSecureOrLoopbackUrl(const std::string& url, std::string* why) {
    UrlParts p;
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!ParseUrl(url, p)) return refuse("not an address such as http://127.0.0.1:8080");
    // Comes before the scheme tests so that https addresses with user information are refused too.
    if (p.userInfo) return refuse("an address with a user name or password before the host is not accepted");
    if (p.scheme == "https") return true;
    if (p.scheme != "http") return refuse("only http and https addresses are accepted");
    // Compares the whole host: "127.0.0.1.example.com" does not pass as this machine.
    if (p.host == "127.0.0.1" || p.host == "localhost" || p.host == "[::1]") return true;
    return refuse("plain http is only for this machine (127.0.0.1, localhost); use https for " + p.host);
}

}  // namespace Engine
