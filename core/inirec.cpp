// SPDX-License-Identifier: GPL-3.0-or-later
#include "inirec.h"

#include <algorithm>

namespace morvane {

// Keeps the settings and a saved puzzle in one block of bytes with fields at given offsets. The
// helpers at the end store numbers low byte first and text behind a length byte, whatever the
// machine's own byte order. A block starts from the defaults of NewBlock or from a file through
// FromFile; whether its puzzle can be laid out is a separate question, answered by
// SavedPuzzleFits.
IniRec IniRec::NewBlock(std::string_view exeDir)
{
    IniRec r;
    r.SetPhotoDir(exeDir);
    r.SetSoundOn(true);
    r.SetDeepOn(true);
    r.SetLockOn(true);
    r.SetGroupOn(true);
    r.SetGoodOn(false);
    r.SetPieceCount(9);
    r.SetMoves(0);
    r.SetHaveSaved(false);
    r.SetMarker(ValidMarker);
    return r;
}

// Only a span of exactly Size bytes is taken; otherwise bytes_ stays as it was. The content is not
// judged here, so FromFile asks IsValid afterwards.
bool IniRec::Assign(std::span<const uint8_t> bytes)
{
    if (bytes.size() != Size)
        return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
    return true;
}

std::optional<IniRec> IniRec::FromFile(std::span<const uint8_t> bytes)
{
    IniRec r;
    if (!r.Assign(bytes) || !r.IsValid())
        return std::nullopt;
    return r;
}

bool IniRec::SavedPuzzleFits() const
{
    const int32_t cols = SavedCols();
    const int32_t rows = SavedRows();
    if (cols < 1 || rows < 1 || cols * rows > SavedOrderCount)
        return false;
    const int32_t n = cols * rows;
    // n values within 0 to n - 1 and without a repeat form a permutation. A 2 x 2 order of 0, 2,
    // 2, 1 fails at its third value.
    std::array<bool, SavedOrderCount> seen{};
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = SavedOrder(i);
        if (p < 0 || p >= n || seen[static_cast<std::size_t>(p)])
            return false;
        seen[static_cast<std::size_t>(p)] = true;
    }
    return true;
}

uint64_t IniRec::IniSum() const
{
    uint64_t sum = 0;
    for (std::size_t off = 0; off < OffCheckSum; off += 8)
        sum ^= U64(off);
    return sum;
}

int16_t IniRec::I16(std::size_t off) const
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes_[off] | (bytes_[off + 1] << 8)));
}

void IniRec::SetI16(std::size_t off, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    bytes_[off] = static_cast<uint8_t>(u & 0xFF);
    bytes_[off + 1] = static_cast<uint8_t>(u >> 8);
}

uint64_t IniRec::U64(std::size_t off) const
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | bytes_[off + static_cast<std::size_t>(i)];
    return v;
}

void IniRec::SetU64(std::size_t off, uint64_t v)
{
    for (std::size_t i = 0; i < 8; ++i)
        bytes_[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string IniRec::ShortText(std::size_t off) const
{
    const std::size_t len = bytes_[off];
    const auto* first = bytes_.data() + off + 1;
    return std::string(reinterpret_cast<const char*>(first), len);
}

void IniRec::SetShortText(std::size_t off, std::string_view v)
{
    // The length must fit in one byte, so longer text is cut at 255 bytes. Bytes left behind a
    // shorter text stay, but ShortText stops at the length.
    const std::size_t len = std::min<std::size_t>(v.size(), 255);
    bytes_[off] = static_cast<uint8_t>(len);
    std::copy_n(reinterpret_cast<const uint8_t*>(v.data()), len, bytes_.data() + off + 1);
}

} // namespace morvane
