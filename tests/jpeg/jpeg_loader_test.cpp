// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytes_read.h"
#include "file_error.h"
#include "jpeg_loader.h"
#include "jpeg_fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// The test picture: four flat quadrants, wider than high so that a turn shows.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

struct Rgb {
    int r, g, b;
};

// Stored top-left, top-right, bottom-left, bottom-right.
constexpr std::array<Rgb, 4> kQuadrants = {{{200, 30, 40}, {40, 180, 60}, {30, 60, 200}, {230, 220, 50}}};
constexpr std::array<int, 4> kGrayQuadrants = {30, 100, 170, 240};
// Inks (C, M, Y, K) and the colours they give: ink multiplies the light away.
constexpr std::array<std::array<int, 4>, 4> kInks = {{{0, 255, 255, 0}, {255, 0, 255, 0}, {0, 0, 0, 128}, {0, 0, 255, 64}}};
constexpr std::array<Rgb, 4> kInkColours = {{{255, 0, 0}, {0, 255, 0}, {127, 127, 127}, {191, 191, 0}}};

int Quadrant(int x, int y)
{
    return (y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0);
}

Bytes Picture(Colours colours, bool invertInks = false)
{
    Bytes pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int q = Quadrant(x, y);
            switch (colours) {
            case Colours::Rgb:
                pixels.insert(pixels.end(), {uint8_t(kQuadrants[q].r), uint8_t(kQuadrants[q].g), uint8_t(kQuadrants[q].b)});
                break;
            case Colours::Gray:
                pixels.push_back(uint8_t(kGrayQuadrants[q]));
                break;
            case Colours::Cmyk:
                for (int ink : kInks[q])
                    pixels.push_back(uint8_t(invertInks ? 255 - ink : ink));
                break;
            }
        }
    }
    return pixels;
}

Bytes TestJpeg(const JpegOptions& options = {})
{
    const bool inverted = options.input == Colours::Cmyk && (options.ycck || options.adobeMarker);
    return EncodeJpeg(kWidth, kHeight, Picture(options.input, inverted), options);
}

// The expected colours of the four stored quadrants.
std::array<Rgb, 4> ExpectedQuadrants(Colours colours)
{
    if (colours == Colours::Cmyk)
        return kInkColours;
    if (colours == Colours::Gray) {
        std::array<Rgb, 4> grays{};
        for (int q = 0; q < 4; ++q)
            grays[q] = {kGrayQuadrants[q], kGrayQuadrants[q], kGrayQuadrants[q]};
        return grays;
    }
    return kQuadrants;
}

// Checks the colour at the centre of each upright quadrant; `where[i]` is the
// stored quadrant that should show in upright quadrant i.
void ExpectQuadrants(const QImage& image, const std::array<Rgb, 4>& stored, const std::array<int, 4>& where)
{
    for (int i = 0; i < 4; ++i) {
        const int x = (i % 2 ? 3 : 1) * image.width() / 4;
        const int y = (i / 2 ? 3 : 1) * image.height() / 4;
        const QRgb pixel = image.pixel(x, y);
        const Rgb want = stored[where[i]];
        EXPECT_NEAR(qRed(pixel), want.r, 8) << "quadrant " << i;
        EXPECT_NEAR(qGreen(pixel), want.g, 8) << "quadrant " << i;
        EXPECT_NEAR(qBlue(pixel), want.b, 8) << "quadrant " << i;
    }
}

// Format_RGB32 requires the unused byte to be 0xFF; QImage::pixel() would hide it.
void ExpectOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(row[x]), 255) << x << ", " << y;
    }
}

int OpenFileCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A temporary folder for the fixtures of one test.
class Scratch {
public:
    std::string PathOf(const std::string& name) const { return QFile::encodeName(dir_.path()).toStdString() + "/" + name; }

    std::string Write(const std::string& name, const Bytes& data) const
    {
        const std::string path = PathOf(name);
        WriteFile(path, data);
        return path;
    }

private:
    QTemporaryDir dir_;
};

class JpegLoaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& data) const { return scratch_.Write(name, data); }

    Scratch scratch_;
};

// The program's way to a picture: the file read once, then decoded from its
// bytes, here whole.
QImage ReadAndDecode(const std::string& path, const JpegLimits& limits = {})
{
    return DecodeJpeg(ReadJpegFile(path, limits), {}, nullptr, limits);
}

constexpr std::array<int, 4> kUpright = {0, 1, 2, 3};

struct ColourCase {
    const char* name;
    JpegOptions options;
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegColourTest : public JpegLoaderTest, public ::testing::WithParamInterface<ColourCase> {};

// The size libjpeg-turbo gives a side at scale/8: rounded up.
int ScaledSide(int side, int scale)
{
    return (side * scale + 7) / 8;
}

TEST_P(JpegColourTest, DecodesTheColoursWholeAndAtEveryScale)
{
    const JpegOptions& options = GetParam().options;
    const JpegFile file = ReadJpegFile(Write("picture.jpg", TestJpeg(options)));
    EXPECT_EQ(file.fullSize, QSize(kWidth, kHeight));
    const QImage whole = DecodeJpeg(file);
    ASSERT_EQ(whole.format(), QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), QSize(kWidth, kHeight));
    ExpectOpaque(whole);
    ExpectQuadrants(whole, ExpectedQuadrants(options.input), kUpright);
    for (int scale = 1; scale < 8; ++scale) {
        SCOPED_TRACE("scale " + std::to_string(scale) + "/8");
        const QSize size(ScaledSide(kWidth, scale), ScaledSide(kHeight, scale));
        const QImage scaled = DecodeJpegAtScale(file, scale);
        ASSERT_EQ(scaled.format(), QImage::Format_RGB32);
        ASSERT_EQ(scaled.size(), size);
        ExpectOpaque(scaled);
        ExpectQuadrants(scaled, ExpectedQuadrants(options.input), kUpright);
    }
}

JpegOptions With(std::function<void(JpegOptions&)> change)
{
    JpegOptions options;
    change(options);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegColourTest,
    ::testing::Values(
        ColourCase{"Baseline420", {}},
        ColourCase{"Progressive", With([](JpegOptions& o) { o.progressive = true; })},
        ColourCase{"Arithmetic", With([](JpegOptions& o) { o.arithmetic = true; })},
        ColourCase{"ProgressiveArithmetic", With([](JpegOptions& o) { o.progressive = o.arithmetic = true; })},
        ColourCase{"RestartMarkers", With([](JpegOptions& o) { o.restartRows = 1; })},
        ColourCase{"Sampling444", With([](JpegOptions& o) { o.lumaH = o.lumaV = 1; })},
        ColourCase{"Sampling422", With([](JpegOptions& o) { o.lumaH = 2; o.lumaV = 1; })},
        ColourCase{"Sampling440", With([](JpegOptions& o) { o.lumaH = 1; o.lumaV = 2; })},
        ColourCase{"Sampling411", With([](JpegOptions& o) { o.lumaH = 4; o.lumaV = 1; })},
        ColourCase{"Grayscale", With([](JpegOptions& o) { o.input = Colours::Gray; o.lumaH = o.lumaV = 1; })},
        ColourCase{"PlainCmyk", With([](JpegOptions& o) { o.input = Colours::Cmyk; o.adobeMarker = false; })},
        ColourCase{"AdobeCmyk", With([](JpegOptions& o) { o.input = Colours::Cmyk; })},
        ColourCase{"Ycck", With([](JpegOptions& o) { o.input = Colours::Cmyk; o.ycck = true; })}),
    [](const auto& p) { return std::string(p.param.name); });

// Where each stored quadrant shows once the picture is upright.
struct OrientationCase {
    int orientation;
    bool bigEndian;
    std::array<int, 4> upright; // stored quadrant shown top-left, top-right, bottom-left, bottom-right
};

void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << "orientation " << c.orientation;
}

class JpegOrientationTest : public JpegLoaderTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(JpegOrientationTest, TurnsThePictureUpright)
{
    const OrientationCase& c = GetParam();
    const bool swapped = c.orientation >= 5;
    // RGB goes through the rows path and CMYK through its conversion in place.
    for (Colours colours : {Colours::Rgb, Colours::Cmyk}) {
        SCOPED_TRACE(colours == Colours::Rgb ? "RGB" : "CMYK");
        JpegOptions options;
        options.input = colours;
        options.exif = ExifWithOrientation(c.orientation, c.bigEndian);
        const JpegFile file = ReadJpegFile(Write("turned.jpg", TestJpeg(options)));
        const QImage image = DecodeJpeg(file);
        ASSERT_EQ(image.size(), swapped ? QSize(kHeight, kWidth) : QSize(kWidth, kHeight));
        ExpectOpaque(image);
        ExpectQuadrants(image, ExpectedQuadrants(colours), c.upright);
        EXPECT_EQ(file.orientation, c.orientation);
        EXPECT_EQ(file.fullSize, image.size());
        const QSize threeEighths(ScaledSide(image.width(), 3), ScaledSide(image.height(), 3));
        const QImage scaled = DecodeJpegAtScale(file, 3);
        ASSERT_EQ(scaled.size(), threeEighths);
        ExpectOpaque(scaled);
        ExpectQuadrants(scaled, ExpectedQuadrants(colours), c.upright);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exif, JpegOrientationTest,
    ::testing::Values(OrientationCase{1, false, {0, 1, 2, 3}}, OrientationCase{2, true, {1, 0, 3, 2}},
                      OrientationCase{3, false, {3, 2, 1, 0}}, OrientationCase{4, true, {2, 3, 0, 1}},
                      OrientationCase{5, false, {0, 2, 1, 3}}, OrientationCase{6, false, {2, 0, 3, 1}},
                      OrientationCase{7, true, {3, 1, 2, 0}}, OrientationCase{8, true, {1, 3, 0, 2}}),
    [](const auto& p) { return "Orientation" + std::to_string(p.param.orientation); });

// Turned pictures checked pixel for pixel against the upright one, whole and
// at every scale: one size with remainders everywhere (strip height, blocks,
// row alignment, scaled sides rounded up) and one where everything divides evenly.
TEST_F(JpegLoaderTest, TurnedPicturesMatchTheUprightOneEverywhere)
{
    for (const QSize size : {QSize(45, 71), QSize(48, 136)}) {
        const int w = size.width(), h = size.height();
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Bytes pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.insert(pixels.end(), {uint8_t(x * 5), uint8_t(y * 3), uint8_t((x * y) % 256)});
        JpegOptions options;
        options.lumaH = options.lumaV = 1;
        std::array<std::string, 9> paths; // by orientation
        for (int orientation = 1; orientation <= 8; ++orientation) {
            options.exif = orientation == 1 ? Bytes() : ExifWithOrientation(orientation);
            paths[orientation] = Write("o" + std::to_string(orientation) + ".jpg", EncodeJpeg(w, h, pixels, options));
        }
        for (int scale = 1; scale <= 8; ++scale) {
            SCOPED_TRACE("scale " + std::to_string(scale) + "/8");
            const QSize scaled(ScaledSide(w, scale), ScaledSide(h, scale));
            ASSERT_EQ(JpegScaledSize(size, scale), scaled);
            const auto decode = [&](int orientation) {
                const JpegFile file = ReadJpegFile(paths[orientation]);
                return scale == 8 ? DecodeJpeg(file) : DecodeJpegAtScale(file, scale);
            };
            const QImage upright = decode(1);
            ASSERT_EQ(upright.size(), scaled);
            // Qt's exact turns and mirrors of the upright picture.
            const QImage clockwise = upright.transformed(QTransform().rotate(90));
            const QImage expected[] = {upright.mirrored(true, false), upright.mirrored(true, true),
                                       upright.mirrored(false, true), clockwise.mirrored(true, false), clockwise,
                                       clockwise.mirrored(false, true), upright.transformed(QTransform().rotate(270))};
            for (int orientation = 2; orientation <= 8; ++orientation) {
                const QImage turned = decode(orientation);
                EXPECT_TRUE(turned == expected[orientation - 2].convertToFormat(QImage::Format_RGB32))
                    << "orientation " << orientation;
            }
        }
    }
}

// The bytes read are what every later decode sees, whatever became of the file.
TEST_F(JpegLoaderTest, DecodesTheBytesAsReadAfterTheFileChanged)
{
    const std::string path = Write("photo.jpg", TestJpeg());
    const QImage original = ReadAndDecode(path);
    const JpegFile file = ReadJpegFile(path);
    const QImage half = DecodeJpegAtScale(file, 4);
    JpegOptions options;
    options.exif = ExifWithOrientation(6);
    options.input = Colours::Gray;
    Write("photo.jpg", TestJpeg(options));
    EXPECT_TRUE(DecodeJpeg(file) == original);
    ASSERT_TRUE(std::filesystem::remove(path));
    EXPECT_TRUE(DecodeJpegAtScale(file, 4) == half);
}

TEST_F(JpegLoaderTest, MalformedExifIsIgnored)
{
    Bytes exif = ExifWithOrientation(6);
    std::fill(exif.begin() + 10, exif.begin() + 14, uint8_t(0xFF)); // IFD0 offset far beyond the block
    JpegOptions options;
    options.exif = exif;
    const QImage image = ReadAndDecode(Write("malformed.jpg", TestJpeg(options)));
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    ExpectQuadrants(image, kQuadrants, kUpright);
}

TEST_F(JpegLoaderTest, NameThatIsNotUtf8Loads)
{
    const std::string path = Write("caf\xe9.jpg", TestJpeg());
    EXPECT_EQ(ReadAndDecode(path).size(), QSize(kWidth, kHeight));
    // QTemporaryDir reads names as UTF-8 and cannot remove this one itself.
    ::unlink(path.c_str());
}

TEST_F(JpegLoaderTest, PictureAtThePixelAndFileLimitsLoads)
{
    JpegLimits limits;
    limits.maxPixels = kWidth * kHeight;
    limits.maxFileBytes = TestJpeg().size();
    EXPECT_EQ(ReadAndDecode(Write("limit.jpg", TestJpeg()), limits).size(), QSize(kWidth, kHeight));
}

// A file larger than any photo (a video or a disk image named as one; here
// a photo that a hole of 4 GiB follows) is refused for its size before any
// of it is read: reading it would hold all of it.
TEST_F(JpegLoaderTest, AFileLargerThanAnyPhotoIsRefusedBeforeAnyOfItIsRead)
{
    const std::string path = Write("x.jpg", TestJpeg());
    const uint64_t size = uint64_t(4) << 30;
    std::filesystem::resize_file(path, size);
    const uint64_t readBefore = BytesRead();
    try {
        ReadJpegFile(path);
        ADD_FAILURE() << "taken";
    } catch (const FileTooLarge& error) {
        EXPECT_STREQ(error.what(), "x.jpg cannot be read: File too large");
        EXPECT_EQ(error.Size(), size);
        EXPECT_EQ(error.Most(), LargestPhotoBytes);
    }
    EXPECT_LT(BytesRead() - readBefore, 4096u);
}

// Damage that the decoder gets past: the picture loads.
struct WarningCase {
    const char* name;
    std::function<void(Bytes&)> damage;
};

void PrintTo(const WarningCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegWarningTest : public JpegLoaderTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(JpegWarningTest, LoadsDespiteTheWarning)
{
    Bytes jpeg = TestJpeg();
    GetParam().damage(jpeg);
    ASSERT_TRUE(DecodesWithWarning(jpeg)) << "the fixture should be damaged";
    const QImage image = ReadAndDecode(Write("damaged.jpg", jpeg));
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, JpegWarningTest,
    ::testing::Values(WarningCase{"BytesBeforeEndMarker",
                                  [](Bytes& j) { j.insert(j.end() - 2, 40, uint8_t(0x55)); }},
                      WarningCase{"CorruptScanData",
                                  [](Bytes& j) {
                                      // A marker in the middle of the scan cuts its data short.
                                      const size_t middle = j.size() - 40;
                                      j[middle] = 0xFF;
                                      j[middle + 1] = 0xD3;
                                  }}),
    [](const auto& p) { return std::string(p.param.name); });

Bytes PatchFrame(Bytes jpeg, int precision, int width, int height)
{
    const size_t sof = FindStartOfFrame(jpeg);
    if (sof == kNotFound)
        throw std::runtime_error("no frame header");
    if (precision)
        jpeg[sof + 4] = uint8_t(precision);
    if (height >= 0) {
        jpeg[sof + 5] = uint8_t(height >> 8);
        jpeg[sof + 6] = uint8_t(height);
    }
    if (width >= 0) {
        jpeg[sof + 7] = uint8_t(width >> 8);
        jpeg[sof + 8] = uint8_t(width);
    }
    return jpeg;
}

Bytes Truncated(Bytes jpeg, size_t size)
{
    jpeg.resize(size);
    return jpeg;
}

// Cut halfway through the compressed data of the first scan, after every
// table the header holds.
Bytes CutInTheScan(const Bytes& jpeg)
{
    for (size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            const size_t data = i + 2 + size_t(jpeg[i + 2] << 8 | jpeg[i + 3]);
            return Truncated(jpeg, data + (jpeg.size() - data) / 2);
        }
    }
    throw std::runtime_error("no scan");
}

JpegLimits MaxPixels(int64_t pixels)
{
    JpegLimits limits;
    limits.maxPixels = pixels;
    return limits;
}

// Lets this process have only `headroom` bytes more address space than it has now.
void LimitAddressSpace(rlim_t headroom)
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_AS, &cap);
}

// A picture within the pixel limit whose memory cannot be had: refused with
// a message, not a crash.
TEST_F(JpegLoaderTest, PictureThatDoesNotFitInMemoryIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the test leaves";
#endif
    const std::string path = Write("big.jpg", PatchFrame(TestJpeg(), 0, 16000, 16000)); // 1 GB of pixels
    EXPECT_EXIT(
        {
            LimitAddressSpace(64 << 20);
            try {
                ReadAndDecode(path);
            } catch (const FileError& error) {
                std::fputs(error.what(), stderr);
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0),
        "^big\\.jpg cannot be read: Not enough memory for a picture of 16000 x 16000 pixels$");
}

// Files that are refused, with the reason that says why. The program reads
// a photo first and decodes its bytes later: each case says which of the two
// steps refuses it.
enum class RefusedBy { Read, Decode };

struct RefusedCase {
    const char* name;
    std::function<std::string(const Scratch&)> make; // creates the file (or not), returns its path
    JpegLimits limits;
    RefusedBy step;
    std::string reason;
};

std::function<std::string(const Scratch&)> FileOf(std::function<Bytes()> data)
{
    return [data](const Scratch& scratch) { return scratch.Write("refused.jpg", data()); };
}

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegRefusedTest : public JpegLoaderTest, public ::testing::WithParamInterface<RefusedCase> {};

// The reason of the refusal, or "taken". The refusal names the file at
// path, and says it cannot be read.
std::string RefusalOf(const std::string& path, const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), path);
        EXPECT_EQ(error.what(), std::filesystem::path(path).filename().string() + " cannot be read: " + error.Reason());
        return error.Reason();
    }
    return "taken";
}

TEST_P(JpegRefusedTest, ThrowsFileErrorWithTheReason)
{
    const RefusedCase& c = GetParam();
    const std::string path = c.make(scratch_);
    const int openFiles = OpenFileCount();
    std::optional<JpegFile> file;
    const std::string read = RefusalOf(path, [&] { file = ReadJpegFile(path, c.limits); });
    if (c.step == RefusedBy::Read) {
        EXPECT_EQ(read, c.reason);
    } else {
        ASSERT_EQ(read, "taken") << "the file should be refused only when decoded";
        // The smallest preview asks for the smallest scale of this picture.
        const QSize smallest(1, 1);
        ASSERT_EQ(JpegScaleFor(file->fullSize, smallest), 1);
        // Whole and for the smallest preview, as the window decodes (no
        // cancel flag) and as the background does (a flag that stays
        // clear): the same refusal.
        const std::atomic<bool> clear{false};
        for (const QSize atLeast : {QSize(), smallest}) {
            for (const std::atomic<bool>* cancel : {static_cast<const std::atomic<bool>*>(nullptr), &clear}) {
                EXPECT_EQ(RefusalOf(path, [&] { DecodeJpeg(*file, atLeast, cancel, c.limits); }), c.reason)
                    << (atLeast.isEmpty() ? "whole" : "reduced") << (cancel ? ", with a cancel flag" : "");
            }
        }
        // And a part at a time, as the picture is saved.
        EXPECT_EQ(RefusalOf(path, [&] { DecodeJpegInParts(*file, [](const QImage&, QPoint) {}, &clear, c.limits); }),
                  c.reason)
            << "in parts";
    }
    EXPECT_EQ(OpenFileCount(), openFiles) << "a file was left open";
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegRefusedTest,
    ::testing::Values(
        RefusedCase{"TruncatedInTheData", FileOf([] { return CutInTheScan(TestJpeg()); }), {}, RefusedBy::Decode,
                    "Premature end of JPEG file"},
        // Two thirds of this small file end in its Huffman tables.
        RefusedCase{"TruncatedInTheTables", FileOf([] { return Truncated(TestJpeg(), TestJpeg().size() * 2 / 3); }),
                    {}, RefusedBy::Read, "Premature end of JPEG file"},
        RefusedCase{"TruncatedInTheHeader", FileOf([] { return Truncated(TestJpeg(), 30); }), {}, RefusedBy::Read,
                    "Premature end of JPEG file"},
        RefusedCase{"TruncatedProgressive",
                    FileOf([] {
                        const Bytes j = TestJpeg(With([](JpegOptions& o) { o.progressive = true; }));
                        return Truncated(j, j.size() - 100);
                    }),
                    {}, RefusedBy::Decode, "Premature end of JPEG file"},
        RefusedCase{"TwelveBit", FileOf([] { return PatchFrame(TestJpeg(), 12, -1, -1); }), {}, RefusedBy::Read,
                    "Unsupported JPEG data precision 12"},
        RefusedCase{"ZeroHeight", FileOf([] { return PatchFrame(TestJpeg(), 0, -1, 0); }), {}, RefusedBy::Read,
                    "Empty JPEG image (DNL not supported)"},
        RefusedCase{"NotJpeg", FileOf([] { return Bytes{'B', 'M', 1, 2, 3, 4, 5, 6}; }), {}, RefusedBy::Read,
                    "Not a JPEG file: starts with 0x42 0x4d"},
        RefusedCase{"Empty", FileOf([] { return Bytes{}; }), {}, RefusedBy::Read, "Empty input file"},
        RefusedCase{"Missing", [](const Scratch& s) { return s.PathOf("missing.jpg"); }, {}, RefusedBy::Read,
                    "No such file or directory"},
        RefusedCase{"Directory",
                    [](const Scratch& s) {
                        std::filesystem::create_directory(s.PathOf("folder.jpg"));
                        return s.PathOf("folder.jpg");
                    },
                    {}, RefusedBy::Read, "Is a directory"},
        // Opening a named pipe must not wait for a writer.
        RefusedCase{"NamedPipe",
                    [](const Scratch& s) {
                        if (::mkfifo(s.PathOf("pipe.jpg").c_str(), 0600) != 0)
                            throw std::runtime_error("mkfifo failed");
                        return s.PathOf("pipe.jpg");
                    },
                    {}, RefusedBy::Read, "Not a regular file"},
        RefusedCase{"HugeDimensions", FileOf([] { return PatchFrame(TestJpeg(), 0, 65000, 65000); }), {},
                    RefusedBy::Read, "The picture is too large: 65000 x 65000 pixels (at most 268435456 pixels)"},
        RefusedCase{"HugeDimensionsBeyondInt32", FileOf([] { return PatchFrame(TestJpeg(), 0, 65000, 65000); }),
                    MaxPixels(int64_t(1) << 40), RefusedBy::Read,
                    "The picture is too large: 65000 x 65000 pixels (at most 2147483647 pixels)"},
        RefusedCase{"OneByteOverTheFileLimit", FileOf([] { return TestJpeg(); }),
                    [] {
                        JpegLimits limits;
                        limits.maxFileBytes = TestJpeg().size() - 1;
                        return limits;
                    }(),
                    RefusedBy::Read, "File too large"},
        RefusedCase{"OnePixelOverTheLimit", FileOf([] { return TestJpeg(); }), MaxPixels(kWidth * kHeight - 1),
                    RefusedBy::Read, "The picture is too large: 64 x 32 pixels (at most 2047 pixels)"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
