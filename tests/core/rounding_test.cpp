// SPDX-License-Identifier: GPL-3.0-or-later
#include "rounding.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case { double x; int32_t want; };
    // 2.5 gives 2 where rounding halves up would give 3, while 3.5 gives 4 either way.
    for (const Case c : {Case{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                         {62.5, 62}, {268.8, 269}, {22.4, 22}, {-3.7, -4}, {7.0, 7}}) {
        EXPECT_EQ(RoundToInt(c.x), c.want) << c.x;
        EXPECT_EQ(RoundToInt(static_cast<float>(c.x)), c.want) << c.x;
    }
}

TEST(Rounding, OutOfRangeAndNaNAreHeldAtTheEnds)
{
    EXPECT_EQ(RoundToInt(1e12), INT32_MAX);
    EXPECT_EQ(RoundToInt(-1e12), INT32_MIN);
    // NaN compares false with any bound, so clamping alone does not settle its result.
    EXPECT_EQ(RoundToInt(std::nan("")), INT32_MIN);
}

TEST(Rounding, FloorHalfRoundsTowardMinusInfinity)
{
    EXPECT_EQ(FloorHalf(7), 3);
    // Plain integer division cuts toward zero and would give -3.
    EXPECT_EQ(FloorHalf(-7), -4);
    EXPECT_EQ(FloorHalf(-8), -4);
    EXPECT_EQ(FloorHalf(0), 0);
}
