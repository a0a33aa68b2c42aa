/*
 * Produces repeatable pseudo-random numbers from a 256-bit state, and strong ones from OpenSSL
 * with the kernel as fallback. Both integer ranges go through rangeOf and bounded, which take the
 * 64-bit source as a callable, so they share one mapping and differ only in where the bits come
 * from. The shared generator draws its seed from the strong source once, on first use.
 */
#include "engine/Random.h"

#include "engine/Debug.h"

#include <cerrno>
#include <cstdlib>
#include <openssl/rand.h>
#include <sys/random.h>

namespace Engine {
namespace {
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Advances x in place, so Seed's four calls give four different words. At most one of them is
// zero, which matters because Next could never leave an all-zero state.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Uniform in [0, n) from a 64-bit source, without modulo bias (multiply-shift with rejection).
template <class Next>
uint64_t bounded(uint64_t n, Next&& next) {
    unsigned __int128 m = static_cast<unsigned __int128>(next()) * n;
    uint64_t low = static_cast<uint64_t>(m);
    if (low < n) {
        // This is 2^64 mod n, the count of surplus low values to reject: 4 for n = 6. It is below
        // n, so the slow division is needed only when low < n.
        uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(next()) * n;
            low = static_cast<uint64_t>(m);
        }
    }
    return static_cast<uint64_t>(m >> 64);
}

template <class Next>
int rangeOf(int minInclusive, int maxExclusive, Next&& next) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: the span from INT_MIN to INT_MAX is 4294967295, too large for an
    // int.
    uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bounded(n, next)));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& w : s) w = splitmix64(seed);
}

uint64_t Random::Next() {
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return rangeOf(minInclusive, maxExclusive, [this] { return Next(); });
}

// The top 24 bits fit a float exactly, so the largest, 16777215 / 16777215, gives exactly 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    float v = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding of the product may step just outside the bounds.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return v < lo ? lo : (v > hi ? hi : v);
}

Random& Random::Shared() {
    static Random shared(CryptoRandom::Next());
    return shared;
}

void CryptoRandom::Fill(void* out, size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    while (n > 0) {
        // RAND_bytes takes its length as an int, so larger requests go in pieces of at most 2^30
        // bytes.
        int chunk = n > (1u << 30) ? (1 << 30) : static_cast<int>(n);
        if (RAND_bytes(p, chunk) != 1) {
            // The kernel's generator is the fallback; it is as strong, only slower to reach.
            Debug::LogError("CryptoRandom: RAND_bytes failed, using getrandom");
            size_t done = 0;
            while (done < static_cast<size_t>(chunk)) {
                // May return fewer bytes than asked for, hence the loop over done.
                ssize_t got = getrandom(p + done, chunk - done, 0);
                if (got < 0) {
                    if (errno == EINTR) continue;
                    Debug::LogError("CryptoRandom: getrandom failed");
                    std::abort();  // no strong source at all: never hand out weak values
                }
                done += static_cast<size_t>(got);
            }
        }
        p += chunk;
        n -= static_cast<size_t>(chunk);
    }
}

std::vector<unsigned char> CryptoRandom::Bytes(size_t n) {
    std::vector<unsigned char> v(n);
    if (n) Fill(v.data(), n);
    return v;
}

uint64_t CryptoRandom::Next() {
    uint64_t v;
    Fill(&v, sizeof v);
    return v;
}

int CryptoRandom::Range(int minInclusive, int maxExclusive) {
    return rangeOf(minInclusive, maxExclusive, [] { return Next(); });
}

}  // namespace Engine
