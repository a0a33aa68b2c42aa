#pragma once
// Signature Version 4 of HTTP requests: the canonical request, the string to sign, the signing key
// chain (date, region, service, "aws4_request") and the Authorization header, for the signer of the
// function client and the checker of the server alike.
#include "engine/Http.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Sdk::Functions::SigV4 {

inline constexpr std::string_view Algorithm = "AWS4-HMAC-SHA256";

// A request as it goes on the wire.
struct Request {
    std::string method;
    std::string path;   // before "?", as sent (already percent-encoded or not)
    std::string query;  // after "?", without it; "" when none
    Engine::HttpHeaders headers;
    std::string body;
};

// A signing key pair. The secret is never logged.
struct Key {
    std::string accessKeyId;
    std::string secretKey;
};

// Percent-encodes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~), and "/" when keepSlash.
std::string UriEncode(std::string_view text, bool keepSlash);
// "%XX" sequences decoded; every other byte kept as it is.
std::string UriDecode(std::string_view text);
// The path with "." and ".." steps and repeated slashes removed, then encoded step by step.
std::string CanonicalUri(std::string_view path);
// The query's parameters decoded, encoded again and sorted by name, then value.
std::string CanonicalQuery(std::string_view query);
// The lowercase names of the request's headers, sorted, each once.
std::vector<std::string> HeaderNames(const Engine::HttpHeaders& headers);
// "name:value\n" for each named header (lowercase, sorted), values trimmed with inner runs of
// white space as one space and repeated headers joined by ","; false when a named header is absent.
bool CanonicalHeaders(const Engine::HttpHeaders& headers, const std::vector<std::string>& names, std::string& block);

// The canonical request over the named headers; false when one of them is absent.
bool CanonicalRequest(const Request& request, const std::vector<std::string>& signedHeaders, std::string& out);
std::string Scope(std::string_view date, std::string_view region, std::string_view service);  // ".../aws4_request"
std::string StringToSign(std::string_view amzDate, std::string_view scope, std::string_view canonicalRequest);
std::string SigningKey(std::string_view secretKey, std::string_view date, std::string_view region,
                       std::string_view service);
std::string Signature(std::string_view signingKey, std::string_view stringToSign);  // lowercase hex

// Signing keys by access key id, day, region and service: deriving one takes four keyed hashes, and
// a key pair signs every request of its hour with the same. Bounded; thread-safe. The keys are
// secrets: never logged.
class SigningKeyCache {
public:
    explicit SigningKeyCache(size_t capacity = 4096) : capacity(capacity) {}
    std::string Get(const Key& key, std::string_view date, std::string_view region, std::string_view service);

private:
    const size_t capacity;
    std::mutex mu;
    std::unordered_map<std::string, std::string> keys;  // guarded by mu
};

struct Signing {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;
    std::string authorization;  // the Authorization header's value
};
// Signs every header the request carries; `amzDate` is its X-Amz-Date ("20150830T123600Z").
Signing Sign(const Request& request, const Key& key, std::string_view amzDate, std::string_view region,
             std::string_view service, SigningKeyCache* cache = nullptr);

// The parts of an Authorization header.
struct Authorization {
    std::string accessKeyId;
    std::string date;  // of the credential scope, "20150830"
    std::string region;
    std::string service;
    std::vector<std::string> signedHeaders;
    std::string signature;
};
// False with a reason when the header is not a Signature Version 4 authorization.
bool ParseAuthorization(std::string_view header, Authorization& out, std::string& why);

std::string AmzDate(int64_t unixMs);                        // "20150830T123600Z"
bool ParseAmzDate(std::string_view text, int64_t& unixMs);  // false unless of that exact form

}  // namespace Sdk::Functions::SigV4
