// SPDX-License-Identifier: GPL-3.0-or-later
// What a record counts: the moves made on a deal from the deal to the solve,
// and its play time, across the mode button and taking moves back (across a
// save and a restore: saved_game_test.cpp).
#include "game_doubles.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

TEST(DealCount, TheModeButtonThereAndBackContinuesTheMovesTheClockAndThePar)
{
    ThreePairsDeal f;
    ASSERT_EQ(GameSeam::Play(f.game).Par(), 3);
    f.clock.now = 12000;
    f.Move(0, 1);
    f.game.SwitchMode(); // "New Puzzle": setup, the same deal on the board
    f.clock.now = 60000; // time in setup is not play
    f.game.SwitchMode(); // "Select": play again
    EXPECT_EQ(f.game.Moves(), 0) << "the score starts again, as the mode button has it";
    f.clock.now = 63000;
    f.Move(2, 3);
    f.Move(4, 5);
    ASSERT_EQ(f.seen.reports.size(), 1u);
    EXPECT_EQ(f.seen.reports[0], (SolveReport{3, 5000, true, 3, 4, 4}));
}

TEST(DealCount, TakingAMoveBackDoesNotUnmakeIt)
{
    ThreePairsDeal f;
    f.Move(0, 1);
    f.Move(2, 3);
    ASSERT_TRUE(f.game.Undo());
    ASSERT_TRUE(f.game.Undo());
    EXPECT_EQ(f.game.Moves(), 0) << "the score goes back with the board";
    EXPECT_EQ(f.game.MovesMade(), 2);
    ASSERT_TRUE(f.game.Redo()); // made again: no new move
    EXPECT_EQ(f.game.MovesMade(), 2);
    f.Move(2, 3);
    f.Move(4, 5);
    ASSERT_EQ(f.seen.reports.size(), 1u);
    EXPECT_EQ(f.seen.reports[0].moves, 4);
    // Refused and empty moves count on the score but make no move.
    EXPECT_EQ(f.game.MovesMade(), 4);
}
