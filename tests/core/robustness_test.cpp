// SPDX-License-Identifier: GPL-3.0-or-later
// Settings blocks that pass every check yet hold values the game never writes
// itself: the board dealt or restored from them stays one the game can hold.
// Each case is a row of docs/robustness.md.

#include "game.h"
#include "game_doubles.h"
#include "layout.h"
#include "progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace morvane;
using namespace morvane::test;

namespace {

struct Picture {
    int32_t w, h;
};

struct Window {
    int32_t w, h;
};

// Pictures and windows of every shape the fit meets, down to the smallest.
constexpr Picture kPictures[] = {{300, 200}, {11, 10}, {65535, 2}, {2, 65535}, {65535, 65535}};
// The empty window may leave the board without pixels, which is why the corner check in the second
// test is guarded.
constexpr Window kWindows[] = {{1920, 1017}, {320, 200}, {0, 0}};

std::string Describe(const Game& game)
{
    return std::to_string(game.board().Cols()) + " x " + std::to_string(game.board().Rows()) + ", " +
           std::to_string(game.PieceCount()) + " pieces";
}

// The rules any board must meet, whatever settings it came from: at least one column and row, as
// many pieces as cells, no more than MaxCells, and an order in which CheckOrderReport finds
// nothing to report.
void ExpectBoardTheGameCanHold(const Game& game)
{
    EXPECT_GE(game.board().Cols(), 1) << Describe(game);
    EXPECT_GE(game.board().Rows(), 1) << Describe(game);
    EXPECT_EQ(game.board().Cols() * game.board().Rows(), game.PieceCount()) << Describe(game);
    EXPECT_LE(game.PieceCount(), MaxCells) << Describe(game);
    EXPECT_FALSE(CheckOrderReport(game.board().Order(), game.PieceCount())) << Describe(game);
}

} // namespace

TEST(Robustness, AnyPieceCountInTheSettingsDealsABoardTheGameCanHold)
{
    // The two ends of a signed 16-bit field, the values around zero, and both sides of the
    // 400-cell limit.
    for (const int count : {-32768, -1, 0, 1, 15, 400, 401, 32767}) {
        for (const Picture p : kPictures) {
            SCOPED_TRACE(std::to_string(count) + " pieces, " + std::to_string(p.w) + " x " + std::to_string(p.h));
            // A fixed seed makes a failing combination repeat exactly, and a new game for each one
            // keeps state from carrying over.
            Xoshiro256 random(7);
            FixedClock clock;
            Game game(random, clock);
            // Starts from the defaults so that the piece count is the one unusual value.
            Options options = NewSettings("/p/").options;
            options.pieceCount = count;
            game.UseSettings(options);
            const LayoutValues v = ComputeLayoutValues(1920, 1017);
            // Settings and deal request come before FitPicture, and the board is looked at only
            // after the fit.
            game.RequestDeal(true);
            ASSERT_TRUE(game.FitPicture(p.w, p.h, {1920, 1017, v.Margin, v.PanelW}));
            ExpectBoardTheGameCanHold(game);
        }
    }
}

TEST(Robustness, ASavedGridAtTheLimitsIsRestoredAsItIsWhateverThePictureAndWindow)
{
    struct Grid {
        int32_t cols, rows;
    };
    // 400 x 1 and 1 x 400 reach the limit of 400 cells with one very long side, so a limit set on
    // each side instead of on the product would fail here.
    for (const Grid g : {Grid{1, 1}, {20, 20}, {400, 1}, {1, 400}}) {
        for (const Picture p : kPictures) {
            for (const Window win : kWindows) {
                SCOPED_TRACE(std::to_string(g.cols) + " x " + std::to_string(g.rows) + " on " + std::to_string(p.w) +
                             " x " + std::to_string(p.h) + " in " + std::to_string(win.w) + " x " +
                             std::to_string(win.h));
                Xoshiro256 random(7);
                FixedClock clock;
                Game game(random, clock);
                // As the window restores: the saved arrangement, reversed, and no new deal.
                const int32_t n = g.cols * g.rows;
                // For 20 x 20 the first slot gets 399 and the last gets 0: each piece appears
                // once, as a valid order requires.
                std::vector<int16_t> order(static_cast<std::size_t>(n));
                for (int32_t i = 0; i < n; ++i)
                    order[static_cast<std::size_t>(i)] = static_cast<int16_t>(n - 1 - i);
                game.UseSettings(NewSettings("/p/").options);
                game.ContinuePuzzle(g.cols, g.rows, order);
                // False asks for no new deal, so the arrangement handed to ContinuePuzzle is the
                // one to be fitted.
                game.RequestDeal(false);
                const LayoutValues v = ComputeLayoutValues(win.w, win.h);
                ASSERT_TRUE(game.FitPicture(p.w, p.h, {win.w, win.h, v.Margin, v.PanelW}));
                // The grid must come from the saved puzzle, not from the default piece count or
                // the shape of the picture.
                EXPECT_EQ(game.board().Cols(), g.cols);
                EXPECT_EQ(game.board().Rows(), g.rows);
                ExpectBoardTheGameCanHold(game);
                // Every pixel of the board lies in one of its cells.
                if (game.geometry().PuzW > 0 && game.geometry().PuzH > 0) {
                    // The bottom right pixel has the largest offsets on both axes, so an index
                    // running past the last cell would show here first.
                    const int32_t last =
                        game.geometry().CellAt(game.board(), game.geometry().PuzW - 1, game.geometry().PuzH - 1);
                    EXPECT_TRUE(last >= 0 && last < n) << last;
                }
                // PuzW is one past the last pixel column, hence already outside the board.
                EXPECT_EQ(game.geometry().CellAt(game.board(), game.geometry().PuzW, 0), -1);
            }
        }
    }
}
