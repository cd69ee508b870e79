// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif_orientation.h"

#include <cstring>

namespace morvane {
namespace {

// Walks the first directory of the TIFF data for the orientation tag. ReadExifOrientation settles
// the byte order, then TiffReader decodes values at offsets counted from the TIFF start. Past the
// fixed header, Has() must come before each read, as U16 and U32 check nothing.
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr size_t kEntrySize = 12;

// The TIFF structure after the "Exif\0\0" prefix, in its own byte order.
class TiffReader {
public:
    TiffReader(const uint8_t* data, size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian) {}

    // Subtracting avoids a sum that could wrap: with size_ 20, offset 18 and length 12, 12 <= 2
    // fails.
    bool Has(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }

    // Callers check Has() first.
    uint16_t U16(size_t offset) const
    {
        const unsigned a = data_[offset], b = data_[offset + 1];
        return static_cast<uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
    }
    uint32_t U32(size_t offset) const
    {
        // In little-endian data hi holds the low half: 08 00 00 00 gives hi 8, lo 0, result 8.
        const uint32_t hi = U16(offset), lo = U16(offset + 2);
        return bigEndian_ ? (hi << 16) | lo : (lo << 16) | hi;
    }

private:
    const uint8_t* data_;
    size_t size_;
    bool bigEndian_;
};

} // namespace

int ReadExifOrientation(const uint8_t* data, size_t size)
{
    static constexpr char kPrefix[] = "Exif\0";  // six bytes with the final NUL
    constexpr size_t kPrefixSize = sizeof kPrefix;
    // The 8 extra bytes cover the TIFF header, read below without Has().
    if (!data || size < kPrefixSize + 8 || std::memcmp(data, kPrefix, kPrefixSize) != 0)
        return 1;
    const uint8_t* tiff = data + kPrefixSize;
    bool bigEndian;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else
        return 1;
    const TiffReader reader(tiff, size - kPrefixSize, bigEndian);
    if (reader.U16(2) != 42)
        return 1;
    const size_t ifd = reader.U32(4);
    if (!reader.Has(ifd, 2))
        return 1;
    const size_t count = reader.U16(ifd);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + i * kEntrySize;
        // Checked per entry, so a tag before the cut is still found.
        if (!reader.Has(entry, kEntrySize))
            return 1;
        if (reader.U16(entry) != kOrientationTag)
            continue;
        if (reader.U16(entry + 2) != kTypeShort || reader.U32(entry + 4) != 1)
            return 1;
        // A SHORT fills the first two value bytes in either byte order; U32 would read big-endian
        // 6 as 0x00060000.
        const int orientation = reader.U16(entry + 8);
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    return 1;
}

} // namespace morvane
