// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmp_io.h"

#include "file_error.h"
#include "bmp_bytes.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// Every pixel different, and every channel in use.
QImage TestPicture(int width, int height, uint32_t seed = 1)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const auto pattern = Pattern(std::size_t(width) * height * 3, seed);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, i += 3)
            picture.setPixel(x, y, qRgb(pattern[i], pattern[i + 1], pattern[i + 2]));
    return picture;
}

struct Layout {
    int bits = 24;            // 24 or 32
    bool topDown = false;
    uint32_t infoSize = 40;   // 12, 40, 52, 56, 108 or 124
    uint32_t compression = 0; // 0, or 3 with the usual masks
};

// A BMP file as other programs write it. The fourth byte of 32-bit pixels
// holds a value that the reader must ignore.
std::vector<uint8_t> EncodeBmp(const QImage& picture, const Layout& l)
{
    const int w = picture.width();
    const int h = picture.height();
    const uint32_t headers = 14 + l.infoSize + (l.compression == 3 && l.infoSize == 40 ? 12 : 0);
    const std::size_t stride = (std::size_t(w) * l.bits / 8 + 3) / 4 * 4;
    std::vector<uint8_t> b(headers + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, headers);
    Put32(b, 14, l.infoSize);
    if (l.infoSize == 12) {
        Put16(b, 18, w);
        Put16(b, 20, h);
        Put16(b, 22, 1);
        Put16(b, 24, l.bits);
    } else {
        Put32(b, 18, w);
        Put32(b, 22, static_cast<uint32_t>(l.topDown ? -h : h));
        Put16(b, 26, 1);
        Put16(b, 28, l.bits);
        Put32(b, 30, l.compression);
        Put32(b, 34, static_cast<uint32_t>(stride * h));
        if (l.compression == 3) {
            Put32(b, 54, 0x00FF0000);
            Put32(b, 58, 0x0000FF00);
            Put32(b, 62, 0x000000FF);
        }
    }
    for (int y = 0; y < h; ++y) {
        const std::size_t row = headers + stride * (l.topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb p = picture.pixel(x, y);
            uint8_t* o = &b[row + std::size_t(x) * l.bits / 8];
            o[0] = static_cast<uint8_t>(qBlue(p));
            o[1] = static_cast<uint8_t>(qGreen(p));
            o[2] = static_cast<uint8_t>(qRed(p));
            if (l.bits == 32)
                o[3] = 0x5A;
        }
    }
    return b;
}

// The message of the FileError that loading path throws; empty when it loads.
std::string LoadError(const std::string& path, const BmpLimits& limits = {})
{
    try {
        LoadBmp(path, limits);
    } catch (const FileError& e) {
        return e.what();
    }
    return {};
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Bmp, RoundTripKeepsEveryPixelAndQtReadsTheSameFile)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    // Widths 1, 2, 3 and 101 need 3, 2, 1 and 1 padding bytes per row; the
    // largest picture goes through several bands of rows each way.
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 1}, {3, 2}, {4, 4}, {5, 3}, {101, 7}, {1103, 1001}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const QImage picture = TestPicture(w, h, static_cast<uint32_t>(w * 1000 + h));
        DirtyFreedMemory(std::size_t(w) * h * 4);
        SaveBmp(picture, path);

        const auto bytes = ReadAll(path);
        const std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * h);
        uint32_t fileSize, offset, info, width, planesAndBits, compression;
        int32_t height;
        std::memcpy(&fileSize, &bytes[2], 4);
        std::memcpy(&offset, &bytes[10], 4);
        std::memcpy(&info, &bytes[14], 4);
        std::memcpy(&width, &bytes[18], 4);
        std::memcpy(&height, &bytes[22], 4);
        std::memcpy(&planesAndBits, &bytes[26], 4);
        std::memcpy(&compression, &bytes[30], 4);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(fileSize, bytes.size());
        EXPECT_EQ(offset, 54u);
        EXPECT_EQ(info, 40u);
        EXPECT_EQ(width, uint32_t(w));
        EXPECT_EQ(height, h);
        EXPECT_EQ(planesAndBits, 1u | 24u << 16);
        EXPECT_EQ(compression, 0u);
        for (int row = 0; row < h; ++row) {
            const auto padding = bytes.begin() + static_cast<std::ptrdiff_t>(54 + stride * row + 3 * w);
            EXPECT_TRUE(std::all_of(padding, padding + static_cast<std::ptrdiff_t>(stride - 3 * w),
                                    [](uint8_t b) { return b == 0; }))
                << "padding of row " << row;
        }

        const QImage loaded = LoadBmp(path);
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(loaded == picture);

        QImageReader qt(QString::fromStdString(path), "bmp");
        EXPECT_TRUE(qt.read().convertToFormat(QImage::Format_RGB32) == picture) << qt.errorString().toStdString();
    }
}

// Every byte of a small Last.Bmp, as the game has always written it: rows
// bottom-up, B, G, R, each padded with zeros to 4 bytes.
TEST(Bmp, WritesExactlyTheseBytes)
{
    ScratchDir dir;
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb pixels[2][3] = {{qRgb(0x11, 0x22, 0x33), qRgb(0x44, 0x55, 0x66), qRgb(0x77, 0x88, 0x99)},
                               {qRgb(0xAA, 0xBB, 0xCC), qRgb(0xDD, 0xEE, 0xFF), qRgb(0x01, 0x02, 0x03)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, pixels[y][x]);
    picture.setDotsPerMeterX(2835);
    picture.setDotsPerMeterY(3780);
    DirtyFreedMemory(24);
    SaveBmp(picture, dir.Path("Last.Bmp"));
    const std::vector<uint8_t> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                    // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,      // size, 3 x 2, 1 plane, 24 bits, BI_RGB
        24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0xC4, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 24 pixel bytes, dots per metre
        0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,    // the bottom row first
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0,
    };
    EXPECT_EQ(ReadAll(dir.Path("Last.Bmp")), expected);
}

TEST(Bmp, SavesPicturesOfOtherFormatsAsTheirRgbColours)
{
    ScratchDir dir;
    const QImage source = TestPicture(7, 5, 42);
    for (const auto format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                              QImage::Format_Grayscale8, QImage::Format_Indexed8}) {
        SCOPED_TRACE(format);
        const QImage picture = source.convertToFormat(format);
        SaveBmp(picture, dir.Path("Last.Bmp"));
        EXPECT_TRUE(LoadBmp(dir.Path("Last.Bmp")) == picture.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(Bmp, NamesThatAreNotUtf8AreReadAndRefusedForWriting)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last\xff\xfe.Bmp");
    const QImage picture = TestPicture(6, 4);
    WriteAll(path, EncodeBmp(picture, {}));
    EXPECT_TRUE(LoadBmp(path) == picture);
    // Qt's saving takes UTF-8 names only.
    EXPECT_THROW(SaveBmp(picture, path), FileError);
    EXPECT_EQ(ReadAll(path), EncodeBmp(picture, {}));
}

TEST(Bmp, ReadsTheVariantsOtherProgramsWrite)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    // The larger picture takes two bands of rows, the second of one row.
    const QImage small = TestPicture(5, 3, 7);
    const QImage large = TestPicture(700, 500, 8);
    const struct {
        const char* what;
        Layout layout;
    } cases[] = {
        {"24-bit", {24, false, 40, 0}},
        {"24-bit top-down", {24, true, 40, 0}},
        {"32-bit", {32, false, 40, 0}},
        {"32-bit top-down", {32, true, 40, 0}},
        {"32-bit bit fields after the info header", {32, false, 40, 3}},
        {"32-bit bit fields in a 56-byte header, top-down", {32, true, 56, 3}},
        {"24-bit V4 header", {24, false, 108, 0}},
        {"32-bit bit fields, V5 header", {32, false, 124, 3}},
        {"24-bit V5 header, top-down", {24, true, 124, 0}},
        {"24-bit old 12-byte header", {24, false, 12, 0}},
    };
    for (const auto& c : cases) {
        for (const QImage& picture : {small, large}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(picture.width()) + " pixels wide");
            WriteAll(path, EncodeBmp(picture, c.layout));
            const QImage loaded = LoadBmp(path);
            EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
            EXPECT_TRUE(loaded == picture);

            // Told of its rows from the top as they become final, for a
            // preview made meanwhile: of the game's own 24-bit files only.
            std::vector<int> told;
            bool final = true;
            const QImage again = LoadBmp(path, {}, [&](const QImage& part, int rows) {
                told.push_back(rows);
                for (int y = 0; y < rows; ++y)
                    final = final && std::memcmp(part.constScanLine(y), picture.constScanLine(y), 4 * size_t(picture.width())) == 0;
            });
            EXPECT_TRUE(again == picture);
            EXPECT_TRUE(final) << "a row told of is not the picture's";
            if (c.layout.bits == 24) {
                ASSERT_FALSE(told.empty());
                EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
                EXPECT_EQ(told.back(), picture.height());
                EXPECT_EQ(told.size() > 1, picture.height() > 3) << "the large picture comes in two bands";
            } else {
                EXPECT_TRUE(told.empty());
            }

            // A first look, smaller or larger: each pixel the picture's
            // nearest to its centre. Of the game's own 24-bit files only.
            for (const QSize size : {QSize(std::max(1, picture.width() / 3), std::max(1, picture.height() / 2)),
                                     QSize(2 * picture.width() + 1, 2 * picture.height())}) {
                const QImage look = GlanceBmp(path, size);
                if (c.layout.bits != 24) {
                    EXPECT_TRUE(look.isNull());
                    continue;
                }
                ASSERT_EQ(look.size(), size);
                bool nearest = true;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        nearest = nearest && look.pixel(x, y) == picture.pixel((2 * x + 1) * picture.width() / (2 * size.width()),
                                                                               (2 * y + 1) * picture.height() / (2 * size.height()));
                EXPECT_TRUE(nearest) << "a first look of " << size.width() << " x " << size.height();
            }
        }
    }
}

TEST(Bmp, ReadsAPaletteBmpThroughQt)
{
    ScratchDir dir;
    // 3 x 2 pixels of 8 bits, a palette of four colours, rows of 4 bytes.
    std::vector<uint8_t> b(54 + 16 + 8, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 70);
    Put32(b, 14, 40);
    Put32(b, 18, 3);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 46, 4);
    const QRgb palette[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(10, 20, 30)};
    for (std::size_t i = 0; i < 4; ++i)
        Put32(b, 54 + 4 * i, palette[i] & 0xFFFFFF);
    const uint8_t bottom[3] = {3, 2, 1};
    const uint8_t top[3] = {0, 1, 3};
    std::memcpy(&b[70], bottom, 3);
    std::memcpy(&b[74], top, 3);
    WriteAll(dir.Path("Last.Bmp"), b);

    const QImage loaded = LoadBmp(dir.Path("Last.Bmp"));
    ASSERT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(loaded.pixel(x, 0), palette[top[x]]);
        EXPECT_EQ(loaded.pixel(x, 1), palette[bottom[x]]);
    }
}

TEST(Bmp, DamagedOrForeignFilesGiveAClearError)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const auto good = EncodeBmp(TestPicture(3, 2), {});
    const auto patched32 = [&](std::size_t at, uint32_t v) {
        auto b = good;
        Put32(b, at, v);
        return b;
    };
    const auto patched16 = [&](std::size_t at, uint32_t v) {
        auto b = good;
        Put16(b, at, v);
        return b;
    };
    const auto cut = [](std::vector<uint8_t> b, std::size_t size) {
        b.resize(size);
        return b;
    };
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        TestPicture(4, 4).save(&buffer, "PNG");
    }
    const std::string text = "This is a note, not a picture.\n";
    auto tinyHuge = patched32(18, 100000);
    Put32(tinyHuge, 22, 100000);
    auto palette = EncodeBmp(TestPicture(3, 2), {});
    Put16(palette, 28, 8); // two 8-bit rows need 4 + 3 bytes
    palette.resize(54 + 6);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "Last.Bmp is empty"},
        {"10 bytes", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "Last.Bmp is damaged: the file ends inside its header"},
        {"one byte", {'B'}, "Last.Bmp is not a BMP picture"},
        {"wrong magic", patched16(0, 'X' | 'M' << 8), "Last.Bmp is not a BMP picture"},
        {"PNG", std::vector<uint8_t>(png.begin(), png.end()), "Last.Bmp is not a BMP picture"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "Last.Bmp is not a BMP picture"},
        {"header cut", cut(good, 30), "the file ends inside its header"},
        {"masks cut", cut(patched32(30, 3), 60), "the file ends inside its header"},
        {"unknown header size", patched32(14, 20), "its header has an unknown size (20 bytes)"},
        {"truncated pixels", cut(good, good.size() - 5), "Last.Bmp is damaged: the file ends before its pixels do"},
        {"offset past the end", patched32(10, 1000), "its pixel data starts past the end of the file"},
        {"offset inside the header", patched32(10, 20), "its pixel data starts inside its header"},
        {"width 0", patched32(18, 0), "a size of 0 x 2 pixels"},
        {"negative width", patched32(18, uint32_t(-3)), "a size of -3 x 2 pixels"},
        {"height 0", patched32(22, 0), "a size of 3 x 0 pixels"},
        {"lowest height", patched32(22, 0x80000000u), "a size of 3 x -2147483648 pixels"},
        {"huge, tiny file", tinyHuge, "Last.Bmp is too large: 100000 x 100000 pixels"},
        {"planes 2", patched16(26, 2), "it declares 2 colour planes"},
        {"7 bits", patched16(28, 7), "unsupported colour depth (7 bits per pixel)"},
        {"JPEG compression", patched32(30, 4), "uses a compression the game cannot read (type 4)"},
        {"RLE8 with 24 bits", patched32(30, 1), "does not go with 24 bits per pixel"},
        {"palette pixels truncated", palette, "the file ends before its pixels do"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(path, c.bytes);
        const std::string message = LoadError(path);
        EXPECT_TRUE(Contains(message, c.message)) << message;
        EXPECT_TRUE(Contains(message, "Last.Bmp")) << message;
    }
}

// What loading a file gives: its picture, or the message of its FileError.
struct Outcome {
    QImage picture;
    std::string error;
};

Outcome Load(const std::string& path)
{
    try {
        return {LoadBmp(path), {}};
    } catch (const FileError& e) {
        return {QImage(), e.what()};
    }
}

// A reference reading of 24-bit rows, padded to 4 bytes, from `offset`:
// bottom-up, or top-down for a negative height.
QImage Rows24(const std::vector<uint8_t>& b, std::size_t offset, int width, int height)
{
    const int rows = std::abs(height);
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    QImage picture(width, rows, QImage::Format_RGB32);
    for (int r = 0; r < rows; ++r) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &b[offset + std::size_t(r) * stride + 3 * std::size_t(x)];
            picture.setPixel(x, height < 0 ? r : rows - 1 - r, qRgb(p[2], p[1], p[0]));
        }
    }
    return picture;
}

// A reference reading of bottom-up 1-bit rows, padded to 4 bytes, from
// `offset`, in the two colours (B, G, R, unused) of the palette at `palette`.
QImage Rows1(const std::vector<uint8_t>& b, std::size_t palette, std::size_t offset, int width, int height)
{
    const std::size_t stride = (std::size_t(width) + 31) / 32 * 4;
    const auto colour = [&](int index) {
        const uint8_t* p = &b[palette + 4 * std::size_t(index)];
        return qRgb(p[2], p[1], p[0]);
    };
    QImage picture(width, height, QImage::Format_RGB32);
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            const uint8_t byte = b[offset + std::size_t(r) * stride + std::size_t(x) / 8];
            picture.setPixel(x, height - 1 - r, colour((byte >> (7 - x % 8)) & 1));
        }
    }
    return picture;
}

uint32_t U32At(const std::vector<uint8_t>& b, std::size_t at)
{
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

uint16_t U16At(const std::vector<uint8_t>& b, std::size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(Bmp, EveryCutOrChangedHeaderByteIsReadOrRefusedCleanly)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    // 4 x 3 pixels of 24 bits: a 54-byte header, then rows of 12 bytes that
    // need no padding, so every shorter file lacks pixels.
    const QImage picture = TestPicture(4, 3);
    const auto good = EncodeBmp(picture, {});
    ASSERT_EQ(good.size(), 90u);
    for (std::size_t size = 0; size < good.size(); ++size) {
        WriteAll(path, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
        const std::string expected = size == 0   ? "Last.Bmp is empty"
                                     : size == 1 ? "Last.Bmp is not a BMP picture"
                                     : size < 54 ? "Last.Bmp is damaged: the file ends inside its header"
                                     : size == 54
                                         ? "Last.Bmp is damaged: its pixel data starts past the end of the file"
                                         : "Last.Bmp is damaged: the file ends before its pixels do";
        EXPECT_EQ(Load(path).error, expected) << "cut to " << size << " bytes";
    }

    // Each header field, and what a file whose field was changed must give.
    const auto same = [&](const std::vector<uint8_t>&) { return Outcome{picture, {}}; };
    const auto refused = [](const std::string& reason) { return Outcome{QImage(), "Last.Bmp " + reason}; };
    const auto fromRows = [&](const std::vector<uint8_t>& b, std::size_t offset, int64_t width, int64_t height) {
        const int64_t stride = (width * 3 + 3) / 4 * 4;
        if (int64_t(offset) + (std::abs(height) - 1) * stride + 3 * width > int64_t(b.size()))
            return refused("is damaged: the file ends before its pixels do");
        return Outcome{Rows24(b, offset, int(width), int(height)), {}};
    };
    const auto noneKnown = [](const std::string& what) {
        ADD_FAILURE() << "no outcome known for " << what;
        return Outcome{};
    };
    const int64_t maxPixels = BmpLimits{}.maxPixels;
    const auto tooLarge = [&](int64_t width, int64_t rows) {
        return refused("is too large: " + std::to_string(width) + " x " + std::to_string(rows) + " pixels, more than the "
                       + std::to_string(maxPixels) + " pixels the game reads");
    };
    const struct {
        const char* field;
        std::size_t first, last; // its bytes
        std::function<Outcome(const std::vector<uint8_t>&)> gives;
    } fields[] = {
        {"signature", 0, 1, [&](const auto&) { return refused("is not a BMP picture"); }},
        {"file size", 2, 5, same},
        {"reserved", 6, 9, same},
        {"pixel data offset", 10, 13,
         [&](const auto& b) {
             const uint32_t offset = U32At(b, 10);
             if (offset < 54)
                 return refused("is damaged: its pixel data starts inside its header");
             if (offset >= b.size())
                 return refused("is damaged: its pixel data starts past the end of the file");
             return fromRows(b, offset, 4, 3);
         }},
        {"info header size", 14, 17,
         [&](const auto& b) {
             const uint32_t size = U32At(b, 14);
             if (size == 40)
                 return same(b);
             if (size == 12 || size == 52 || size == 56 || size == 108 || size == 124)
                 return noneKnown("a header of " + std::to_string(size) + " bytes");
             return refused("is not a BMP picture the game can read: its header has an unknown size ("
                            + std::to_string(size) + " bytes)");
         }},
        {"width", 18, 21,
         [&](const auto& b) {
             const int64_t width = int32_t(U32At(b, 18));
             if (width <= 0)
                 return refused("is damaged: it declares a size of " + std::to_string(width) + " x 3 pixels");
             if (width * 3 > maxPixels)
                 return tooLarge(width, 3);
             return fromRows(b, 54, width, 3);
         }},
        {"height", 22, 25,
         [&](const auto& b) {
             const int64_t height = int32_t(U32At(b, 22));
             if (height == 0 || height == INT32_MIN)
                 return refused("is damaged: it declares a size of 4 x " + std::to_string(height) + " pixels");
             if (4 * std::abs(height) > maxPixels)
                 return tooLarge(4, std::abs(height));
             return fromRows(b, 54, 4, height);
         }},
        {"colour planes", 26, 27,
         [&](const auto& b) {
             const uint16_t planes = U16At(b, 26);
             if (planes == 1)
                 return same(b);
             return refused("is damaged: it declares " + std::to_string(planes)
                            + " colour planes where a BMP picture has 1");
         }},
        {"bits per pixel", 28, 29,
         [&](const auto& b) {
             const uint16_t bits = U16At(b, 28);
             if (bits == 24)
                 return same(b);
             // Qt reads it: its two colours from right after the header, where
             // the pixels were, and the pixels after the colours, since the
             // declared start lies behind them.
             if (bits == 1)
                 return Outcome{Rows1(b, 54, 62, 4, 3), {}};
             if (bits == 4 || bits == 8 || bits == 16 || bits == 32)
                 return noneKnown(std::to_string(bits) + " bits per pixel");
             return refused("has an unsupported colour depth (" + std::to_string(bits) + " bits per pixel)");
         }},
        {"compression", 30, 33,
         [&](const auto& b) {
             const uint32_t type = U32At(b, 30);
             if (type == 0)
                 return same(b);
             if (type == 1 || type == 2 || type == 3 || type == 6)
                 return refused("is damaged: its compression (type " + std::to_string(type)
                                + ") does not go with 24 bits per pixel");
             return refused("uses a compression the game cannot read (type " + std::to_string(type) + ")");
         }},
        // The reader has no use for them in a 24-bit picture.
        {"image size, resolution, palette counts", 34, 53, same},
    };
    for (const auto& f : fields) {
        for (std::size_t at = f.first; at <= f.last; ++at) {
            for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                SCOPED_TRACE(std::string(f.field) + ": byte " + std::to_string(at) + " set to " + std::to_string(value));
                auto b = good;
                b[at] = static_cast<uint8_t>(value);
                WriteAll(path, b);
                const Outcome expected = f.gives(b);
                const Outcome loaded = Load(path);
                EXPECT_EQ(loaded.error, expected.error);
                if (!expected.picture.isNull() && loaded.error.empty()) {
                    EXPECT_EQ(loaded.picture.format(), QImage::Format_RGB32);
                    EXPECT_TRUE(loaded.picture == expected.picture)
                        << "a picture of " << loaded.picture.width() << " x " << loaded.picture.height();
                }
            }
        }
    }
}

TEST(Bmp, RefusesPicturesBeyondTheLimitBeforeReadingThem)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    WriteAll(path, EncodeBmp(TestPicture(11, 10), {}));
    EXPECT_TRUE(Contains(LoadError(path, BmpLimits{109}), "Last.Bmp is too large: 11 x 10 pixels"));
    EXPECT_EQ(LoadError(path, BmpLimits{110}), "");

    // A pixel count beyond 32 bits is refused whatever the limit says.
    auto huge = EncodeBmp(TestPicture(1, 1), {});
    Put32(huge, 18, 65536);
    Put32(huge, 22, 32768);
    WriteAll(path, huge);
    EXPECT_TRUE(Contains(LoadError(path, BmpLimits{INT64_MAX}), "too large: 65536 x 32768 pixels"));
}

TEST(Bmp, FilesThatCannotBeOpenedGiveTheSystemsMessage)
{
    ScratchDir dir;
    EXPECT_EQ(LoadError(dir.Path("Last.Bmp")), "Last.Bmp cannot be opened: No such file or directory");
    ASSERT_EQ(::mkdir(dir.Path("Last.Bmp").c_str(), 0755), 0);
    EXPECT_EQ(LoadError(dir.Path("Last.Bmp")), "Last.Bmp is not a file");
    // Opening a pipe for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(dir.Path("pipe.Bmp").c_str(), 0644), 0);
    EXPECT_EQ(LoadError(dir.Path("pipe.Bmp")), "pipe.Bmp is not a file");
}

TEST(Bmp, AFailedSaveThrowsAndLeavesTheOldFile)
{
    ScratchDir dir;
    try {
        SaveBmp(TestPicture(2, 2), dir.Path("gone/Last.Bmp"));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Last.Bmp could not be saved: No such file or directory");
    }

    const std::string path = dir.Path("Last.Bmp");
    SaveBmp(TestPicture(3, 3), path);
    const auto old = ReadAll(path);
    EXPECT_THROW(SaveBmp(QImage(), path), FileError);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}
