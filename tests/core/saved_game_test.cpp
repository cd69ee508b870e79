// SPDX-License-Identifier: GPL-3.0-or-later
// The saved puzzle's life: the settings file read at the start, the puzzle
// waiting in it continued with the count it was saved with, kept, or
// dropped, and what closing writes.
#include "game_doubles.h"
#include "saved_game.h"
#include "settings_codec.h"

#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using namespace morvane::test;

TEST(SavedGame, ARestoredPuzzleGoesOnFromTheCountItWasSavedWith)
{
    ThreePairsDeal before;
    // Each round swaps two pieces and swaps them back, so six moves are counted while the board
    // stays as dealt. The seventh, below, then brings the first pair home.
    for (int k = 0; k < 3; ++k) {
        before.Move(0, 1);
        before.Move(0, 1);
    }
    before.clock.now = 40000;
    before.Move(0, 1); // 7 moves, 30 s; one pair home
    // Close returns the settings file and the count as separate values, so the two can later be
    // matched or found not to belong together.
    const Closing closing = SavedGame(before.game).Close(SavedPicture{400, 300, "p.jpg", "jpeg:1234"});
    ASSERT_TRUE(closing.count);
    EXPECT_FALSE(closing.keepCount);
    EXPECT_EQ(closing.count->movesMade, 7);
    // This is a span of play, not the clock's reading of 40000.
    EXPECT_EQ(closing.count->ms, 30000);
    EXPECT_EQ(closing.count->par, 3);
    EXPECT_EQ(closing.count->photo, "jpeg:1234");
    EXPECT_EQ(closing.count->name, "p.jpg");

    struct Case {
        const char* what;
        std::optional<SavedProgress> kept;
        bool counted;
    };
    // Differs from the right count in the puzzle field alone, so the match must rest on that field
    // and not on the photo or its name.
    SavedProgress other = *closing.count;
    other.puzzle = "0000000000000000";
    const std::vector<Case> cases{
        {"its own count", closing.count, true},
        {"another puzzle's count", other, false},
        {"no count kept", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreePairsDeal after;
        SavedGame saved(after.game);
        ASSERT_TRUE(saved.LoadSettingsFile(closing.settingsFile));
        // The file is loaded and the puzzle found waiting before Restore may take it up.
        ASSERT_TRUE(saved.Waits(true));
        after.game.EnterPlay();
        const auto restored = saved.Restore(400, 300, c.kept);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->name, "p.jpg");
        // The puzzle is restored in all three cases; a count that does not match is dropped
        // without refusing the puzzle.
        EXPECT_EQ(restored->count.has_value(), c.counted);
        // A new deal here would replace the arrangement just restored.
        after.game.RequestDeal(false);
        after.game.FitPicture(200, 150, {200, 150, 0, 0});
        // Four more seconds on top of the 30 saved give the 34000 ms expected below.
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
        // The player sees the puzzle as solved with or without a known count; what is missing is
        // the report.
        EXPECT_EQ(after.seen.count.caption, "Solved!");
    }
}

TEST(SavedGame, AWaitingPuzzleRestoresOnlyOnThePictureItWasSavedWith)
{
    ThreePairsDeal before;
    before.Move(0, 1);
    const Closing closing = SavedGame(before.game).Close(SavedPicture{400, 300, "p.jpg", "k"});
    // The saved picture was 400 x 300. The first pair has the same sides swapped and the second is
    // one pixel off, so both sides must match exactly and in order.
    for (const auto& [w, h] : {std::pair{300, 400}, {400, 301}, {6, 5}}) {
        ThreePairsDeal after;
        SavedGame saved(after.game);
        ASSERT_TRUE(saved.LoadSettingsFile(closing.settingsFile));
        ASSERT_TRUE(saved.Waits(true));
        // The count handed in is the right one, so the refusal comes from the picture's size.
        EXPECT_FALSE(saved.Restore(w, h, closing.count)) << w << "x" << h;
        // A refused puzzle stops waiting at once, so a later picture of the right size does not
        // bring it back.
        EXPECT_FALSE(saved.Waiting());
        // Not taken up: it is not saved again.
        const auto file = saved.Close(std::nullopt).settingsFile;
        EXPECT_FALSE(SettingsCodec::Decode(file)->saved.waiting);
    }
}

TEST(SavedGame, AWaitingPuzzleNotTakenUpStaysSavedAsItIs)
{
    ThreePairsDeal before;
    before.Move(0, 1);
    const Closing closed = SavedGame(before.game).Close(SavedPicture{400, 300, "p.jpg", "k"});
    struct Case {
        const char* what;
        std::function<void(Game&, SavedGame&)> start;
        bool kept;
    };
    // Keep holds on to the waiting puzzle while another board is played, and Drop gives it up.
    // Doing neither, as when closing before the first picture, keeps it too.
    const std::vector<Case> cases{
        {"closed before the first picture", [](Game&, SavedGame&) {}, true},
        {"a photo opened in its place",
         [](Game& g, SavedGame& s) {
             s.Keep();
             // One swap away from solved, so there is a second puzzle in play that closing must
             // not write over the waiting one.
             const std::vector<int16_t> order{1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
             GameSeam::DealArranged(g, 4, 4, order);
             g.EnterPlay();
         },
         true},
        {"its picture gone", [](Game&, SavedGame& s) { s.Drop(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new start: no board yet.
        RecordingView view;
        ScriptedRandom random;
        FixedClock clock;
        Game after(view, random, clock);
        SavedGame saved(after);
        ASSERT_TRUE(saved.LoadSettingsFile(closed.settingsFile));
        ASSERT_TRUE(saved.Waits(true));
        c.start(after, saved);
        const Closing closing = saved.Close(std::nullopt);
        // The count has to share the puzzle's fate: it is kept when the puzzle stays in the
        // settings file and let go when the puzzle is dropped.
        EXPECT_EQ(closing.keepCount, c.kept);
        if (c.kept)
            EXPECT_EQ(closing.settingsFile, closed.settingsFile);
        else
            EXPECT_FALSE(SettingsCodec::Decode(closing.settingsFile)->saved.waiting);
    }
}
