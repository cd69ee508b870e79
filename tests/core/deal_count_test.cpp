// SPDX-License-Identifier: GPL-3.0-or-later
// What a record counts: the moves made on a deal from the deal to the solve,
// and its play time, across the mode button, taking moves back, and a save
// and a restore; and what the settings file keeps of a waiting puzzle.
#include "game_doubles.h"
#include "settings_codec.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// A 4 x 4 deal in play whose pieces lie home but for three pairs: cells
// 0/1, 2/3 and 4/5 hold each other's pieces. Par 3.
struct Deal : GameFixture {
    SolveView seen;
    Deal()
    {
        Board(4, 4);
        game.SetView(&seen);
        game.SetOption(Option::Group, false);
        clock.now = 10000;
        Arrange({1, 0, 3, 2, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    }
    void Move(int32_t from, int32_t to)
    {
        Click(from);
        Click(to);
    }
};

} // namespace

TEST(DealCount, TheModeButtonThereAndBackContinuesTheMovesTheClockAndThePar)
{
    Deal f;
    ASSERT_EQ(f.game.play().Par(), 3);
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
    Deal f;
    f.Move(0, 1);
    f.Move(2, 3);
    ASSERT_TRUE(f.game.Undo());
    ASSERT_TRUE(f.game.Undo());
    EXPECT_EQ(f.game.Moves(), 0) << "the score goes back with the board";
    EXPECT_EQ(f.game.play().MovesMade(), 2);
    ASSERT_TRUE(f.game.Redo()); // made again: no new move
    EXPECT_EQ(f.game.play().MovesMade(), 2);
    f.Move(2, 3);
    f.Move(4, 5);
    ASSERT_EQ(f.seen.reports.size(), 1u);
    EXPECT_EQ(f.seen.reports[0].moves, 4);
    // Refused and empty moves count on the score but make no move.
    EXPECT_EQ(f.game.play().MovesMade(), 4);
}

TEST(DealCount, ARestoredPuzzleGoesOnFromTheCountItWasSavedWith)
{
    Deal before;
    for (int k = 0; k < 3; ++k) {
        before.Move(0, 1);
        before.Move(0, 1);
    }
    before.clock.now = 40000;
    before.Move(0, 1); // 7 moves, 30 s; one pair home
    const Closing closing = before.game.SaveAtClose(SavedPicture{400, 300, "p.jpg", "jpeg:1234"});
    ASSERT_TRUE(closing.count);
    EXPECT_FALSE(closing.keepCount);
    EXPECT_EQ(closing.count->movesMade, 7);
    EXPECT_EQ(closing.count->ms, 30000);
    EXPECT_EQ(closing.count->par, 3);
    EXPECT_EQ(closing.count->photo, "jpeg:1234");
    EXPECT_EQ(closing.count->name, "p.jpg");

    struct Case {
        const char* what;
        std::optional<SavedProgress> kept;
        bool counted;
    };
    SavedProgress other = *closing.count;
    other.puzzle = "0000000000000000";
    const std::vector<Case> cases{
        {"its own count", closing.count, true},
        {"another puzzle's count", other, false},
        {"no count kept", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deal after;
        ASSERT_TRUE(after.game.LoadSettingsFile(closing.settingsFile));
        ASSERT_TRUE(after.game.PuzzleWaits(true));
        after.game.EnterPlay();
        const auto restored = after.game.RestoreWaitingPuzzle(400, 300, c.kept);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->name, "p.jpg");
        EXPECT_EQ(restored->count.has_value(), c.counted);
        after.game.RequestDeal(false);
        after.game.FitPicture(200, 150, {200, 150, 0, 0});
        after.clock.now += 4000;
        after.Move(2, 3);
        after.Move(4, 5);
        if (c.counted) {
            // 7 before the save and 2 after: never a count below the moves made.
            ASSERT_EQ(after.seen.reports.size(), 1u);
            EXPECT_EQ(after.seen.reports[0], (SolveReport{9, 34000, true, 3, 4, 4}));
        } else {
            EXPECT_TRUE(after.seen.reports.empty()) << "a count not known makes no record";
        }
        EXPECT_EQ(after.seen.count.caption, "Solved!");
    }
}

TEST(DealCount, AWaitingPuzzleRestoresOnlyOnThePictureItWasSavedWith)
{
    Deal before;
    before.Move(0, 1);
    const Closing closing = before.game.SaveAtClose(SavedPicture{400, 300, "p.jpg", "k"});
    for (const auto& [w, h] : {std::pair{300, 400}, {400, 301}, {6, 5}}) {
        Deal after;
        ASSERT_TRUE(after.game.LoadSettingsFile(closing.settingsFile));
        ASSERT_TRUE(after.game.PuzzleWaits(true));
        EXPECT_FALSE(after.game.RestoreWaitingPuzzle(w, h, closing.count)) << w << "x" << h;
        EXPECT_FALSE(after.game.PuzzleWaiting());
        // Not taken up: it is not saved again.
        const auto file = after.game.SaveAtClose(std::nullopt).settingsFile;
        EXPECT_FALSE(SettingsCodec::Decode(file)->saved.waiting);
    }
}

TEST(DealCount, AWaitingPuzzleNotTakenUpStaysSavedAsItIs)
{
    Deal before;
    before.Move(0, 1);
    const Closing saved = before.game.SaveAtClose(SavedPicture{400, 300, "p.jpg", "k"});
    struct Case {
        const char* what;
        std::function<void(Game&)> start;
        bool kept;
    };
    const std::vector<Case> cases{
        {"closed before the first picture", [](Game&) {}, true},
        {"a photo opened in its place",
         [](Game& g) {
             g.KeepWaitingPuzzle();
             g.DealArranged(4, 4, std::vector<int16_t>{1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
             g.EnterPlay();
         },
         true},
        {"its picture gone", [](Game& g) { g.DropWaitingPuzzle(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new start: no board yet.
        RecordingView view;
        ScriptedRandom random;
        FixedClock clock;
        Game after(view, random, clock);
        ASSERT_TRUE(after.LoadSettingsFile(saved.settingsFile));
        ASSERT_TRUE(after.PuzzleWaits(true));
        c.start(after);
        const Closing closing = after.SaveAtClose(std::nullopt);
        EXPECT_EQ(closing.keepCount, c.kept);
        if (c.kept)
            EXPECT_EQ(closing.settingsFile, saved.settingsFile);
        else
            EXPECT_FALSE(SettingsCodec::Decode(closing.settingsFile)->saved.waiting);
    }
}
