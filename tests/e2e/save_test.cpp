// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle left unfinished is saved at closing and continued at the next start.

#include "e2e.h"

#include <algorithm>
#include <numeric>

using namespace morvane;
using namespace morvane::e2e;

namespace {
// Works on its own copy, so the caller's arrangement keeps its order.
std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
// The solved order, where cell i holds piece i: Identity(4) gives 0, 1, 2, 3.
std::vector<int> Identity(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}
} // namespace

TEST_F(EndToEnd, AnUnfinishedPuzzleIsThereAtTheNextStart)
{
    auto first = NewPlayer("first-run");
    const QString window = FirstStart(*first);
    ASSERT_FALSE(window.isEmpty()) << first->Output().toStdString();
    const IniRec created = ReadIni();
    ASSERT_TRUE(created.IsValid());
    const Layout L = first->Expected();
    QImage screen = first->Shot("setup");

    // Choose the next photo with the arrow key.
    first->Key("Right", window);
    screen = first->ScreenChangedFrom(screen);
    first->Shot("next-photo");

    // Play.
    first->Click(L.PX + L.PW / 2, L.PPSel.top + L.AT + L.AH / 2);
    const QImage mixed = first->ScreenChangedFrom(screen);
    first->Shot("play");
    const QRect board = FindBoard(mixed, L);
    ASSERT_GT(board.width(), 100);
    const int cols = 4, rows = 4; // a first start wants 9 pieces: the smallest grid
    // Button 3 swaps the mixed board for the whole picture and back. The whole picture is the
    // reference that ReadArrangement needs to tell which piece lies in each cell.
    first->Click(board.center().x(), board.center().y(), 3);
    const QImage whole = first->ScreenChangedFrom(mixed);
    first->Shot("whole-picture");
    first->Click(board.center().x(), board.center().y(), 3);
    const QImage back = first->ScreenChangedFrom(whole);
    const std::vector<int> dealt = ReadArrangement(back, whole, board, cols, rows);
    // Sorted, the 16 pieces read must be exactly 0 to 15. A misread cell would leave one number
    // twice and another missing, and the simulation would start from a false board.
    ASSERT_EQ(Sorted(dealt), Identity(cols * rows));

    // Two cells out of place: exchange them (or shift the first one's group).
    Simulation sim(created, dealt, cols, rows, board.width() / cols, board.height() / rows);
    sim.game.SetOption(Option::Good, true);
    int a = -1, b = -1;
    // Takes the first two cells that are not locked. Since b is set only after a, checking b alone
    // proves that both were found.
    for (int i = 0; i < cols * rows; ++i)
        if (!sim.game.board().Locked()[static_cast<std::size_t>(i)]) {
            if (a < 0)
                a = i;
            else if (b < 0)
                b = i;
        }
    ASSERT_GE(b, 0);
    sim.Click(a);
    sim.Click(b);
    const std::vector<int> expected = sim.Order();
    // A solved board would leave no unfinished puzzle to save.
    ASSERT_NE(expected, Identity(cols * rows)) << "the two clicks solved the puzzle";
    const QPoint pa = CellCentre(board, cols, rows, a);
    const QPoint pb = CellCentre(board, cols, rows, b);
    first->Click(pa.x(), pa.y());
    first->Shot("selected");
    first->Click(pb.x(), pb.y());
    // The move must show on the screen before the program is told to exit.
    first->ScreenChangedFrom(back);
    first->Shot("moved");

    // Exit saves the puzzle.
    ASSERT_TRUE(Exit(*first));
    const IniRec saved = ReadIni();
    ASSERT_TRUE(saved.IsValid());
    EXPECT_TRUE(saved.HaveSaved());
    EXPECT_EQ(saved.SavedCols(), cols);
    EXPECT_EQ(saved.SavedRows(), rows);
    std::vector<int> savedOrder;
    for (int i = 0; i < cols * rows; ++i)
        savedOrder.push_back(saved.SavedOrder(i));
    EXPECT_EQ(savedOrder, expected);

    // The next start shows the same board, in play.
    auto second = NewPlayer("second-run");
    second->Start();
    ASSERT_FALSE(MainWindow(*second).isEmpty()) << second->Output().toStdString();
    const QImage restored = second->Shot("restored");
    const QRect board2 = FindBoard(restored, second->Expected());
    EXPECT_EQ(board2, board);
    second->Click(board2.center().x(), board2.center().y(), 3);
    const QImage whole2 = second->ScreenChangedFrom(restored);
    // The restored screen is still mixed, so it is read against the second run's own whole
    // picture.
    EXPECT_EQ(ReadArrangement(restored, whole2, board2, cols, rows), expected);
    EXPECT_TRUE(Exit(*second));
}
