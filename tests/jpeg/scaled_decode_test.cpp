// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_error.h"
#include "jpeg_fixture.h"
#include "jpeg_loader.h"
#include "picture_scale.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace morvane;
using namespace morvane::test;

namespace {

struct ScaleForCase {
    const char* name;
    QSize fullSize, atLeast;
    int scale;
};

void PrintTo(const ScaleForCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegScaleForTest : public ::testing::TestWithParam<ScaleForCase> {};

TEST_P(JpegScaleForTest, PicksTheSmallestScaleThatCovers)
{
    const ScaleForCase& c = GetParam();
    EXPECT_EQ(JpegScaleFor(c.fullSize, c.atLeast), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegScaleForTest,
    ::testing::Values(
        // 4000 x 3000 at 4/8 is 2000 x 1500: 1.6 times 1250 x 937.5.
        ScaleForCase{"TwelveMegapixelsOnAFullHdScreen", {4000, 3000}, {1233, 925}, 4},
        ScaleForCase{"ExactlyRoomEnoughForFourEighths", {4000, 3000}, {1250, 937}, 4},
        ScaleForCase{"OnePixelWiderThanFourEighthsAllow", {4000, 3000}, {1251, 937}, 8},
        ScaleForCase{"OnePixelHigherThanFourEighthsAllow", {4000, 3000}, {1250, 938}, 8},
        ScaleForCase{"TwelveMegapixelsInALargerArea", {4000, 3000}, {1413, 1060}, 8},
        // At 2/8, 1000 x 750: 2.25 times 444.4 x 333.3; at 1/8 half that.
        ScaleForCase{"ExactlyRoomEnoughForTwoEighths", {4000, 3000}, {444, 333}, 2},
        ScaleForCase{"OnePixelWiderThanTwoEighthsAllow", {4000, 3000}, {445, 333}, 4},
        ScaleForCase{"ExactlyRoomEnoughForOneEighth", {4000, 3000}, {222, 166}, 1},
        ScaleForCase{"OnePixelHigherThanOneEighthAllows", {4000, 3000}, {222, 167}, 2},
        ScaleForCase{"FortyEightMegapixelsOnAFullHdScreen", {8000, 6000}, {1233, 925}, 4},
        ScaleForCase{"FortyEightMegapixelsTwiceAsDense", {8000, 6000}, {2466, 1850}, 4},
        // A portrait stored turned: its upright size decides, each side on its own.
        ScaleForCase{"PortraitInAPortraitArea", {3000, 4000}, {925, 1233}, 4},
        ScaleForCase{"PortraitInALandscapeArea", {3000, 4000}, {1233, 925}, 8},
        // Only scales that divide both sides: 2250 takes 4/8 alone, 900 also 2/8.
        ScaleForCase{"SideThatOnlyHalves", {4000, 2250}, {100, 100}, 4},
        ScaleForCase{"SideThatOnlyQuarters", {1600, 900}, {100, 100}, 2},
        ScaleForCase{"OddSide", {4000, 3001}, {100, 100}, 8},
        ScaleForCase{"SampleOnAFullHdScreen", {1600, 1067}, {1387, 925}, 8},
        ScaleForCase{"EmptyAtLeast", {4000, 3000}, {}, 8},
        ScaleForCase{"NoHeightIsEmpty", {4000, 3000}, {500, 0}, 8},
        ScaleForCase{"LargerThanThePicture", {1600, 1200}, {2826, 2120}, 8},
        ScaleForCase{"SmallestPicture", {8, 8}, {1, 1}, 4}),
    [](const auto& p) { return std::string(p.param.name); });

// Smooth shading, hard edges at many angles and one-pixel texture: the
// detail that a reduced decode could lose or turn into patterns.
Bytes PhotoLikePixels(int width, int height)
{
    Bytes pixels(size_t(width) * size_t(height) * 3);
    uint32_t noise = 0x2545F491u;
    for (int y = 0; y < height; ++y) {
        const float fy = float(y) / float(height);
        for (int x = 0; x < width; ++x) {
            const float fx = float(x) / float(width);
            float rgb[3] = {120 + 70 * std::sin(fx * 5 + fy * 2), 110 + 60 * std::sin(fy * 4 - fx * 3 + 1),
                            100 + 50 * std::cos((fx + fy) * 6)};
            // Discs on a grid, each with a hard rim.
            const int cx = x % 300 - 150, cy = y % 300 - 150;
            if (cx * cx + cy * cy < 110 * 110) {
                rgb[(x / 300 + y / 300) % 3] += 70;
                rgb[(x / 300 + 1) % 3] -= 50;
            }
            // Fine texture: a one-pixel checker in one band, thin lines in
            // another, grain everywhere.
            if ((y / 250) % 3 == 0 && (x + y) % 2)
                for (float& v : rgb)
                    v += 30;
            if ((y / 250) % 3 == 1 && (x + 2 * y) % 7 == 0)
                for (float& v : rgb)
                    v -= 45;
            for (float& v : rgb) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                v += float(int(noise % 17) - 8);
            }
            for (int c = 0; c < 3; ++c)
                pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)]
                    = uint8_t(std::lround(std::clamp(rgb[c], 0.0f, 255.0f)));
        }
    }
    return pixels;
}

// A 12-megapixel photo-like JPEG of quality 90, each kind made once for the suite.
const Bytes& TwelveMegapixelJpeg(bool progressive = false)
{
    static const Bytes pixels = PhotoLikePixels(4000, 3000);
    const auto encode = [](bool asProgressive) {
        JpegOptions options;
        options.quality = 90;
        options.progressive = asProgressive;
        return EncodeJpeg(4000, 3000, pixels, options);
    };
    static const Bytes baseline = encode(false);
    if (!progressive)
        return baseline;
    static const Bytes progressiveJpeg = encode(true);
    return progressiveJpeg;
}

class Scratch {
public:
    std::string Write(const std::string& name, const Bytes& data) const
    {
        const std::string path = QFile::encodeName(dir_.path()).toStdString() + "/" + name;
        WriteFile(path, data);
        return path;
    }

private:
    QTemporaryDir dir_;
};

// Peak signal to noise ratio over the red, green and blue of every pixel.
double Psnr(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = qRed(rowA[x]) - qRed(rowB[x]);
            const int dg = qGreen(rowA[x]) - qGreen(rowB[x]);
            const int db = qBlue(rowA[x]) - qBlue(rowB[x]);
            sum += double(dr * dr + dg * dg + db * db);
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

struct QualityCase {
    const char* name;
    std::function<std::string(const Scratch&)> file;
    QSize preview;
    int scale; // the scale the preview asks for, so the case really tests a reduced decode
};

void PrintTo(const QualityCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScaledPreviewTest : public ::testing::TestWithParam<QualityCase> {};

// The preview made from a reduced decode must look like the one made from
// the whole picture: within 38 dB PSNR.
TEST_P(ScaledPreviewTest, MatchesThePreviewOfTheWholePicture)
{
    const QualityCase& c = GetParam();
    const Scratch scratch;
    const JpegFile file = ReadJpegFile(c.file(scratch));
    ASSERT_EQ(JpegScaleFor(file.fullSize, c.preview), c.scale);
    const QImage whole = DecodeJpeg(file);
    const QImage reduced = DecodeJpeg(file, c.preview);
    ASSERT_EQ(reduced.size(), JpegScaledSize(file.fullSize, c.scale));
    const QImage expected = ScalePicture(whole, c.preview.width(), c.preview.height());
    const QImage preview = ScalePicture(reduced, c.preview.width(), c.preview.height());
    ASSERT_EQ(preview.size(), c.preview);
    EXPECT_GE(Psnr(preview, expected), 38.0);
}

std::function<std::string(const Scratch&)> TwelveMegapixels()
{
    return [](const Scratch& s) { return s.Write("photo.jpg", TwelveMegapixelJpeg()); };
}

std::function<std::string(const Scratch&)> Sample(const char* name)
{
    return [name](const Scratch&) { return std::string(MORVANE_SAMPLE_PHOTOS "/") + name; };
}

// Each scale at the smallest preview it is taken for, where the two previews
// differ most.
INSTANTIATE_TEST_SUITE_P(
    Photos, ScaledPreviewTest,
    ::testing::Values(QualityCase{"TwelveMegapixelsOnAFullHdScreen", TwelveMegapixels(), {1233, 925}, 4},
                      QualityCase{"TwelveMegapixelsAtFourEighths", TwelveMegapixels(), {1250, 937}, 4},
                      QualityCase{"TwelveMegapixelsAtTwoEighths", TwelveMegapixels(), {444, 333}, 2},
                      QualityCase{"TwelveMegapixelsAtOneEighth", TwelveMegapixels(), {222, 166}, 1},
                      // Sample photos of the game, 1600 x 900 and 1000 x 1400.
                      QualityCase{"NightCityAtFourEighths", Sample("Night City.JPG"), {500, 281}, 4},
                      QualityCase{"NightCityAtTwoEighths", Sample("Night City.JPG"), {177, 100}, 2},
                      QualityCase{"PoppyFieldAtFourEighths", Sample("Poppy Field.jpg"), {312, 437}, 4},
                      QualityCase{"PoppyFieldAtOneEighth", Sample("Poppy Field.jpg"), {55, 77}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DecodeCancel, ACancelledDecodeReadsNothing)
{
    // Not even a JPEG: reading a byte of it would be a FileError.
    JpegFile file;
    file.bytes = std::make_shared<const Bytes>(Bytes{'B', 'M', 0, 0});
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(DecodeJpeg(file, {}, &cancel), DecodeCancelled);
    EXPECT_THROW(DecodeJpegAtScale(file, 1, &cancel), DecodeCancelled);
}

TEST(DecodeCancel, StopsADecodeUnderWay)
{
    const Scratch scratch;
    // Rows stop a baseline decode; a progressive one spends most of its time
    // reading every scan before the first row.
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const JpegFile file = ReadJpegFile(scratch.Write("photo.jpg", TwelveMegapixelJpeg(progressive)));
        for (const int scale : {8, 1}) {
            std::atomic<bool> cancel{false};
            // Each decode of this picture takes tens of milliseconds.
            std::thread canceller([&cancel] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                cancel = true;
            });
            EXPECT_THROW(DecodeJpegAtScale(file, scale, &cancel), DecodeCancelled);
            canceller.join();
        }
        const std::atomic<bool> never{false};
        EXPECT_EQ(DecodeJpegAtScale(file, 1, &never).size(), QSize(500, 375));
    }
}

// The prefetch decodes on a worker while the window decodes another photo.
TEST(JpegThreads, DecodesOnTwoThreadsAtOnceAsOnOne)
{
    const Scratch scratch;
    Bytes pixels;
    for (int y = 0; y < 71; ++y)
        for (int x = 0; x < 45; ++x)
            pixels.insert(pixels.end(), {uint8_t(x * 5), uint8_t(y * 3), uint8_t((x * y) % 256)});
    JpegOptions turned;
    turned.exif = ExifWithOrientation(6);
    JpegOptions cmyk;
    cmyk.input = Colours::Cmyk;
    Bytes inks;
    for (size_t i = 0; i < pixels.size(); i += 3)
        inks.insert(inks.end(), {pixels[i], pixels[i + 1], pixels[i + 2], uint8_t(i % 200)});
    const JpegFile files[2] = {ReadJpegFile(scratch.Write("turned.jpg", EncodeJpeg(45, 71, pixels, turned))),
                               ReadJpegFile(scratch.Write("cmyk.jpg", EncodeJpeg(45, 71, inks, cmyk)))};
    const int scales[2] = {3, 8};
    const QImage expected[2] = {DecodeJpegAtScale(files[0], scales[0]), DecodeJpegAtScale(files[1], scales[1])};
    int mismatches[2] = {0, 0};
    const auto decodeMany = [&](int which) {
        for (int i = 0; i < 300; ++i)
            mismatches[which] += DecodeJpegAtScale(files[which], scales[which]) != expected[which];
    };
    std::thread worker(decodeMany, 0);
    decodeMany(1);
    worker.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

} // namespace
