#include "sdk/common/Crypto.h"

#include "engine/Random.h"

#include <algorithm>
#include <initializer_list>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdexcept>

namespace Sdk::Crypto {

namespace {

constexpr size_t kBlock = 64;  // SHA-256's block size

// The digest is fetched once and each thread keeps one context: OpenSSL's one-shot calls look the
// algorithm up on every call, which costs more than hashing a short text.
const EVP_MD* sha256() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

struct Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

// SHA-256 of the concatenated parts into `out` (32 bytes).
void digest(std::initializer_list<std::string_view> parts, unsigned char* out) {
    thread_local Context c;
    unsigned int len = 0;
    bool ok = c.ctx && EVP_DigestInit_ex(c.ctx, sha256(), nullptr) == 1;
    for (auto p : parts) ok = ok && EVP_DigestUpdate(c.ctx, p.data(), p.size()) == 1;
    if (!ok || EVP_DigestFinal_ex(c.ctx, out, &len) != 1) throw std::runtime_error("SHA-256 failed");
}

}  // namespace

std::string Sha256(std::string_view data) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    digest({data}, out);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string Sha256Hex(std::string_view data) { return Hex(Sha256(data)); }

// HMAC (RFC 2104) over SHA-256: H((K ^ opad) || H((K ^ ipad) || data)).
std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char k[kBlock] = {};
    if (key.size() > kBlock) digest({key}, k);
    else std::copy(key.begin(), key.end(), k);
    unsigned char ipad[kBlock], opad[kBlock];
    for (size_t i = 0; i < kBlock; ++i) {
        ipad[i] = static_cast<unsigned char>(k[i] ^ 0x36);
        opad[i] = static_cast<unsigned char>(k[i] ^ 0x5c);
    }
    auto view = [](const unsigned char* p, size_t n) { return std::string_view(reinterpret_cast<const char*>(p), n); };
    unsigned char inner[SHA256_DIGEST_LENGTH], out[SHA256_DIGEST_LENGTH];
    digest({view(ipad, kBlock), data}, inner);
    digest({view(opad, kBlock), view(inner, sizeof inner)}, out);
    OPENSSL_cleanse(k, sizeof k);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = digits[c >> 4];
        out[2 * i + 1] = digits[c & 15];
    }
    return out;
}

namespace {
const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}
}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

bool Base64UrlDecode(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 == 1) return false;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = valueOf(c);
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    return true;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomToken(size_t bytes) {
    auto raw = Engine::CryptoRandom::Bytes(bytes);
    return Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

}  // namespace Sdk::Crypto
