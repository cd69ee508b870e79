// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing.h"
#include "game_doubles.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

// Piece 6 is put in cell 1 so that source and destination differ: a mixed view copies from where
// the piece belongs in the picture, an unmixed one from the cell's own place.
TEST(Drawing, CellsCopyTheirPieceAndCarryTheFrameOfTheirState)
{
    GameFixture f;
    f.Board(4, 4, 30, 20);
    f.Swap(1, 6); // cell 1 holds piece 6
    f.game.SetOption(Option::Lock, true);
    f.game.SetOption(Option::Good, true);
    const Game& g = f.game;

    const CellDrawing moved = DescribeCell(g.board(), g.geometry(), g.options(), g.ShowMixed(), 1);
    EXPECT_EQ(moved.dest, (Rect{30, 0, 30, 20}));
    EXPECT_EQ(moved.sourceX, 60); // piece 6: column 2, row 1
    EXPECT_EQ(moved.sourceY, 20);
    ASSERT_TRUE(moved.frame);
    // The outline holds edges, not a size: cell 1 spans 30..60 by 0..20, and 4 pixels in from each
    // side gives 34, 4, 56, 16.
    EXPECT_EQ(*moved.frame, (Outline{34, 4, 56, 16, 2, 0x0000FF}));

    const CellDrawing home = DescribeCell(g.board(), g.geometry(), g.options(), g.ShowMixed(), 5);
    ASSERT_TRUE(home.frame);
    EXPECT_EQ(home.frame->colour, 0xFF7755u);

    // The whole-picture view copies the cell's own part, but keeps the frame
    // and number of the piece that lies there.
    f.game.SetOption(Option::Nums, true);
    const CellDrawing whole = DescribeCell(g.board(), g.geometry(), g.options(), false, 1);
    EXPECT_EQ(whole.sourceX, 30);
    EXPECT_EQ(whole.sourceY, 0);
    // A cell without a number would give "-" here, so it fails the comparison instead of reading
    // an empty optional.
    EXPECT_EQ(whole.number.value_or("-"), "6");
    EXPECT_EQ(whole.frame->colour, 0x0000FFu);
}

TEST(Drawing, WithoutLockingNoCellHasAFrame)
{
    GameFixture f;
    f.Board(4, 4);
    f.game.SetOption(Option::Lock, false);
    f.game.SetOption(Option::Good, true);
    const Game& g = f.game;
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(DescribeCell(g.board(), g.geometry(), g.options(), true, i).frame) << i;
}

TEST(Drawing, MarkerRoundsItsThreeQuarterEdgeHalvesToEven)
{
    GameFixture f;
    // Three quarters of 30 is 22.5 and goes to 22, of 26 is 19.5 and goes to 20. The near edge is
    // cut down instead: a quarter of 30 is 7.5 and gives 7, where half to even would give 8.
    for (const auto& [cellW, from, to] : {std::tuple{30, 7, 22}, {26, 6, 20}, {40, 10, 30}}) {
        f.Board(4, 4, cellW, cellW);
        const Marker m = DescribeMarker(f.game.geometry(), 0, 1);
        EXPECT_EQ(m.bold.x1, from) << cellW;
        EXPECT_EQ(m.bold.x2, to) << cellW;
        EXPECT_EQ(m.bold.width, 3);
        EXPECT_EQ(m.bold.colour, 0x00FF00u);
        EXPECT_EQ(m.thin, (Outline{3, 3, cellW - 6, cellW - 6, 1, 0x00FF00}));
    }
}

TEST(Drawing, GroupLinkPenFollowsTheCellHeight)
{
    GameFixture f;
    // The pen is a tenth of the cell height, but a height of 10 still gets 2, not 1.
    for (const auto& [cellH, pen] : {std::pair{50, 5}, {30, 3}, {10, 2}}) {
        f.Board(4, 4, 40, cellH);
        EXPECT_EQ(GameSeam::DescribeGroupLinks(f.game).penWidth, pen) << cellH;
    }
    f.Board(4, 4, 40, 30);
    f.Swap(5, 9);
    f.Swap(6, 10); // cells 5 and 6 hold pieces 9 and 10: a group of two
    f.Click(5);
    const GroupLinks g = GameSeam::DescribeGroupLinks(f.game);
    EXPECT_EQ(f.view.links.dots.size(), 2u); // what the view was told
    ASSERT_EQ(g.dots.size(), 2u);
    // Cell 5 is column 1, row 1, so its centre is 40 + 20 across and 30 + 15 down.
    EXPECT_EQ(g.dots[0].cx, 60);
    EXPECT_EQ(g.dots[0].cy, 45);
    // Bit 4 marks a link to the right neighbour and bit 1 one to the left, so the two dots of a
    // horizontal pair carry one each.
    EXPECT_EQ(g.dots[0].bits, 4);
    EXPECT_EQ(g.dots[1].bits, 1);
    EXPECT_EQ(g.halfW, 20);
}
