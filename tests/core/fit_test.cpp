// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit.h"
#include "game_doubles.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {
// The client area of the worked examples: AvailW 1642, AvailH 980.
FitInput Window1920(int32_t w, int32_t h, int32_t pieceCount, Grid grid = {})
{
    // AvailW is 1920 - 10 - 268 and AvailH is 1000 - 2 * 10. An empty grid leaves the choice to
    // FitPicture, which then works from pieceCount; a given grid is kept, as the third worked
    // example shows.
    FitInput in;
    in.picW = w;
    in.picH = h;
    in.clientW = 1920;
    in.clientH = 1000;
    in.margin = 10;
    in.panelW = 268;
    in.pieceCount = pieceCount;
    in.grid = grid;
    return in;
}
} // namespace

TEST(Fit, WorkedExamples)
{
    struct Case {
        int32_t w, h, pieceCount;
        Grid grid;
        Grid want;
        int32_t cellW, cellH, puzW, puzH, puzLeft;
    };
    // The cell size is a whole number and the puzzle is rebuilt from it, so it can be a little
    // smaller than the space. For 4000 x 3000 the height limits: 980 / 4 = 245, the width 980 /
    // 0.75 = 1306.7 gives cells of 326, and 4 * 326 = 1304. For 1920 x 1080 the width limits: 1642
    // * 0.5625 = 923.6 becomes 924, or 231 for each of 4 rows. The puzzle is centred right of the
    // panel: 268 + (1920 - 268 - 1304) / 2 = 442.
    const Case cases[] = {
        {4000, 3000, 9, {}, {4, 4}, 326, 245, 1304, 980, 442},
        {4000, 3000, 24, {}, {6, 4}, 217, 245, 1302, 980, 443},
        {1920, 1080, 24, {6, 4}, {6, 4}, 273, 231, 1638, 924, 275},
        {1920, 1080, 16, {}, {5, 3}, 328, 308, 1640, 924, 274},
    };
    for (const Case& c : cases) {
        const auto r = FitPicture(Window1920(c.w, c.h, c.pieceCount, c.grid));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->grid, c.want) << c.w << "x" << c.h << " wanted " << c.pieceCount;
        // The count follows the grid, not the wish: a wanted 9 ends as 16 pieces and a wanted 16
        // on 16:9 as 15.
        EXPECT_EQ(r->pieceCount, c.want.cols * c.want.rows);
        EXPECT_EQ(r->cellW, c.cellW);
        EXPECT_EQ(r->cellH, c.cellH);
        EXPECT_EQ(r->puzW, c.puzW);
        EXPECT_EQ(r->puzH, c.puzH);
        EXPECT_EQ(r->puzLeft, c.puzLeft);
        EXPECT_EQ(r->puzTop, 10);
    }
}

TEST(Fit, SizeTextsUseTheFormatsWidths)
{
    EXPECT_EQ(SizeText(16), "16 pieces");
    // The megabytes are pixels divided by 1048576, so 12000000 gives 11.444, and R is height over
    // width.
    EXPECT_EQ(SizeText2({4, 4}, 4000, 3000, 0.75f), "4 X 4  11.444 MB R=  0.75");
    EXPECT_EQ(SizeText2({6, 4}, 1920, 1080, 0.5625f, ','), "6 X 4  1,978 MB R=  0,56");
    // The width is a minimum: a longer number is written in full, not cut to 5 characters.
    EXPECT_EQ(FormatFixed(123456.5, 5, 2, '.'), "123456.50");
}

TEST(Fit, PicturesBelow100PixelsAreNotFitted)
{
    // The limit is on the area, not on a side: 9 x 11 is 99 pixels and refused, 10 x 10 is exactly
    // 100 and accepted.
    EXPECT_FALSE(FitPicture(Window1920(9, 11, 16)));
    EXPECT_TRUE(FitPicture(Window1920(10, 10, 16)));
    EXPECT_FALSE(NextGrid(9, 11, {4, 4}, 16, true));
}

TEST(Fit, SizeSelectorWalksTheGridsOfTheProportionsUpAndDown)
{
    // Each click adds one column or one row, whichever keeps nearer to 4:3. The walk ends at 23 x
    // 17 = 391, because 24 x 17 = 408 and 23 x 18 = 414 would both pass the 400 cells a board can
    // have.
    const std::vector<Grid> upward = {
        {4, 4}, {5, 4}, {6, 4}, {6, 5}, {7, 5}, {7, 6}, {8, 6}, {9, 6}, {9, 7}, {10, 7}, {10, 8}, {11, 8},
        {11, 9}, {12, 9}, {13, 9}, {13, 10}, {14, 10}, {14, 11}, {15, 11}, {15, 12}, {16, 12}, {17, 12},
        {17, 13}, {18, 13}, {18, 14}, {19, 14}, {19, 15}, {20, 15}, {21, 15}, {21, 16}, {22, 16}, {22, 17},
        {23, 17}};

    RecordingView view;
    ScriptedRandom random;
    FixedClock clock;
    Game game(view, random, clock);
    // This test builds its own Game instead of using the fixture's board, so that the first grid
    // comes from the default settings and the fit itself.
    game.UseSettings(NewSettings("/").options);
    ASSERT_TRUE(game.FitPicture(4000, 3000, {1920, 1000, 10, 268}));
    ASSERT_EQ((Grid{game.board().Cols(), game.board().Rows()}), upward.front());

    for (std::size_t i = 1; i < upward.size(); ++i) {
        game.ChangeGridSize(true, 4000, 3000, {1920, 1000, 10, 268});
        ASSERT_EQ((Grid{game.board().Cols(), game.board().Rows()}), upward[i]) << "click up " << i;
        EXPECT_EQ(game.PieceCount(), upward[i].cols * upward[i].rows);
    }
    // At the largest grid a further click up must leave the size alone.
    game.ChangeGridSize(true, 4000, 3000, {1920, 1000, 10, 268});
    EXPECT_EQ((Grid{game.board().Cols(), game.board().Rows()}), (Grid{23, 17}));

    // From 20 x 20 the first click down gives 23 x 17, then the same way back.
    game.ContinuePuzzle(20, 20, {});
    game.ChangeGridSize(false, 4000, 3000, {1920, 1000, 10, 268});
    ASSERT_EQ((Grid{game.board().Cols(), game.board().Rows()}), (Grid{23, 17}));
    // The check comes before the decrement, so the body starts at size - 2, the grid below the 23
    // x 17 just tested, and ends after index 0 without the unsigned index wrapping round.
    for (std::size_t i = upward.size() - 1; i-- > 0;) {
        game.ChangeGridSize(false, 4000, 3000, {1920, 1000, 10, 268});
        ASSERT_EQ((Grid{game.board().Cols(), game.board().Rows()}), upward[i]) << "click down to " << i;
    }
    game.ChangeGridSize(false, 4000, 3000, {1920, 1000, 10, 268});
    EXPECT_EQ((Grid{game.board().Cols(), game.board().Rows()}), (Grid{4, 4}));
    // Every click dealt a new board.
    EXPECT_FALSE(game.DealWaiting());
    EXPECT_EQ(view.size, "16 pieces");
}

TEST(Fit, FitDealsWhenAskedAndResetsTheMoves)
{
    GameFixture f;
    f.game.UseSettings(NewSettings("/").options, 7);
    ASSERT_TRUE(f.game.FitPicture(4000, 3000, {1920, 1000, 10, 268}));
    // The first fit has a deal to carry out, so it places the images and also draws the new board.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"PlaceBoardImages", "DrawBoard"}));
    EXPECT_EQ(f.view.boardBounds, (Rect{442, 10, 1304, 980}));
    EXPECT_EQ(f.view.size, "16 pieces");
    EXPECT_EQ(f.view.size2, "4 X 4  11.444 MB R=  0.75");
    EXPECT_EQ(f.view.score, "0 Moves\r\n0 %  16");
    EXPECT_EQ(f.game.Moves(), 0);
    EXPECT_EQ(f.game.geometry().PuzW, 1304);

    // A second fit of the same picture keeps the board.
    f.view.calls.clear();
    // The random double notes the bound of each draw, so an empty list after the second fit proves
    // that nothing was shuffled.
    f.random.bounds.clear();
    ASSERT_TRUE(f.game.FitPicture(4000, 3000, {1920, 1000, 10, 268}));
    EXPECT_EQ(f.view.calls, std::vector<std::string>{"PlaceBoardImages"});
    EXPECT_TRUE(f.random.bounds.empty());
}

TEST(Fit, ATooSmallPictureChangesNothing)
{
    GameFixture f;
    f.Board(6, 4);
    // A count other than zero is needed here, or a wrongly reset count would go unnoticed.
    f.SetMoves(3);
    EXPECT_FALSE(f.game.FitPicture(9, 10, {1920, 1000, 10, 268}));
    EXPECT_TRUE(f.view.calls.empty());
    EXPECT_EQ(f.game.Moves(), 3);
    EXPECT_EQ(f.game.board().Cols(), 6);
}

TEST(Fit, ARefitToANewClientAreaKeepsTheBoardAndItsMove)
{
    GameFixture f;
    f.Board(6, 4);
    f.Swap(0, 7);
    f.SetMoves(5);
    f.Click(3); // a selection under way
    const auto order = f.game.board().Order();
    const auto group = GameSeam::Move(f.game).InGroup;
    // A fresh recording drops the calls of the preparation, so the checks below see only what
    // Refit and Redraw send.
    f.view = RecordingView();

    ASSERT_TRUE(f.game.Refit(1920, 1080, {1200, 760, 10, 268}));
    EXPECT_EQ((Grid{f.game.board().Cols(), f.game.board().Rows()}), (Grid{6, 4}));
    EXPECT_EQ(f.game.board().Order(), order);
    EXPECT_EQ(GameSeam::Move(f.game).InGroup, group);
    EXPECT_EQ(f.game.SelectedCell(), 3);
    EXPECT_EQ(f.game.Moves(), 5);
    EXPECT_TRUE(f.view.score.empty()); // the score stands as it was
    // The picture's 16:9 on 1200 x 760: AvailW 1200 - 10 - 268 = 922.
    EXPECT_EQ(f.game.geometry().CellW, 153);
    // The width limits: 922 / 6 columns gives 153, and 922 * 0.5625 = 518.6 over 4 rows gives 129.
    // The board is then 6 * 153 = 918 by 4 * 129 = 516.
    EXPECT_EQ(f.game.geometry().CellH, 129);
    EXPECT_EQ(f.view.boardBounds, (Rect{268 + (1200 - 268 - 918) / 2, 10, 918, 516}));
    EXPECT_TRUE(f.random.bounds.empty());

    f.game.Redraw();
    // The calls were not cleared after Refit, so the list covers both steps. The selection and its
    // links must be drawn after the board, which would otherwise paint over them.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"PlaceBoardImages", "DrawBoard", "MarkSel 3 1", "DrawGroupLinks"}));

    // Too small for any board: nothing shown, nothing lost; back again.
    ASSERT_TRUE(f.game.Refit(1920, 1080, {250, 15, 10, 268}));
    // The space is negative both ways, 250 - 278 and 15 - 20. The product is tested because it is
    // enough for one side to be zero.
    EXPECT_EQ(f.view.boardBounds.width * f.view.boardBounds.height, 0);
    // With a board of no area a point belongs to no cell, so a click in such a window cannot reach
    // a piece.
    EXPECT_EQ(f.game.geometry().CellAt(f.game.board(), 1, 1), -1);
    ASSERT_TRUE(f.game.Refit(1920, 1080, {1200, 760, 10, 268}));
    EXPECT_EQ(f.game.geometry().CellW, 153);
    EXPECT_EQ(f.game.board().Order(), order);
    EXPECT_EQ(f.game.Moves(), 5);
}

TEST(Fit, ARefitNeedsAGridAndAPictureAndNeverDeals)
{
    GameFixture f;
    f.game.UseSettings(NewSettings("/").options);
    EXPECT_FALSE(f.game.Refit(1920, 1080, {1200, 760, 10, 268})); // nothing fitted yet
    f.Board(6, 4);
    // 9 x 10 is 90 pixels, below the same limit that FitPicture applies.
    EXPECT_FALSE(f.game.Refit(9, 10, {1200, 760, 10, 268}));
    // A deal asked for by a load that failed waits for the next load.
    f.game.RequestDeal(true);
    ASSERT_TRUE(f.game.Refit(1920, 1080, {1200, 760, 10, 268}));
    // A refit must leave a waiting deal waiting; if it used the request up, the next picture would
    // come with the old arrangement.
    EXPECT_TRUE(f.random.bounds.empty());
    EXPECT_TRUE(f.game.DealWaiting());
}

// Cases where the arithmetic alone would break the board's limits.

TEST(FitLimits, AFirstGridAbove400CellsIsHeldToTheBoard)
{
    // A wanted 400 on 16:9 gives 27 x 15 = 405 by the formula.
    const auto r = FitPicture(Window1920(1920, 1080, 400));
    ASSERT_TRUE(r);
    // The bounds leave the way of shrinking open but not its extent: 26 x 15 = 390 passes, 27 x 14
    // = 378 has lost too much.
    EXPECT_LE(r->pieceCount, 400);
    EXPECT_GE(r->pieceCount, 380);
    EXPECT_EQ(r->pieceCount, r->grid.cols * r->grid.rows);
    EXPECT_GT(r->grid.cols, r->grid.rows); // still in the picture's proportions
}

TEST(FitLimits, ColumnsAndRowsNeverBecomeZero)
{
    struct Case { int32_t w, h, wanted; };
    // At 65:1 the proportions alone want about 32 columns and half a row for 16 pieces, which
    // would round to no row at all. All these pictures have at least 100 pixels, so the fit must
    // accept them.
    for (const Case c : {Case{6500, 100, 16}, {100, 6500, 16}, {100000, 1, 200}, {1, 100000, 399}, {200, 1, 16}}) {
        const auto r = FitPicture(Window1920(c.w, c.h, c.wanted));
        ASSERT_TRUE(r) << c.w << "x" << c.h;
        EXPECT_GE(r->grid.cols, 1);
        EXPECT_GE(r->grid.rows, 1);
        EXPECT_LE(r->pieceCount, 400);
        // A cell may come out 0 pixels high for such strips, but not negative.
        EXPECT_GE(r->cellW, 0);
        EXPECT_GE(r->cellH, 0);

        // Both directions start from the fitted grid, since a step has to keep the same lower
        // limit as the first choice.
        const auto up = NextGrid(c.w, c.h, r->grid, r->pieceCount, true);
        ASSERT_TRUE(up);
        EXPECT_GE(up->cols, 1);
        EXPECT_GE(up->rows, 1);
        const auto down = NextGrid(c.w, c.h, r->grid, r->pieceCount, false);
        ASSERT_TRUE(down);
        EXPECT_GE(down->cols, 1);
        EXPECT_GE(down->rows, 1);
    }
}

TEST(FitLimits, ATooSmallWindowGivesAnEmptyPuzzleNotANegativeOne)
{
    // The first two pairs leave a negative space on one side, 200 - 278 and 15 - 20. The last
    // leaves 2 x 1 pixels, which is positive but too little for even one pixel per cell.
    for (const auto& [cw, ch] : {std::pair{200, 600}, {1920, 15}, {0, 0}, {-5, -5}, {280, 21}}) {
        FitInput in = Window1920(4000, 3000, 16);
        in.clientW = cw;
        in.clientH = ch;
        const auto r = FitPicture(in);
        ASSERT_TRUE(r);
        EXPECT_GE(r->puzW, 0) << cw << "x" << ch;
        EXPECT_GE(r->puzH, 0);
        EXPECT_GE(r->cellW, 0);
        EXPECT_GE(r->cellH, 0);
    }
}

TEST(FitLimits, ARestoredSmallGridStaysConsistentAfterItsFit)
{
    GameFixture f;
    f.Board(5, 3); // as restored: 15 cells, a permutation, no new deal
    f.Arrange({14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    ASSERT_TRUE(f.game.FitPicture(1920, 1080, {1920, 1000, 10, 268}));
    EXPECT_EQ(f.game.board().Cols(), 5);
    EXPECT_EQ(f.game.board().Rows(), 3);
    EXPECT_EQ(f.game.PieceCount(), 15);
    // CheckOrderReport gives a report only when the order does not fit the piece count. A grid
    // raised to 4 x 4 under these 15 entries would leave a sixteenth cell with no piece.
    EXPECT_FALSE(CheckOrderReport(f.game.board().Order(), f.game.PieceCount()));

    // A grid of fewer than 9 cells restored from an edited file stays too.
    GameFixture g;
    g.Board(2, 2);
    ASSERT_TRUE(g.game.FitPicture(1920, 1080, {1920, 1000, 10, 268}));
    EXPECT_EQ(g.game.PieceCount(), 4);
    EXPECT_EQ(g.game.board().Cols() * g.game.board().Rows(), 4);

    // The next new deal applies the limits again.
    f.game.RequestDeal(true);
    ASSERT_TRUE(f.game.FitPicture(1920, 1080, {1920, 1000, 10, 268}));
    // The restored 15 are taken as the wish for the new deal and raised to 16.
    EXPECT_EQ(f.game.PieceCount(), 16);
    EXPECT_FALSE(CheckOrderReport(f.game.board().Order(), f.game.PieceCount()));
}

TEST(FitLimits, ASecondFitOfAFirstGridBelow16KeepsItsBoard)
{
    // First fit of a wanted 16 on 16:9 deals 5 x 3; the fit that follows at
    // activation must not turn it into 4 x 4 under the same arrangement.
    GameFixture f;
    Options options = NewSettings("/").options;
    options.pieceCount = 16;
    f.game.UseSettings(options);
    ASSERT_TRUE(f.game.FitPicture(1920, 1080, {1920, 1000, 10, 268}));
    ASSERT_EQ(f.game.PieceCount(), 15);
    ASSERT_TRUE(f.game.FitPicture(1920, 1080, {1920, 1000, 10, 268}));
    // The kept 15 cells show that the lower limit is for a new deal, not for a board that is
    // already in play.
    EXPECT_EQ(f.game.PieceCount(), 15);
    EXPECT_FALSE(CheckOrderReport(f.game.board().Order(), f.game.PieceCount()));
}
