// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// BMP files byte by byte, for the tests and the fuzz seeds that need a file
// the game's own writer would never make.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane::test {

using Bytes = std::vector<uint8_t>;

// Little-endian numbers written over the bytes at `at`, or appended.
inline void Put16(Bytes& b, std::size_t at, uint32_t v)
{
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

inline void Put32(Bytes& b, std::size_t at, uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

inline void Append16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Append32(Bytes& b, uint32_t v)
{
    Append16(b, v & 0xFFFF);
    Append16(b, v >> 16);
}

// A BMP with a 40-byte info header, the given palette or colour masks, and
// the pixel bytes exactly as given.
inline Bytes Bmp(int width, int height, int bits, uint32_t compression, const std::vector<uint32_t>& table,
                 const Bytes& pixels)
{
    const auto offset = static_cast<uint32_t>(54 + 4 * table.size());
    Bytes b{'B', 'M'};
    Append32(b, offset + static_cast<uint32_t>(pixels.size()));
    Append32(b, 0);
    Append32(b, offset);
    Append32(b, 40);
    Append32(b, static_cast<uint32_t>(width));
    Append32(b, static_cast<uint32_t>(height));
    Append16(b, 1);
    Append16(b, static_cast<uint32_t>(bits));
    Append32(b, compression);
    Append32(b, static_cast<uint32_t>(pixels.size()));
    Append32(b, 2835);
    Append32(b, 2835);
    Append32(b, compression == 3 ? 0 : static_cast<uint32_t>(table.size()));
    Append32(b, 0);
    for (const uint32_t entry : table)
        Append32(b, entry);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

} // namespace morvane::test
