#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Seeded pseudo-random numbers (xoshiro256**): the same seed gives the same sequence on every
// machine. Not for secrets; see CryptoRandom.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);

    int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
    float Range(float minInclusive, float maxInclusive);
    float Value();    // [0, 1], both ends included
    uint64_t Next();  // 64 raw bits

    // The game's shared generator, seeded from the crypto source at start. Main thread only.
    static Random& Shared();

private:
    uint64_t s[4];
};

// Cryptographically strong random numbers (OpenSSL). Safe from any thread.
class CryptoRandom {
public:
    static void Fill(void* out, size_t n);
    static std::vector<unsigned char> Bytes(size_t n);
    static uint64_t Next();
    static int Range(int minInclusive, int maxExclusive);  // uniform, no modulo bias
};

}  // namespace Engine
