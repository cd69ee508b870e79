// SPDX-License-Identifier: GPL-3.0-or-later
#include "cursor.h"
#include "game_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// Arrow keys as the window passes them: columns and rows to move.
constexpr std::pair<int, int> Left{-1, 0}, Right{1, 0}, Up{0, -1}, Down{0, 1};

// A walk on the 4 x 3 board: an optional click, then the arrows, then the cell where the cursor
// must stand.
struct CursorCase {
    const char* name;
    std::optional<int> selected; // a cell clicked before the first arrow
    std::vector<std::pair<int, int>> arrows;
    int expected;
};

void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CursorMoves : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorMoves, EndsOnTheExpectedCell)
{
    const CursorCase& c = GetParam();
    GameFixture f;
    f.Board(4, 3);
    // Keeps the board unsolved, with two pieces out of place, while the case clicks and moves.
    f.Swap(0, 11);
    if (c.selected)
        f.Click(*c.selected);
    for (const auto& [dx, dy] : c.arrows)
        f.game.MoveCursor(dx, dy);
    EXPECT_EQ(f.game.CursorCell(), c.expected);
    // An ASSERT, because back() below needs at least one drawn cursor.
    ASSERT_FALSE(f.view.cursors.empty());
    EXPECT_EQ(f.view.cursors.back().cell, c.expected);
    // Moving the cursor is no move.
    EXPECT_EQ(f.game.Moves(), 0);
}

// The first arrow only shows the cursor, so its direction does not count. In the last case Left
// shows it on cell 6, then Left gives 5, Up gives 1, Left gives 0 and the last Left is held at the
// edge.
INSTANTIATE_TEST_SUITE_P(
    Arrows, CursorMoves,
    testing::Values(CursorCase{"FirstArrowShowsTopLeftWithoutMoving", std::nullopt, {Right}, 0},
                    CursorCase{"FirstArrowShowsOnTheSelectedCell", 6, {Down}, 6},
                    CursorCase{"LaterArrowsMoveOneCell", std::nullopt, {Right, Right, Down}, 5},
                    CursorCase{"LeftAndUpStopAtTheEdges", std::nullopt, {Left, Left, Up, Up}, 0},
                    CursorCase{"RightStopsAtTheLastColumn", std::nullopt, {Down, Right, Right, Right, Right, Right}, 3},
                    CursorCase{"DownStopsAtTheLastRow", 9, {Up, Down, Down, Down, Down}, 9},
                    CursorCase{"FromTheSelectedCellOn", 6, {Left, Left, Up, Left, Left}, 0}),
    [](const testing::TestParamInfo<CursorCase>& test) { return std::string(test.param.name); });

// The cursor's own rules, on a 3 x 2 board: where an arrow takes it from
// where it stands, or from hidden (-1).
TEST(Cursor, AnArrowShowsItOnTheSelectionOrTheFirstCellAndMovesItWithinTheGrid)
{
    // The cursor stands at a cell or is hidden with -1, and selected is -1 for no selection. An
    // empty result means that the arrow changes nothing.
    struct Case {
        const char* what;
        int32_t cols, rows, at, selected, dx, dy;
        std::optional<int32_t> to;
    };
    // Columns and rows are held apart: 5 right and 5 down from cell 1 stop at column 2, row 1,
    // which is cell 1 * 3 + 2 = 5. Cell 8 does not exist on six cells, so that cursor counts as
    // hidden and appears on cell 0.
    const Case cases[] = {
        {"shown on the selected cell", 3, 2, -1, 4, 1, 0, 4},
        {"shown on the first cell", 3, 2, -1, -1, 1, 0, 0},
        {"a selection off the grid", 3, 2, -1, 6, 0, 1, 0},
        {"a cell off a smaller grid is hidden", 3, 2, 8, -1, -1, 0, 0},
        {"moved and held at the edges", 3, 2, 1, -1, 5, 5, 5},
        {"against an edge: nowhere", 3, 2, 2, -1, 1, -1, std::nullopt},
        {"no grid", 0, 0, -1, -1, 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pieces are all 0, as the expected cells follow from the size of the grid alone. With
        // no grid the list is empty.
        const std::vector<int16_t> order(static_cast<std::size_t>(c.cols * c.rows), 0);
        const BoardState board(c.cols, c.rows, order, false);
        BoardCursor cursor;
        cursor.MoveTo(c.at);
        EXPECT_EQ(cursor.Arrow(board, c.selected, c.dx, c.dy), c.to);
    }
}

// Plays the same exchange on two equal boards, one by arrows and presses and one by clicks, and
// compares what the game and the view hold afterwards.
TEST(Cursor, TwoPressesExchangeAndSolveAsTwoClicksDo)
{
    GameFixture keys, mouse;
    for (GameFixture* f : {&keys, &mouse}) {
        f->Board(4, 4);
        f->Swap(5, 10);
    }
    mouse.Click(5);
    mouse.Click(10);

    // The first arrow shows the cursor on cell 0, the second moves it to 1, and the third goes
    // down a row of four to 5.
    keys.game.MoveCursor(1, 0);
    keys.game.MoveCursor(1, 0);
    keys.game.MoveCursor(0, 1); // cell 5
    ASSERT_TRUE(keys.game.PressAtCursor());
    EXPECT_EQ(keys.game.SelectedCell(), 5);
    keys.game.MoveCursor(1, 0);
    keys.game.MoveCursor(0, 1); // cell 10
    ASSERT_TRUE(keys.game.PressAtCursor());

    EXPECT_EQ(keys.Order(), mouse.Order());
    EXPECT_EQ(keys.game.board().CountWrong(), 0);
    EXPECT_EQ(keys.game.Moves(), mouse.game.Moves());
    EXPECT_EQ(keys.view.count.caption, "Solved!");
    EXPECT_EQ(keys.view.count.caption, mouse.view.count.caption);
    EXPECT_EQ(keys.view.sounds, mouse.view.sounds);
    EXPECT_EQ(keys.view.score, mouse.view.score);
    // The exchange drew both cells over the cursor; it is drawn again on top.
    const auto& calls = keys.view.calls;
    // Searching from the back finds the last call of each kind, and a smaller distance from rbegin
    // means a later call. A cursor never drawn would give the greatest distance and fail the
    // comparison.
    const auto cell = std::find(calls.rbegin(), calls.rend(), "DrawCell 10");
    const auto cursor = std::find(calls.rbegin(), calls.rend(), "DrawCursor 10");
    ASSERT_NE(cell, calls.rend());
    EXPECT_LT(cursor - calls.rbegin(), cell - calls.rbegin()) << "the cursor is drawn after the cell";
}

TEST(Cursor, NoPressWithoutACursorOrInSetup)
{
    GameFixture f;
    f.Board(4, 4);
    f.Swap(0, 1);
    EXPECT_FALSE(f.game.PressAtCursor());
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);

    // Shows the cursor first, so that the checks below prove that entering setup hides it and that
    // arrows and presses are then refused.
    f.game.MoveCursor(0, 1);
    f.game.EnterSetup();
    EXPECT_EQ(f.game.CursorCell(), std::nullopt);
    EXPECT_FALSE(f.game.MoveCursor(0, 1));
    EXPECT_FALSE(f.game.PressAtCursor());
}

TEST(Cursor, HidingDrawsTheCellAgainWithTheMoveUnderWay)
{
    GameFixture f;
    f.Board(4, 4);
    f.Swap(5, 10);
    f.Click(5);
    f.game.MoveCursor(1, 0); // shows on the selected cell 5
    // Leaves only the calls made by HideCursor to compare.
    f.view.calls.clear();
    f.game.HideCursor();
    EXPECT_EQ(f.game.CursorCell(), std::nullopt);
    // Drawing the cell again removes the cursor's frame but also covers the selection's marker, so
    // the marker has to follow the cell.
    EXPECT_EQ(f.view.calls,
              (std::vector<std::string>{"DrawCell 5", "MarkSel 5 1", "DrawGroupLinks", "Repaint"}));
    // The next arrow shows it again where the move stands, without moving.
    f.game.MoveCursor(1, 0);
    EXPECT_EQ(f.game.CursorCell(), 5);
}

TEST(Cursor, TheFrameLiesOnTheCellsEdgeClearOfMarkerAndFrames)
{
    GameFixture f;
    f.Board(4, 4, 50, 40);
    f.game.MoveCursor(0, 0);
    f.game.MoveCursor(1, 1); // cell 5: x 50..99, y 40..79
    const CursorFrame c = f.view.cursors.back();
    // The outer outline is 2 pixels wide and covers x 50 and 51, so the inner one starts at 52. On
    // the far side it ends at 97, inside 98 and 99.
    EXPECT_EQ(c.outer, (Outline{50, 40, 99, 79, 2, CursorOuterColour}));
    EXPECT_EQ(c.inner, (Outline{52, 42, 97, 77, 1, CursorInnerColour}));
    const Marker m = DescribeMarker(f.game.geometry(), 5, 1);
    // The marker's thin outline starts 3 pixels in, past the cursor's 3.
    EXPECT_GT(m.thin.x1, c.inner.x1 + c.inner.width - 1);
}

TEST(Cursor, TheBoardDrawnAgainKeepsTheCursorAndANewDealDropsIt)
{
    GameFixture f;
    f.Board(4, 4);
    f.game.MoveCursor(0, 1);
    f.view.calls.clear();
    f.game.ToggleView();
    // The cursor is on cell 0, as the one arrow only showed it. It must follow DrawBoard, which
    // would otherwise paint over it.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"DrawBoard", "DrawCursor 0", "Repaint"}));
    GameSeam::Deal(f.game);
    EXPECT_EQ(f.game.CursorCell(), std::nullopt);
}

} // namespace
