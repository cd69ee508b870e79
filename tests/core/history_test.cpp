// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_doubles.h"
#include "saved_game.h"

#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using namespace morvane::test;

namespace {

// Everything an undo brings back.
struct State {
    std::vector<int16_t> order;
    std::vector<bool> locked;
    int32_t moves = 0;
    // The default comparison takes all three members, so one EXPECT_EQ finds a wrong piece, a
    // wrong lock or a wrong count.
    bool operator==(const State&) const = default;
};

// Deriving from the fixture lets the tests use its game, view and clicks directly and adds a
// snapshot and a whole move.
struct History : GameFixture {
    State Now() const
    {
        // Only the first PieceCount entries of the locks belong to the board, so the snapshot
        // leaves out whatever follows them.
        const int n = game.PieceCount();
        return {Order(), std::vector<bool>(game.board().Locked().begin(), game.board().Locked().begin() + n),
                game.Moves()};
    }
    // A move is two clicks: the first selects a cell, the second names the target. With grouping
    // on, the selection can take in a whole group.
    void Move(int32_t from, int32_t to)
    {
        Click(from);
        Click(to);
    }
};

// Cells 0..5 hold 1, 0, 3, 2, 5, 4; the rest are home.
void ThreePairs(History& f)
{
    // These exchanges go through the fixture and not through clicks, so they add neither a step to
    // undo nor a move to the count.
    f.Swap(0, 1);
    f.Swap(2, 3);
    f.Swap(4, 5);
}

} // namespace

TEST(History, EachUndoBringsBackTheBoardBeforeItsMoveAndEachRedoTheBoardAfter)
{
    History f;
    f.Board(4, 4);
    // With grouping off each move exchanges just two cells, which keeps the expected boards easy
    // to follow.
    f.game.SetOption(Option::Group, false);
    f.game.SetOption(Option::Lock, true);
    ThreePairs(f);
    // The entry at index k is the board after k moves, so an undo or a redo that reaches count k
    // is compared with states[k].
    std::vector<State> states{f.Now()};
    // The first move brings 0 and 1 home. The second brings nothing home and leaves 5, 2, 3, 4 in
    // cells 2..5. The third exchanges cells 3 and 2, so piece 2 gets home and piece 5 goes to cell
    // 3.
    for (const auto& [from, to] : {std::pair{0, 1}, {2, 4}, {3, 2}}) {
        f.Move(from, to);
        states.push_back(f.Now());
    }
    // The first and last moves put pieces home and locked them.
    ASSERT_TRUE(states[1].locked[0] && !states[0].locked[0]);
    ASSERT_TRUE(states[3].locked[2] && !states[2].locked[2]);
    ASSERT_EQ(states[3].moves, 3);
    EXPECT_TRUE(GameSeam::Play(f.game).CanUndo());
    EXPECT_FALSE(GameSeam::Play(f.game).CanRedo());

    for (int k = 2; k >= 0; --k) {
        // The view is replaced for each undo, so the single DrawBoard below is the whole of what
        // one undo draws.
        f.view = RecordingView();
        ASSERT_TRUE(f.game.Undo());
        EXPECT_EQ(f.Now(), states[static_cast<std::size_t>(k)]) << "undo to " << k;
        EXPECT_EQ(f.view.calls, std::vector<std::string>{"DrawBoard"});
        EXPECT_EQ(f.view.score, ScoreText(k, 16));
        EXPECT_EQ(f.view.count.caption, std::to_string(f.game.board().CountWrong()) + " Left");
        EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
    }
    EXPECT_FALSE(GameSeam::Play(f.game).CanUndo());
    EXPECT_FALSE(f.game.Undo());
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(f.game.Redo());
        EXPECT_EQ(f.Now(), states[static_cast<std::size_t>(k)]) << "redo to " << k;
        EXPECT_EQ(f.view.score, ScoreText(k, 16));
    }
    EXPECT_FALSE(GameSeam::Play(f.game).CanRedo());
    EXPECT_FALSE(f.game.Redo());
    // The view was last replaced before the undo to 0, so this covers that undo and the three
    // redos.
    EXPECT_TRUE(f.view.sounds.empty());
}

TEST(History, AGroupShiftIsOneStepAndASaveAfterItsUndoKeepsTheBoardAsShown)
{
    History f;
    f.Board(4, 4);
    const std::vector<int16_t> start{0, 5, 6, 7, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
    f.Arrange(start);
    f.Move(2, 1); // the group in cells 1..3 one cell to the left
    // Piece 0 lay in the group's way and goes to cell 3, the one the group leaves. Four cells
    // change, and a single undo has to bring all of them back.
    const std::vector<int16_t> shifted{5, 6, 7, 0, 4, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
    ASSERT_EQ(f.Order(), shifted);
    ASSERT_TRUE(f.game.Undo());
    EXPECT_EQ(f.Order(), start);
    EXPECT_EQ(f.game.Moves(), 0);
    EXPECT_FALSE(GameSeam::Play(f.game).CanUndo());

    SavedGame saved(f.game);
    // The save is taken after the undo, so it must hold the board on show and not the shifted one
    // that can still be redone.
    saved.Close(SavedPicture{200, 160, "a.jpg", "key"});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(saved.Saved().order[static_cast<std::size_t>(i)], start[static_cast<std::size_t>(i)]) << i;

    // Saving is no move, so the redo must still be there afterwards.
    ASSERT_TRUE(f.game.Redo());
    EXPECT_EQ(f.Order(), shifted);
    EXPECT_EQ(f.game.Moves(), 1);
}

TEST(History, RefusedMovesAreNoStepsButTheirCountIsPartOfTheBoardBefore)
{
    History f;
    f.Board(4, 4);
    f.Arrange({5, 9, 2, 3, 0, 12, 1, 14, 8, 4, 15, 6, 11, 7, 13, 10});
    // Cells 2 and 3 hold pieces 2 and 3, a group at the right edge, and one step to the right has
    // no cell for piece 3.
    f.Move(2, 3); // a group that would leave the board
    f.Move(0, 0); // the selected cell again
    f.Click(0);
    f.game.SetOption(Option::Lock, true);
    f.Click(2); // the selected cell is now locked: clicks on it are ignored
    f.game.SetOption(Option::Lock, false);
    f.Click(0);
    // Taken together these attempts raised the count to 1 but recorded no step.
    ASSERT_EQ(f.game.Moves(), 1);
    EXPECT_FALSE(GameSeam::Play(f.game).CanUndo());

    const State before = f.Now();
    f.Move(0, 4);
    ASSERT_NE(f.Order(), before.order);
    ASSERT_EQ(f.game.Moves(), 2);
    // The undo goes back to a count of 1, not 0, because a step keeps the count as it stood when
    // the move began.
    ASSERT_TRUE(f.game.Undo());
    EXPECT_EQ(f.Now(), before);
}

TEST(History, ANewMoveAfterAnUndoDropsWhatCouldBeRedone)
{
    History f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    ThreePairs(f);
    f.Move(0, 1);
    const State afterFirst = f.Now();
    f.Move(2, 3);
    ASSERT_TRUE(f.game.Undo());
    ASSERT_TRUE(GameSeam::Play(f.game).CanRedo());
    // A move made after an undo starts a new line, so the undone exchange of 2 and 3 can no longer
    // be redone.
    f.Move(4, 5);
    EXPECT_FALSE(GameSeam::Play(f.game).CanRedo());
    ASSERT_TRUE(f.game.Undo());
    // The new move's undo leads back to the board it was made on, the one after the first move.
    EXPECT_EQ(f.Now(), afterFirst);
    ASSERT_TRUE(f.game.Undo());
    EXPECT_FALSE(GameSeam::Play(f.game).CanUndo());
    EXPECT_EQ(f.game.Moves(), 0);
}

TEST(History, NothingIsUndoneInSetupAndAnUndoDropsAMoveUnderWay)
{
    History f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    ThreePairs(f);
    f.Move(0, 1);
    f.game.EnterSetup();
    f.view = RecordingView();
    // The step from the first move is still held; it is only out of reach while setup lasts, as
    // the undo after EnterPlay shows.
    EXPECT_FALSE(GameSeam::Play(f.game).CanUndo());
    EXPECT_FALSE(f.game.Undo());
    EXPECT_TRUE(f.view.calls.empty());
    EXPECT_EQ(f.game.Moves(), 1);

    f.game.EnterPlay();
    // This click leaves a move half done. If the undo kept the selection, the click on cell 4
    // below would complete a move on a board the player did not choose it for.
    f.Click(2);
    ASSERT_EQ(f.game.SelectedCell(), 2);
    ASSERT_TRUE(f.game.Undo());
    EXPECT_EQ(f.game.SelectedCell(), std::nullopt);
    f.Click(4); // a first click again, not the end of a move
    EXPECT_EQ(f.game.SelectedCell(), 4);
    EXPECT_EQ(f.game.Moves(), 0);
}

TEST(History, AnUndoBackToASolvedBoardShowsItSolvedWithoutTheChimeAndKeepsNothing)
{
    History f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    // Without this check the missing chime could simply mean that sound is off.
    ASSERT_TRUE(f.game.options().soundOn);
    f.Move(0, 1); // from the solved board
    ASSERT_EQ(f.view.count.caption, "2 Left");
    ASSERT_TRUE(f.game.Undo());
    EXPECT_EQ(f.view.count.caption, "Solved!");
    EXPECT_TRUE(f.view.sounds.empty());
    // Reaching the solved board ends the puzzle's history, so the undone move cannot be redone
    // either.
    EXPECT_FALSE(GameSeam::Play(f.game).CanRedo());
    EXPECT_FALSE(GameSeam::Play(f.game).CanUndo());
}

TEST(History, TheLocksOfUndoneBoardsFollowTheLockOptionAsItIsNow)
{
    History f;
    f.Board(4, 4);
    f.game.SetOption(Option::Group, false);
    ThreePairs(f);
    // This move is made with locking off, so locks stored with it would all be false. The checks
    // below therefore show that undo and redo work the locks out again for the board they bring
    // back.
    f.Move(0, 1);
    f.game.SetOption(Option::Lock, true);
    ASSERT_TRUE(f.game.Undo());
    EXPECT_FALSE(f.game.board().Locked()[0]);
    EXPECT_FALSE(f.game.board().Locked()[1]);
    // Piece 6 is home and must be locked, while cells 0 and 1 hold each other's pieces again and
    // stay free.
    EXPECT_TRUE(f.game.board().Locked()[6]);
    ASSERT_TRUE(f.game.Redo());
    EXPECT_TRUE(f.game.board().Locked()[0]);
    f.game.SetOption(Option::Lock, false);
    ASSERT_TRUE(f.game.Undo());
    ASSERT_TRUE(f.game.Redo());
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(f.game.board().Locked()[static_cast<std::size_t>(i)]) << i;
}

TEST(History, DealsRestoresFitsTheModeButtonAndSolvesForgetEveryStep)
{
    struct Case {
        const char* what;
        std::function<void(History&)> act;
        bool forgets;
    };
    // Most cases leave the arrangement as it was, so the steps must go because of the action
    // itself and not because the board differs. The two that must not forget only change how the
    // same board is shown.
    const std::vector<Case> cases{
        {"a deal", [](History& f) { GameSeam::Deal(f.game); }, true},
        {"a restore", [](History& f) { f.Arrange(f.Order()); }, true},
        {"the saved puzzle restored",
         [](History& f) {
             SavedGame saved(f.game);
             saved.Close(SavedPicture{200, 160, "a.jpg", "key"});
             ASSERT_TRUE(saved.Waits(true));
             ASSERT_TRUE(saved.Restore(200, 160, std::nullopt));
         },
         true},
        {"a fit", [](History& f) { f.game.FitPicture(200, 160, {200, 160, 0, 0}); }, true},
        {"another size",
         [](History& f) { f.game.ChangeGridSize(true, 200, 160, {200, 160, 0, 0}); }, true},
        {"the mode button twice",
         [](History& f) {
             // Two switches are needed to be back in play, where CanUndo can be asked. Unlike
             // EnterSetup and EnterPlay, the button drops the steps.
             f.game.SwitchMode();
             f.game.SwitchMode();
         },
         true},
        {"a settings block",
         [](History& f) {
             SavedGame saved(f.game);
             saved.UseSettings(saved.CurrentSettings());
         },
         true},
        {"the solving move",
         [](History& f) {
             // The preparation leaves only cells 2 and 3 exchanged, so this one move solves the
             // board.
             f.Move(2, 3);
             ASSERT_EQ(f.view.count.caption, "Solved!");
         },
         true},
        {"a new window size", [](History& f) { ASSERT_TRUE(f.game.Refit(400, 320, {400, 320, 0, 0})); }, false},
        {"a view switched twice",
         [](History& f) {
             f.Click(0, MouseButton::Right);
             f.Click(0, MouseButton::Right);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History f;
        f.Board(4, 4);
        f.game.SetOption(Option::Group, false);
        ThreePairs(f);
        f.Move(0, 1);
        f.Move(2, 3);
        ASSERT_TRUE(f.game.Undo());
        f.Move(4, 5);
        // The exchange of 4 and 5 is made a second time only to be undone. The first one dropped
        // the redo of 2 and 3, and without this pair nothing would be left to redo.
        f.Move(4, 5);
        ASSERT_TRUE(f.game.Undo()); // left: cells 2 and 3 exchanged
        ASSERT_TRUE(GameSeam::Play(f.game).CanUndo() && GameSeam::Play(f.game).CanRedo());
        c.act(f);
        ASSERT_FALSE(f.game.SetupMode());
        EXPECT_EQ(GameSeam::Play(f.game).CanUndo(), !c.forgets);
        EXPECT_EQ(GameSeam::Play(f.game).CanRedo(), !c.forgets);
    }
}
