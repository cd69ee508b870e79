// SPDX-License-Identifier: GPL-3.0-or-later
// Loading pictures into the window: every failure of a load and what stays,
// the clipboard, stepping through the photos and the keys.

#include "picture_scale.h"
#include "widgets.h"
#include "fakes.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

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

namespace {

// Two photos, the second slow to decode, the first on show.
struct WithASlowPhoto : Photos {
    std::shared_ptr<SlowDecode> slow = std::make_shared<SlowDecode>();
    WithASlowPhoto() : Photos({{"a.jpg", {400, 300}}, {"slow.jpg", {1600, 1200}}})
    {
        decoder.slow[paths[1]] = slow;
        game().SetOption(Option::Lock, false);
        form->Stage().ShowPix();
    }
    ~WithASlowPhoto() { slow->gate.Open(); }
    // Until the window has taken what became of the sharp picture.
    bool SharpeningEnds()
    {
        slow->gate.Open();
        return QTest::qWaitFor([&] { return !form->Pictures().Sharpening(); }, 10000);
    }
};

} // namespace

TEST(Loading, ASlowPhotoShowsItsFirstLookAtOnceAndSharpensInPlace)
{
    WithASlowPhoto w;
    const Picture& pic = w.session.picture;
    w.form->Stage().StepPix(true);
    // Taken at once, without its decode: an eighth of the photo, measured
    // and fitted as the whole photo.
    EXPECT_FALSE(pic.Sharp);
    EXPECT_EQ(pic.Pix.size(), QSize(200, 150));
    EXPECT_EQ(pic.PixArea, 1600 * 1200);
    EXPECT_EQ(w.form->Panel().LPixNum->text().toStdString(),
              "Picture 2/2\n\n" + w.game().options().photoDir + "\n\nslow");
    EXPECT_TRUE(w.dialogs.errors.empty());
    // A save meanwhile keeps the whole photo, not its first look.
    QImage whole;
    const std::atomic<bool> cancel{false};
    pic.WholeInParts()([&](const QImage& part, QPoint) { whole = part; }, cancel);
    EXPECT_EQ(whole, CoordinateImage(1600, 1200));

    // Play goes on on the first look.
    w.form->Stage().SetMode(false);
    w.Click(0);
    w.Click(1);
    ASSERT_EQ(w.game().Moves(), 1);
    const std::vector<int16_t> order(w.game().board().Order().begin(), w.game().board().Order().end());
    const Geometry geometry = w.game().geometry();
    const QImage coarse = w.form->Board().PuzzleBitmap();

    ASSERT_TRUE(w.SharpeningEnds());
    EXPECT_TRUE(pic.Sharp);
    EXPECT_EQ(pic.Pix, CoordinateImage(1600, 1200));
    // The same deal, moves and board, drawn again from the sharp picture.
    EXPECT_EQ(std::vector<int16_t>(w.game().board().Order().begin(), w.game().board().Order().end()), order);
    EXPECT_EQ(w.game().Moves(), 1);
    EXPECT_EQ(w.game().geometry().PuzW, geometry.PuzW);
    EXPECT_EQ(w.game().geometry().PuzH, geometry.PuzH);
    EXPECT_EQ(w.form->Board().PreviewBitmap(), ScalePicture(pic.Pix, geometry.PuzW, geometry.PuzH));
    const QImage sharp = w.form->Board().PuzzleBitmap();
    EXPECT_NE(sharp, coarse);
    w.game().Redraw();
    EXPECT_EQ(w.form->Board().PuzzleBitmap(), sharp);
    EXPECT_TRUE(w.dialogs.errors.empty());
    EXPECT_TRUE(w.dialogs.reports.empty());
}

TEST(Loading, ASharpPictureThatFailsIsReportedAndTheFirstLookStays)
{
    WithASlowPhoto w;
    w.slow->fail = true;
    w.form->Stage().StepPix(true);
    const QImage look = w.session.picture.Pix;
    ASSERT_TRUE(w.SharpeningEnds());
    ASSERT_EQ(w.dialogs.reports.size(), 1u);
    EXPECT_EQ(w.dialogs.reports.back(), "slow.jpg cannot be read: Premature end of JPEG file");
    EXPECT_FALSE(w.session.picture.Sharp);
    EXPECT_EQ(w.session.picture.Pix, look);
}

TEST(Loading, ASharpPictureThatComesAfterAStepAwayIsLeft)
{
    WithASlowPhoto w;
    w.form->Stage().StepPix(true);
    w.form->Stage().StepPix(true); // back to the first
    ASSERT_TRUE(w.SharpeningEnds());
    QTest::qWait(50);
    EXPECT_TRUE(w.session.picture.Sharp);
    EXPECT_EQ(w.session.picture.Pix, CoordinateImage(400, 300));
    EXPECT_TRUE(w.dialogs.reports.empty());
}

TEST(Loading, ASlowPhotoAloneInItsFolderSharpensToo)
{
    // With no neighbours to decode, the background is cleared after the
    // load: the sharpening stays.
    Photos w({{"slow.jpg", {1600, 1200}}});
    auto slow = std::make_shared<SlowDecode>();
    w.decoder.slow[w.paths[0]] = slow;
    w.form->Stage().ShowPix();
    EXPECT_FALSE(w.session.picture.Sharp);
    slow->gate.Open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.session.picture.Sharp; }, 10000));
    EXPECT_EQ(w.session.picture.Pix, CoordinateImage(1600, 1200));
}
