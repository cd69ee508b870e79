// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounding as the game's arithmetic uses it: nearest integer with halves to
// even, and integer halving toward minus infinity.

#include <cmath>
#include <cstdint>

namespace morvane {

// Nearest integer, a tie going to the even neighbour: 2.5 -> 2, 3.5 -> 4.
inline double RoundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

inline float RoundHalfEven(float x)
{
    const float lower = std::floor(x);
    const float diff = x - lower;
    if (diff > 0.5f)
        return lower + 1.0f;
    if (diff < 0.5f)
        return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Rounded and converted; values beyond the 32-bit range are held at its ends.
inline int32_t RoundToInt(double x)
{
    const double r = RoundHalfEven(x);
    if (!(r > -2147483648.0))
        return INT32_MIN;
    if (r > 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(r);
}

inline int32_t RoundToInt(float x)
{
    return RoundToInt(static_cast<double>(RoundHalfEven(x)));
}

// a / 2 rounded toward minus infinity (differs from a / 2 for odd negatives).
// C++20 defines >> on negative values as the arithmetic shift, which floors.
inline int32_t FloorHalf(int32_t a)
{
    return a >> 1;
}

} // namespace morvane
