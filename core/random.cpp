// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

namespace morvane {

namespace {
// k must stay within 1..63, since at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Xoshiro256::Seed(uint64_t seed)
{
    uint64_t z = seed;
    // The mixing is one-to-one and z differs each round, so at most one word is zero; an all-zero
    // state would yield only zeros.
    for (auto& word : s_) {
        z += 0x9E3779B97F4A7C15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        word = x ^ (x >> 31);
    }
}

uint64_t Xoshiro256::Next()
{
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] changes below.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int32_t Xoshiro256::Random(int32_t n)
{
    // Returns without a draw, so the sequence does not advance.
    if (n < 1)
        return 0;
    const auto bound = static_cast<uint64_t>(n);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    // For n = 10 the limit ends in 610, and the six draws from there up are retried.
    do {
        x = Next();
    } while (x >= limit);
    return static_cast<int32_t>(x % bound);
}

} // namespace morvane
