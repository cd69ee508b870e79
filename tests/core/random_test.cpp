// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using namespace morvane;

// The reference values come from Blackman and Vigna's published splitmix64
// and xoshiro256** written out apart from this code, so a slip in a shift, a
// constant or the seeding shows here and not as a silently different deal.
TEST(Random, NextGivesTheReferenceOutputsOfXoshiro256StarStarSeededBySplitmix64)
{
    struct Case {
        uint64_t seed;
        std::vector<uint64_t> outputs;
    };
    const Case cases[] = {
        {0,
         {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull, 0x6aa594f1262d2d2cull,
          0xbba5ad4a1f842e59ull, 0xffef8375d9ebcacaull, 0x6c160deed2f54c98ull, 0x8920ad648fc30a3full}},
        {1234567,
         {0x30a3a1c363600467ull, 0x19405f0f579929caull, 0x115beaac046ddbd9ull, 0xeb17caf48f27d7f6ull,
          0xa0c94fe1cce9d136ull, 0x70e3326578802da2ull, 0xe54cf8877c3f5477ull, 0x5cb9160d2c396c0eull}},
    };
    for (const Case& c : cases) {
        Xoshiro256 fresh(c.seed);
        // Seeding again must replace the whole state, as each deal reseeds
        // the one generator.
        Xoshiro256 reseeded(99);
        reseeded.Next();
        reseeded.Seed(c.seed);
        for (size_t i = 0; i < c.outputs.size(); ++i) {
            EXPECT_EQ(fresh.Next(), c.outputs[i]) << "seed " << c.seed << ", output " << i;
            EXPECT_EQ(reseeded.Next(), c.outputs[i]) << "seed " << c.seed << ", output " << i << " after Seed";
        }
    }
}

TEST(Random, BoundedDrawsForOneSeed)
{
    const int32_t bounds[] = {6, 100, 2, 1000000, std::numeric_limits<int32_t>::max(), 16, 15, 14};
    const std::vector<int32_t> want = {5, 42, 1, 994102, 243036412, 2, 13, 0};
    Xoshiro256 random(1234567);
    std::vector<int32_t> got;
    for (int32_t n : bounds)
        got.push_back(random.Random(n));
    EXPECT_EQ(got, want);
}

TEST(Random, DrawsStayInRangeAndCoverBothHalves)
{
    constexpr int kDraws = 100000;
    const int32_t big = std::numeric_limits<int32_t>::max();
    for (const int32_t n : {1, 2, big}) {
        Xoshiro256 random(static_cast<uint64_t>(n));
        int32_t low = n;
        int32_t high = -1;
        for (int i = 0; i < kDraws; ++i) {
            const int32_t r = random.Random(n);
            ASSERT_GE(r, 0) << "n " << n;
            ASSERT_LT(r, n) << "n " << n;
            low = std::min(low, r);
            high = std::max(high, r);
        }
        // A draw stuck at one end, or cut to fewer bits than the range
        // needs, misses one half.
        EXPECT_LE(low, (n - 1) / 2) << "n " << n;
        EXPECT_GE(high, n / 2) << "n " << n;
    }
}

TEST(Random, EmptyOrNegativeRangeGivesZero)
{
    Xoshiro256 random(1234567);
    for (const int32_t n : {0, -1, std::numeric_limits<int32_t>::min()})
        EXPECT_EQ(random.Random(n), 0) << "n " << n;
}
