// SPDX-License-Identifier: GPL-3.0-or-later
// Beyond the window's controls: a move taken back with Ctrl+Z is gone from
// the board and from the saved puzzle, and a solve shows its summary beside
// "Solved!" and keeps a record.

#include "e2e.h"
#include "settings_codec.h"

#include "records.h"

#include <QFile>

#include <numeric>

using namespace morvane;
using namespace morvane::e2e;
using namespace morvane::test;

namespace {

// The summary's dark green in the label's place.
int SummaryPixels(const QImage& screen, const Layout& L)
{
    const QRect label(L.LRecord.left, L.LRecord.top, L.LRecord.width, L.LRecord.height);
    return CountPixels(screen, label, [](QRgb c) { return Is(c, 0x006030); });
}

} // namespace

TEST_F(EndToEnd, AnUndoneMoveIsNeitherShownNorSaved)
{
    // Without locks, so that a piece at home can be moved away.
    IniRec ini = NewSettings();
    ini.SetSoundOn(false);
    ini.SetLockOn(false);
    ini.SetGroupOn(false);
    ASSERT_NO_FATAL_FAILURE(WriteSavedPuzzle(ini, SamplePhoto("Alpine Lake.jpg"), 4, 4, NearlySolved()));
    auto player = NewPlayer("undo");
    const QString window = StartAgain(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const QImage restored = player->Shot("restored");
    const QRect board = FindBoard(restored, player->Expected());
    ASSERT_GT(board.width(), 100);
    const QImage whole = WholePicture(*player, restored, board);
    ASSERT_EQ(ReadArrangement(restored, whole, board, 4, 4), NearlySolved());

    // A piece at home exchanged with the misplaced one: farther from solved.
    const QPoint a = CellCentre(board, 4, 4, 0);
    const QPoint b = CellCentre(board, 4, 4, NearlySolvedA);
    player->Click(a.x(), a.y());
    const QImage selected = player->ScreenChangedFrom(restored);
    player->Click(b.x(), b.y());
    const QImage moved = player->ScreenChangedFrom(selected);
    player->Shot("moved");
    std::vector<int> after = NearlySolved();
    std::swap(after[0], after[NearlySolvedA]);
    ASSERT_EQ(ReadArrangement(moved, whole, board, 4, 4), after);

    player->Key("ctrl+z", window);
    const QImage undone = player->ScreenChangedFrom(moved);
    player->Shot("undone");
    EXPECT_EQ(ReadArrangement(undone, whole, board, 4, 4), NearlySolved());
    player->Key("ctrl+y", window);
    const QImage redone = player->ScreenChangedFrom(undone);
    EXPECT_EQ(ReadArrangement(redone, whole, board, 4, 4), after);
    player->Key("ctrl+shift+z", window); // nothing more to redo
    player->Key("ctrl+z", window);
    EXPECT_EQ(ReadArrangement(player->ScreenChangedFrom(redone), whole, board, 4, 4), NearlySolved());

    // Closed with the move taken back: the saved puzzle is the board shown.
    ASSERT_TRUE(Exit(*player));
    const IniRec saved = ReadIni();
    ASSERT_TRUE(saved.HaveSaved());
    std::vector<int> order(16);
    for (int i = 0; i < 16; ++i)
        order[static_cast<std::size_t>(i)] = saved.SavedOrder(i);
    EXPECT_EQ(order, NearlySolved());

    auto again = NewPlayer("undo-restored");
    ASSERT_FALSE(StartAgain(*again).isEmpty()) << again->Output().toStdString();
    const QImage back = again->Shot("restored-again");
    EXPECT_EQ(ReadArrangement(back, whole, board, 4, 4), NearlySolved());
    EXPECT_TRUE(Exit(*again));
}

TEST_F(EndToEnd, ASolveShowsItsSummaryAndKeepsARecord)
{
    auto player = NewPlayer("record");
    Opening opening;
    ASSERT_NO_FATAL_FAILURE(StartNearlySolved(*player, false, opening));
    const Layout& L = opening.layout;
    const QImage& restored = opening.restored;
    const QRect& board = opening.board;
    EXPECT_EQ(SummaryPixels(restored, L), 0);

    const QPoint a = CellCentre(board, 4, 4, NearlySolvedA);
    const QPoint b = CellCentre(board, 4, 4, NearlySolvedB);
    player->Click(a.x(), a.y());
    const QImage selected = player->ScreenChangedFrom(restored);
    player->Click(b.x(), b.y());
    const QImage solved = player->ScreenChangedFrom(selected);
    player->Shot("solved");
    EXPECT_GT(SummaryPixels(solved, L), 20) << "the summary beside \"Solved!\"";

    // The record: the photo by the content key its count kept, the grid,
    // the moves before the save (5, see WriteNearlySolved) and the one
    // after; its time is not known.
    QFile file(DataDir() + "Records.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto records = Records::Parse(file.readAll().toStdString());
    ASSERT_TRUE(records);
    const auto best = records->Find({"jpeg:e2e", 4, 4});
    ASSERT_TRUE(best) << records->Serialize();
    EXPECT_EQ(best->moves, 6);
    EXPECT_EQ(best->name, "Alpine Lake.jpg");
    EXPECT_FALSE(best->ms);

    // Back in setup the summary goes.
    const QPoint mode = ModeButton(L);
    player->Click(mode.x(), mode.y());
    EXPECT_EQ(SummaryPixels(player->ScreenChangedFrom(solved), L), 0);
    EXPECT_TRUE(Exit(*player));
}
