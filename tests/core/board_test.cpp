// SPDX-License-Identifier: GPL-3.0-or-later
#include "board.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvane;

namespace {
// Checks the board's rules on small grids: cell numbers against columns and rows, pixels against
// cells, misplaced pieces, a group's start and the locks. The helper gives the tests a board with
// piece i on cell i, so any disorder comes from a later Swap or Arrange.
Board Grid(int32_t cols, int32_t rows)
{
    Board b;
    b.SetGrid(cols, rows);
    std::vector<int16_t> order(static_cast<std::size_t>(cols * rows));
    for (int i = 0; i < cols * rows; ++i)
        order[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
    b.Arrange(order);
    return b;
}
} // namespace

TEST(Board, CellsAndPositionsConvertWithoutWrapping)
{
    const Board b = Grid(5, 4);
    EXPECT_EQ(b.CellToXY(7), (CellPos{2, 1}));
    EXPECT_EQ(b.XYToCell(2, 1), 7);
    struct Case { int32_t col, row; };
    // Multiplied out without a range check, column 5 of row 0 would become cell 5, the start of
    // row 1, and column -1 of row 1 would become cell 4, the end of row 0.
    for (const Case c : {Case{5, 0}, {-1, 1}, {0, 4}, {0, -1}, {4, 4}})
        EXPECT_EQ(b.XYToCell(c.col, c.row), -1) << c.col << "," << c.row;
}

TEST(Board, CellAtFindsThePixelsCellAndIgnoresPositionsOffTheGrid)
{
    const Board b = Grid(5, 4);
    Geometry g;
    g.CellW = 50;
    g.CellH = 40;
    EXPECT_EQ(g.CellAt(b, 149, 79), 7);
    EXPECT_EQ(g.CellAt(b, 0, 0), 0);
    EXPECT_EQ(g.CellAt(b, 249, 159), 19);
    struct Case { int32_t x, y; };
    // Division alone does not catch the negative positions: -1 / 50 is 0 in C++, which would name
    // the first column.
    for (const Case c : {Case{250, 0}, {0, 160}, {-1, 5}, {5, -1}})
        EXPECT_EQ(g.CellAt(b, c.x, c.y), -1) << c.x << "," << c.y;

    EXPECT_EQ(Geometry().CellAt(Board(), 10, 10), -1);
}

TEST(Board, CountWrongCountsPiecesOutOfPlace)
{
    Board b = Grid(4, 4);
    EXPECT_EQ(b.CountWrong(16), 0);
    b.Swap(3, 9);
    EXPECT_EQ(b.CountWrong(16), 2);
    std::vector<int16_t> rotated(16);
    for (int i = 0; i < 16; ++i)
        rotated[static_cast<std::size_t>(i)] = static_cast<int16_t>((i + 1) % 16);
    // Each piece is one cell early and piece 0 is on cell 15, so no cell holds its own.
    b.Arrange(rotated);
    EXPECT_EQ(b.CountWrong(16), 16);
}

TEST(Board, StartGroupTouchesOnlyTheGrid)
{
    MoveState m;
    // Starts with every flag set, so the test sees both which flags are cleared and which are left
    // alone.
    m.InGroup.fill(true);
    m.StartGroup(3, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.InGroup[i], i == 3) << i;
    for (int i = 16; i < MaxCells; ++i)
        EXPECT_TRUE(m.InGroup[i]) << i;
}

TEST(Board, RelockFollowsTheLockOption)
{
    Board b = Grid(4, 4);
    b.Swap(0, 1);
    b.RelockAll(true, 16);
    EXPECT_FALSE(b.Locked()[0]);
    EXPECT_FALSE(b.Locked()[1]);
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(b.Locked()[i]) << i;
    // Without the option the locks of cells 2 to 15 must be taken off again, not just left as they
    // were.
    b.RelockAll(false, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(b.Locked()[i]) << i;
}

TEST(Board, MixTextNamesTheView)
{
    EXPECT_EQ(MixText[0], "Ordered");
    EXPECT_EQ(MixText[1], "Mixed");
}
