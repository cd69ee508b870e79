// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_error.h"
#include "jpeg_fixture.h"
#include "block_averages.h"
#include "jpeg_loader.h"
#include "picture_scale.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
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
        // 4000 x 3000 at 3/8 is 1500 x 1125: 1.2 times 1250 x 937.5.
        ScaleForCase{"TwelveMegapixelsOnAFullHdScreen", {4000, 3000}, {1233, 925}, 3},
        ScaleForCase{"ExactlyRoomEnoughForThreeEighths", {4000, 3000}, {1250, 937}, 3},
        ScaleForCase{"OnePixelWiderThanThreeEighthsAllow", {4000, 3000}, {1251, 937}, 4},
        ScaleForCase{"OnePixelHigherThanThreeEighthsAllow", {4000, 3000}, {1250, 938}, 4},
        // At 4/8, 2000 x 1500: 1.4 times 1428.6 x 1071.4.
        ScaleForCase{"ExactlyRoomEnoughForFourEighths", {4000, 3000}, {1428, 1071}, 4},
        ScaleForCase{"OnePixelWiderThanFourEighthsAllow", {4000, 3000}, {1429, 1071}, 8},
        ScaleForCase{"OnePixelHigherThanFourEighthsAllow", {4000, 3000}, {1428, 1072}, 8},
        // At 2/8, 1000 x 750: 1.2 times 833.3 x 625; at 1/8 half that.
        ScaleForCase{"ExactlyRoomEnoughForTwoEighths", {4000, 3000}, {833, 625}, 2},
        ScaleForCase{"OnePixelWiderThanTwoEighthsAllow", {4000, 3000}, {834, 625}, 3},
        ScaleForCase{"ExactlyRoomEnoughForOneEighth", {4000, 3000}, {416, 312}, 1},
        ScaleForCase{"OnePixelHigherThanOneEighthAllows", {4000, 3000}, {416, 313}, 2},
        ScaleForCase{"FortyEightMegapixelsOnAFullHdScreen", {8000, 6000}, {1233, 925}, 2},
        ScaleForCase{"FortyEightMegapixelsTwiceAsDense", {8000, 6000}, {2466, 1850}, 3},
        // A portrait stored turned: its upright size decides, each side on its own.
        ScaleForCase{"PortraitInAPortraitArea", {3000, 4000}, {925, 1233}, 3},
        ScaleForCase{"PortraitInALandscapeArea", {3000, 4000}, {1233, 925}, 8},
        // No scale need divide the sides: the part pixel is mapped exactly.
        ScaleForCase{"SidesThatNoScaleDivides", {4001, 3001}, {100, 100}, 1},
        ScaleForCase{"PartPixelsAtThreeEighths", {1001, 601}, {250, 150}, 3},
        ScaleForCase{"SampleOnAFullHdScreen", {1600, 1067}, {1387, 925}, 8},
        ScaleForCase{"EmptyAtLeast", {4000, 3000}, {}, 8},
        ScaleForCase{"NoHeightIsEmpty", {4000, 3000}, {500, 0}, 8},
        ScaleForCase{"LargerThanThePicture", {1600, 1200}, {2826, 2120}, 8},
        ScaleForCase{"SmallestPicture", {8, 8}, {1, 1}, 2}),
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

// morvane_bench's photos, smaller (its grain and detail are drawn per
// pixel, so a preview at the same fraction of the photo sees the same):
// smooth shading, thin bright and dark bands at changing angles, and grain.
Bytes BenchLikePixels(int width, int height)
{
    std::vector<float> across(size_t(width) * 3), down(size_t(height) * 3);
    for (int x = 0; x < width; ++x) {
        const float t = float(x) / float(width);
        across[3 * size_t(x)] = 70 * t + 25 * std::sin(t * 9.0f);
        across[3 * size_t(x) + 1] = 40 * std::sin(t * 4.0f + 1.0f);
        across[3 * size_t(x) + 2] = 60 * (1 - t) + 20 * std::sin(t * 23.0f);
    }
    for (int y = 0; y < height; ++y) {
        const float t = float(y) / float(height);
        down[3 * size_t(y)] = 60 + 40 * std::sin(t * 5.0f);
        down[3 * size_t(y) + 1] = 90 + 50 * t;
        down[3 * size_t(y) + 2] = 70 + 30 * std::sin(t * 13.0f + 2.0f);
    }
    uint32_t noise = 0x9E3779B9u;
    Bytes pixels(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int band = ((x * 3 + y * 2) ^ (x - y * 3)) & 0x7F;
            const float detail = band < 5 ? 45.0f : band > 122 ? -35.0f : 0.0f;
            for (int c = 0; c < 3; ++c) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const float grain = float(int(noise & 15) - 8);
                const float v = across[3 * size_t(x) + size_t(c)] + down[3 * size_t(y) + size_t(c)] + detail + grain;
                pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = uint8_t(std::clamp(v, 0.0f, 255.0f));
            }
        }
    }
    return pixels;
}

std::function<std::string(const Scratch&)> BenchLike(int width, int height)
{
    return [width, height](const Scratch& s) {
        JpegOptions options; // 2 x 2 chroma, as cjpeg writes the bench's photos
        options.quality = 90;
        return s.Write("bench.jpg", EncodeJpeg(width, height, BenchLikePixels(width, height), options));
    };
}

std::function<std::string(const Scratch&)> Sample(const char* name)
{
    return [name](const Scratch&) { return std::string(MORVANE_SAMPLE_PHOTOS "/") + name; };
}

// The preview a careful resampler makes of the whole picture: ImageMagick's
// Lanczos-3 resize. Null when convert fails.
QImage ReferencePreview(const QImage& whole, QSize preview)
{
    const QTemporaryDir dir;
    const QString in = dir.filePath("whole.ppm"), out = dir.filePath("reference.ppm");
    if (!whole.save(in, "PPM"))
        return QImage();
    QProcess convert;
    convert.start("convert", {in, "-filter", "Lanczos", "-resize",
                              QString("%1x%2!").arg(preview.width()).arg(preview.height()), out});
    if (!convert.waitForFinished(120000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return QImage();
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

struct QualityCase {
    const char* name;
    std::function<std::string(const Scratch&)> file;
    QSize preview;
    int scale; // the scale the preview asks for, so the case really tests it
};

void PrintTo(const QualityCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewQualityTest : public ::testing::TestWithParam<QualityCase> {};

// The game's preview (the reduced decode, resampled by ScalePicture) is at
// least as close to a Lanczos-3 reduction of the whole picture as the
// preview Qt's smooth scaling made of the whole picture, within 0.5 dB PSNR.
TEST_P(PreviewQualityTest, AsCloseToTheWholePictureAsQtsSmoothScalingOfIt)
{
    if (QStandardPaths::findExecutable("convert").isEmpty())
        GTEST_SKIP() << "ImageMagick's convert, the reference resampler, is not installed (tools/deps.sh installs it)";
    const QualityCase& c = GetParam();
    const Scratch scratch;
    const JpegFile file = ReadJpegFile(c.file(scratch));
    ASSERT_EQ(JpegScaleFor(file.fullSize, c.preview), c.scale);
    const QImage whole = DecodeJpeg(file);
    const QImage reference = ReferencePreview(whole, c.preview);
    ASSERT_EQ(reference.size(), c.preview) << "convert failed";
    const QImage smooth = whole.scaled(c.preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage preview = ScalePicture(DecodeJpeg(file, c.preview), c.preview.width(), c.preview.height());
    ASSERT_EQ(preview.size(), c.preview);
    const double qt = Psnr(smooth, reference), game = Psnr(preview, reference);
    EXPECT_GE(game, qt - 0.5) << "Qt's smooth scaling of the whole picture: " << qt << " dB";
    std::printf("%s: the game's preview %.2f dB, Qt's smooth scaling of the whole picture %.2f dB\n", c.name, game,
                qt);
}

// Each reduced scale at the largest preview it is taken for, where it has
// the least to spare; the bench's photos at the fractions its 12, 24 and
// 48 MP photos have in a 1920 x 1080 window at 1 and 2 device pixels per
// pixel; sides that end in a part pixel.
INSTANTIATE_TEST_SUITE_P(
    Photos, PreviewQualityTest,
    ::testing::Values(
        // 12 MP at ratio 1 and 48 MP at ratio 2; 48 MP at ratio 1; 12 MP at ratio 2.
        QualityCase{"BenchPhotoAtFourEighths", BenchLike(2000, 1500), {706, 530}, 4},
        QualityCase{"BenchPhotoAtTwoEighths", BenchLike(2000, 1500), {353, 265}, 2},
        QualityCase{"BenchPhotoWhole", BenchLike(2000, 1500), {1412, 1060}, 8},
        // 24 MP at ratio 1.
        QualityCase{"WideBenchPhotoAtThreeEighths", BenchLike(2400, 1600), {635, 424}, 3},
        // Sample photos of the game: 1600 x 900 (337.5 rows at 3/8, 112.5 at
        // 1/8), 1000 x 1400, 1200 x 900 (337.5 rows at 3/8).
        QualityCase{"NightCityAtFourEighths", Sample("Night City.JPG"), {571, 321}, 4},
        QualityCase{"NightCityAtThreeEighths", Sample("Night City.JPG"), {500, 281}, 3},
        QualityCase{"NightCityAtTwoEighths", Sample("Night City.JPG"), {333, 187}, 2},
        QualityCase{"NightCityAtOneEighth", Sample("Night City.JPG"), {166, 93}, 1},
        QualityCase{"PoppyFieldAtFourEighths", Sample("Poppy Field.jpg"), {357, 500}, 4},
        QualityCase{"PoppyFieldAtOneEighth", Sample("Poppy Field.jpg"), {104, 145}, 1},
        QualityCase{"BalloonsAtThreeEighths", Sample("Hot-Air Balloons.jpg"), {375, 281}, 3}),
    [](const auto& p) { return std::string(p.param.name); });

// A grey picture, black but white right of x = 900 and below y = 540: two
// sharp edges whose place in any preview is known.
constexpr QSize kEdgesSize(1001, 601);
constexpr int kEdgeX = 900, kEdgeY = 540;

// The picture as a file stores it for EXIF orientation o: what the decoder
// turns upright into `upright`.
QImage Stored(const QImage& upright, int orientation)
{
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5:
        return upright.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return upright.transformed(QTransform().rotate(270));
    case 7:
        return upright.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

Bytes EdgesJpeg(int orientation)
{
    QImage upright(kEdgesSize, QImage::Format_Grayscale8);
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x)
            upright.scanLine(y)[x] = x >= kEdgeX || y >= kEdgeY ? 255 : 0;
    const QImage stored = Stored(upright, orientation);
    Bytes pixels;
    for (int y = 0; y < stored.height(); ++y)
        pixels.insert(pixels.end(), stored.constScanLine(y), stored.constScanLine(y) + stored.width());
    JpegOptions options;
    options.input = Colours::Gray;
    options.quality = 100;
    options.exif = orientation == 1 ? Bytes() : ExifWithOrientation(orientation);
    return EncodeJpeg(stored.width(), stored.height(), pixels, options);
}

// Where, to a fraction of a pixel, the line `at` of the preview rises
// through mid-grey: along a row (across) or down a column.
double EdgeAt(const QImage& preview, bool across, int at)
{
    const int length = across ? preview.width() : preview.height();
    const auto value = [&](int i) { return qGreen(across ? preview.pixel(i, at) : preview.pixel(at, i)); };
    for (int i = 0; i + 1 < length; ++i) {
        if (value(i) < 128 && value(i + 1) >= 128)
            return i + 0.5 + (127.5 - value(i)) / double(value(i + 1) - value(i));
    }
    return -1;
}

class PartPixelTest : public ::testing::TestWithParam<int> {};

// A reduced decode whose sides end in part pixels, at the left or top once
// turned for some orientations: its preview has the edges where the whole
// picture's preview has them, not stretched by the part pixel.
TEST_P(PartPixelTest, PreviewPutsTheEdgesWhereTheWholePicturesDoes)
{
    const int orientation = GetParam();
    const Scratch scratch;
    const JpegFile file = ReadJpegFile(scratch.Write("edges.jpg", EdgesJpeg(orientation)));
    ASSERT_EQ(file.fullSize, kEdgesSize);
    const QSize previewSize(250, 150);
    ASSERT_EQ(JpegScaleFor(file.fullSize, previewSize), 3); // 375.375 x 225.375
    const QImage whole = ScalePicture(DecodeJpeg(file), previewSize.width(), previewSize.height());
    const QImage reduced = ScalePicture(DecodeJpeg(file, previewSize), previewSize.width(), previewSize.height());
    // Row 25 and column 25 lie far from the other edge.
    const double wholeX = EdgeAt(whole, true, 25), wholeY = EdgeAt(whole, false, 25);
    EXPECT_NEAR(wholeX, kEdgeX * 250.0 / kEdgesSize.width(), 0.15);
    EXPECT_NEAR(wholeY, kEdgeY * 150.0 / kEdgesSize.height(), 0.15);
    // Stretching the part pixel would move them by about 0.4 pixels.
    EXPECT_NEAR(EdgeAt(reduced, true, 25), wholeX, 0.1);
    EXPECT_NEAR(EdgeAt(reduced, false, 25), wholeY, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PartPixelTest, ::testing::Range(1, 9),
                         [](const auto& p) { return "Orientation" + std::to_string(p.param); });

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

// The preview made on a second thread while the photo decodes is the one
// ScalePicture makes of the decoded picture, to the bit: from the rows an
// upright photo reports as they come, and after the decode of a turned one,
// which reports none. Progressive and CMYK files report rows like any other.
TEST(JpegThreads, ThePreviewMadeWhileDecodingIsScalePicturesOwn)
{
    const Scratch scratch;
    const Bytes pixels = PhotoLikePixels(1203, 901);
    Bytes inks;
    for (size_t i = 0; i < pixels.size(); i += 3)
        inks.insert(inks.end(), {pixels[i], pixels[i + 1], pixels[i + 2], uint8_t(i % 200)});
    struct Kind {
        const char* name;
        JpegOptions options;
        bool reportsRows;
    };
    Kind kinds[4] = {{"upright", {}, true}, {"turned", {}, false}, {"progressive", {}, true}, {"cmyk", {}, true}};
    kinds[1].options.exif = ExifWithOrientation(6);
    kinds[2].options.progressive = true;
    kinds[3].options.input = Colours::Cmyk;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const bool cmyk = kind.options.input == Colours::Cmyk;
        const JpegFile file =
            ReadJpegFile(scratch.Write("photo.jpg", EncodeJpeg(1203, 901, cmyk ? inks : pixels, kind.options)));
        const QSize target = kind.options.exif.empty() ? QSize(300, 210) : QSize(210, 300);
        ASSERT_EQ(JpegScaleFor(file.fullSize, target), 3); // part pixels on both sides
        int reports = 0;
        const PictureAndPreview shown = DecodeWithPreview(target, [&](const RowsDecoded& rows) {
            return DecodeJpeg(file, target, nullptr, {}, [&](const QImage& picture, int done) {
                ++reports;
                rows(picture, done);
            });
        });
        EXPECT_EQ(reports > 0, kind.reportsRows);
        ASSERT_EQ(shown.picture.size(), JpegScaledSize(file.fullSize, 3));
        EXPECT_TRUE(shown.preview == ScalePicture(shown.picture, target.width(), target.height()));
    }
}

// A decode cancelled while its preview is made on the second thread: the
// cancellation comes through, and the second thread has ended with it.
TEST(JpegThreads, ACancelledDecodeStopsItsPreview)
{
    const Scratch scratch;
    const JpegFile file = ReadJpegFile(scratch.Write("photo.jpg", TwelveMegapixelJpeg()));
    std::atomic<bool> cancel{false};
    const auto decode = [&](const RowsDecoded& rows) { return DecodeJpegAtScale(file, 8, &cancel, {}, rows); };
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cancel = true;
    });
    EXPECT_THROW(DecodeWithPreview({1412, 1060}, decode), DecodeCancelled);
    canceller.join();
}

} // namespace

namespace {

struct FirstLookCase {
    const char* name;
    bool progressive;
    int orientation;
};

void PrintTo(const FirstLookCase& c, std::ostream* os)
{
    *os << c.name;
}

// Where the scan after the first begins (its start-of-scan marker), or the
// end of the file.
std::size_t SecondScan(const Bytes& jpeg)
{
    int scans = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && ++scans == 2)
            return i;
    }
    return jpeg.size();
}

class FirstLookTest : public ::testing::TestWithParam<FirstLookCase> {};

} // namespace

TEST_P(FirstLookTest, IsThePictureAtAnEighthReadOnlyAsFarAsItsBlockAverages)
{
    const FirstLookCase c = GetParam();
    const Scratch scratch;
    JpegOptions options;
    options.quality = 90;
    options.progressive = c.progressive;
    options.exif = c.orientation == 1 ? Bytes() : ExifWithOrientation(c.orientation);
    const Bytes bytes = EncodeJpeg(640, 480, PhotoLikePixels(640, 480), options);
    const JpegFile file = ReadJpegFile(scratch.Write("photo.jpg", bytes));
    EXPECT_EQ(file.progressive, c.progressive);

    const QImage look = DecodeJpegFirstLook(file);
    const QImage eighth = DecodeJpegAtScale(file, 1);
    ASSERT_EQ(look.size(), JpegScaledSize(file.fullSize, 1));
    if (!c.progressive) {
        EXPECT_EQ(look, eighth);
        return;
    }
    // The first scan holds the averages at half their precision.
    EXPECT_GT(Psnr(look, eighth), 30.0);

    // Cut off after its first scan, the file gives the same first look: the
    // rest is never read. Its whole decode refuses the cut.
    const Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(SecondScan(bytes)));
    ASSERT_LT(cut.size(), bytes.size() / 4);
    const JpegFile cutFile = ReadJpegFile(scratch.Write("cut.jpg", cut));
    EXPECT_EQ(DecodeJpegFirstLook(cutFile), look);
    EXPECT_THROW(DecodeJpegAtScale(cutFile, 1), FileError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirstLookTest,
                         ::testing::Values(FirstLookCase{"Sequential", false, 1},
                                           FirstLookCase{"SequentialTurned", false, 6},
                                           FirstLookCase{"Progressive", true, 1},
                                           FirstLookCase{"ProgressiveTurned", true, 6}),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST(FirstLook, ComesWhereTheDecodeKeepsThePlayerWaitingAndTheFileIsWhole)
{
    const auto file = [](int width, int height, bool progressive, Bytes tail) {
        JpegFile f;
        f.fullSize = QSize(width, height);
        f.progressive = progressive;
        Bytes bytes = tail;
        bytes.insert(bytes.begin(), 1000, 0x55);
        f.bytes = std::make_shared<const Bytes>(std::move(bytes));
        return f;
    };
    const Bytes end{0xFF, 0xD9};
    const Bytes padded{0xFF, 0xD9, 0, 0, 0, 0};
    struct Case {
        JpegFile file;
        int scale;
        bool worth;
    };
    const Case cases[] = {
        {file(4000, 3000, true, end), 2, true},       // 12 MP progressive, at any scale
        {file(3000, 2000, true, end), 8, false},      // 6 MP progressive
        {file(4000, 3000, false, end), 8, false},     // 12 MP whole
        {file(6000, 5000, false, padded), 8, true},   // 30 MP whole, padded after its end
        {file(8000, 6000, false, end), 4, false},     // 48 MP at 4/8
        {file(8000, 6000, true, {0xFF, 0xD8}), 2, false}, // cut off: no end marker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.file.fullSize.width()) + " x " + std::to_string(c.file.fullSize.height()));
        EXPECT_EQ(JpegWorthAFirstLook(c.file, c.scale), c.worth);
    }
}

namespace {

struct AveragesCase {
    const char* name;
    Colours colours;
    int lumaH, lumaV;
    int restartRows;
};

void PrintTo(const AveragesCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr uint8_t kStartOfScan[] = {0xFF, 0xDA};

class BlockAveragesTest : public ::testing::TestWithParam<AveragesCase> {};

} // namespace

TEST_P(BlockAveragesTest, AreLibjpegsEighthOfTheProgressiveFile)
{
    const AveragesCase c = GetParam();
    // Sides that no MCU divides, so that the edge blocks count too.
    constexpr int kW = 627, kH = 413;
    JpegOptions options;
    options.quality = 90;
    options.progressive = true;
    options.input = c.colours;
    options.lumaH = c.lumaH;
    options.lumaV = c.lumaV;
    options.restartRows = c.restartRows;
    Bytes pixels = PhotoLikePixels(kW, kH);
    if (c.colours == Colours::Gray) {
        Bytes gray;
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
            gray.push_back(pixels[i + 1]);
        pixels = gray;
    }
    const Bytes bytes = EncodeJpeg(kW, kH, pixels, options);
    const Scratch scratch;
    const QImage eighth = DecodeJpegAtScale(ReadJpegFile(scratch.Write("photo.jpg", bytes)), 1);
    const QImage averages = DecodeBlockAverages(bytes.data(), bytes.size());
    ASSERT_EQ(averages.size(), eighth.size());
    EXPECT_GT(Psnr(averages, eighth), 30.0);

    // Cut inside its first scan: left to libjpeg, which reports it.
    const std::size_t firstScan = std::size_t(
        std::search(bytes.begin(), bytes.end(), std::begin(kStartOfScan), std::end(kStartOfScan)) - bytes.begin());
    const std::size_t middle = (firstScan + SecondScan(bytes)) / 2;
    EXPECT_TRUE(DecodeBlockAverages(bytes.data(), middle).isNull());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockAveragesTest,
                         ::testing::Values(AveragesCase{"Colour420", Colours::Rgb, 2, 2, 0},
                                           AveragesCase{"Colour422", Colours::Rgb, 2, 1, 0},
                                           AveragesCase{"Colour444WithRestarts", Colours::Rgb, 1, 1, 3},
                                           AveragesCase{"Colour420WithRestarts", Colours::Rgb, 2, 2, 1},
                                           AveragesCase{"Gray", Colours::Gray, 1, 1, 0}),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST(BlockAverages, LeaveOtherKindsOfFileToLibjpeg)
{
    const Bytes pixels = PhotoLikePixels(64, 48);
    JpegOptions sequential;
    JpegOptions arithmetic;
    arithmetic.progressive = arithmetic.arithmetic = true;
    JpegOptions cmyk;
    cmyk.progressive = true;
    cmyk.input = Colours::Cmyk;
    Bytes inks;
    for (std::size_t i = 0; i < pixels.size(); i += 3)
        inks.insert(inks.end(), {pixels[i], pixels[i + 1], pixels[i + 2], 0});
    for (const Bytes& bytes : {EncodeJpeg(64, 48, pixels, sequential), EncodeJpeg(64, 48, pixels, arithmetic),
                               EncodeJpeg(64, 48, inks, cmyk), Bytes{0xFF, 0xD8, 0xFF, 0xD9}, Bytes{}})
        EXPECT_TRUE(DecodeBlockAverages(bytes.data(), bytes.size()).isNull());
}
