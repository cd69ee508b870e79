// SPDX-License-Identifier: GPL-3.0-or-later
// The program under a window manager: the window is maximized below a title
// bar, and the board fits the client area the manager gives it, also after
// the player resizes the window.

#include "e2e.h"

#include "fit.h"
#include "photos.h"

#include <QFile>
#include <QImageReader>

using namespace morvane;
using namespace morvane::e2e;
using namespace morvane::test;

namespace {

struct Puzzle {
    QString photo;
    int cols = 0;
    int rows = 0;
    std::vector<int> order;
};

// Landscape: the height limits the board in the maximized window, the width
// in the two smaller ones of the resize.
const Puzzle Landscape{"Autumn Forest.jpg", 5, 4,
                       {7, 8, 15, 3, 12, 19, 0, 11, 2, 17, 5, 14, 9, 18, 1, 4, 16, 10, 13, 6}};
// Portrait: the height limits the board.
const Puzzle Portrait{"Poppy Field.jpg", 4, 5, {19, 1, 17, 3, 15, 5, 13, 7, 11, 9, 10, 8, 12, 6, 14, 4, 16, 2, 18, 0}};



// The score's text, fuchsia at the top left of the panel, as a mask cut to
// its extent: the same text shows the same mask at any window size.
QImage ScoreText(const QImage& screen, const Layout& L)
{
    const int m = L.values.Margin;
    const QRect area = QRect(m, m, L.values.PanelW - 2 * m, L.PPSel.top - m).intersected(screen.rect());
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Is(screen.pixel(x, y), Fuchsia))
                extent |= QRect(x, y, 1, 1);
    QImage mask(extent.size(), QImage::Format_RGB32);
    for (int y = 0; y < extent.height(); ++y)
        for (int x = 0; x < extent.width(); ++x)
            mask.setPixel(x, y, Is(screen.pixel(extent.topLeft() + QPoint(x, y)), Fuchsia) ? 0xFFFFFF : 0);
    return mask;
}

class WindowManager : public EndToEnd {
protected:
    void SetUp() override
    {
        if (!Player::UnderWindowManager())
            GTEST_SKIP() << "needs a window manager: MORVANE_WM names the one running (ctest's e2e_wm runs openbox)";
        EndToEnd::SetUp();
    }

    void WritePuzzle(const Puzzle& p) const
    {
        IniRec ini = NewSettings();
        ini.SetSoundOn(false);
        WriteSavedPuzzle(ini, SamplePhoto(p.photo), p.cols, p.rows, p.order);
    }

    // The board on screen in play: fitted to the client area as it is now,
    // inside it, and showing the puzzle's arrangement. The screen it was
    // read from.
    QImage ExpectPuzzle(Player& player, const Puzzle& p, const QString& step)
    {
        const QImage mixed = player.Shot(step);
        const QSize client = player.Client().size();
        const QRect board = FindBoard(mixed, player.Expected());
        EXPECT_EQ(board, Fitted(client, PictureSize(SamplePhoto(p.photo)), p.cols * p.rows, {p.cols, p.rows}, true))
            << step.toStdString() << " in a client area of " << client.width() << " x " << client.height();
        if (board.width() < 100 || !QRect(QPoint(0, 0), client).contains(board)) {
            ADD_FAILURE() << step.toStdString() << ": no board inside the client area";
            return mixed;
        }
        const QImage whole = WholePicture(player, mixed, board);
        EXPECT_EQ(ReadArrangement(mixed, whole, board, p.cols, p.rows), p.order) << step.toStdString();
        return mixed;
    }
};

} // namespace

TEST_F(WindowManager, TheFirstStartFillsTheMaximizedWindowBelowItsTitleBar)
{
    auto player = NewPlayer("maximized");
    const QString window = FirstStart(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const QImage screen = player->Shot("first-photo");
    EXPECT_TRUE(player->Maximized(window));
    const QRect client = player->Client();
    EXPECT_TRUE(QRect(QPoint(0, 0), Player::ScreenSize()).contains(client));
    EXPECT_LT(client.height(), Player::ScreenSize().height()) << "a title bar above the client area";

    // The first photo of the scan, fitted as a first start fits it.
    const IniRec ini = ReadIni();
    const std::vector<std::string> photos = FindPhotos(ini.PhotoDir(), ini.DeepOn());
    ASSERT_FALSE(photos.empty());
    // The caption is the scan's text alone (its line breaks as spaces), with
    // nothing of the toolkit's added.
    EXPECT_EQ(player->WindowName(window).toStdString(),
              ini.PhotoDir() + "     " +
                  Said("Library", "Found %n files", static_cast<int>(photos.size())).toStdString());
    const QSize picture = PictureSize(QFile::decodeName(photos.front().c_str()));
    const Layout L = player->Expected();
    const QRect board = FindBoard(screen, L);
    EXPECT_EQ(board, Fitted(client.size(), picture, NewSettings().PieceCount(), {}, false));
    EXPECT_TRUE(QRect(QPoint(0, 0), client.size()).contains(board));
    EXPECT_GE(client.height() - (board.bottom() + 1), L.values.Margin) << "the margin below the board";
    EXPECT_TRUE(Exit(*player));
}

TEST_F(WindowManager, AResizedWindowRefitsTheBoardAndKeepsTheArrangement)
{
    ASSERT_NO_FATAL_FAILURE(WritePuzzle(Landscape));
    auto player = NewPlayer("resize");
    const QString window = StartAgain(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    const QImage restored = ExpectPuzzle(*player, Landscape, "maximized");
    const QImage score = ScoreText(restored, player->Expected());
    // "0 Moves" above the count, not the narrow placeholder of a fresh layout.
    EXPECT_GT(score.width(), score.height()) << "the score text";

    for (const QSize size : {QSize(1200, 760), QSize(1700, 1000)}) {
        const QString step = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        player->ResizeWindow(window, size);
        ASSERT_EQ(player->Client().size(), size) << "the window manager did not resize the window";
        player->SettledScreen();
        const QImage screen = ExpectPuzzle(*player, Landscape, step);
        EXPECT_EQ(ScoreText(screen, player->Expected()), score) << step.toStdString();
    }
    EXPECT_TRUE(Exit(*player));
}

TEST_F(WindowManager, ASavedPuzzleRestoresIntoTheRealClientArea)
{
    ASSERT_NO_FATAL_FAILURE(WritePuzzle(Portrait));
    auto player = NewPlayer("restore");
    const QString window = StartAgain(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    EXPECT_TRUE(player->Maximized(window));
    ExpectPuzzle(*player, Portrait, "restored");
    EXPECT_TRUE(Exit(*player));
}

TEST_F(WindowManager, FullScreenRefitsTheBoardAndEscapeLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(WritePuzzle(Landscape));
    auto player = NewPlayer("full-screen");
    const QString window = StartAgain(*player);
    ASSERT_FALSE(window.isEmpty()) << player->Output().toStdString();
    ExpectPuzzle(*player, Landscape, "maximized");
    const QSize maximized = player->Client().size();

    player->Key("F11", window);
    ASSERT_TRUE(Player::WaitUntil([&] { return player->RefreshClient().size() == Player::ScreenSize(); }, 10000))
        << "full screen gave a client area of " << player->Client().width() << " x " << player->Client().height();
    player->SettledScreen();
    ExpectPuzzle(*player, Landscape, "full-screen");

    player->Key("Escape", window);
    ASSERT_TRUE(Player::WaitUntil([&] { return player->RefreshClient().size() == maximized; }, 10000))
        << "Escape left a client area of " << player->Client().width() << " x " << player->Client().height();
    EXPECT_TRUE(player->Maximized(window));
    player->SettledScreen();
    ExpectPuzzle(*player, Landscape, "maximized-again");
    EXPECT_TRUE(Exit(*player));
}
