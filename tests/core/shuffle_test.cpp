#include "recording_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace morvane;
using namespace morvane::test;

TEST(Shuffle, ForwardFisherYatesDrawsFromShrinkingRangesAndSeedsFromTheClock)
{
    GameFixture f;
    f.Board(4, 4);
    f.clock.now = 123456;
    f.random.answers = {15, 0, 3};
    f.game.ShuffleBoard();

    EXPECT_EQ(f.random.seeds, std::vector<uint64_t>{123456});
    std::vector<int32_t> want(15);
    std::iota(want.rbegin(), want.rend(), 2); // 16, 15, ..., 2
    EXPECT_EQ(f.random.bounds, want);
    // i=0 swaps with 15, i=1 stays, i=2 swaps with 5.
    EXPECT_EQ(f.game.B.Order[0], 15);
    EXPECT_EQ(f.game.B.Order[15], 0);
    EXPECT_EQ(f.game.B.Order[1], 1);
    EXPECT_EQ(f.game.B.Order[2], 5);
    EXPECT_EQ(f.game.B.Order[5], 2);

    f.clock.now = 777;
    f.game.ShuffleBoard();
    EXPECT_EQ(f.random.seeds.back(), 777u);
}

TEST(Shuffle, RealGeneratorGivesAPermutation)
{
    RecordingView view;
    Xoshiro256 random;
    FixedClock clock;
    Game game(view, random, clock);
    game.Ini = IniRec::NewBlock("/");
    game.B.Cols = 20;
    game.B.Rows = 20;
    game.Ini.SetPieceCount(400);
    for (uint64_t t = 0; t < 20; ++t) {
        clock.now = t;
        game.ShuffleBoard();
        std::vector<int16_t> order(game.B.Order.begin(), game.B.Order.end());
        std::sort(order.begin(), order.end());
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

TEST(Shuffle, LocksFollowTheOptionAndTheStateIsReset)
{
    for (const bool lockOn : {true, false}) {
        GameFixture f;
        f.Board(4, 4);
        f.game.Ini.SetLockOn(lockOn);
        f.game.B.Locked.fill(true);
        f.game.B.SelCell = 5;
        f.game.B.DoShuffle = true;
        f.game.Ini.SetMoves(12);
        f.game.B.InGroup[7] = true;
        f.random.answers = {1, 0, 0, 5}; // pieces 1, 2, 4.. move, others stay home
        f.game.ShuffleBoard();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(f.game.B.Locked[i], lockOn && f.game.B.Order[i] == i) << i;
        EXPECT_EQ(f.game.B.SelCell, -1);
        EXPECT_EQ(f.game.Ini.Moves(), 0);
        EXPECT_FALSE(f.game.B.DoShuffle);
        EXPECT_TRUE(f.game.B.InGroup[7]);
        EXPECT_EQ(f.view.calls, std::vector<std::string>{"DrawBoard"});
    }
}

TEST(Shuffle, AOneCellBoardTakesNoPass)
{
    GameFixture f;
    f.Board(1, 1);
    f.game.ShuffleBoard();
    EXPECT_TRUE(f.random.bounds.empty());
    EXPECT_EQ(f.game.B.Order[0], 0);
}

TEST(Shuffle, AFitWithoutAShuffleKeepsTheRestoredOrderAndRefreshesCells)
{
    GameFixture f;
    f.Board(6, 5);
    f.game.Layout.Margin = 10;
    f.game.Layout.PanelW = 268;
    // A restored arrangement, and stale cell positions from an older grid.
    for (int i = 0; i < 30; ++i)
        f.game.B.Order[i] = static_cast<int16_t>(29 - i);
    f.game.B.CellXY.fill({9, 9});
    f.game.B.DoShuffle = false;
    ASSERT_TRUE(f.game.AdjPixSiz("Old", 3000, 2000, 1920, 1000));
    EXPECT_EQ(f.game.B.CellXY[7], (CellPos{1, 1}));
    EXPECT_EQ(f.game.B.Cols, 6);
    EXPECT_EQ(f.game.B.Rows, 5);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(f.game.B.Order[i], 29 - i);
    EXPECT_TRUE(f.random.bounds.empty());
}
