/*
 * Turns raw bytes into uniform integers and fractions; the two sources differ only in where Fill
 * gets its bytes, the engine's generator or a seeded Mersenne Twister behind a lock.
 */
#include "server/Random.h"

#include "engine/Random.h"

#include <cstring>
#include <mutex>
#include <random>

namespace Server {

uint32_t RandomSource::Below(uint32_t n) {
    if (n <= 1) return 0;
    // Rejection sampling keeps the result uniform.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    for (;;) {
        uint32_t v;
        Fill(&v, sizeof v);
        // For n = 10 the limit is 4294967290, so the top six values are drawn again; kept, they
        // would favour the remainders 0 to 5.
        if (v < limit) return v % n;
    }
}

double RandomSource::Unit() {
    uint64_t v;
    Fill(&v, sizeof v);
    // The largest result is 1 - 2^-53, so 1.0 never comes out.
    return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

namespace {

class Crypto : public RandomSource {
public:
    void Fill(void* out, size_t bytes) override { Engine::CryptoRandom::Fill(out, bytes); }
};

class Seeded : public RandomSource {
public:
    explicit Seeded(uint64_t seed) : gen(seed) {}
    void Fill(void* out, size_t bytes) override {
        std::lock_guard lock(mu);
        auto* p = static_cast<unsigned char*>(out);
        while (bytes > 0) {
            uint64_t v = gen();
            // The unused bytes of an output are dropped, so the sequence also depends on the sizes
            // asked for: two 4-byte fills take two outputs, one 8-byte fill takes one.
            size_t n = bytes < sizeof v ? bytes : sizeof v;
            std::memcpy(p, &v, n);
            p += n;
            bytes -= n;
        }
    }

private:
    std::mutex mu;
    std::mt19937_64 gen;
};

}  // namespace

std::shared_ptr<RandomSource> CryptoRandom() { return std::make_shared<Crypto>(); }
std::shared_ptr<RandomSource> SeededRandom(uint64_t seed) { return std::make_shared<Seeded>(seed); }

}  // namespace Server
