// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif_orientation.h"
#include "jpeg_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace morvane;
using namespace morvane::test;

namespace {

// Feeds ReadExifOrientation small Exif blocks and compares the orientation it returns. Each case
// holds a function that builds its block when the test runs, starting from ExifWithOrientation and
// in most cases damaging one spot by offset. Damaged, empty and out-of-range blocks must all give
// 1, the upright orientation.
struct ExifCase {
    const char* name;
    std::function<Bytes()> block;
    int orientation;
};

// Overwrites bytes in place, so the length stays the same; at plus the number of bytes must not
// pass the end of the block.
Bytes Changed(Bytes block, size_t at, std::initializer_list<uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), block.begin() + ptrdiff_t(at));
    return block;
}

Bytes Cut(Bytes block, size_t size)
{
    block.resize(size);
    return block;
}

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ExifCase& c, std::ostream* os)
{
    *os << c.name;
}

// Offsets in the little-endian block: 6 "II", 8 magic, 10 IFD0 offset, 14 entry
// count, 16 tag, 18 type, 20 value count, 24 value.
class ExifOrientationTest : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifOrientationTest, ReadsOnlyWellFormedTags)
{
    const Bytes block = GetParam().block();
    // An exact-size copy, so that a read past the end shows under a memory checker.
    auto copy = std::make_unique<uint8_t[]>(block.size());
    // For the empty case this copies nothing, and the zero-length array still gives a pointer that
    // is not null.
    std::copy(block.begin(), block.end(), copy.get());
    EXPECT_EQ(ReadExifOrientation(copy.get(), block.size()), GetParam().orientation);
}

// Damaged blocks mostly carry 6, so a reader that missed the damage would return 6 and not pass
// for the fallback of 1.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ExifOrientationTest,
    ::testing::Values(
        ExifCase{"LittleEndian", [] { return ExifWithOrientation(6); }, 6},
        ExifCase{"BigEndian", [] { return ExifWithOrientation(8, true); }, 8},
        ExifCase{"AfterOtherTags",
                 [] {
                     // Two entries: first an unrelated tag, then the orientation.
                     Bytes b = ExifWithOrientation(3);
                     // The 12-byte entry is copied out first because a vector must not insert a
                     // range of its own elements. The original, holding 3, moves to offset 28, and
                     // the copy at 16 then gets the other tag.
                     const Bytes entry(b.begin() + 16, b.begin() + 28);
                     b.insert(b.begin() + 16, entry.begin(), entry.end());
                     b[14] = 2;
                     b[16] = 0x0F; // 0x010F, the camera maker
                     b[17] = 0x01;
                     return b;
                 },
                 3},
        ExifCase{"Empty", [] { return Bytes{}; }, 1},
        ExifCase{"NotExif", [] { return Changed(ExifWithOrientation(6), 0, {'X'}); }, 1},
        ExifCase{"UnknownByteOrder", [] { return Changed(ExifWithOrientation(6), 6, {'I', 'M'}); }, 1},
        ExifCase{"WrongMagic", [] { return Changed(ExifWithOrientation(6), 8, {43}); }, 1},
        ExifCase{"CutInTheHeader", [] { return Cut(ExifWithOrientation(6), 12); }, 1},
        ExifCase{"DirectoryFarBeyondTheEnd", [] { return Changed(ExifWithOrientation(6), 10, {0xFF, 0xFF, 0xFF, 0xFF}); }, 1},
        ExifCase{"DirectoryAtTheLastByte", [] { return Changed(ExifWithOrientation(6), 10, {29}); }, 1},
        ExifCase{"MoreEntriesThanThereIsRoom", [] { return Changed(ExifWithOrientation(6), 14, {0xFF, 0xFF, 0, 0, 0, 0}); }, 1},
        ExifCase{"CutInTheEntry", [] { return Cut(ExifWithOrientation(6), 25); }, 1},
        ExifCase{"WrongType", [] { return Changed(ExifWithOrientation(6), 18, {4}); }, 1},
        ExifCase{"WrongCount", [] { return Changed(ExifWithOrientation(6), 20, {2}); }, 1},
        ExifCase{"ValueZero", [] { return ExifWithOrientation(0); }, 1},
        ExifCase{"ValueNine", [] { return ExifWithOrientation(9); }, 1}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
