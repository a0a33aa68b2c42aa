/*
 * Builds a request's canonical text, hashes it into a string to sign, and signs that with a key
 * derived for one day, region and service. Sign runs the whole path for a sender: HeaderNames,
 * CanonicalRequest, Scope, StringToSign, the key, Signature, then the Authorization value.
 * ParseAuthorization and ParseAmzDate take such text apart again, so the same canonical functions
 * can recompute a signature over the header names it lists. Both sides must arrive at identical
 * bytes, which is why order, letter case and spacing are fixed at each step. The one state kept
 * between calls is the map in SigningKeyCache, behind its mutex.
 */
#include "sdk/functions/SigV4.h"

#include "sdk/common/Crypto.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace Sdk::Functions::SigV4 {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The -1 for a non-hex character is what lets UriDecode tell a real escape from a stray '%'.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ASCII only, as header names are (the C library's tolower consults the locale on every call).
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A run of white space is only remembered, and written as one space when another character
// follows. Leading runs are dropped because out is still empty, trailing ones because nothing
// follows: "  a \t b " gives "a b".
std::string headerValue(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    bool pending = false;
    for (char c : v) {
        if (space(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

}  // namespace

std::string UriDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape needs two hex digits after the '%', so "%2f" becomes "/", while "%zz" and the
        // end of "100%" stay as they are. The length test comes first and keeps both lookups
        // inside the text.
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string UriEncode(std::string_view text, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: a negative char would make c >> 4 a negative index into hex.
    // Byte 0xC3 gives digits 12 and 3, so "%C3"; the digits are uppercase because the signature
    // covers this exact spelling.
    for (unsigned char c : text) {
        if (unreserved(c) || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Steps are collected as on a stack, so ".." removes the one before it and does nothing at the
// root: "/a/./b/../c/" gives "/a/c/". The path is not decoded first, unlike the query, so a "%20"
// already in it becomes "%2520".
std::string CanonicalUri(std::string_view path) {
    std::vector<std::string_view> steps;
    bool trailing = false;
    size_t start = 0;
    // With <= an empty path, or the end after a final slash, still yields one last empty step,
    // which sets trailing.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        bool last = end == path.size();
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        if (last) trailing = step.empty() || step == "." || step == "..";
        start = end + 1;
    }
    std::string out;
    for (auto step : steps) {
        out += '/';
        out += UriEncode(step, false);
    }
    // An empty path, or one whose steps all cancel out, becomes "/". Otherwise the slash is added
    // when the path ended in "/", "." or "..", so "/a/b/.." gives "/a/".
    if (out.empty() || trailing) out += "/";
    return out;
}

// Decoding before encoding gives one spelling to parameters that arrive encoded or not, without
// encoding them twice. For example "b=2&a=1&a" becomes "a=&a=1&b=2": a name without "=" gets an
// empty value, and empty parts between "&" are skipped.
std::string CanonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> params;
    size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view part = query.substr(start, end - start);
        if (!part.empty()) {
            // The first "=" splits the part, so later ones belong to the value: "a=b=c" becomes
            // "a=b%3Dc".
            size_t eq = part.find('=');
            std::string_view name = part.substr(0, eq);
            std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
            params.emplace_back(UriEncode(UriDecode(name), false), UriEncode(UriDecode(value), false));
        }
        start = end + 1;
    }
    // The sort runs on the encoded text, since that is what gets signed; sorting before encoding
    // could give another order.
    std::sort(params.begin(), params.end());
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        out += name + "=" + value;
    }
    return out;
}

std::vector<std::string> HeaderNames(const Engine::HttpHeaders& headers) {
    std::vector<std::string> names;
    for (const auto& h : headers) names.push_back(lower(h.first));
    std::sort(names.begin(), names.end());
    // unique removes equal neighbours only, so it relies on the sort above. Repeated headers share
    // one name here and have their values joined in CanonicalHeaders.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool CanonicalHeaders(const Engine::HttpHeaders& headers, const std::vector<std::string>& names, std::string& block) {
    block.clear();
    std::vector<std::string> lowered;
    lowered.reserve(headers.size());
    // Lowered once up front, as each name is compared with every header below.
    for (const auto& h : headers) lowered.push_back(lower(h.first));
    for (const auto& name : names) {
        const size_t start = block.size();
        block += name;
        block += ':';
        bool found = false;
        for (size_t i = 0; i < headers.size(); ++i) {
            if (lowered[i] != name) continue;
            // The flag, not the text so far, decides on the comma, so an empty first value still
            // counts. "X-A: 1" and "x-a: 2  3" give "x-a:1,2 3", in the order the request carries
            // them.
            if (found) block += ',';
            block += headerValue(headers[i].second);
            found = true;
        }
        if (!found) {
            // Takes back the unfinished line; the lines of the names before it stay in block.
            block.resize(start);
            return false;
        }
        block += '\n';
    }
    return true;
}

bool CanonicalRequest(const Request& r, const std::vector<std::string>& signedHeaders, std::string& out) {
    std::string headers;
    // Runs before out is touched, so a missing header leaves the caller's string unchanged.
    if (!CanonicalHeaders(r.headers, signedHeaders, headers)) return false;
    out.clear();
    out.reserve(r.method.size() + r.path.size() + r.query.size() + headers.size() + 128);
    out += r.method;
    out += '\n';
    out += CanonicalUri(r.path);
    out += '\n';
    out += CanonicalQuery(r.query);
    out += '\n';
    out += headers;
    // Each header line already ends in a newline, so this one makes the blank line that separates
    // the headers from the list of their names.
    out += '\n';
    for (size_t i = 0; i < signedHeaders.size(); ++i) {
        if (i) out += ';';
        out += signedHeaders[i];
    }
    out += '\n';
    out += Crypto::Sha256Hex(r.body);
    return true;
}

std::string Scope(std::string_view date, std::string_view region, std::string_view service) {
    return std::string(date) + "/" + std::string(region) + "/" + std::string(service) + "/aws4_request";
}

std::string StringToSign(std::string_view amzDate, std::string_view scope, std::string_view canonicalRequest) {
    return std::string(Algorithm) + "\n" + std::string(amzDate) + "\n" + std::string(scope) + "\n" +
           Crypto::Sha256Hex(canonicalRequest);
}

// Each result is the key of the next hash, so the order of date, region and service is fixed. The
// intermediate keys are passed on as HmacSha256 returns them; hex comes in only at Signature.
std::string SigningKey(std::string_view secretKey, std::string_view date, std::string_view region,
                       std::string_view service) {
    std::string k = Crypto::HmacSha256("AWS4" + std::string(secretKey), date);
    k = Crypto::HmacSha256(k, region);
    k = Crypto::HmacSha256(k, service);
    return Crypto::HmacSha256(k, "aws4_request");
}

std::string Signature(std::string_view signingKey, std::string_view stringToSign) {
    return Crypto::Hex(Crypto::HmacSha256(signingKey, stringToSign));
}

std::string SigningKeyCache::Get(const Key& key, std::string_view date, std::string_view region,
                                 std::string_view service) {
    // The id leaves out the secret, so an access key id must stand for one secret as long as its
    // entry is kept.
    std::string id = key.accessKeyId;
    for (auto part : {date, region, service}) {
        id += '/';
        id += part;
    }
    {
        std::lock_guard lock(mu);
        auto it = keys.find(id);
        if (it != keys.end()) return it->second;
    }
    // Derived outside the lock, so other threads are not held up by the hashing. Two threads may
    // derive the same key at once; emplace then keeps the first, and both are equal.
    std::string derived = SigningKey(key.secretKey, date, region, service);
    std::lock_guard lock(mu);
    // A full map is emptied as a whole rather than entry by entry; keys still in use are derived
    // again on their next Get.
    if (keys.size() >= capacity) keys.clear();
    keys.emplace(std::move(id), derived);
    return derived;
}

Signing Sign(const Request& request, const Key& key, std::string_view amzDate, std::string_view region,
             std::string_view service, SigningKeyCache* cache) {
    Signing s;
    // The scope's day is cut from the same timestamp that is signed, so the two cannot disagree:
    // "20150830T123600Z" gives "20150830".
    const std::string date(amzDate.substr(0, 8));
    const auto names = HeaderNames(request.headers);
    // The names come from this very request, so none can be absent and the result needs no check.
    CanonicalRequest(request, names, s.canonicalRequest);
    const std::string scope = Scope(date, region, service);
    s.stringToSign = StringToSign(amzDate, scope, s.canonicalRequest);
    s.signature =
        Signature(cache ? cache->Get(key, date, region, service) : SigningKey(key.secretKey, date, region, service),
                  s.stringToSign);
    std::string signedNames;
    for (const auto& n : names) signedNames += (signedNames.empty() ? "" : ";") + n;
    s.authorization = std::string(Algorithm) + " Credential=" + key.accessKeyId + "/" + scope +
                      ", SignedHeaders=" + signedNames + ", Signature=" + s.signature;
    return s;
}

bool ParseAuthorization(std::string_view header, Authorization& out, std::string& why) {
    // Clears what an earlier call left. On a false return out may be partly filled, so it is
    // meaningful only after true.
    out = {};
    if (header.substr(0, Algorithm.size()) != Algorithm || header.size() == Algorithm.size() ||
        header[Algorithm.size()] != ' ') {
        why = "the authorization is not " + std::string(Algorithm);
        return false;
    }
    std::string credential, signedHeaders;
    bool haveSignature = false;
    std::string_view rest = header.substr(Algorithm.size());
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!part.empty() && space(part.front())) part.remove_prefix(1);
        while (!part.empty() && space(part.back())) part.remove_suffix(1);
        size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            why = "malformed authorization part '" + std::string(part.substr(0, 40)) + "'";
            return false;
        }
        std::string_view name = part.substr(0, eq), value = part.substr(eq + 1);
        // Parts may come in any order, a repeated one replaces the earlier, and unknown names are
        // passed over.
        if (name == "Credential") credential = value;
        else if (name == "SignedHeaders") signedHeaders = value;
        else if (name == "Signature") {
            out.signature = value;
            haveSignature = true;
        }
    }
    if (credential.empty() || signedHeaders.empty() || !haveSignature) {
        why = "the authorization needs Credential, SignedHeaders and Signature";
        return false;
    }
    // Credential=<key id>/<date>/<region>/<service>/aws4_request
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = credential.find('/', start);
        parts.push_back(credential.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.size() != 5 || parts[0].empty() || parts[1].size() != 8 || parts[4] != "aws4_request") {
        why = "the credential must be <access key id>/<date>/<region>/<service>/aws4_request";
        return false;
    }
    out.accessKeyId = parts[0];
    out.date = parts[1];
    out.region = parts[2];
    out.service = parts[3];
    start = 0;
    for (;;) {
        size_t semi = signedHeaders.find(';', start);
        out.signedHeaders.push_back(
            signedHeaders.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    // CanonicalHeaders compares these names with lowercased ones, so an uppercase letter would
    // never match. An empty name, as in "host;;x-amz-date", is refused too.
    for (const auto& n : out.signedHeaders)
        if (n.empty() || n != lower(n)) {
            why = "signed header names must be lowercase";
            return false;
        }
    if (!std::is_sorted(out.signedHeaders.begin(), out.signedHeaders.end())) {
        why = "signed header names must be sorted";
        return false;
    }
    auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    // A SHA-256 result has 32 bytes, hence 64 digits. Signature is specified as lowercase hex, so
    // uppercase digits are refused here.
    if (out.signature.size() != 64 || !std::all_of(out.signature.begin(), out.signature.end(), lowerHex)) {
        why = "the signature must be 64 lowercase hex digits";
        return false;
    }
    return true;
}

std::string AmzDate(int64_t unixMs) {
    // Division truncates toward zero, so times before 1970 are shifted to round down: -1 ms gives
    // second -1, not 0. Milliseconds are dropped: 1440938160999 gives "20150830T123600Z".
    int64_t seconds = unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool ParseAmzDate(std::string_view text, int64_t& unixMs) {
    // The exact length is checked first, so the fixed positions read below all lie inside the
    // text.
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return false;
    auto digits = [&](size_t at, size_t n, int& v) {
        v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            v = v * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    if (!digits(0, 4, year) || !digits(4, 2, month) || !digits(6, 2, day) || !digits(9, 2, hour) ||
        !digits(11, 2, minute) || !digits(13, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, matching gmtime_r in AmzDate; mktime would apply the local
    // time zone.
    std::time_t t = timegm(&tm);
    // Days past the month's end roll over: not a date.
    std::tm back{};
    gmtime_r(&t, &back);
    // "20150231T000000Z" comes back as 3 March, and 3 is not 31, so it is refused with unixMs left
    // unchanged.
    if (back.tm_mday != day) return false;
    unixMs = static_cast<int64_t>(t) * 1000;
    return true;
}

}  // namespace Sdk::Functions::SigV4
