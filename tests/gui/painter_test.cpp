// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels of the board: block copies, frames, the marker and the group links.

#include "board_painter.h"
#include "fakes.h"
#include "colours.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// A 4 x 4 board in play with cells of 30 x 20 on a preview whose pixels name their place.
struct Board4 : Window {
    Board4(int cellW = 30, int cellH = 20)
    {
        Resize(1920, 1017);
        game().SetOption(Option::Lock, false);
        HomeBoard(4, 4);
        // A picture of the board's size in a client area of the same size,
        // without panel or margin: the fit gives cells of exactly this size.
        const int w = 4 * cellW;
        const int h = 4 * cellH;
        game().RequestDeal(false);
        game().FitPicture(w, h, {w, h, 0, 0});
        form->Board().SetPreviewBitmap(CoordinateImage(w, h));
        form->Stage().SetMode(false);
    }
    QRgb At(int x, int y) const { return form->Board().PuzzleBitmap().pixel(x, y); }
    QRgb Preview(int x, int y) const { return form->Board().PreviewBitmap().pixel(x, y); }
};

} // namespace

TEST(Painter, ACellIsCopiedFromItsPiecesPlaceOrItsOwn)
{
    Board4 w;
    w.Swap(1, 6); // cell 1 (30, 0) holds piece 6 (60, 20)
    GameSeam::DrawCell(w.game(), 1);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {29, 19}, {12, 7}})
        EXPECT_EQ(w.At(30 + dx, dy), w.Preview(60 + dx, 20 + dy)) << dx << "," << dy;

    w.form->IPuzzleMouseDown(Qt::RightButton, 0, 0); // the whole picture
    GameSeam::DrawCell(w.game(), 1);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {29, 19}})
        EXPECT_EQ(w.At(30 + dx, dy), w.Preview(30 + dx, dy));
    // The whole-picture view is one copy of the preview.
    GameSeam::DrawBoard(w.game());
    EXPECT_EQ(w.form->Board().PuzzleBitmap(), w.form->Board().PreviewBitmap());
}

TEST(Painter, FramesAreBlueOnMovableAndCoralOnLockedCells)
{
    Board4 w;
    w.game().SetOption(Option::Good, true);
    w.Swap(0, 1);
    w.game().SetOption(Option::Lock, true);
    GameSeam::DrawBoard(w.game());
    struct Case { int cell; QRgb colour; };
    for (const Case c : {Case{0, Blue}, {1, Blue}, {5, Coral}, {15, Coral}}) {
        const int x = (c.cell % 4) * 30;
        const int y = (c.cell / 4) * 20;
        // Two pixels wide, inward from the corners (x + 4, y + 4) and (x + 26, y + 16).
        for (const auto& [px, py] : {std::pair{x + 4, y + 10}, {x + 5, y + 10}, {x + 25, y + 10}, {x + 26, y + 10},
                                     {x + 15, y + 4}, {x + 15, y + 5}, {x + 15, y + 15}, {x + 15, y + 16}})
            EXPECT_EQ(w.At(px, py), c.colour) << "cell " << c.cell << " at " << px << "," << py;
        for (const auto& [px, py] : {std::pair{x + 3, y + 10}, {x + 6, y + 10}, {x + 24, y + 10}, {x + 27, y + 10},
                                     {x + 15, y + 3}, {x + 15, y + 6}, {x + 15, y + 17}})
            EXPECT_NE(w.At(px, py), c.colour) << "cell " << c.cell << " at " << px << "," << py;
    }

    // Without the lock option no cell has a frame, whatever the highlighting says.
    w.game().SetOption(Option::Lock, false);
    GameSeam::DrawBoard(w.game());
    EXPECT_EQ(w.At(4, 10), w.Preview(34, 10)); // cell 0 holds piece 1
}

TEST(Painter, PieceNumbersStandInNavyOnWhiteAtTheTopLeft)
{
    Board4 w(60, 40);
    w.game().SetOption(Option::Nums, true);
    GameSeam::DrawCell(w.game(), 15);
    // The white box starts at (x + 4, y + 4) of the cell.
    EXPECT_EQ(w.At(180 + 4, 120 + 4), 0xFFFFFFFFu);
    EXPECT_NE(w.At(180 + 3, 120 + 4), 0xFFFFFFFFu);
    int navy = 0;
    for (int y = 120; y < 160; ++y)
        for (int x = 180; x < 240; ++x)
            navy += qRed(w.At(x, y)) < 60 && qGreen(w.At(x, y)) < 60 && qBlue(w.At(x, y)) > 80;
    EXPECT_GT(navy, 10);
}

TEST(Painter, MarkerEdgesRoundHalvesToEven)
{
    for (const auto& [cellW, from, to] : {std::tuple{30, 7, 22}, {26, 6, 20}}) {
        Board4 w(cellW, cellW);
        w.form->Board().MarkSel(DescribeMarker(w.game().geometry(), 0, 1));
        const int mid = cellW / 2;
        EXPECT_EQ(w.At(from, mid), Lime) << cellW;
        EXPECT_EQ(w.At(from + 2, mid), Lime) << cellW;
        EXPECT_NE(w.At(from - 1, mid), Lime) << cellW;
        EXPECT_NE(w.At(from + 3, mid), Lime) << cellW;
        EXPECT_EQ(w.At(to, mid), Lime) << cellW;
        EXPECT_NE(w.At(to + 1, mid), Lime) << cellW;
        // The thin outline: 3 in from the left, 6 in from the right.
        EXPECT_EQ(w.At(3, mid), Lime);
        EXPECT_NE(w.At(4, mid), Lime);
        EXPECT_EQ(w.At(cellW - 6, mid), Lime);
        EXPECT_NE(w.At(cellW - 5, mid), Lime);
    }
}

TEST(Painter, MarkWithColourZeroChangesNoPixel)
{
    Board4 w;
    GameSeam::DrawBoard(w.game());
    const QImage before = w.form->Board().PuzzleBitmap().copy();
    w.form->Board().MarkSel(DescribeMarker(w.game().geometry(), 5, 0));
    EXPECT_EQ(w.form->Board().PuzzleBitmap(), before);
}

TEST(Painter, LinkPenWidthFollowsTheCellHeight)
{
    for (const auto& [cellH, pen] : {std::pair{50, 5}, {30, 3}}) {
        Board4 w(60, cellH);
        // Cells 0 and 1 hold pieces 4 and 5: a group of two.
        w.Swap(0, 4);
        w.Swap(1, 5);
        GameSeam::DrawBoard(w.game());
        w.form->IPuzzleMouseDown(Qt::LeftButton, 5, 5);
        // Across the link where the two cells meet.
        int thick = 0;
        for (int y = 0; y < cellH; ++y)
            thick += w.At(60, y) == Fuchsia;
        EXPECT_EQ(thick, pen) << "cell height " << cellH;
    }
}

TEST(Painter, AGroupShowsDotsAtItsCentresAndLinksBetweenNeighbours)
{
    Board4 w(60, 40);
    Game& g = w.game();
    w.Swap(5, 9);
    w.Swap(6, 10);
    w.Swap(7, 11);
    GameSeam::DrawBoard(w.game());
    w.form->IPuzzleMouseDown(Qt::LeftButton, 60 + 30, 40 + 20); // select cell 5
    ASSERT_EQ(g.SelectedCell(), 5);
    // Dots: yellow inside, at the centres of cells 5, 6 and 7 (row 1).
    for (int cx : {90, 150, 210})
        EXPECT_EQ(w.At(cx, 60 - 3), Yellow) << cx;
    // Links 5-6 and 6-7 join the centres; nothing joins 4 and 5.
    EXPECT_EQ(w.At(120, 60), Fuchsia);
    EXPECT_EQ(w.At(180, 60), Fuchsia);
    EXPECT_NE(w.At(60, 60), Fuchsia);
    EXPECT_NE(w.At(40, 60), Fuchsia);
    // The marker on the selected cell: the bold outline from 15 to 45 across.
    EXPECT_EQ(w.At(60 + 15, 40 + 13), Lime);

    // The second click on the same cell redraws the group's cells plainly.
    w.form->IPuzzleMouseDown(Qt::LeftButton, 90, 60);
    EXPECT_EQ(w.At(120, 60), w.Preview(120, 60 + 40)); // cell 6 holds piece 10, one row lower
    EXPECT_EQ(w.At(90, 57), w.Preview(90, 57 + 40));
}

TEST(Painter, CopiesReachingPastThePreviewLeaveBlackNotStalePixels)
{
    QImage dst(20, 20, QImage::Format_RGB32);
    dst.fill(Qt::white);
    const QImage src = CoordinateImage(10, 10);
    CopyBlock(dst, 0, 0, src, 5, 5, 10, 10);
    EXPECT_EQ(dst.pixel(0, 0), src.pixel(5, 5));
    EXPECT_EQ(dst.pixel(4, 4), src.pixel(9, 9));
    EXPECT_EQ(dst.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(dst.pixel(12, 12), 0xFFFFFFFFu);
    CopyBlock(dst, -5, 15, src, 0, 0, 10, 10); // off the destination: clipped
    EXPECT_EQ(dst.pixel(0, 15), src.pixel(5, 0));
}
