// SPDX-License-Identifier: GPL-3.0-or-later
// The board as a value and its pure rules, without a game around them.
#include "board_state.h"
#include "drawing.h"
#include "game_doubles.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace morvane;
using morvane::test::ScriptedRandom;

namespace {

// Pins down the rules of the board with small boards whose results can be worked out by hand. The
// helpers build a board from an arrangement and read its pieces or a group's cells back as plain
// vectors, so a failed comparison shows the numbers. Cells and pieces are both numbered row by row
// from 0, and a piece is at home in the cell of its own number. Rules such as Exchanged and
// Relocked return a new board, so each test chains values and shares no state with the others.
std::vector<int16_t> InOrder(int n)
{
    std::vector<int16_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), int16_t{0});
    return order;
}

BoardState InOrderBoard(int32_t cols, int32_t rows, bool lockOn = false)
{
    return BoardState(cols, rows, InOrder(cols * rows), lockOn);
}

// A board of cols x rows laid out as given.
BoardState Laid(int32_t cols, int32_t rows, std::vector<int16_t> order, bool lockOn = false)
{
    return BoardState(cols, rows, order, lockOn);
}

std::vector<int16_t> OrderOf(const BoardState& b)
{
    return {b.Order().begin(), b.Order().begin() + b.Cells()};
}

// Lists the cells in ascending order, whatever order they joined in; Group::joined keeps that one.
std::vector<int> Members(const Group& g, int cells)
{
    std::vector<int> m;
    for (int i = 0; i < cells; ++i)
        if (g.members[static_cast<std::size_t>(i)])
            m.push_back(i);
    return m;
}

} // namespace

TEST(Board, CellsAndPositionsConvertWithoutWrapping)
{
    const BoardState b = InOrderBoard(5, 4);
    EXPECT_EQ(b.Cells(), 20);
    EXPECT_EQ(b.CellToXY(7), (CellPos{2, 1}));
    EXPECT_EQ(b.XYToCell(2, 1), 7);
    struct Case { int32_t col, row; };
    // Without a check of the column, (5, 0) would come out as 0 * 5 + 5 = 5, the first cell of the
    // next row, and (-1, 1) as 4, the last of the row above.
    for (const Case c : {Case{5, 0}, {-1, 1}, {0, 4}, {0, -1}, {4, 4}})
        EXPECT_EQ(b.XYToCell(c.col, c.row), -1) << c.col << "," << c.row;
    // A board knows its own size, and no more than it can hold.
    EXPECT_EQ(BoardState().Cells(), 0);
    // 21 x 20 asks for 420 cells.
    EXPECT_EQ(InOrderBoard(21, 20).Cells(), MaxCells);
}

TEST(Board, CellAtFindsThePixelsCellAndIgnoresPositionsOffTheGrid)
{
    const BoardState b = InOrderBoard(5, 4);
    Geometry g;
    g.CellW = 50;
    g.CellH = 40;
    // 149 / 50 is column 2 and 79 / 40 is row 1, so the cell is 1 * 5 + 2 = 7; both are the last
    // pixels of that cell.
    EXPECT_EQ(g.CellAt(b, 149, 79), 7);
    EXPECT_EQ(g.CellAt(b, 0, 0), 0);
    EXPECT_EQ(g.CellAt(b, 249, 159), 19);
    struct Case { int32_t x, y; };
    // Integer division rounds towards zero, so -1 / 50 is 0: a pixel just left of the board would
    // land in column 0 unless negative positions are refused first.
    for (const Case c : {Case{250, 0}, {0, 160}, {-1, 5}, {5, -1}})
        EXPECT_EQ(g.CellAt(b, c.x, c.y), -1) << c.x << "," << c.y;

    EXPECT_EQ(Geometry().CellAt(BoardState(), 10, 10), -1);
}

TEST(Board, CountWrongAndSolvedLookOnlyAtTheGrid)
{
    BoardState b = InOrderBoard(4, 4);
    EXPECT_EQ(b.CountWrong(), 0);
    EXPECT_TRUE(b.Solved());
    b = Exchanged(b, 3, 9, false);
    EXPECT_EQ(b.CountWrong(), 2);
    EXPECT_FALSE(b.Solved());
    std::vector<int16_t> rotated(16);
    // Each cell holds the next cell's piece and the last holds piece 0, so none is at home.
    for (int i = 0; i < 16; ++i)
        rotated[static_cast<std::size_t>(i)] = static_cast<int16_t>((i + 1) % 16);
    EXPECT_EQ(Laid(4, 4, rotated).CountWrong(), 16);
    EXPECT_FALSE(BoardState().Solved());
}

TEST(Board, TheLockRuleLocksExactlyThePiecesAtHomeWhileTheOptionIsOn)
{
    const BoardState swapped = Exchanged(InOrderBoard(4, 4), 0, 1, false);
    const BoardState on = Relocked(swapped, true);
    EXPECT_FALSE(on.Locked()[0]);
    EXPECT_FALSE(on.Locked()[1]);
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(on.Locked()[static_cast<std::size_t>(i)]) << i;
    const BoardState off = Relocked(on, false);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(off.Locked()[static_cast<std::size_t>(i)]) << i;
    // The rules give new boards; the one they were given stays.
    EXPECT_FALSE(swapped.Locked()[5]);
    EXPECT_EQ(Laid(4, 4, OrderOf(swapped), true), on);
}

TEST(Board, AnExchangeRelocksBothCellsOnlyWhileTheLockOptionIsOn)
{
    // Cells 0 and 1 hold each other's pieces, so one exchange brings both home. Cell 2 is at home
    // but starts unlocked, which would show a relocking of the whole board.
    const BoardState b = Laid(4, 4, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    const BoardState on = Exchanged(b, 0, 1, true);
    EXPECT_EQ(OrderOf(on), InOrder(16));
    EXPECT_TRUE(on.Locked()[0] && on.Locked()[1]);
    EXPECT_FALSE(on.Locked()[2]) << "only the two cells are looked at";
    const BoardState off = Exchanged(b, 0, 1, false);
    EXPECT_FALSE(off.Locked()[0] || off.Locked()[1]);
    EXPECT_EQ(OrderOf(Exchanged(b, 5, 5, true)), OrderOf(b)) << "a cell with itself: nothing moves";
}

TEST(Board, ADealIsTheForwardShuffleLockedByTheRule)
{
    ScriptedRandom random;
    // Each answer is an offset from the cell whose turn it is: 0 + 15 = 15, 1 + 0 = 1, 2 + 3 = 5.
    random.answers = {15, 0, 3};
    const BoardState b = Dealt(4, 4, true, random);
    std::vector<int32_t> bounds(15);
    // Filled from the back, the bounds read 16, 15, down to 2: each step draws among the cells not
    // yet settled, and the last cell needs no draw.
    std::iota(bounds.rbegin(), bounds.rend(), 2);
    EXPECT_EQ(random.bounds, bounds);
    // i=0 swaps with 15, i=1 stays, i=2 swaps with 5, the rest stay.
    EXPECT_EQ(OrderOf(b), (std::vector<int16_t>{15, 1, 5, 3, 4, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}));
    EXPECT_EQ(b, Relocked(b, true));
    EXPECT_TRUE(b.Locked()[1]);
    EXPECT_FALSE(b.Locked()[0]);
}

TEST(Board, AGroupGrowsRightLeftUpDownAndNeverAcrossAnEdge)
{
    // Cells 5, 6, 7 hold pieces 9, 10, 11.
    BoardState b = InOrderBoard(4, 4);
    for (const auto& [a, c] : {std::pair{5, 9}, {6, 10}, {7, 11}})
        b = Exchanged(b, a, c, false);
    const Group g = FindGroup(b, 6);
    EXPECT_EQ(Members(g, 16), (std::vector<int>{5, 6, 7}));
    // The start comes first, then its right neighbour, then its left.
    EXPECT_EQ(g.joined, (std::vector<int32_t>{6, 7, 5}));
    // In these bits 1 stands for a link to the left neighbour and 4 for one to the right; the
    // middle cell has both.
    EXPECT_EQ(GroupLinkBits(b, g.members, 5), 4);
    EXPECT_EQ(GroupLinkBits(b, g.members, 6), 1 | 4);
    EXPECT_EQ(GroupLinkBits(b, g.members, 7), 1);

    // Piece 3 ends a row of the picture; cell 3 ends a row of the board.
    const BoardState pictureEdge = Exchanged(Exchanged(InOrderBoard(4, 4), 5, 3, false), 6, 4, false);
    // Cells 5 and 6 hold pieces 3 and 4. Their numbers follow each other, but piece 4 begins the
    // picture's second row, so they do not join.
    EXPECT_EQ(Members(FindGroup(pictureEdge, 5), 16), std::vector<int>{5});
    const BoardState boardEdge = Exchanged(Exchanged(InOrderBoard(4, 4), 3, 7, false), 4, 8, false);
    EXPECT_EQ(Members(FindGroup(boardEdge, 3), 16), std::vector<int>{3});

    // Off the grid there is no group.
    EXPECT_TRUE(FindGroup(b, 16).joined.empty());
}

TEST(Board, AGroupShiftIsPlannedAgainstItsDirectionOrRefusedWhole)
{
    // Cells 1..3 hold pieces 5..7, a group that can go one cell left.
    const BoardState b = Laid(4, 4, {0, 5, 6, 7, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15});
    const Group g = FindGroup(b, 2);
    ASSERT_EQ(Members(g, 16), (std::vector<int>{1, 2, 3}));
    const auto left = PlanGroupShift(b, g.members, -1, 0);
    ASSERT_TRUE(left);
    // The leading cell goes first. Piece 0 is handed along from cell 0 to 1, 2 and 3 and ends in
    // the cell the group has left, while the members keep their order.
    EXPECT_EQ(*left, (std::vector<Exchange>{{1, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(OrderOf(Applied(b, *left, false)),
              (std::vector<int16_t>{5, 6, 7, 0, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}));
    const auto down = PlanGroupShift(b, g.members, 0, 1);
    ASSERT_TRUE(down);
    EXPECT_EQ(*down, (std::vector<Exchange>{{3, 7}, {2, 6}, {1, 5}}));

    struct Case {
        const char* what;
        BoardState board;
        int32_t dx, dy;
    };
    // Every case uses the members found on b, also where the board has changed since, so the plan
    // must check the board it is given. A step right from cell 3 would reach cell 4, which exists
    // but lies in the next row.
    const std::vector<Case> refused{
        {"off the right edge", b, 1, 0},
        {"off the top", b, 0, -1},
        {"onto a locked cell", Relocked(b, true), -1, 0},
        // Cells 1..3 hold their own pieces, locked; cells 5..7 are free.
        {"a member locked since it was chosen",
         Laid(4, 4, {0, 1, 2, 3, 5, 6, 7, 4, 8, 9, 10, 11, 12, 13, 14, 15}, true), 0, 1},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(PlanGroupShift(c.board, g.members, c.dx, c.dy)) << c.what;
    // Cells 5 to 7 hold pieces 1 to 3 and the members hold 5 to 7: none is at home, so none is
    // locked although the option is on.
    EXPECT_TRUE(PlanGroupShift(Relocked(b, true), g.members, 0, 1)) << "free targets, free members";
}

TEST(Board, TheParIsTheCellsLessTheCyclesOfTheArrangement)
{
    // In order, each of the 16 cells is a cycle of its own: 16 - 16 = 0. One exchange joins two
    // cycles, which gives 16 - 15 = 1. The third board has three longer cycles and nine single
    // cells: 16 - 12 = 4.
    EXPECT_EQ(Par(InOrderBoard(4, 4)), 0);
    EXPECT_EQ(Par(Exchanged(InOrderBoard(4, 4), 0, 5, false)), 1);
    // Two 2-cycles and a 3-cycle.
    EXPECT_EQ(Par(Laid(4, 4, {1, 0, 3, 2, 5, 6, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15})), 4);
    // Piece 0 lies there twice and piece 1 is missing, so no exchanges can solve it; -1 says so.
    EXPECT_EQ(Par(Laid(4, 4, {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})), -1);
}

TEST(Board, MixTextNamesTheView)
{
    EXPECT_EQ(MixText(false), "Ordered");
    EXPECT_EQ(MixText(true), "Mixed");
}
