// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_doubles.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

struct Solve : GameFixture {
    SolveView seen;
    void Play(int32_t cols, int32_t rows)
    {
        Board(cols, rows);
        game.SetView(&seen);
        game.Watch(seen);
        game.SetOption(Option::Group, false);
    }
    void Move(int32_t from, int32_t to)
    {
        Click(from);
        Click(to);
    }
};

} // namespace

TEST(Solve, PlayTimeRunsFromTheDealAndOnlyInPlay)
{
    Solve f;
    f.Play(4, 4);
    f.clock.now = 1000;
    GameSeam::Deal(f.game);
    EXPECT_TRUE(GameSeam::Play(f.game).PlayTimeKnown());
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 0);
    f.clock.now = 6000;
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 5000);
    f.game.EnterSetup();
    f.clock.now = 100000;
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 5000);
    f.game.EnterPlay();
    f.clock.now = 101000;
    f.game.EnterPlay(); // already in play: the clock keeps its start
    f.clock.now = 102500;
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 7500);
    f.game.SwitchMode();
    f.clock.now = 200000;
    f.game.SwitchMode();
    f.clock.now = 201000;
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 8500);
    f.clock.now = 150000; // a clock that went back adds nothing
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 7500);

    // A deal in setup waits for play.
    f.clock.now = 300000;
    f.game.EnterSetup();
    GameSeam::Deal(f.game);
    f.clock.now = 303000;
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 0);
    f.game.EnterPlay();
    f.clock.now = 304000;
    EXPECT_EQ(GameSeam::Play(f.game).PlayMs(), 1000);
    EXPECT_TRUE(GameSeam::Play(f.game).PlayTimeKnown());

    // A restored puzzle whose count was not kept: its time is not known.
    f.game.ContinuePuzzle(4, 4, f.Order());
    EXPECT_FALSE(GameSeam::Play(f.game).PlayTimeKnown());
}

TEST(Solve, ParFollowsEachDealAndRestore)
{
    Solve f;
    f.Play(4, 4);
    EXPECT_EQ(GameSeam::Play(f.game).Par(), 0);
    f.Swap(3, 12);
    EXPECT_EQ(GameSeam::Play(f.game).Par(), 1);
    f.random.answers = {5, 9, 0, 2, 7, 3};
    GameSeam::Deal(f.game);
    EXPECT_GT(GameSeam::Play(f.game).Par(), 1);
    EXPECT_EQ(GameSeam::Play(f.game).Par(), Par(f.Order()));
    // A damaged arrangement, piece 0 twice: no par.
    f.Arrange({0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EXPECT_EQ(GameSeam::Play(f.game).Par(), -1);
}

TEST(Solve, TheSolvingMoveReportsOnceAfterTheLabelWithMovesTimeParAndGrid)
{
    Solve f;
    f.Play(5, 4);
    f.clock.now = 1000;
    f.random.answers = {1}; // the deal exchanges cells 0 and 1, the rest stay
    GameSeam::Deal(f.game);
    ASSERT_EQ(f.game.board().CountWrong(), 2);
    f.clock.now = 30000;
    f.Move(5, 6);
    f.Move(5, 6);
    EXPECT_TRUE(f.seen.reports.empty());
    f.clock.now = 66000;
    f.Move(0, 1);
    ASSERT_EQ(f.seen.reports.size(), 1u);
    EXPECT_EQ(f.seen.reports[0], (SolveReport{3, 65000, true, 1, 5, 4}));
    EXPECT_EQ(f.seen.captions[0], "Solved!");
    EXPECT_EQ(f.seen.sounds.size(), 1u);

    // The pieces taken apart and back: solved again, but no second solve.
    f.Move(0, 1);
    f.Move(0, 1);
    EXPECT_EQ(f.seen.count.caption, "Solved!");
    EXPECT_EQ(f.seen.reports.size(), 1u);

    // A restored puzzle whose count was not kept reports nothing: its
    // moves before the save are not known.
    std::vector<int16_t> order = f.Order();
    std::swap(order[7], order[13]);
    f.game.ContinuePuzzle(5, 4, order);
    f.Move(7, 13);
    EXPECT_EQ(f.seen.count.caption, "Solved!");
    EXPECT_EQ(f.seen.reports.size(), 1u);

    // One whose count was kept goes on from it: 7 moves and 10 s before the
    // save, 2 more after it, par as dealt.
    f.game.ContinuePuzzle(5, 4, order, DealProgress{7, 10000, 4});
    f.clock.now += 5000;
    f.Move(7, 8);
    f.Move(7, 8);
    f.Move(7, 13);
    ASSERT_EQ(f.seen.reports.size(), 2u);
    EXPECT_EQ(f.seen.reports[1], (SolveReport{10, 15000, true, 4, 5, 4}));

    // Its time may be unknown while its moves are.
    f.game.ContinuePuzzle(5, 4, order, DealProgress{7, std::nullopt, 4});
    f.Move(7, 13);
    ASSERT_EQ(f.seen.reports.size(), 3u);
    EXPECT_EQ(f.seen.reports[2].moves, 8);
    EXPECT_FALSE(f.seen.reports[2].timeKnown);
}

TEST(Solve, NoSolveIsReportedWithoutAMoveThatSolves)
{
    Solve f;
    f.Play(4, 4);
    f.Move(0, 1);
    ASSERT_TRUE(f.game.Undo()); // back to the solved board
    EXPECT_EQ(f.seen.count.caption, "Solved!");
    f.Click(0, MouseButton::Right);
    f.Click(0, MouseButton::Right);
    EXPECT_TRUE(f.seen.reports.empty());
}
