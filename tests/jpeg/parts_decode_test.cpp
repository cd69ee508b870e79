// SPDX-License-Identifier: GPL-3.0-or-later
// The whole picture decoded a part at a time, for a save that never holds
// it whole.

#include "file_error.h"
#include "jpeg_fixture.h"
#include "jpeg_loader.h"

#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

struct Assembled {
    QImage picture;
    std::vector<QRect> parts;
    bool sameDensity = true; // every part's dots per metre are the whole picture's
};

// The parts put back together where they say they lie.
Assembled Assemble(const JpegFile& file, const QImage& whole)
{
    Assembled a;
    a.picture = QImage(file.fullSize, QImage::Format_RGB32);
    a.picture.fill(0);
    DecodeJpegInParts(file, [&](const QImage& part, QPoint at) {
        a.parts.emplace_back(at, part.size());
        a.sameDensity = a.sameDensity && part.dotsPerMeterX() == whole.dotsPerMeterX() &&
                        part.dotsPerMeterY() == whole.dotsPerMeterY();
        const QRect inside = a.parts.back() & a.picture.rect();
        for (int y = 0; y < inside.height(); ++y)
            std::memcpy(a.picture.scanLine(inside.y() + y) + 4 * inside.x(), part.constScanLine(y),
                        std::size_t(inside.width()) * 4);
    });
    return a;
}

bool Overlap(const std::vector<QRect>& parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            if (parts[i].intersects(parts[j]))
                return true;
    return false;
}

Bytes Gradient(int width, int height, int channels)
{
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels.push_back(uint8_t((x * 7 + y * 3 + c * 50 + (x * y) % 13) % 256));
    return pixels;
}

} // namespace

// Every orientation, and CMYK: the parts cover the picture without
// overlapping, hold exactly the pixels of the whole decode, and are bands,
// never the picture whole.
TEST(JpegParts, TheBandsHoldExactlyThePixelsOfTheWholeDecode)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int width, height; // as stored
        int orientation;
        bool cmyk;
    };
    // A turned band holds 16 MiB: a stored row of 16,000 pixels makes it 262
    // rows deep, so 300 rows take two bands.
    const Case cases[] = {
        {"upright", 45, 150, 1, false},     {"mirrored", 45, 150, 2, false},
        {"upside down", 45, 150, 3, false}, {"flipped", 45, 150, 4, false},
        {"cmyk", 45, 150, 1, true},         {"turned 5", 16000, 300, 5, false},
        {"turned 6", 16000, 300, 6, false}, {"turned 7", 16000, 300, 7, false},
        {"turned 8", 16000, 300, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegOptions options;
        options.input = c.cmyk ? Colours::Cmyk : Colours::Rgb;
        if (c.orientation != 1)
            options.exif = ExifWithOrientation(c.orientation);
        const std::string path = dir.path().toStdString() + "/photo.jpg";
        WriteFile(path, EncodeJpeg(c.width, c.height, Gradient(c.width, c.height, c.cmyk ? 4 : 3), options));
        const JpegFile file = ReadJpegFile(path);
        const QImage whole = DecodeJpegAtScale(file, 8);
        const Assembled a = Assemble(file, whole);
        EXPECT_TRUE(a.picture == whole);
        EXPECT_FALSE(Overlap(a.parts));
        int64_t area = 0;
        for (const QRect& part : a.parts) {
            EXPECT_TRUE(whole.rect().contains(part));
            area += int64_t(part.width()) * part.height();
        }
        EXPECT_EQ(area, int64_t(whole.width()) * whole.height());
        EXPECT_GE(a.parts.size(), 2u);
        EXPECT_TRUE(a.sameDensity);
    }
}

TEST(JpegParts, AFailureOfTheReceiverOrACancelStopsTheDecode)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/photo.jpg";
    WriteFile(path, EncodeJpeg(40, 400, Gradient(40, 400, 3)));
    const JpegFile file = ReadJpegFile(path);

    int parts = 0;
    EXPECT_THROW(DecodeJpegInParts(file,
                                   [&](const QImage&, QPoint) {
                                       if (++parts == 2)
                                           throw FileError::NotSaved("Last.Bmp", "No space left on device");
                                   }),
                 FileError);
    EXPECT_EQ(parts, 2);

    std::atomic<bool> cancel{false};
    parts = 0;
    EXPECT_THROW(DecodeJpegInParts(
                     file,
                     [&](const QImage&, QPoint) {
                         ++parts;
                         cancel = true;
                     },
                     &cancel),
                 DecodeCancelled);
    EXPECT_EQ(parts, 1);
}
