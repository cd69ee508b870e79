// SPDX-License-Identifier: GPL-3.0-or-later
// Play mode: selecting, swapping, shifting groups, and solving.

#include "e2e.h"

#include <numeric>

using namespace morvane;
using namespace morvane::e2e;
using namespace morvane::test;

namespace {

bool Reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

// A board whose first two cells hold pieces 7 and 8: a group of two whose
// home is the middle of the second row. Pieces 3 and 16 are home.
const std::vector<int> Scrambled{7, 8, 15, 3, 12, 19, 0, 11, 2, 17, 5, 14, 9, 18, 1, 4, 16, 10, 13, 6};
constexpr int Cols = 5;
constexpr int Rows = 4;
} // namespace

TEST_F(EndToEnd, PlaySwapsPiecesAndShiftsGroups)
{
    IniRec ini = NewSettings();
    ini.SetSoundOn(false);
    ASSERT_NO_FATAL_FAILURE(WriteSavedPuzzle(ini, SamplePhoto("Autumn Forest.jpg"), Cols, Rows, Scrambled));
    auto player = NewPlayer("play");
    ASSERT_FALSE(StartAgain(*player).isEmpty()) << player->Output().toStdString();
    const Layout L = player->Expected();
    const QImage restored = player->Shot("restored");
    const QRect board = FindBoard(restored, L);
    ASSERT_GT(board.width(), 100);

    // New Puzzle goes back to setup, which shows the whole picture; Select
    // plays the same board again.
    const QPoint mode = ModeButton(L);
    player->Click(mode.x(), mode.y());
    const QImage setup = player->ScreenChangedFrom(restored);
    player->Shot("new-puzzle");
    EXPECT_NE(CountPixels(setup, QRect(L.PPSel.left, L.PPSel.top, L.PPSel.width, L.PPSel.height),
                          [](QRgb c) { return Is(c, TriangleFill); }),
              0)
        << "setup shows the picture panel's triangles";
    player->Click(mode.x(), mode.y());
    const QImage mixed = player->ScreenChangedFrom(setup);
    player->Shot("select");
    ASSERT_EQ(FindBoard(mixed, L), board);
    EXPECT_EQ(ReadArrangement(mixed, setup, board, Cols, Rows), Scrambled);

    const int cw = board.width() / Cols;
    const int ch = board.height() / Rows;
    auto at = [&](int cell, int dx, int dy) {
        return QPoint(board.left() + (cell % Cols) * cw + dx, board.top() + (cell / Cols) * ch + dy);
    };
    auto pixel = [](const QImage& screen, QPoint p) { return screen.pixel(p); };
    auto dot = [&](const QImage& screen, int cell) {
        const QRect centre(at(cell, cw / 2 - 4, ch / 2 - 4), QSize(9, 9));
        return CountPixels(screen, centre, [](QRgb c) { return Is(c, Yellow) || Is(c, Fuchsia); }) > 40;
    };
    // The link between a cell and its right neighbour crosses their border.
    auto linkRight = [&](const QImage& screen, int cell) { return Is(pixel(screen, at(cell, cw, ch / 2)), Fuchsia); };
    auto linkDown = [&](const QImage& screen, int cell) { return Is(pixel(screen, at(cell, cw / 2, ch)), Fuchsia); };

    Simulation sim(ini, Scrambled, Cols, Rows, cw, ch);
    auto click = [&](int cell, const QImage& before, const QString& name) {
        sim.Click(cell);
        const QPoint p = CellCentre(board, Cols, Rows, cell);
        player->Click(p.x(), p.y());
        const QImage after = player->ScreenChangedFrom(before);
        player->Shot(name);
        return after;
    };

    // Selecting a piece of a group: the marker on it, a dot on each member,
    // a link between the two.
    const QImage group = click(0, mixed, "group-selected");
    EXPECT_TRUE(Is(pixel(group, at(0, cw / 4 + 1, ch / 2)), Lime)) << "the marker's left side";
    EXPECT_TRUE(Is(pixel(group, at(0, cw / 2, ch / 4 + 1)), Lime)) << "the marker's top";
    EXPECT_TRUE(GameSeam::Move(sim.game).InGroup[0] && GameSeam::Move(sim.game).InGroup[1]);
    EXPECT_TRUE(dot(group, 0));
    EXPECT_TRUE(dot(group, 1));
    EXPECT_TRUE(linkRight(group, 0));
    EXPECT_FALSE(dot(group, 2));
    EXPECT_FALSE(linkRight(group, 1));
    EXPECT_FALSE(linkDown(group, 0));

    // The second click shifts the whole group: both pieces go home.
    const QImage shifted = click(7, group, "group-shifted");
    EXPECT_FALSE(dot(shifted, 0));
    EXPECT_FALSE(dot(shifted, 1));
    ASSERT_EQ(sim.Order()[7], 7);
    ASSERT_EQ(sim.Order()[8], 8);

    // A piece on its own: one dot and no link.
    const QImage single = click(10, shifted, "single-selected");
    EXPECT_TRUE(Is(pixel(single, at(10, cw / 4 + 1, ch / 2)), Lime));
    EXPECT_TRUE(dot(single, 10));
    EXPECT_FALSE(linkRight(single, 10));
    EXPECT_FALSE(linkDown(single, 10));
    EXPECT_FALSE(linkDown(single, 5));

    // ... which the second click swaps with the piece in the cell clicked.
    const QImage swapped = click(5, single, "swapped");
    ASSERT_EQ(sim.Order()[5], 5);
    ASSERT_EQ(sim.Order()[10], 19);

    const QImage whole = WholePicture(*player, swapped, board);
    EXPECT_EQ(ReadArrangement(swapped, whole, board, Cols, Rows), sim.Order());
    EXPECT_TRUE(Exit(*player));
}

TEST_F(EndToEnd, TheLastExchangeShowsSolved)
{
    auto player = NewPlayer("solve");
    Opening opening;
    ASSERT_NO_FATAL_FAILURE(StartNearlySolved(*player, false, opening));
    const Layout& L = opening.layout;
    const QImage& restored = opening.restored;
    const QRect& board = opening.board;

    // It opens in play (no picture selector) with the saved arrangement.
    EXPECT_EQ(CountPixels(restored, QRect(L.PPSel.left, L.PPSel.top, L.PPSel.width, L.PPSel.height),
                          [](QRgb c) { return Is(c, TriangleFill); }),
              0);
    const QImage whole = WholePicture(*player, restored, board);
    ASSERT_EQ(ReadArrangement(restored, whole, board, 4, 4), NearlySolved());

    const QRect count(L.LCount.left, L.LCount.top, L.LCount.width, L.LCount.height);
    auto yellow = [&](const QImage& screen) {
        return CountPixels(screen, count, [](QRgb c) { return Is(c, Yellow); });
    };
    EXPECT_EQ(yellow(restored), 0);

    const QPoint a = CellCentre(board, 4, 4, NearlySolvedA);
    const QPoint b = CellCentre(board, 4, 4, NearlySolvedB);
    player->Click(a.x(), a.y());
    const QImage selected = player->ScreenChangedFrom(restored);
    player->Shot("selected");
    player->Click(b.x(), b.y());
    const QImage solved = player->ScreenChangedFrom(selected);
    player->Shot("solved");

    // "Solved!" in red on yellow, in the label's place in the panel.
    EXPECT_GT(yellow(solved), count.width() * count.height() / 2);
    EXPECT_GT(CountPixels(solved, count, Reddish), 30);
    // Against the whole picture seen before the move: a view of the solved
    // board itself would match it whatever it shows.
    std::vector<int> home(16);
    std::iota(home.begin(), home.end(), 0);
    EXPECT_EQ(ReadArrangement(solved, whole, board, 4, 4), home);

    // A solved puzzle is not kept.
    ASSERT_TRUE(Exit(*player));
    EXPECT_FALSE(ReadIni().HaveSaved());
}
