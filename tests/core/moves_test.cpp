// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_doubles.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace morvane;
using namespace morvane::test;

namespace {

// Plays moves on a 4 x 4 board through simulated mouse clicks and checks what they leave behind:
// the order of the pieces, the move count, the selection and the calls recorded by the view. A
// first left click selects a cell and collects the group around it; the second one tries the shift
// or exchange and ends the move. In an order the index is the cell and the value is the piece in
// it, while Group() lists cells, not pieces. The board has to be fitted before pieces are arranged
// or clicked.
struct Moves : GameFixture {
    void SetOrder(std::initializer_list<int16_t> order) { Arrange(std::vector<int16_t>(order)); }
    std::vector<int> Group() const
    {
        std::vector<int> g;
        for (int i = 0; i < game.PieceCount(); ++i)
            if (GameSeam::Move(game).InGroup[i])
                g.push_back(i);
        return g;
    }
    std::vector<int> Order() const
    {
        // Cut to PieceCount() entries, so a 4 x 4 board gives 16 values to compare, whatever the
        // length of the underlying table.
        return std::vector<int>(game.board().Order().begin(), game.board().Order().begin() + game.PieceCount());
    }
};

} // namespace

TEST(Moves, FirstClickGrowsAndDrawsTheGroupRightLeftUpDown)
{
    Moves f;
    f.Board(4, 4);
    f.Swap(5, 9);
    f.Swap(6, 10);
    f.Swap(7, 11); // cells 5, 6, 7 hold pieces 9, 10, 11
    f.Click(5);
    EXPECT_EQ(f.Group(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(f.view.calls,
              (std::vector<std::string>{"MarkSel 5 1", "MarkSel 6 0", "MarkSel 7 0", "DrawGroupLinks", "Repaint"}));
    // The link bits are 1 for left, 2 for up, 4 for right and 8 for down. Cell 5 has a member only
    // on its right, cell 6 on both sides and cell 7 only on its left.
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 5), 4);
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 6), 1 | 4);
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 7), 1);
    EXPECT_EQ(f.game.SelectedCell(), 5);
    EXPECT_EQ(f.view.score, "0 Moves\r\n0 %  16");
}

TEST(Moves, GroupsNeverWrapAcrossAnEdgeOfThePictureOrTheBoard)
{
    Moves f;
    f.Board(4, 4);
    f.Swap(5, 3);
    f.Swap(6, 4); // cells 5, 6 hold pieces 3, 4: piece 3 ends a picture row
    f.Click(5);
    EXPECT_EQ(f.Group(), std::vector<int>{5});
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 5), 0);

    Moves g;
    g.Board(4, 4);
    // Cells 3 and 4 are consecutive numbers, and so are pieces 7 and 8, yet both pairs straddle
    // the end of a row. Comparing numbers without columns would join them.
    g.Swap(3, 7);
    g.Swap(4, 8); // cell 3 (board edge) holds 7, cell 4 holds 8
    g.Click(3);
    EXPECT_EQ(g.Group(), std::vector<int>{3});
}

TEST(Moves, GroupLinksJoinEveryPairOfNeighbouringMembers)
{
    Moves f;
    f.Board(4, 4); // all in place: the whole board is one group
    f.Click(5);
    EXPECT_EQ(f.Group().size(), 16u);
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 0), 4 | 8);
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 5), 1 | 2 | 4 | 8);
    EXPECT_EQ(GroupLinkBits(f.game.board(), GameSeam::Move(f.game).InGroup, 15), 1 | 2);
}

TEST(Moves, SecondClickOnTheSelectedCellEndsTheMoveUncounted)
{
    Moves f;
    f.Board(4, 4);
    f.Swap(0, 15);
    f.Click(0);
    f.view.calls.clear();
    f.Click(0);
    EXPECT_EQ(f.game.Moves(), 0);
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
    // The swap of the cell with itself draws it twice, then the group is redrawn.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"DrawCell 0", "DrawCell 0", "DrawCell 0", "Repaint"}));
}

TEST(Moves, WithoutGroupMovesOnlyTheSelectedPieceIsExchanged)
{
    Moves f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    f.SetOrder({0, 5, 6, 7, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15});
    // The group is collected even with the option off; the option only decides what the second
    // click moves.
    f.Click(2);
    EXPECT_EQ(f.Group(), (std::vector<int>{1, 2, 3}));
    f.view.calls.clear();
    f.Click(1);
    EXPECT_EQ(f.Order(), (std::vector<int>{0, 6, 5, 7, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(f.game.Moves(), 1);
    // The first two draws belong to the exchange of cells 2 and 1, the last three redraw the
    // group's cells 1, 2 and 3 in ascending order.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"DrawCell 2", "DrawCell 1", "DrawCell 1", "DrawCell 2",
                                                      "DrawCell 3", "Repaint"}));
    EXPECT_EQ(f.view.score, "1 Moves\r\n3 %  15");
}

TEST(Moves, AGroupShiftedOverItselfLeavesTheDisplacedPieceWhereTheGroupWas)
{
    Moves f;
    f.Board(4, 4);
    f.SetOrder({0, 5, 6, 7, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15});
    f.Click(2);
    f.Click(1);
    // The result is that of exchanging cells 1, 2, 3 in turn with the cell on their left: 0 5 6 7
    // becomes 5 0 6 7, then 5 6 0 7, then 5 6 7 0. Piece 0 passes through the whole group and ends
    // in cell 3.
    EXPECT_EQ(f.Order(), (std::vector<int>{5, 6, 7, 0, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(GameSeam::Move(f.game).MoveDX, -1);
    EXPECT_EQ(GameSeam::Move(f.game).MoveDY, 0);
    EXPECT_EQ(GameSeam::Move(f.game).MoveOffset, -1);
    EXPECT_EQ(f.game.Moves(), 1);
}

TEST(Moves, AGroupShiftedDownWalksAgainstTheShift)
{
    Moves f;
    f.Board(4, 4);
    // Cells 1 and 5 hold pieces 6 and 10 (a vertical pair); move it one row down.
    f.SetOrder({0, 6, 2, 3, 4, 10, 1, 7, 8, 9, 5, 11, 12, 13, 14, 15});
    f.Click(1);
    ASSERT_EQ(f.Group(), (std::vector<int>{1, 5}));
    f.Click(5);
    // The lower member has to go first: cell 5 exchanges with 9, then cell 1 with 5, which brings
    // piece 9 up to cell 1. Starting at cell 1 would carry piece 6 on to cell 9 and split the
    // pair.
    EXPECT_EQ(f.Order(), (std::vector<int>{0, 9, 2, 3, 4, 6, 1, 7, 8, 10, 5, 11, 12, 13, 14, 15}));
}

TEST(Moves, AGroupThatWouldLeaveTheBoardIsRefusedButTheMoveCounts)
{
    Moves f;
    f.Board(4, 4);
    f.SetOrder({5, 9, 2, 3, 0, 12, 1, 14, 8, 4, 15, 6, 11, 7, 13, 10});
    f.Click(2);
    ASSERT_EQ(f.Group(), (std::vector<int>{2, 3}));
    const auto before = f.Order();
    // Cell 3 is in the last column and belongs to the group, so a shift by one to the right has no
    // cell for it. The refused move still ends the selection.
    f.Click(3);
    EXPECT_EQ(f.Order(), before);
    EXPECT_EQ(f.game.Moves(), 1);
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
}

TEST(Moves, AGroupThatWouldLandOnALockedCellIsRefused)
{
    Moves f;
    f.Board(4, 4);
    f.game.SetOption(Option::Lock, true);
    f.SetOrder({0, 5, 6, 7, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}); // cell 0 holds piece 0 and is locked
    f.Click(2);
    const auto before = f.Order();
    // Piece 5 would land on cell 0. One locked target refuses the shift for the whole group, so no
    // member moves on its own.
    f.Click(1);
    EXPECT_EQ(f.Order(), before);
    EXPECT_EQ(f.game.Moves(), 1);
}

TEST(Moves, LockedCellsAreIgnoredAndKeepASelectionUnderWay)
{
    Moves f;
    f.Board(4, 4);
    f.game.SetOption(Option::Lock, true);
    f.Swap(0, 1);
    f.Click(5); // locked: nothing at all
    EXPECT_TRUE(f.view.calls.empty());
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
    f.Click(0);
    f.view.calls.clear();
    // A locked cell does not serve as the second click either: cell 0 stays selected and nothing
    // is counted, so the later click on cell 1 can still finish the exchange.
    f.Click(5);
    EXPECT_TRUE(f.view.calls.empty());
    EXPECT_EQ(f.game.SelectedCell(), 0);
    EXPECT_EQ(f.game.Moves(), 0);
    f.Click(1);
    EXPECT_EQ(f.game.board().Order()[0], 0);
    EXPECT_EQ(f.game.board().Order()[1], 1);
    EXPECT_TRUE(f.game.board().Locked()[0]);
    EXPECT_TRUE(f.game.board().Locked()[1]);
}

TEST(Moves, ASelectedCellLockedBeforeTheSecondClickIsNotExchanged)
{
    Moves f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    f.Swap(8, 9);
    f.Click(5); // in place, but not locked while the option is off
    // Switching the option on locks cells at once, even a selected one. The lock therefore matters
    // for the cell the move starts from as well as for the one clicked second.
    f.game.SetOption(Option::Lock, true);
    ASSERT_TRUE(f.game.board().Locked()[5]);
    f.Click(8);
    EXPECT_EQ(f.game.board().Order()[5], 5);
    EXPECT_EQ(f.game.board().Order()[8], 9);
    EXPECT_EQ(f.game.Moves(), 1);
}

TEST(Moves, AGroupLockedBeforeTheSecondClickStaysHome)
{
    Moves f;
    f.Board(4, 4);
    // Cell 0 holds piece 15 and stays unlocked later on, so the click on it is accepted as a
    // second click and counted.
    f.Swap(0, 15); // cells 1..14 in place: one group around cell 5
    f.Click(5);
    ASSERT_GT(f.Group().size(), 1u);
    f.game.SetOption(Option::Lock, true); // the whole group is home and now locked
    const auto before = f.Order();
    f.Click(0); // a shift by one to the left would fit on the board
    EXPECT_EQ(f.Order(), before);
    EXPECT_EQ(f.game.Moves(), 1);
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
}

TEST(Moves, RightClickDropsTheSelectionAndSwitchesTheView)
{
    Moves f;
    f.Board(4, 4);
    f.Swap(0, 15);
    f.Click(0);
    f.view.calls.clear();
    f.Click(3, MouseButton::Right);
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
    EXPECT_FALSE(f.game.ShowMixed());
    EXPECT_EQ(f.view.shuf, "Ordered");
    EXPECT_EQ(f.view.calls, std::vector<std::string>{"DrawBoard"});
    // A second right click returns to the mixed pieces, and left clicks select again from there.
    f.Click(3, MouseButton::Right);
    EXPECT_TRUE(f.game.ShowMixed());
    EXPECT_EQ(f.view.shuf, "Mixed");
    f.Click(15);
    EXPECT_EQ(f.game.SelectedCell(), 15);
}

TEST(Moves, SetupModeAndPositionsOffTheGridDoNothing)
{
    Moves f;
    f.Board(4, 4);
    f.game.EnterSetup();
    f.Click(3);
    f.Click(3, MouseButton::Right);
    f.game.EnterPlay();
    // With cells 50 pixels wide and 40 high the board covers x 0 to 199 and y 0 to 159, so x = 200
    // is the first column of pixels past it and y = 163 lies just below.
    f.game.ClickCell(4 * 50, 10);
    f.game.ClickCell(-1, 10);
    f.game.ClickCell(10, 4 * 40 + 3);
    EXPECT_TRUE(f.view.calls.empty());
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
    EXPECT_TRUE(f.game.ShowMixed());
}

TEST(Moves, TheMoveThatSolvesThePuzzleAnnouncesIt)
{
    Moves f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    // Cells 0 and 1 hold each other's piece, so a single exchange completes the picture.
    f.Swap(0, 1);
    f.Click(0);
    f.Click(1);
    EXPECT_TRUE(f.view.countVisible);
    EXPECT_EQ(f.view.count.caption, "Solved!");
    EXPECT_EQ(f.view.sounds, std::vector<std::string>{"Vibraphone.wav"});
    EXPECT_TRUE(f.view.errors.empty());
}
