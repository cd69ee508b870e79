// SPDX-License-Identifier: GPL-3.0-or-later
// Setup mode: stepping through the photos and choosing the number of pieces.

#include "e2e.h"

#include "fit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QThread>

using namespace morvane;
using namespace morvane::e2e;

namespace {
// The picture on the board, without the rest of the window and without
// the strip at its foot that the Exit button may cover: the button shows
// whether the window has the focus.
QImage Picture(const QImage& screen, const Layout& L)
{
    return screen.copy(FindBoard(screen, L).adjusted(0, 0, 0, -60));
}
} // namespace

TEST_F(EndToEnd, ArrowKeysAndTrianglesStepThroughThePhotos)
{
    auto player = NewPlayer("browse");
    const QString window = FirstStart(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const Layout L = player->Expected();
    QImage screen = player->Shot("first-photo");
    const QImage first = Picture(screen, L);

    auto step = [&](const QString& key, const QString& name) {
        player->Key(key, window);
        screen = player->ScreenChangedFrom(screen);
        player->Shot(name);
        return Picture(screen, L);
    };

    // Right and Up go forward, Left and Down back.
    const QImage second = step("Right", "right");
    EXPECT_NE(second, first);
    const QImage third = step("Up", "up");
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    EXPECT_EQ(step("Left", "left"), second);
    EXPECT_EQ(step("Down", "down"), first);

    // Six steps go round the six sample photos, each a different one.
    std::vector<QImage> seen{first};
    for (int i = 1; i <= 6; ++i)
        seen.push_back(step("Right", QStringLiteral("right-%1").arg(i)));
    EXPECT_EQ(seen[1], second);
    EXPECT_EQ(seen[2], third);
    EXPECT_EQ(seen[6], first) << "after the last photo comes the first";
    for (std::size_t a = 0; a < 6; ++a)
        for (std::size_t b = a + 1; b < 6; ++b)
            EXPECT_NE(seen[a], seen[b]) << "photos " << a + 1 << " and " << b + 1;

    // The triangles of the picture panel do the same, and wrap backwards too.
    auto click = [&](QPoint at, const QString& name) {
        EXPECT_FALSE(at.isNull()) << name.toStdString() << ": triangle not found";
        player->Click(at.x(), at.y());
        screen = player->ScreenChangedFrom(screen);
        player->Shot(name);
        return Picture(screen, L);
    };
    EXPECT_EQ(click(RightTriangle(screen, L.PPSel), "next-triangle"), second);
    EXPECT_EQ(click(LeftTriangle(screen, L.PPSel), "previous-triangle"), first);
    EXPECT_EQ(click(LeftTriangle(screen, L.PPSel), "previous-triangle-wraps"), seen[5])
        << "before the first photo comes the last";

    EXPECT_TRUE(Exit(*player));
}

TEST_F(EndToEnd, TheSizeSelectorSetsTheGridOfThePuzzle)
{
    // One landscape photo of a known size, so the grids can be worked out.
    const QString photos = appData_.path() + "/photos";
    QDir().mkpath(photos);
    ASSERT_TRUE(QFile::copy(SamplePhoto("Harbour at Dusk.jpg"), photos + "/Harbour at Dusk.jpg"));
    const QSize pic = QImageReader(photos + "/Harbour at Dusk.jpg").size();
    IniRec ini = NewSettings();
    ini.SetPhotoDir(QFile::encodeName(photos).toStdString());
    ASSERT_NO_FATAL_FAILURE(WriteSettings(ini));

    auto player = NewPlayer("size");
    ASSERT_FALSE(StartAgain(*player).isEmpty()) << player->Output().toStdString();
    const Layout L = player->Expected();
    QImage screen = player->Shot("setup");

    // The rules' own sequence of grids; a count below 16 is raised to 4 x 4.
    Grid grid{4, 4};
    auto next = [&](bool up) {
        const auto g = NextGrid(pic.width(), pic.height(), grid, grid.cols * grid.rows, up);
        grid = *g;
        if (grid.cols * grid.rows < MinCells)
            grid = {4, 4};
        return grid;
    };
    auto enterPlay = [&](const QString& name) {
        const QPoint mode = ModeButton(L);
        player->Click(mode.x(), mode.y());
        screen = player->ScreenChangedFrom(screen);
        player->Shot(name);
        return GridOnScreen(screen, FindBoard(screen, L));
    };
    auto leavePlay = [&] {
        const QPoint mode = ModeButton(L);
        player->Click(mode.x(), mode.y());
        screen = player->ScreenChangedFrom(screen);
    };
    EXPECT_EQ(enterPlay("play-4x4"), QSize(4, 4)) << "a first start wants 9 pieces: the smallest grid";
    leavePlay();

    for (int i = 1; i <= 3; ++i) {
        const QPoint more = RightTriangle(screen, L.PSSel);
        ASSERT_FALSE(more.isNull());
        player->Click(more.x(), more.y());
        screen = player->ScreenChangedFrom(screen);
        player->Shot(QStringLiteral("more-%1").arg(i));
        next(true);
    }
    const Grid larger = grid;
    ASSERT_GT(larger.cols * larger.rows, 16);
    EXPECT_EQ(enterPlay("play-larger"), QSize(larger.cols, larger.rows));
    leavePlay();

    for (int i = 1; i <= 3; ++i) {
        const QPoint fewer = LeftTriangle(screen, L.PSSel);
        ASSERT_FALSE(fewer.isNull());
        player->Click(fewer.x(), fewer.y());
        screen = player->ScreenChangedFrom(screen);
        player->Shot(QStringLiteral("fewer-%1").arg(i));
        next(false);
    }
    ASSERT_EQ(grid, (Grid{4, 4})) << "three steps down lead back to the smallest grid";
    // One more step down stays at the smallest grid; in setup nothing shows it.
    const QPoint fewer = LeftTriangle(screen, L.PSSel);
    player->Click(fewer.x(), fewer.y());
    QThread::msleep(300);
    player->Shot("fewer-at-smallest");
    EXPECT_EQ(enterPlay("play-smallest"), QSize(4, 4));

    ASSERT_TRUE(Exit(*player));
    EXPECT_EQ(ReadIni().PieceCount(), 16);
}
