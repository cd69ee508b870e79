// SPDX-License-Identifier: GPL-3.0-or-later
// Loading pictures into the window: every failure of a load and what stays,
// the clipboard, stepping through the photos and the keys.

#include "widgets.h"
#include "fakes.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace morvane;
using namespace morvane::test;

namespace {

// A window in setup with a photo list of files that exist (their content
// comes from the fake decoder), the first one loaded.
struct Photos : Window {
    QTemporaryDir dir;
    std::vector<std::string> paths;

    explicit Photos(const std::vector<std::pair<std::string, QSize>>& photos)
    {
        Resize(1920, 1017);
        game().SetPhotoDir(QFile::encodeName(dir.path()).toStdString());
        for (const auto& [name, size] : photos) {
            const std::string path = game().options().photoDir + "/" + name;
            QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
            file.open(QIODevice::WriteOnly);
            paths.push_back(path);
            if (!size.isEmpty())
                decoder.pictures[path] = CoordinateImage(size.width(), size.height());
        }
        session.library.PhotoList = paths;
        form->Stage().SetMode(true);
    }
    // Everything a failed load must leave as it was.
    struct Snapshot {
        std::vector<int16_t> order;
        int32_t cols, rows, pieces;
        QImage preview;
        QString caption;
        bool doShuffle;
    };
    Snapshot Take()
    {
        const BoardState& b = game().board();
        return {std::vector<int16_t>(b.Order().begin(), b.Order().end()), b.Cols(), b.Rows(), game().PieceCount(),
                form->Board().PreviewBitmap(), form->Panel().LPixNum->text(), game().DealWaiting()};
    }
    void ExpectUnchanged(const Snapshot& s)
    {
        const Snapshot now = Take();
        EXPECT_EQ(now.order, s.order);
        EXPECT_EQ(now.cols, s.cols);
        EXPECT_EQ(now.rows, s.rows);
        EXPECT_EQ(now.pieces, s.pieces);
        EXPECT_EQ(now.preview, s.preview);
        EXPECT_EQ(now.caption, s.caption);
        EXPECT_EQ(now.doShuffle, s.doShuffle);
    }
};

} // namespace

TEST(Loading, ASuccessfulLoadFitsDealsAndDrawsThePreview)
{
    Photos w({{"Beach.2020.jpg", {400, 300}}});
    w.form->Stage().ShowPix();
    EXPECT_TRUE(w.dialogs.errors.empty());
    EXPECT_EQ(w.session.picture.PixArea, 120000);
    EXPECT_EQ(w.game().PieceCount(), 16);
    EXPECT_FALSE(w.game().DealWaiting()); // the fit dealt
    EXPECT_EQ(w.form->Board().PreviewBitmap().size(), QSize(w.game().geometry().PuzW, w.game().geometry().PuzH));
    EXPECT_EQ(*w.form->Panel().ISmall->Image(), w.form->Board().PreviewBitmap());
    EXPECT_EQ(w.form->Panel().LPixNum->text().toStdString(),
              "Picture 1/1\n\n" + w.game().options().photoDir + "\n\nBeach.2020");
    EXPECT_EQ(w.form->Panel().LSize->text(), "16 pieces");
}

TEST(Loading, EveryFailedLoadShowsItsMessageAndKeepsTheBoard)
{
    Photos w({{"good.jpg", {400, 300}}, {"tiny.jpg", {10, 10}}, {"gone.jpg", {400, 300}}});
    w.form->Stage().ShowPix();
    ASSERT_TRUE(w.dialogs.errors.empty());

    // A number outside the list.
    auto before = w.Take();
    w.session.library.PixNum = 7;
    w.form->Stage().ShowPix();
    EXPECT_EQ(w.dialogs.errors.back(), "Picture Number wrong.  =7");
    w.ExpectUnchanged(before);

    // A photo of 100 pixels: refused, and the board keeps its own picture.
    w.session.library.PixNum = 1;
    w.form->Stage().ShowPix();
    EXPECT_EQ(w.dialogs.errors.back(), "File Error with " + w.paths[1]);
    w.ExpectUnchanged(before);
    EXPECT_EQ(w.session.picture.Pix, CoordinateImage(400, 300));
    EXPECT_EQ(w.session.picture.PixArea, 120000);
    EXPECT_EQ(w.session.picture.Name, "good.jpg");

    // A photo removed since the scan.
    QFile::remove(QFile::decodeName(QByteArray::fromStdString(w.paths[2])));
    w.session.library.PixNum = 2;
    w.form->Stage().ShowPix();
    EXPECT_EQ(w.dialogs.errors.back(), "File Error with " + w.paths[2] + "\r\n\r\nNo such file or directory");
    w.ExpectUnchanged(before);
    // The step never read the missing file.
    EXPECT_EQ(std::count(w.decoder.decoded.begin(), w.decoder.decoded.end(), w.paths[2]), 0);
}

TEST(Loading, ElevenByTenPixelsIsEnough)
{
    Photos w({{"small.jpg", {11, 10}}});
    w.form->Stage().ShowPix();
    EXPECT_TRUE(w.dialogs.errors.empty());
    EXPECT_EQ(w.session.picture.PixArea, 110);
}

TEST(Loading, AnEmptyListAtActivationReportsPictureNumberZero)
{
    Window w;
    w.Resize(1920, 1017);
    w.form->FormActivate();
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_EQ(w.dialogs.errors[0], "Picture Number wrong.  =0");
    EXPECT_TRUE(w.session.picture.Pix.isNull());
    EXPECT_TRUE(w.game().SetupMode());
}

TEST(Loading, TheClipboard)
{
    Photos w({{"good.jpg", {400, 300}}});
    w.form->Stage().ShowPix();

    // Only text on the clipboard: nothing happens at all.
    auto before = w.Take();
    w.form->BClipClick();
    EXPECT_FALSE(w.session.picture.FromClip);
    EXPECT_TRUE(w.dialogs.errors.empty());
    w.ExpectUnchanged(before);

    // The clipboard emptied between the click and the load.
    w.session.picture.FromClip = true;
    w.form->Stage().ShowPix();
    EXPECT_EQ(w.dialogs.errors.back(), "File Error with ClipBoard");
    w.ExpectUnchanged(before);

    // A picture of 100 pixels: refused, no new deal asked for.
    w.clipboard.image = CoordinateImage(10, 10);
    w.game().RequestDeal(true);
    before = w.Take();
    w.form->BClipClick();
    EXPECT_EQ(w.dialogs.errors.back(), "File Error with ClipBoard");
    EXPECT_FALSE(w.game().DealWaiting());
    EXPECT_EQ(w.session.picture.Pix, CoordinateImage(400, 300));
    EXPECT_EQ(w.Take().order, before.order);
    EXPECT_EQ(w.Take().preview, before.preview);

    // A real picture: loaded, named, dealt.
    w.clipboard.image = CoordinateImage(640, 480);
    const size_t errors = w.dialogs.errors.size();
    w.form->BClipClick();
    EXPECT_EQ(w.dialogs.errors.size(), errors);
    EXPECT_EQ(w.form->Panel().LPixNum->text(), "Picture from\nClipboard");
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(640, 480));
    EXPECT_EQ(w.session.picture.Name, "Clipboard");
    EXPECT_FALSE(w.game().DealWaiting());
    EXPECT_EQ(w.form->Board().PreviewBitmap().size(), QSize(w.game().geometry().PuzW, w.game().geometry().PuzH));
}

TEST(Loading, SteppingWrapsAroundAndDealsAnew)
{
    Photos w({{"a.jpg", {400, 300}}, {"b.jpg", {300, 400}}, {"c.jpg", {500, 300}}});
    w.form->Stage().ShowPix();
    w.SetMoves(9);
    w.form->Stage().StepPix(false); // back from the first: the last
    EXPECT_EQ(w.session.library.PixNum, 2);
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(500, 300));
    EXPECT_EQ(w.game().Moves(), 0);
    EXPECT_EQ(w.form->Panel().LScore->text(), "0 Moves\n0 %  16");
    w.form->Stage().StepPix(true); // on from the last: the first
    EXPECT_EQ(w.session.library.PixNum, 0);
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(400, 300));
}

TEST(Loading, ArrowKeysStepInSetupAndAreNotConsumed)
{
    Photos w({{"a.jpg", {400, 300}}, {"b.jpg", {300, 400}}, {"c.jpg", {500, 300}}});
    w.form->Stage().ShowPix();
    w.form->show();
    // A control with the focus still gets the key after the window saw it.
    auto* edit = new QLineEdit(w.form.get());
    edit->show();
    edit->setFocus();
    QApplication::setActiveWindow(w.form.get());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    struct Case { Qt::Key key; int want; };
    for (const Case c : {Case{Qt::Key_Right, 1}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}, {Qt::Key_Down, 0},
                         {Qt::Key_A, 0}}) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_A ? "a" : "");
        QApplication::sendEvent(edit, &press);
        EXPECT_EQ(w.session.library.PixNum, c.want) << c.key;
    }
    EXPECT_EQ(edit->text(), "a");

    // In play the keys only clear the clipboard choice and refresh its label.
    w.form->Stage().SetMode(false);
    w.session.picture.FromClip = true;
    w.clipboard.image = CoordinateImage(20, 20);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(edit, &right);
    EXPECT_EQ(w.session.library.PixNum, 0);
    EXPECT_FALSE(w.session.picture.FromClip);
    EXPECT_TRUE(w.form->Panel().BClip->isEnabled());
}

TEST(Loading, TheSizeSelectorDealsAndRedrawsThePreviewToTheNewSize)
{
    Photos w({{"a.jpg", {4000, 3000}}});
    w.form->Stage().ShowPix();
    w.form->SDownSMouseDown(w.form->Panel().SUpS);
    EXPECT_EQ(w.game().board().Cols(), 5);
    EXPECT_EQ(w.game().board().Rows(), 4);
    EXPECT_EQ(w.form->Panel().LSize->text(), "20 pieces");
    EXPECT_EQ(w.form->Board().PreviewBitmap().size(), QSize(w.game().geometry().PuzW, w.game().geometry().PuzH));
    w.form->SDownSMouseDown(w.form->Panel().SDownS);
    w.form->SDownSMouseDown(w.form->Panel().SDownS);
    EXPECT_EQ(w.game().PieceCount(), 16);
}
