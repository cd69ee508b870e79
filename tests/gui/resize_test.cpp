// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a desktop: the first activation at the window's final size,
// the board following every later change of the client area, and the texts
// that must stay whole and in place while the window changes size.

#include "widgets.h"
#include "fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// A started game on one 1600 x 900 photo, in play with a move made and a
// selection under way.
struct Started : Window {
    QTemporaryDir photos;

    Started()
    {
        const std::string dir = QFile::encodeName(photos.path()).toStdString();
        const std::string path = dir + "/Wide.jpg";
        WriteAll(path, {0});
        decoder.pictures[path] = CoordinateImage(1600, 900);
        game().SetPhotoDir(dir);
        game().SetOption(Option::Lock, false);
        SetPieceCount(24);
        session.library.PhotoList = {path};
        Resize(1920, 1017);
        form->FormActivate();
        form->BSelectClick();
    }
    // A resize as the window system delivers it, and the refit it leads to.
    void ResizeTo(int w, int h)
    {
        Resize(w, h);
        QApplication::processEvents();
    }
    // What a refit must keep.
    struct Kept {
        std::array<int16_t, MaxCells> order;
        std::array<bool, MaxCells> inGroup;
        int32_t cols, rows, selCell, moves;
        bool setup, mixed;
        bool operator==(const Kept&) const = default;
    };
    Kept Take()
    {
        const Game& g = game();
        const MoveState& move = GameSeam::Move(g);
        return {g.board().Order(), move.InGroup, g.board().Cols(), g.board().Rows(), move.SelCell,
                g.Moves(), g.SetupMode(), g.ShowMixed()};
    }
    // The board as the fit places it for a client area of w x h.
    FitResult Expected(int w, int h)
    {
        const LayoutValues v = ComputeLayoutValues(w, h);
        FitInput in;
        in.picW = 1600;
        in.picH = 900;
        in.clientW = w;
        in.clientH = h;
        in.margin = v.Margin;
        in.panelW = v.PanelW;
        in.pieceCount = game().PieceCount();
        in.grid = {game().board().Cols(), game().board().Rows()};
        in.keepGrid = true;
        return *FitPicture(in);
    }
    // The puzzle bitmap shows cell `cell` holding the piece the board says.
    bool CellShowsItsPiece(int cell)
    {
        const Geometry& g = game().geometry();
        const CellPos at = g.CellXY[cell];
        const CellPos home = game().board().CellToXY(game().board().Order()[cell]);
        // Off the centre lines, where a group's dots and links may lie.
        const int dx = g.CellW / 3, dy = g.CellH / 3;
        return form->Board().PuzzleBitmap().pixel(at.col * g.CellW + dx, at.row * g.CellH + dy) ==
               form->Board().PreviewBitmap().pixel(home.col * g.CellW + dx, home.row * g.CellH + dy);
    }
};

QRect Bounds(const FitResult& f)
{
    return QRect(f.puzLeft, f.puzTop, f.puzW, f.puzH);
}

} // namespace

TEST(Resize, TheBoardFollowsTheClientAreaAndKeepsEverythingElse)
{
    Started w;
    ASSERT_FALSE(w.game().SetupMode());
    // A move, then the first click of the next one.
    w.form->IPuzzleMouseDown(Qt::LeftButton, 5, 5);
    const int cw = w.game().geometry().CellW;
    w.form->IPuzzleMouseDown(Qt::LeftButton, cw * 2 + 5, 5);
    w.form->IPuzzleMouseDown(Qt::LeftButton, cw * 3 + 5, 5);
    ASSERT_EQ(w.game().SelectedCell(), 3);
    const auto kept = w.Take();
    const QString score = w.form->Panel().LScore->text();
    ASSERT_EQ(score, "1 Moves\n2 %  27");

    for (const auto& [cw2, ch2] : {std::pair{1200, 760}, {1700, 1000}}) {
        SCOPED_TRACE(testing::Message() << cw2 << " x " << ch2);
        w.ResizeTo(cw2, ch2);
        EXPECT_EQ(w.Take(), kept);
        EXPECT_EQ(w.form->Panel().LScore->text(), score);
        const FitResult fit = w.Expected(cw2, ch2);
        EXPECT_EQ(w.form->Panel().IPuzzle->geometry(), Bounds(fit));
        EXPECT_EQ(w.form->Panel().IPreview->geometry(), Bounds(fit));
        EXPECT_EQ(w.form->Board().PuzzleBitmap().size(), QSize(fit.puzW, fit.puzH));
        EXPECT_EQ(w.form->Board().PreviewBitmap().size(), QSize(fit.puzW, fit.puzH));
        for (int cell : {0, 2, 7, 23})
            EXPECT_TRUE(w.CellShowsItsPiece(cell)) << cell;
        // The selection marker is drawn again on the selected cell.
        const Geometry& g = w.game().geometry();
        // (on its thin outline, off the centre lines of the group's links).
        EXPECT_EQ(w.form->Board().PuzzleBitmap().pixel(3 * g.CellW + 3, g.CellH / 4), qRgb(0x00, 0xFF, 0x00));
    }

    // Too small for any board: none shown, nothing lost; growing brings it back.
    w.ResizeTo(1920, 15);
    EXPECT_EQ(w.Take(), kept);
    EXPECT_TRUE(w.form->Panel().IPuzzle->geometry().isEmpty());
    w.form->IPuzzleMouseDown(Qt::LeftButton, 0, 0); // nowhere to click
    EXPECT_EQ(w.Take(), kept);
    w.ResizeTo(1920, 1017);
    EXPECT_EQ(w.Take(), kept);
    EXPECT_EQ(w.form->Panel().IPuzzle->geometry(), Bounds(w.Expected(1920, 1017)));
    EXPECT_TRUE(w.CellShowsItsPiece(7));
}

TEST(Resize, SetupModeRefitsThePreviewWithoutANewDeal)
{
    Started w;
    w.form->BSelectClick(); // back to setup
    const auto kept = w.Take();
    w.ResizeTo(1280, 800);
    EXPECT_EQ(w.Take(), kept);
    EXPECT_EQ(w.form->Panel().IPreview->geometry(), Bounds(w.Expected(1280, 800)));
    EXPECT_EQ(w.form->Board().PreviewBitmap().size(), w.form->Panel().IPreview->size());
    EXPECT_EQ(w.form->Panel().LSize->text(), "28 pieces");
}

TEST(Resize, TheScorePlaceholderShowsOnlyBeforeTheFirstScore)
{
    Window w;
    w.Resize(1920, 1017);
    EXPECT_EQ(w.form->Panel().LScore->text(), "++\n~~");
    w.form->Panel().SetScoreText(ScoreText(0, 9));
    w.Resize(1200, 760);
    EXPECT_EQ(w.form->Panel().LScore->text(), "0 Moves\n0 %  9");
}

TEST(Resize, TheFirstActivationWaitsForTheWindowsFinalSize)
{
    Started probe; // only for the photo folder and decoder set-up
    Window w;
    w.decoder.pictures = probe.decoder.pictures;
    w.game().SetPhotoDir(probe.game().options().photoDir);
    w.session.library.PhotoList = probe.session.library.PhotoList;
    w.form->resize(1920, 1080);
    w.form->show();
    // The window manager's maximize comes a moment after the window is shown.
    QTimer::singleShot(40, w.form.get(), [&] { w.form->resize(1920, 1041); });
    QElapsedTimer timer;
    timer.start();
    while (!w.form->Start().Activated() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(w.form->Start().Activated());
    EXPECT_EQ(w.form->Panel().IPreview->geometry().bottom() + 1, w.form->Panel().Values().Margin + w.game().geometry().PuzH);
    EXPECT_LE(w.form->Panel().IPreview->geometry().bottom() + 1, 1041 - w.form->Panel().Values().Margin);
    EXPECT_FALSE(w.form->Panel().MDebug->isVisible());
}

TEST(Resize, ThePanelsTextsShowWholeOnSmallScreens)
{
    for (const auto& [cw, ch] : {std::pair{1024, 768}, {1280, 800}, {1024, 741}, {1920, 1017}}) {
        SCOPED_TRACE(testing::Message() << cw << " x " << ch);
        Window w;
        w.Resize(cw, ch);
        for (QLabel* label : {static_cast<QLabel*>(w.form->Panel().STHelp), w.form->Panel().LProg}) {
            const QFontMetrics metrics(label->font());
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
            EXPECT_GE(label->x(), 0);
            EXPECT_LE(label->geometry().right(), w.form->Panel().Values().PanelW);
        }
        EXPECT_EQ(w.form->Panel().STHelp->text(), "Click For Help Page");
        // The preview label stays in the panel, a line for each line of its caption.
        w.form->FormActivate();
        EXPECT_LE(w.form->Panel().LPrev->geometry().right(), w.form->Panel().Values().PanelW);
        for (const QString& line : w.form->Panel().LPrev->text().split('\n'))
            EXPECT_LE(QFontMetrics(w.form->Panel().LPrev->font()).horizontalAdvance(line), w.form->Panel().LPrev->width());
        // So do the size panel's title and size line, inside their panel.
        w.form->Panel().SetSizeTexts("16 pieces", "4 X 4  11.444 MB R=  0.75");
        for (QLabel* label : {w.form->Panel().LPuzSiz, w.form->Panel().LSize2}) {
            EXPECT_GE(label->x(), 0) << label->text().toStdString();
            EXPECT_LE(label->geometry().right(), w.form->Panel().PSSel->width()) << label->text().toStdString();
        }
    }
}
