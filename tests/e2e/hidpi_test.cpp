// SPDX-License-Identifier: GPL-3.0-or-later
// The game on a HiDPI screen: the program scaled by a whole factor on a
// screen of as many more pixels shows the photo's own pixels on the board,
// not each logical pixel stretched over a block of screen pixels; its
// boxes, a selected group and a solve's summary keep the screenshots of
// each for a person to look at.

#include "e2e.h"

#include "design.h"
#include "fit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

using namespace morvane;
using namespace morvane::e2e;
using namespace morvane::test;

namespace {

// A photo with detail down to single pixels: a gradient from dark (top left)
// through red (right) and green (bottom) to yellow, under grey noise that a
// JPEG keeps in its full-resolution brightness.
QImage NoisyGradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(20261216);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int noise = static_cast<int>(random.bounded(76));
            line[x] = qRgb(180 * x / w + noise, 180 * y / h + noise, 40 + noise);
        }
    }
    return image;
}

// The share of the blocks of factor x factor screen pixels inside the area,
// on the grid of the logical pixels, that are not all one colour.
double DetailedShare(const QImage& screen, const QRect& area, int factor)
{
    const auto first = [factor](int v) { return (v + factor - 1) / factor * factor; };
    int blocks = 0;
    int detailed = 0;
    for (int y = first(area.top()); y + factor - 1 <= area.bottom(); y += factor)
        for (int x = first(area.left()); x + factor - 1 <= area.right(); x += factor) {
            const QRgb c = screen.pixel(x, y);
            bool same = true;
            for (int dy = 0; dy < factor && same; ++dy)
                for (int dx = 0; dx < factor && same; ++dx)
                    same = screen.pixel(x + dx, y + dy) == c;
            ++blocks;
            detailed += same ? 0 : 1;
        }
    return blocks ? static_cast<double>(detailed) / blocks : 0.0;
}

// The mean colour of a patch of the screen.
QColor Mean(const QImage& screen, const QRect& patch)
{
    long long r = 0, g = 0, b = 0;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const QRgb c = screen.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    const long long n = static_cast<long long>(patch.width()) * patch.height();
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

// The factor the scenario runs at; 0 when it is to be skipped.
int ScaleFactor()
{
    return qEnvironmentVariableIntValue("MORVANE_E2E_SCALE");
}

} // namespace

TEST_F(EndToEnd, TheBoardShowsThePhotosOwnPixelsOnAScaledScreen)
{
    const int factor = ScaleFactor();
    if (factor < 2)
        GTEST_SKIP() << "needs a scaled screen: MORVANE_E2E_SCALE names the factor (ctest's e2e_hidpi runs 2 on 3840 x 2160)";

    const QString photos = appData_.path() + "/photos";
    QDir().mkpath(photos);
    const QSize picture(3000, 2000);
    ASSERT_TRUE(NoisyGradient(picture.width(), picture.height()).save(photos + "/plasma__Noise_3000x2000_without_any_spaces.jpg", "JPG", 95));
    IniRec ini = NewSettings();
    ini.SetPhotoDir(QFile::encodeName(photos).toStdString());
    ini.SetSoundOn(false);
    ASSERT_NO_FATAL_FAILURE(WriteSettings(ini));

    auto player = NewPlayer("hidpi");
    // The program alone is scaled: this process reads the screen's own pixels.
    player->SetEnv("QT_SCALE_FACTOR", QString::number(factor));
    player->Start();
    const QString window = player->WaitWindow(FoundTitle());
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    player->FollowWindow(window);

    // The window lays itself out in logical pixels: the screen's over the factor.
    const QSize client = player->Client().size();
    const QSize logical = client / factor;
    const Layout L = ComputeLayout(logical.width(), logical.height(), MeasuredTexts{});
    const Layout onScreen = LayoutOnScreen(player->Client().size(), factor);
    ASSERT_TRUE(Player::WaitUntil([&] { return FindBoard(player->Screen(), onScreen).width() > 100; }, 15000))
        << player->Output().toStdString();
    const QImage setup = player->SettledScreen();
    player->Shot("setup");

    // The first photo fitted as a first start fits it, in logical pixels.
    const LayoutValues v = ComputeLayoutValues(logical.width(), logical.height());
    FitInput in;
    in.picW = picture.width();
    in.picH = picture.height();
    in.clientW = logical.width();
    in.clientH = logical.height();
    in.margin = v.Margin;
    in.panelW = v.PanelW;
    in.pieceCount = ini.PieceCount();
    const auto fit = FitPicture(in);
    ASSERT_TRUE(fit);
    const QRect board = FindBoard(setup, onScreen);
    EXPECT_EQ(board, QRect(fit->puzLeft * factor, fit->puzTop * factor, fit->puzW * factor, fit->puzH * factor));

    // The whole photo, its corners where they belong, in the photo's own detail.
    const int inset = 16 * factor;
    const QSize patch(16 * factor, 16 * factor);
    const QColor topLeft = Mean(setup, QRect(board.topLeft() + QPoint(inset, inset), patch));
    const QColor topRight = Mean(setup, QRect(board.topRight() + QPoint(-inset - patch.width(), inset), patch));
    const QColor bottomLeft = Mean(setup, QRect(board.bottomLeft() + QPoint(inset, -inset - patch.height()), patch));
    const QColor bottomRight =
        Mean(setup, QRect(board.bottomRight() - QPoint(inset + patch.width(), inset + patch.height()), patch));
    EXPECT_TRUE(topLeft.red() < 80 && topLeft.green() < 80) << topLeft.name().toStdString();
    EXPECT_TRUE(topRight.red() > 170 && topRight.green() < 80) << topRight.name().toStdString();
    EXPECT_TRUE(bottomLeft.red() < 80 && bottomLeft.green() > 170) << bottomLeft.name().toStdString();
    EXPECT_TRUE(bottomRight.red() > 170 && bottomRight.green() > 170) << bottomRight.name().toStdString();
    EXPECT_GT(DetailedShare(setup, board, factor), 0.5) << "the preview in setup";

    // In play the cells are copied from that detail, framed.
    const QPoint mode = ModeButton(L) * factor;
    player->Click(mode.x(), mode.y());
    const QImage play = player->ScreenChangedFrom(setup);
    player->Shot("play");
    ASSERT_EQ(FindBoard(play, onScreen), board);
    EXPECT_GT(CountPixels(play, board, [](QRgb c) { return Is(c, 0x0000FF); }), 0) << "the cells' frames";
    EXPECT_GT(DetailedShare(play, board, factor), 0.5) << "the puzzle in play";

    // A move repaints the cells it touched at the same resolution: the first
    // piece away from home is selected and sent home, and the board shows
    // what the rules say.
    const int cols = fit->grid.cols;
    const int rows = fit->grid.rows;
    const QImage whole = WholePicture(*player, play, board);
    const std::vector<int> dealt = ReadArrangement(play, whole, board, cols, rows);
    int from = 0;
    while (from < cols * rows && dealt[static_cast<std::size_t>(from)] == from)
        ++from;
    ASSERT_LT(from, cols * rows) << "a dealt board with every piece home";
    const int to = dealt[static_cast<std::size_t>(from)];
    Simulation sim(ini, dealt, cols, rows, fit->cellW, fit->cellH);
    sim.Click(from);
    sim.Click(to);
    const QPoint a = CellCentre(board, cols, rows, from);
    player->Click(a.x(), a.y());
    const QImage selected = player->ScreenChangedFrom(play);
    player->Shot("selected");
    const QPoint cell(board.left() + (from % cols) * board.width() / cols, board.top() + (from / cols) * board.height() / rows);
    EXPECT_TRUE(Is(selected.pixel(cell + QPoint(fit->cellW / 4 * factor + 1, fit->cellH / 2 * factor)), Lime))
        << "the marker's bold left side";
    const QPoint b = CellCentre(board, cols, rows, to);
    player->Click(b.x(), b.y());
    const QImage moved = player->ScreenChangedFrom(selected);
    player->Shot("moved");
    EXPECT_EQ(ReadArrangement(moved, whole, board, cols, rows), sim.Order());
    EXPECT_GT(DetailedShare(moved, board, factor), 0.5) << "the puzzle after the move";

    // Exit in the bottom right corner, where it sizes itself to its caption.
    const QPoint exit((logical.width() - v.Margin - 8) * factor, (logical.height() - v.Margin - 8) * factor);
    player->Click(exit.x(), exit.y());
    EXPECT_TRUE(player->WaitForExit());
}

TEST_F(EndToEnd, AnErrorBoxAGroupAndASolveOnAScaledScreen)
{
    const int factor = ScaleFactor();
    if (factor < 2)
        GTEST_SKIP() << "needs a scaled screen: MORVANE_E2E_SCALE names the factor (ctest's e2e_hidpi runs 2 on 3840 x 2160)";

    // A saved 4 x 4 puzzle, every piece home but the first three: pieces 1
    // and 2, a group, lie one cell left of home and piece 0 after them.
    constexpr int cols = 4;
    constexpr int rows = 4;
    std::vector<int> order(cols * rows);
    std::iota(order.begin(), order.end(), 0);
    std::rotate(order.begin(), order.begin() + 1, order.begin() + 3);
    IniRec ini = NewSettings();
    ini.SetSoundOn(false);
    ASSERT_NO_FATAL_FAILURE(WriteSavedPuzzle(ini, SamplePhoto("Alpine Lake.jpg"), cols, rows, order));
    ASSERT_NO_FATAL_FAILURE(KeepSavedCount());
    ini = ReadIni();

    // Started with a photo that is not there: the error box comes first,
    // before the main window, and names the long path it could not open.
    auto player = NewPlayer("scaled");
    player->SetEnv("QT_SCALE_FACTOR", QString::number(factor));
    player->SetArguments({appData_.path() + "/photos/a_photo_name_far_too_long_for_one_line_of_any_box.jpg"});
    player->Start();
    const QString box = player->WaitWindow(Said("morvane::TErrBox", "Error Message"));
    ASSERT_FALSE(box.isEmpty()) << player->Output().toStdString();
    ASSERT_TRUE(Player::WaitUntil([&] { return player->WindowGeometry(box).width() > 0; }, 5000));
    player->SettledScreen();
    player->Shot("error-box");
    EXPECT_NEAR(player->WindowGeometry(box).width(), Design(1110) * factor, factor) << "the box in logical pixels, scaled";
    player->Key("Return", box);
    ASSERT_TRUE(player->WindowGone(Said("morvane::TErrBox", "Error Message")));

    const QString window = player->WaitWindow(FoundTitle());
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    player->FollowWindow(window);
    const QSize logical = player->Client().size() / factor;
    const Layout L = ComputeLayout(logical.width(), logical.height(), MeasuredTexts{});
    const Layout onScreen = LayoutOnScreen(player->Client().size(), factor);
    ASSERT_TRUE(Player::WaitUntil([&] { return FindBoard(player->Screen(), onScreen).width() > 100; }, 15000))
        << player->Output().toStdString();
    const QImage restored = player->SettledScreen();
    player->Shot("restored");
    const QRect board = FindBoard(restored, onScreen);
    const auto fitted = FitPicture(ini.SavedPixW(), ini.SavedPixH(),
                                   {logical.width(), logical.height(), L.values.Margin, L.values.PanelW}, cols * rows,
                                   {cols, rows}, true);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(board, QRect(fitted->puzLeft * factor, fitted->puzTop * factor, fitted->puzW * factor,
                           fitted->puzH * factor));

    // The group selected: the marker on its first piece, the link to the
    // second across their border.
    Simulation sim(ini, order, cols, rows, fitted->cellW, fitted->cellH);
    const int cw = board.width() / cols;
    const int ch = board.height() / rows;
    sim.Click(0);
    ASSERT_TRUE(GameSeam::Move(sim.game).InGroup[0] && GameSeam::Move(sim.game).InGroup[1]);
    const QPoint first = CellCentre(board, cols, rows, 0);
    player->Click(first.x(), first.y());
    const QImage group = player->ScreenChangedFrom(restored);
    player->Shot("play-group");
    EXPECT_TRUE(Is(group.pixel(board.left() + cw / 4 + factor, board.top() + ch / 2), Lime)) << "the marker's left side";
    EXPECT_GT(CountPixels(group, QRect(board.left() + cw - 2 * factor, board.top() + ch / 2 - 4 * factor, 4 * factor,
                                       8 * factor),
                          [](QRgb c) { return Is(c, Fuchsia); }),
              0)
        << "the link between the group's two pieces";

    // Shifted home, the group leaves piece 0 the first cell: solved, with
    // the summary beside "Solved!".
    sim.Click(1);
    std::vector<int> home(cols * rows);
    std::iota(home.begin(), home.end(), 0);
    ASSERT_EQ(sim.Order(), home);
    const QPoint second = CellCentre(board, cols, rows, 1);
    player->Click(second.x(), second.y());
    const QImage solved = player->ScreenChangedFrom(group);
    player->Shot("solved");
    const QRect summary(L.LRecord.left * factor, L.LRecord.top * factor, L.LRecord.width * factor,
                        L.LRecord.height * factor);
    EXPECT_GT(CountPixels(solved, summary, [](QRgb c) { return Is(c, 0x006030); }), 20 * factor * factor)
        << "the summary beside \"Solved!\"";

    const QPoint exit((logical.width() - L.values.Margin - 8) * factor, (logical.height() - L.values.Margin - 8) * factor);
    player->Click(exit.x(), exit.y());
    EXPECT_TRUE(player->WaitForExit());
}
