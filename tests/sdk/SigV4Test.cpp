// Signature Version 4 against the published signing test suite, case by case: canonical request,
// string to sign and Authorization header.
#include "sdk/functions/SigV4.h"

#include "sdk/common/Crypto.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace SigV4 = Sdk::Functions::SigV4;
namespace fs = std::filesystem;

namespace {

// The root comes from a build-time source folder macro, so the vectors are found whatever folder
// the tests are started in.
const fs::path kSuite = fs::path(TREVOLO_SOURCE_DIR) / "tests/sdk/vectors/sigv4/aws-sig-v4-test-suite";

// Binary mode keeps the line ends as they are on disk, which the byte-for-byte comparisons below
// depend on. A file that cannot be opened gives an empty string and no error, so a missing vector
// shows up as a failed comparison.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every folder holding a ".req" named after it.
std::vector<fs::path> cases() {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms of the constructor and of increment end the walk instead of throwing:
    // without the suite folder the list is empty, and the IsThere test reports it.
    for (auto it = fs::recursive_directory_iterator(kSuite, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory() && fs::exists(it->path() / (it->path().filename().string() + ".req")))
            out.push_back(it->path());
    // Directory order is unspecified; sorting keeps the order of the generated tests the same from
    // one machine to the next.
    std::sort(out.begin(), out.end());
    return out;
}

// "METHOD PATH HTTP/1.1", headers (a line starting with white space continues the one before as
// another value), a blank line, the body.
SigV4::Request parseRequest(const std::string& text) {
    SigV4::Request r;
    std::string head = text, body;
    // The first blank line ends the head. Text without one is all head and leaves the body empty.
    if (auto blank = text.find("\n\n"); blank != std::string::npos) {
        head = text.substr(0, blank);
        body = text.substr(blank + 2);
    }
    r.body = body;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    auto sp = line.find(' ');
    r.method = line.substr(0, sp);
    // The target runs from the first space to the last " HTTP/", so a path with a space in it
    // stays whole: in "GET /a b HTTP/1.1" the space is at 3 and the marker at 8, which gives the 4
    // characters "/a b".
    std::string target = line.substr(sp + 1, line.rfind(" HTTP/") - sp - 1);
    auto q = target.find('?');
    r.path = target.substr(0, q);
    if (q != std::string::npos) r.query = target.substr(q + 1);
    while (std::getline(lines, line)) {
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            // The continuation becomes a second entry under the same name, leading white space
            // included. A continuation before any header has no name to take and is dropped.
            if (!r.headers.empty()) r.headers.emplace_back(r.headers.back().first, line);
            continue;
        }
        auto colon = line.find(':');
        // The value keeps the spaces around it, so Sign gets it untrimmed and has to produce the
        // canonical form itself.
        r.headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    return r;
}

// Matches the name exactly, case included, and returns the first value. An absent header gives an
// empty string.
std::string headerOf(const SigV4::Request& r, const std::string& name) {
    for (const auto& [k, v] : r.headers)
        if (k == name) return v;
    return "";
}

// GoogleTest takes only letters, digits and underscores in parameter names, so "get-vanilla"
// becomes "get_vanilla". Two folders that differ just in punctuation would collide.
std::string testName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string n = info.param.filename().string();
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    std::replace_if(
        n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return n;
}

// Two published cases carry a string to sign (and so an Authorization) that was not made from their
// own canonical request: their requests gained a Content-Length header that their later files do
// not sign. For them each step is checked from the suite's own input of that step.
bool staleStringToSign(const std::string& name) {
    return name == "post-x-www-form-urlencoded" || name == "post-x-www-form-urlencoded-parameters";
}

// The last line of a string to sign: the canonical request's hash.
std::string hashLine(const std::string& sts) { return sts.substr(sts.rfind('\n') + 1); }

class Suite : public ::testing::TestWithParam<fs::path> {};

TEST_P(Suite, CanonicalRequestStringToSignAndAuthorization) {
    const fs::path dir = GetParam();
    const std::string name = dir.filename().string();
    SigV4::Request req = parseRequest(readFile(dir / (name + ".req")));
    // One key, region and service serve for the whole suite; the date is what comes from the
    // request itself.
    const SigV4::Key key{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY"};
    const std::string amzDate = headerOf(req, "X-Amz-Date");
    const std::string creq = readFile(dir / (name + ".creq")), sts = readFile(dir / (name + ".sts")),
                      authz = readFile(dir / (name + ".authz"));
    auto s = SigV4::Sign(req, key, amzDate, "us-east-1", "service");
    // Checked before the exception below, so the two stale cases still prove their canonical
    // request.
    EXPECT_EQ(s.canonicalRequest, creq);
    if (staleStringToSign(name)) {
        // This guards the exception itself: if the vectors are replaced by ones that agree, the
        // test fails until the special case is removed.
        EXPECT_NE(hashLine(sts), Sdk::Crypto::Sha256Hex(creq)) << "the suite's files agree now: drop the exception";
        // Signing the suite's own string to sign still tests the key derivation and the last
        // signing step, although Sign's result cannot be compared here.
        const std::string signature =
            SigV4::Signature(SigV4::SigningKey(key.secretKey, "20150830", "us-east-1", "service"), sts);
        // The signature is the last field of the header, so it is what follows the last '='.
        EXPECT_EQ(authz.substr(authz.rfind('=') + 1), signature);
        return;
    }
    EXPECT_EQ(s.stringToSign, sts);
    EXPECT_EQ(s.authorization, authz);

    // What a checker reads back from the header it signed.
    SigV4::Authorization a;
    std::string why;
    // An assertion, not an expectation: the fields compared below mean nothing if parsing failed.
    ASSERT_TRUE(SigV4::ParseAuthorization(s.authorization, a, why)) << why;
    EXPECT_EQ(a.accessKeyId, "AKIDEXAMPLE");
    EXPECT_EQ(a.date, "20150830");
    EXPECT_EQ(a.region, "us-east-1");
    EXPECT_EQ(a.service, "service");
    EXPECT_EQ(a.signedHeaders, SigV4::HeaderNames(req.headers));
    EXPECT_EQ(a.signature, s.signature);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Suite, ::testing::ValuesIn(cases()), testName);

// A missing or partly copied suite would merely generate fewer cases and could pass unnoticed; the
// floor of 25 turns that into a failure.
TEST(SigV4Suite, IsThere) { EXPECT_GE(cases().size(), 25u) << kSuite; }

TEST(SigV4, MalformedAuthorizationsAreRefused) {
    const char* sig = "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31";
    const std::string good = std::string("AWS4-HMAC-SHA256 Credential=AK/20150830/us-east-1/lambda/aws4_request, "
                                         "SignedHeaders=host;x-amz-date, Signature=") +
                             sig;
    SigV4::Authorization a;
    std::string why;
    // The well-formed header has to pass first, otherwise the refusals below would prove nothing.
    EXPECT_TRUE(SigV4::ParseAuthorization(good, a, why)) << why;
    // In order: empty text, another scheme, no SignedHeaders, a date of four digits, a scope
    // without its closing aws4_request, header names out of order, a header name with a capital,
    // and a signature that is too short.
    for (std::string bad :
         {std::string(""), std::string("Basic dXNlcjpwYXNz"),
          std::string("AWS4-HMAC-SHA256 Credential=AK/20150830/us-east-1/lambda/aws4_request, Signature=") + sig,
          std::string(
              "AWS4-HMAC-SHA256 Credential=AK/2015/us-east-1/lambda/aws4_request, SignedHeaders=host, Signature=") +
              sig,
          std::string("AWS4-HMAC-SHA256 Credential=AK/20150830/us-east-1/lambda, SignedHeaders=host, Signature=") + sig,
          std::string("AWS4-HMAC-SHA256 Credential=AK/20150830/us-east-1/lambda/aws4_request, "
                      "SignedHeaders=x-amz-date;host, Signature=") +
              sig,
          std::string(
              "AWS4-HMAC-SHA256 Credential=AK/20150830/us-east-1/lambda/aws4_request, SignedHeaders=Host, Signature=") +
              sig,
          std::string("AWS4-HMAC-SHA256 Credential=AK/20150830/us-east-1/lambda/aws4_request, SignedHeaders=host, "
                      "Signature=abc")})
        EXPECT_FALSE(SigV4::ParseAuthorization(bad, a, why)) << bad;
}

TEST(SigV4, RequestDatesRoundTripAndOddFormsAreRefused) {
    int64_t ms = 0;
    ASSERT_TRUE(SigV4::ParseAmzDate("20150830T123600Z", ms));
    // 12:36:00 UTC on 30 August 2015, in milliseconds since 1970.
    EXPECT_EQ(ms, 1440938160000);
    // The format holds whole seconds, so 999 ms more still prints the same second: the remainder
    // is cut, not rounded.
    EXPECT_EQ(SigV4::AmzDate(ms + 999), "20150830T123600Z");
    // Refused here are a missing Z, the form with separators, 31 February, month 13, hour 25, a
    // letter O in place of a zero, and empty text. The calendar is checked as well as the digits.
    for (const char* bad : {"20150830T123600", "2015-08-30T12:36:00Z", "20150231T123600Z", "20151330T123600Z",
                            "20150830T253600Z", "2015083OT123600Z", ""})
        EXPECT_FALSE(SigV4::ParseAmzDate(bad, ms)) << bad;
}

}  // namespace
