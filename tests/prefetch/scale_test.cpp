// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_scale.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Colours alternate from a black pixel at 0, 0, so an area of many pixels holds about as many
// white as black and averages near 127.5.
QImage Checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps one 32-bit value per pixel, so a scan line can be written as an array
        // of QRgb.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

struct ScaleCase {
    int fromW, fromH, toW, toH;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScaleCase; a failing case then prints as sizes, not raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH;
}

class ScalePictureTest : public ::testing::TestWithParam<ScaleCase> {};

// Averaging the area turns a fine checkerboard grey; sampling would leave a
// pattern of black and white (aliasing).
TEST_P(ScalePictureTest, ReducedCheckerboardIsEvenGrey)
{
    const ScaleCase& c = GetParam();
    const QImage scaled = ScalePicture(Checkerboard(c.fromW, c.fromH), c.toW, c.toH);
    // Checked first and fatally, so that the pixel reads below stay inside the picture.
    ASSERT_EQ(scaled.size(), QSize(c.toW, c.toH));
    for (int y = 0; y < c.toH; ++y) {
        for (int x = 0; x < c.toW; ++x) {
            const QRgb pixel = scaled.pixel(x, y);
            // The margin leaves room for uneven areas, as 400 to 37 gives about 10.8 source
            // columns per pixel; a sampled 0 or 255 misses by over 100.
            ASSERT_NEAR(qRed(pixel), 128, 12) << x << ", " << y;
            ASSERT_NEAR(qGreen(pixel), 128, 12) << x << ", " << y;
            ASSERT_NEAR(qBlue(pixel), 128, 12) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reductions, ScalePictureTest,
                         ::testing::Values(ScaleCase{400, 300, 40, 30},  // exactly 10:1
                                           ScaleCase{400, 300, 37, 29},  // not a whole ratio
                                           ScaleCase{1000, 30, 100, 7}),  // different ratios across and down
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ: the first case becomes 400x300to40x30.
                             return std::to_string(p.param.fromW) + "x" + std::to_string(p.param.fromH) + "to"
                                 + std::to_string(p.param.toW) + "x" + std::to_string(p.param.toH);
                         });

TEST(ScalePicture, KeepsTheWholePictureInPlace)
{
    // Left half red, right half blue.
    QImage source(300, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            source.setPixel(x, y, x < 150 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // At 10:1 the border at source column 150 falls exactly between columns 14 and 15.
    const QImage scaled = ScalePicture(source, 30, 10);
    ASSERT_EQ(scaled.size(), QSize(30, 10));
    EXPECT_EQ(scaled.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(scaled.pixel(29, 5), qRgb(0, 0, 255));
    // The filter reaches a little across the border, as far from both
    // sides: the border has not moved.
    const QRgb left = scaled.pixel(14, 5), right = scaled.pixel(15, 5);
    EXPECT_GT(qRed(left), 200);
    EXPECT_LT(qBlue(left), 55);
    EXPECT_EQ(qRed(left), qBlue(right));
    EXPECT_EQ(qBlue(left), qRed(right));
}

TEST(ScalePicture, EmptyRequestGivesNullPicture)
{
    // A valid source, so the first two null results can come only from the size asked.
    const QImage source = Checkerboard(10, 10);
    EXPECT_TRUE(ScalePicture(source, 0, 5).isNull());
    EXPECT_TRUE(ScalePicture(source, 5, -1).isNull());
    EXPECT_TRUE(ScalePicture(QImage(), 5, 5).isNull());
}

} // namespace
