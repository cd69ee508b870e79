// SPDX-License-Identifier: GPL-3.0-or-later
// Faults that bad input found in the BMP reader, each kept fixed here.

#include "bmp_io.h"
#include "file_error.h"

#include "bmp_bytes.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

std::string LoadError(const std::string& path)
{
    try {
        LoadBmp(path);
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

} // namespace

// Found by fuzz_bmp: Qt's reader reads whole padded rows, and left a last row
// whose padding was missing as the memory happened to be.
TEST(Bmp, AKindQtReadsMustHoldItsLastRowWhole)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const std::vector<uint32_t> masks{0x0000FF00u, 0x00FF0000u, 0xFF000000u};
    const struct {
        const char* what;
        int width, height, bits;
        uint32_t compression;
        std::vector<uint32_t> table;
        std::size_t rowBytes, stride;
        bool qtReads;
    } cases[] = {
        {"16-bit, top-down", 1, -3, 16, 0, {}, 2, 4, true},
        {"8-bit palette", 3, 2, 8, 0, {0x112233, 0x445566, 0x778899}, 3, 4, true},
        {"32-bit, unusual masks", 3, 2, 32, 3, masks, 12, 12, true},
        {"24-bit, read by the game", 3, 2, 24, 0, {}, 9, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t rows = static_cast<std::size_t>(std::abs(c.height));
        Bytes pixels(rows * c.stride, 0);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i % 3);
        WriteAll(path, Bmp(c.width, c.height, c.bits, c.compression, c.table, pixels));
        EXPECT_EQ(LoadError(path), "");
        if (c.stride == c.rowBytes)
            continue;
        // Without the last row's padding: only the game's own reader does without it.
        pixels.resize(pixels.size() - (c.stride - c.rowBytes));
        WriteAll(path, Bmp(c.width, c.height, c.bits, c.compression, c.table, pixels));
        EXPECT_EQ(LoadError(path), c.qtReads ? "Last.Bmp is damaged: the file ends before its pixels do" : "");
    }
}

// Qt leaves the pixels that run-length data skips as the memory happened to
// be; they take the palette's first colour.
TEST(Bmp, PixelsThatRunLengthDataSkipsTakeThePalettesFirstColour)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    constexpr int Size = 64;
    std::vector<uint32_t> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0x010203u * static_cast<uint32_t>(i) + 0x102030u;
    const QRgb first = 0xFF000000u | palette[0];
    const QRgb second = 0xFF000000u | palette[7];
    const struct {
        const char* what;
        int bits;
        uint32_t compression;
        Bytes data;
        int written; // pixels of the bottom row that hold colour 7
    } cases[] = {
        {"RLE8 that ends at once", 8, 1, {0, 1}, 0},
        {"RLE8 that jumps over rows", 8, 1, {4, 7, 0, 2, 10, 40, 0, 1}, 4},
        {"RLE8 cut short", 8, 1, {4, 7}, 4},
        {"RLE4 that ends a row early", 4, 2, {4, 0x77, 0, 0, 0, 1}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(path, Bmp(Size, Size, c.bits, c.compression,
                           std::vector<uint32_t>(palette.begin(), palette.begin() + (1 << c.bits)), c.data));
        DirtyFreedMemory(Size * Size);
        const QImage loaded = LoadBmp(path);
        ASSERT_EQ(loaded.size(), QSize(Size, Size));
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const QRgb want = y == Size - 1 && x < c.written ? second : first;
                ASSERT_EQ(loaded.pixel(x, y), want) << x << ", " << y;
            }
        }
    }
}
