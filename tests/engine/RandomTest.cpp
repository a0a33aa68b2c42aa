/*
 * Checks the seeded Random and the unseeded CryptoRandom by their results: repeatable sequences
 * for the first, and for both the bounds, even spread and empty ranges. Integer ranges leave out
 * the upper bound; float ranges may include it. The spread checks count draws and allow a margin
 * of several standard deviations, so chance alone hardly ever fails them.
 */
#include "engine/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using Engine::CryptoRandom;
using Engine::Random;

TEST(Random, SameSeedSameSequenceAndReseedingRestartsIt) {
    Random a(42), b(42), c(43);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        int v = a.Range(1, 49);
        first.push_back(v);
        EXPECT_EQ(v, b.Range(1, 49));
    }
    std::vector<int> other;
    for (int i = 0; i < 100; ++i) other.push_back(c.Range(1, 49));
    EXPECT_NE(first, other);
    a.Seed(42);
    for (int v : first) EXPECT_EQ(a.Range(1, 49), v);

    Random::Shared().Seed(7);
    int s1 = Random::Shared().Range(0, 1000000);
    Random::Shared().Seed(7);
    EXPECT_EQ(Random::Shared().Range(0, 1000000), s1);
}

TEST(Random, RangesStayInBoundsAndReachEveryValue) {
    Random r(1);
    std::map<int, int> counts;
    for (int i = 0; i < 48000; ++i) {
        int v = r.Range(1, 49);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 49);
        ++counts[v];
    }
    EXPECT_EQ(counts.size(), 48u);
    // 48000 draws over 48 values give about 1000 each with a standard deviation near 31, so 200 is
    // over six of them.
    for (auto [v, n] : counts) EXPECT_NEAR(n, 1000, 200) << v;

    EXPECT_EQ(r.Range(5, 5), 5);  // empty ranges give the lower bound
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        float f = r.Range(-2.5f, 2.5f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 2.5f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // Swapped float bounds still span the values between them, while the integer overload
        // above gives its first argument.
        float backwards = r.Range(3.0f, 1.0f);
        ASSERT_GE(backwards, 1.0f);
        ASSERT_LE(backwards, 3.0f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(CryptoRandom, UniformRangesAndFreshBytes) {
    std::vector<int> counts(8);
    for (int i = 0; i < 16000; ++i) {
        int v = CryptoRandom::Range(0, 8);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 8);
        ++counts[v];
    }
    for (int n : counts) EXPECT_NEAR(n, 2000, 300);
    // A range of 3 * 2^30 values: with modulo reduction of 32-bit draws, the lowest quarter would
    // come up twice as often as the rest.
    const int hi = static_cast<int>(int64_t{INT32_MIN} + 3 * (int64_t{1} << 30));
    int low = 0;
    for (int i = 0; i < 20000; ++i)
        if (static_cast<int64_t>(CryptoRandom::Range(INT32_MIN, hi)) - INT32_MIN < (int64_t{1} << 30)) ++low;
    // low counts the first 2^30 of 3 * 2^30 values, a third of the range, so about 6666 draws;
    // modulo reduction would give half, about 10000.
    EXPECT_NEAR(low, 20000 / 3, 400);
    EXPECT_EQ(CryptoRandom::Range(3, 3), 3);

    auto a = CryptoRandom::Bytes(32), b = CryptoRandom::Bytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(CryptoRandom::Bytes(0).empty());
}
