// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"
#include "game_doubles.h"

#include <gtest/gtest.h>

#include <array>

using namespace morvane;
using namespace morvane::test;

// Checks the score line, the report on a damaged arrangement, the count label shown after a move
// and the par of an arrangement. The text and par functions are called directly with hand-made
// orders, while the label is reached through a game, because the checks behind it run when a move
// is completed. An order maps cells to pieces, so a sound one holds each piece of the grid exactly
// once.
TEST(Progress, ScoreTextRoundsHalvesToEvenAndAllowsANegativeRest)
{
    struct Case { int32_t moves, pieces; const char* want; };
    // The percentage is the moves against twice the pieces: 20 moves on 16 pieces give 20 / 32 =
    // 62.5, rounded to the even 62, and 3 on 100 give 1.5, rounded to 2. The rest is pieces less
    // moves, 16 - 20 = -4.
    for (const Case c : {Case{0, 16, "0 Moves\r\n0 %  16"}, {20, 16, "20 Moves\r\n62 %  -4"},
                         {1, 16, "1 Moves\r\n3 %  15"}, {3, 100, "3 Moves\r\n2 %  97"},
                         {5, 400, "5 Moves\r\n1 %  395"}})
        EXPECT_EQ(ScoreText(c.moves, c.pieces), c.want) << c.moves << "/" << c.pieces;
}

namespace {
std::array<int16_t, 400> Identity()
{
    std::array<int16_t, 400> o{};
    for (int i = 0; i < 400; ++i)
        o[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
    return o;
}
} // namespace

TEST(Progress, ASoundArrangementGivesNoReport)
{
    EXPECT_FALSE(CheckOrderReport(Identity(), 16));
    EXPECT_FALSE(CheckOrderReport(Identity(), 400));
}

TEST(Progress, TheReportListsEveryPieceWhoseCountIsNotOne)
{
    auto o = Identity();
    o[7] = 3; // piece 3 twice, piece 7 nowhere
    // The closing number is how many pieces were listed. A missing report turns into "-" and fails
    // as a plain mismatch.
    EXPECT_EQ(CheckOrderReport(o, 16).value_or("-"), "Pieces= 16  3=2  7=0\r\n2");
}

TEST(Progress, EveryFifthEntryEndsALine)
{
    auto five = Identity();
    for (int i = 0; i < 5; ++i)
        five[static_cast<std::size_t>(i)] = 100; // counted beyond the grid, never listed
    // The fifth entry ends its line and the closing number brings its own line break, hence the
    // empty line. With six entries the last line is still open, so none appears.
    EXPECT_EQ(CheckOrderReport(five, 16).value_or("-"), "Pieces= 16  0=0  1=0  2=0  3=0  4=0\r\n\r\n5");

    auto six = five;
    six[5] = 100;
    EXPECT_EQ(CheckOrderReport(six, 16).value_or("-"), "Pieces= 16  0=0  1=0  2=0  3=0  4=0\r\n  5=0\r\n6");
}

TEST(Progress, EntriesOutsideTheTableAreNotCounted)
{
    // Neither value can be used as an index into the counts. Both are dropped, which leaves pieces
    // 2 and 9 with a count of 0.
    auto o = Identity();
    o[2] = -5;
    o[9] = 32000;
    EXPECT_EQ(CheckOrderReport(o, 16).value_or("-"), "Pieces= 16  2=0  9=0\r\n2");
}

namespace {

// A move that leaves the board as it is: the selected cell clicked again.
// It runs the checks of every completed move; true when it says "Solved!".
bool CheckDone(GameFixture& f)
{
    f.Click(15);
    f.Click(15);
    return f.view.countVisible && f.view.count.caption == "Solved!";
}

} // namespace

TEST(Progress, CheckDoneHidesTheCountWhileTheWholePictureIsShown)
{
    GameFixture f;
    f.Board(4, 4); // solved
    f.Click(0, MouseButton::Right); // the whole picture
    // Set by hand, so that the check has a visible count to hide.
    f.view.countVisible = true;
    EXPECT_FALSE(CheckDone(f));
    EXPECT_FALSE(f.view.countVisible);
    EXPECT_TRUE(f.view.sounds.empty());
}

TEST(Progress, CheckDoneShowsPiecesLeftOrSolved)
{
    GameFixture f;
    f.Board(4, 4);
    f.Swap(4, 11);
    EXPECT_FALSE(CheckDone(f));
    EXPECT_TRUE(f.view.countVisible);
    EXPECT_EQ(f.view.count, (CountLabel{FontSize::Medium, 0x0000FF, 0xA6CAF0, "2 Left"}));

    // Rearranging alone does not update the label; the move made by CheckDone does.
    f.Swap(4, 11);
    EXPECT_TRUE(CheckDone(f));
    EXPECT_EQ(f.view.count, (CountLabel{FontSize::Large, 0xFF0000, 0xFFFF00, "Solved!"}));
    EXPECT_EQ(f.view.sounds, std::vector<std::string>{"Vibraphone.wav"});

    // The sound list still holds the one entry from before, so a size of 1 means nothing was
    // played this time.
    f.game.SetOption(Option::Sound, false);
    EXPECT_TRUE(CheckDone(f));
    EXPECT_EQ(f.view.sounds.size(), 1u);
    EXPECT_TRUE(f.view.errors.empty());
}

TEST(Progress, ADamagedArrangementIsReportedOncePerCheck)
{
    GameFixture f;
    f.Board(4, 4);
    std::vector<int16_t> damaged = f.Order();
    damaged[7] = 3;
    f.Arrange(damaged);
    EXPECT_FALSE(CheckDone(f));
    // CheckDone clicks twice but completes one move, hence one report. Only cell 7 holds a wrong
    // piece, so the label says 1 although two pieces are miscounted.
    EXPECT_EQ(f.view.errors, std::vector<std::string>{"Pieces= 16  3=2  7=0\r\n2"});
    EXPECT_EQ(f.view.count.caption, "1 Left");
}

TEST(Progress, ParIsTheCellsLessTheCyclesOfTheArrangement)
{
    std::vector<int16_t> reversed(16);
    for (int i = 0; i < 16; ++i)
        reversed[static_cast<std::size_t>(i)] = static_cast<int16_t>(15 - i);
    std::vector<int16_t> rotated(400); // one cycle through all 400 cells
    for (int i = 0; i < 400; ++i)
        rotated[static_cast<std::size_t>(i)] = static_cast<int16_t>((i + 1) % 400);
    struct Case { const char* what; std::vector<int16_t> order; int32_t par; };
    // A piece at home is a cycle of its own: the 3-cycle leaves 13 of those, so 16 - 14 = 2, and
    // the reversal is 8 pairs, so 16 - 8 = 8. An order that is no permutation gives -1, kept apart
    // from the 0 of an empty one.
    const std::vector<Case> cases{
        {"nothing", {}, 0},
        {"identity", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0},
        {"one exchange", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14}, 1},
        {"a 3-cycle", {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2},
        {"a 16-cell reversal", reversed, 8},
        {"two disjoint cycles", {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 12, 11, 13, 14, 10, 15}, 2 + 3},
        {"one cycle of 400", rotated, 399},
        {"a piece twice", {0, 0, 2, 3}, -1},
        {"a piece off the grid", {0, 1, 2, 4}, -1},
        {"a negative piece", {0, 1, -1, 3}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Par(c.order), c.par) << c.what;
}
