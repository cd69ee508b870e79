// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace morvane;
using namespace morvane::test;

// Checks how a deal orders the pieces and what it resets, first with scripted random answers, then
// with the real generator. The scripted tests set the answers and the clock before GameSeam::Deal,
// then read back the seeds, the bounds asked for and the board's Order(). RealGame seeds the real
// generator from a chosen tick, so its orders repeat from run to run. The last test goes through
// FitPicture, where a waiting deal without a shuffle must leave the order alone.
TEST(Shuffle, ForwardFisherYatesDrawsFromShrinkingRangesAndSeedsFromTheClock)
{
    GameFixture f;
    f.Board(4, 4);
    f.clock.now = 123456;
    f.random.answers = {15, 0, 3};
    GameSeam::Deal(f.game);

    EXPECT_EQ(f.random.seeds, std::vector<uint64_t>{123456});
    // Cell i draws below 16 - i and swaps with cell i plus the answer. The last cell has nothing
    // left to swap with, so 16 pieces take 15 draws.
    std::vector<int32_t> want(15);
    std::iota(want.rbegin(), want.rend(), 2); // 16, 15, ..., 2
    EXPECT_EQ(f.random.bounds, want);
    // i=0 swaps with 15, i=1 stays, i=2 swaps with 5.
    EXPECT_EQ(f.game.board().Order()[0], 15);
    EXPECT_EQ(f.game.board().Order()[15], 0);
    EXPECT_EQ(f.game.board().Order()[1], 1);
    EXPECT_EQ(f.game.board().Order()[2], 5);
    EXPECT_EQ(f.game.board().Order()[5], 2);

    f.clock.now = 777;
    GameSeam::Deal(f.game);
    EXPECT_EQ(f.random.seeds.back(), 777u);
}

namespace {

// A game with the real generator on a board of cols x rows; the clock's tick
// seeds each deal.
struct RealGame {
    RecordingView view;
    Xoshiro256 random;
    FixedClock clock;
    // Members are built in declaration order, so game must stay below the three objects it is
    // given.
    Game game{view, random, clock};
    RealGame(int32_t cols, int32_t rows)
    {
        game.UseSettings(NewSettings("/").options);
        game.ContinuePuzzle(cols, rows, {});
    }
};

} // namespace

TEST(Shuffle, RealGeneratorGivesAPermutation)
{
    RealGame real(20, 20);
    Game& game = real.game;
    FixedClock& clock = real.clock;
    for (uint64_t t = 0; t < 20; ++t) {
        clock.now = t;
        GameSeam::Deal(game);
        std::vector<int16_t> order(game.board().Order().begin(), game.board().Order().end());
        // Once sorted, a permutation of 0 to 399 holds i at index i, so a lost or doubled piece
        // shows as a mismatch.
        std::sort(order.begin(), order.end());
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

TEST(Shuffle, RealGeneratorDealsADifferentOrderForEachTick)
{
    RealGame real(4, 4);
    Game& game = real.game;
    FixedClock& clock = real.clock;
    std::vector<int16_t> inOrder(16);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    std::set<std::vector<int16_t>> deals;
    for (uint64_t t = 0; t < 20; ++t) {
        clock.now = t;
        GameSeam::Deal(game);
        std::vector<int16_t> order(game.board().Order().begin(), game.board().Order().begin() + 16);
        // A shuffle may by chance give the solved order, but the ticks are fixed, so this outcome
        // does not vary between runs.
        EXPECT_NE(order, inOrder) << "tick " << t;
        deals.insert(std::move(order));
    }
    EXPECT_EQ(deals.size(), 20u);
}

TEST(Shuffle, LocksFollowTheOptionAndTheStateIsReset)
{
    for (const bool lockOn : {true, false}) {
        GameFixture f;
        f.Board(4, 4);
        f.Click(5); // a move under way: the whole board is the group of cell 5
        // Every piece home and locked, and then a block whose lock option
        // and move count say otherwise.
        f.game.SetOption(Option::Lock, true);
        Options options = f.game.options();
        options.lockOn = lockOn;
        f.game.UseSettings(options, 12);
        // The old state has to be there before the deal, or the checks after it would prove no
        // reset.
        ASSERT_EQ(f.game.SelectedCell(), 5);
        ASSERT_TRUE(f.game.board().Locked()[3]);
        f.game.RequestDeal(true);
        // A fresh view drops the calls made so far, leaving only the deal's own.
        f.view = RecordingView();
        // By cell number, 0 swaps with 1, 1 and 2 stay, and 3 swaps with 3 + 5 = 8. Cell 3, locked
        // above, must then be open even with the option on.
        f.random.answers = {1, 0, 0, 5}; // pieces 1, 2, 4.. move, others stay home
        GameSeam::Deal(f.game);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(f.game.board().Locked()[i], lockOn && f.game.board().Order()[i] == i) << i;
        EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
        EXPECT_EQ(f.game.Moves(), 0);
        EXPECT_FALSE(f.game.DealWaiting());
        EXPECT_TRUE(GameSeam::Move(f.game).InGroup[7]);
        EXPECT_EQ(f.view.calls, std::vector<std::string>{"DrawBoard"});
    }
}

TEST(Shuffle, AOneCellBoardTakesNoPass)
{
    GameFixture f;
    f.Board(1, 1);
    GameSeam::Deal(f.game);
    EXPECT_TRUE(f.random.bounds.empty());
    EXPECT_EQ(f.game.board().Order()[0], 0);
}

TEST(Shuffle, AFitWithoutAShuffleKeepsTheRestoredOrderAndRefreshesCells)
{
    GameFixture f;
    f.Board(4, 4);
    // A restored arrangement of another grid: the cell positions are still
    // those of the 4 x 4 board.
    std::vector<int16_t> reversed(30);
    for (int i = 0; i < 30; ++i)
        reversed[static_cast<std::size_t>(i)] = static_cast<int16_t>(29 - i);
    f.Arrange(6, 5, reversed);
    ASSERT_EQ(f.game.geometry().CellXY[7], (CellPos{3, 1}));
    f.game.RequestDeal(false);
    ASSERT_TRUE(f.game.FitPicture(3000, 2000, {1920, 1000, 10, 268}));
    // With six columns cell 7 is at column 7 % 6 = 1, row 7 / 6 = 1; with four it was at column 3.
    EXPECT_EQ(f.game.geometry().CellXY[7], (CellPos{1, 1}));
    EXPECT_EQ(f.game.board().Cols(), 6);
    EXPECT_EQ(f.game.board().Rows(), 5);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(f.game.board().Order()[i], 29 - i);
    EXPECT_TRUE(f.random.bounds.empty());
}
