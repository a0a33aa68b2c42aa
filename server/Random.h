#pragma once
// Random sources of the backend: draws, scratch cards and multipliers.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Server {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Fill(void* out, size_t bytes) = 0;  // thread-safe

    uint32_t Below(uint32_t n);  // uniform in [0, n); 0 when n is 0
    double Unit();               // uniform in [0, 1)
};

// The cryptographic generator (the default).
std::shared_ptr<RandomSource> CryptoRandom();
// A deterministic generator for tests: the same seed gives the same sequence.
std::shared_ptr<RandomSource> SeededRandom(uint64_t seed);

}  // namespace Server
