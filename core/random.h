// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random source and the millisecond clock are passed into the rules, so
// the program can seed from the tick count as the game asks while tests deal
// the same board every time.

#include <cstdint>

namespace morvane {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(uint64_t seed) = 0;
    // A uniformly distributed integer in 0..n-1; 0 when n < 1.
    virtual int32_t Random(int32_t n) = 0;
};

class TickClock {
public:
    virtual ~TickClock() = default;
    // Milliseconds since some fixed start, like the system's tick count.
    virtual uint64_t TickCount() const = 0;
};

// xoshiro256** seeded through splitmix64, with an unbiased bounded draw;
// the same seed gives the same sequence on every platform.
class Xoshiro256 final : public RandomSource {
public:
    explicit Xoshiro256(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed) override;
    int32_t Random(int32_t n) override;
    uint64_t Next();

private:
    uint64_t s_[4]{};
};

} // namespace morvane
