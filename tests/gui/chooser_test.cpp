// SPDX-License-Identifier: GPL-3.0-or-later
// The photo chooser: opened by O, Ctrl+O and a click on the photo caption;
// a photo chosen does what a step that lands on it does, in setup and in
// play; Escape changes nothing; a photo gone since the scan; its folder
// button; what a screen reader reads of it; 20,000 photos; the thumbnails
// of photos scrolled away.

#include "fakes.h"
#include "messages.h"
#include "photo_chooser.h"
#include "widgets.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// A plain picture of its own colour for each photo, so that the preview
// tells which photo it was made from.
QImage PictureOf(int i)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(30 * i % 256, 255 - 30 * i % 256, 90));
    return picture;
}

// A window in setup on a folder of photos (files on disk that the fake
// decoder knows), scanned as the game scans, showing its first photo.
struct ChooserWindow : Window {
    QTemporaryDir folder;
    std::vector<std::string> names;

    explicit ChooserWindow(std::vector<std::string> photoNames = {"Beach.jpg", "Dunes.jpg", "Harbour.jpg",
                                                                  "Trip/Lighthouse.jpg", "Trip/Pier.jpg"})
        : names(std::move(photoNames))
    {
        Resize(1920, 1017);
        game().SetPhotoDir(QFile::encodeName(folder.path()).toStdString());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string path = Path(names[i]);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            WriteAll(path, {0});
            decoder.pictures[path] = PictureOf(static_cast<int>(i));
        }
        EXPECT_FALSE(session.library.Scan(game().options(), session.random, session.clock));
        form->Stage().SetMode(true);
        form->Stage().ShowPix();
    }
    std::string Path(const std::string& name) const { return session.game.options().photoDir + "/" + name; }
    int IndexOf(const std::string& name) const
    {
        const auto& list = session.library.PhotoList;
        return static_cast<int>(std::find(list.begin(), list.end(), Path(name)) - list.begin());
    }
    PhotoChooser& Open()
    {
        form->LPixNumClick();
        EXPECT_TRUE(form->ChooserWindow() && form->ChooserWindow()->isVisible());
        return *form->ChooserWindow();
    }
    // What a step shows: the photo, its caption, the score, the clipboard
    // button, and the preview's colour.
    struct Shown {
        int pixNum;
        bool fromClip;
        QString caption;
        QString score;
        bool clipEnabled;
        QRgb preview;
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const
    {
        const QImage& preview = form->Board().PreviewBitmap();
        // Each window has a folder of its own; the caption names it.
        QString caption = form->Panel().LPixNum->text();
        caption.replace(FromNative(session.game.options().photoDir), "FOLDER");
        return {session.library.PixNum,
                session.picture.FromClip,
                caption,
                form->Panel().LScore->text(),
                form->Panel().BClip->isEnabled(),
                preview.isNull() ? 0u : preview.pixel(preview.width() / 2, preview.height() / 2)};
    }
};

void PrintTo(const ChooserWindow::Shown& s, std::ostream* os)
{
    *os << "photo " << s.pixNum << (s.fromClip ? " from the clipboard" : "") << ", caption \""
        << s.caption.toStdString() << "\", score \"" << s.score.toStdString() << "\", clipboard button "
        << (s.clipEnabled ? "on" : "off") << ", preview #" << std::hex << s.preview << std::dec;
}

// Types into the chooser's search field and presses Return there.
void Choose(PhotoChooser& chooser, const QString& typed)
{
    QTest::keyClicks(chooser.SearchField(), typed);
    QTest::keyClick(chooser.SearchField(), Qt::Key_Return);
}

} // namespace

TEST(PhotoChooser, ChoosingAPhotoInSetupDoesWhatTheArrowThatLandsOnItDoes)
{
    ChooserWindow chosen, stepped;
    const int lighthouse = chosen.IndexOf("Trip/Lighthouse.jpg");
    ASSERT_GT(lighthouse, 0);
    // A clipboard picture on show with a move counted: a step leaves both.
    for (ChooserWindow* w : {&chosen, &stepped}) {
        w->clipboard.image = PictureOf(9);
        w->form->BClipClick();
        ASSERT_TRUE(w->session.picture.FromClip);
        w->form->Panel().BClip->setEnabled(false);
        w->SetMoves(3);
    }

    Choose(chosen.Open(), "LIGHT");
    stepped.session.library.PixNum = lighthouse - 1;
    stepped.form->Stage().StepPix(true);

    EXPECT_FALSE(chosen.form->ChooserWindow()->isVisible());
    EXPECT_EQ(chosen.Now(), stepped.Now());
    EXPECT_EQ(chosen.Now().pixNum, lighthouse);
    EXPECT_EQ(chosen.Now().preview, PictureOf(lighthouse).pixel(0, 0));
    EXPECT_EQ(chosen.decoder.decoded.back(), chosen.Path("Trip/Lighthouse.jpg"));
    EXPECT_TRUE(chosen.dialogs.errors.empty());
    // Its neighbours are read ahead, as after a step.
    for (const int neighbour : {lighthouse - 1, lighthouse + 1})
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return chosen.decoder.ReadInBackground(chosen.session.library.PhotoList[std::size_t(neighbour)]);
        }, 10000)) << neighbour;
}

TEST(PhotoChooser, ChoosingAPhotoInPlayDealsItInPlay)
{
    ChooserWindow w;
    w.form->Stage().SwitchMode();
    ASSERT_FALSE(w.game().SetupMode());
    w.SetMoves(5);
    const QString before = w.form->Panel().LPixNum->text();

    // Typing in the list goes on in the search field; a double click chooses too.
    PhotoChooser& chooser = w.Open();
    chooser.List()->setFocus();
    QTest::keyClicks(chooser.List(), "pier");
    EXPECT_EQ(chooser.SearchField()->text(), "pier");
    ASSERT_EQ(chooser.List()->model()->rowCount(), 1);
    const QRect item = chooser.List()->visualRect(chooser.List()->model()->index(0, 0));
    // A widget's double click comes after the press and release of the first click.
    QTest::mouseClick(chooser.List()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(chooser.List()->viewport(), Qt::LeftButton, {}, item.center());

    const int pier = w.IndexOf("Trip/Pier.jpg");
    EXPECT_EQ(w.session.library.PixNum, pier);
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_NE(w.form->Panel().LPixNum->text(), before);
    EXPECT_TRUE(w.form->Panel().LPixNum->text().startsWith(QStringLiteral("Picture %1/5").arg(pier + 1)));
    EXPECT_EQ(w.game().Moves(), 0);
    EXPECT_GT(w.game().board().CountWrong(), 0) << "a new deal, shuffled";
    EXPECT_EQ(w.form->Board().PreviewBitmap().pixel(5, 5), PictureOf(pier).pixel(0, 0));
}

TEST(PhotoChooser, EscapeClosesItWithoutAChange)
{
    for (const bool setup : {true, false}) {
        SCOPED_TRACE(setup ? "setup" : "play");
        ChooserWindow w;
        if (!setup)
            w.form->Stage().SwitchMode();
        w.SetMoves(4);
        const auto before = w.Now();
        const std::vector<int16_t> order(w.game().board().Order().begin(), w.game().board().Order().end());
        const std::size_t loads = w.decoder.decoded.size();

        PhotoChooser& chooser = w.Open();
        QTest::keyClicks(chooser.SearchField(), "dun");
        QTest::keyClick(chooser.SearchField(), Qt::Key_Down);
        QTest::keyClick(chooser.SearchField(), Qt::Key_Escape);

        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(w.Now(), before);
        EXPECT_EQ(w.game().Moves(), 4);
        EXPECT_EQ(std::vector<int16_t>(w.game().board().Order().begin(), w.game().board().Order().end()), order);
        EXPECT_EQ(w.decoder.decoded.size(), loads);
    }
}

TEST(PhotoChooser, OAndCtrlOAndAClickOnTheCaptionOpenItOnTheCurrentPhotoInEitherMode)
{
    const struct {
        const char* what;
        std::function<void(TForm1&)> open;
    } ways[] = {
        {"O", [](TForm1& f) { QTest::keyClick(&f, Qt::Key_O); }},
        {"Ctrl+O", [](TForm1& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier); }},
        {"a click on the caption", [](TForm1& f) { QTest::mouseClick(f.Panel().LPixNum, Qt::LeftButton); }},
    };
    for (const auto& way : ways)
        for (const bool setup : {true, false}) {
            SCOPED_TRACE(std::string(way.what) + (setup ? " in setup" : " in play"));
            ChooserWindow w;
            w.session.library.PixNum = 3;
            w.form->Stage().ShowPix();
            if (!setup)
                w.form->Stage().SwitchMode();
            w.form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
            way.open(*w.form);
            PhotoChooser* chooser = w.form->ChooserWindow();
            ASSERT_TRUE(chooser);
            EXPECT_TRUE(chooser->isVisible());
            EXPECT_EQ(chooser->SelectedIndex(), 3);
            EXPECT_EQ(chooser->SearchField()->text(), "");
            chooser->reject();
        }
}

TEST(PhotoChooser, APhotoGoneSinceTheScanShowsItsNameAndAMarkAndIsRefusedAsAStepRefusesIt)
{
    ChooserWindow w;
    const std::string gone = w.Path("Harbour.jpg");
    std::filesystem::remove(gone);
    w.decoder.pictures.erase(gone);

    PhotoChooser& chooser = w.Open();
    chooser.resize(1200, 900);
    QSignalSpy inView(&chooser, &PhotoChooser::thumbnailsInView);
    ASSERT_TRUE(inView.wait(10000));
    const QAbstractItemModel* m = chooser.List()->model();
    ASSERT_EQ(m->rowCount(), 5);
    for (int row = 0; row < m->rowCount(); ++row) {
        const QModelIndex item = m->index(row, 0);
        const bool isGone = item.data(PhotoChooser::NameRole).toString() == "Harbour.jpg";
        EXPECT_EQ(item.data(PhotoChooser::ThumbnailRole).toInt(),
                  int(isGone ? PhotoChooser::Thumbnail::Unreadable : PhotoChooser::Thumbnail::Shown))
            << item.data().toString().toStdString();
        if (!isGone) {
            const QPixmap thumbnail = item.data(Qt::DecorationRole).value<QPixmap>();
            EXPECT_EQ(thumbnail.size(), QSize(128, 96));
        }
    }
    EXPECT_TRUE(w.dialogs.errors.empty()) << w.dialogs.errors.front();

    const auto before = w.Now();
    Choose(chooser, "harb");
    EXPECT_EQ(w.session.library.PixNum, w.IndexOf("Harbour.jpg"));
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_EQ(w.dialogs.errors[0].rfind("File Error with " + gone, 0), 0u) << w.dialogs.errors[0];
    EXPECT_EQ(w.Now().caption, before.caption);
    EXPECT_EQ(w.Now().preview, before.preview);
}

TEST(PhotoChooser, TheKeysMoveTheSelectionAndEachItemReadsItsNameAndPlace)
{
    std::vector<std::string> names{"Beach.jpg", "Trip/Pier.jpg"};
    for (int i = 10; i < 70; ++i)
        names.push_back("Dune" + std::to_string(i) + ".jpg");
    ChooserWindow w(names);
    PhotoChooser& chooser = w.Open();
    chooser.resize(1200, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QLineEdit* search = chooser.SearchField();
    QListView* list = chooser.List();
    const QAbstractItemModel* m = list->model();
    const int last = m->rowCount() - 1;

    // Named for a screen reader: the window, the list and the search field.
    EXPECT_FALSE(chooser.accessibleName().isEmpty());
    EXPECT_EQ(list->accessibleName(), "Photos");
    EXPECT_FALSE(search->accessibleName().isEmpty());
    const QList<QLabel*> labels = chooser.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [search](QLabel* l) { return l->buddy() == search; }));
    EXPECT_EQ(m->index(0, 0).data(Qt::AccessibleTextRole).toString(), "Beach.jpg, picture 1 of 62");
    EXPECT_EQ(m->index(last, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Trip/Pier.jpg, picture %1 of 62").arg(w.IndexOf("Trip/Pier.jpg") + 1));

    // The grid's columns: the items on the first item's line.
    int columns = 0;
    while (list->visualRect(m->index(columns, 0)).top() == list->visualRect(m->index(0, 0)).top())
        ++columns;
    ASSERT_GT(columns, 1);
    const struct {
        Qt::Key key;
        int row; // -1: a page down, in the same column
    } keys[] = {{Qt::Key_End, last}, {Qt::Key_Home, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 1 + columns},
                {Qt::Key_Up, 1}, {Qt::Key_Left, 0}, {Qt::Key_PageDown, -1}, {Qt::Key_PageUp, 0}};
    for (const auto& k : keys) {
        QTest::keyClick(search, k.key);
        const int row = list->currentIndex().row();
        const std::string name = QKeySequence(k.key).toString().toStdString();
        if (k.row >= 0) {
            EXPECT_EQ(row, k.row) << name;
        } else {
            EXPECT_GT(row, columns) << name;
            EXPECT_EQ(row % columns, 0) << name;
        }
        EXPECT_EQ(chooser.SelectedIndex(), m->index(row, 0).data(PhotoChooser::IndexRole).toInt()) << name;
        EXPECT_TRUE(search->hasFocus()) << name;
    }
    // The search keeps the selection while it shows the photo.
    QTest::keyClick(search, Qt::Key_End);
    QTest::keyClicks(search, "TRIP");
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(chooser.SelectedIndex(), w.IndexOf("Trip/Pier.jpg"));
    EXPECT_EQ(chooser.CountLabel()->text(), "1 of 62 photos");
    QTest::keyClicks(search, "x");
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(chooser.SelectedIndex(), -1);
    // Nothing to choose: Return does nothing.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(chooser.isVisible());
}

TEST(PhotoChooser, ItsFolderButtonTakesAnotherFolderAsTheSettingsDialogDoes)
{
    ChooserWindow w;
    QTemporaryDir other;
    for (const char* name : {"a.jpg", "b.JPG", "c.png"})
        WriteAll((other.path() + "/" + name).toStdString(), {0});
    PhotoChooser& chooser = w.Open();

    // A path longer than the settings file keeps is refused, the folder kept.
    const std::string before = w.game().options().photoDir;
    w.dialogs.directory = "/" + std::string(PhotoDirMax + 10, 'd');
    QTest::mouseClick(chooser.FolderButton(), Qt::LeftButton);
    EXPECT_EQ(w.dialogs.errors, std::vector<std::string>{message::FolderTooLong(*w.dialogs.directory, PhotoDirMax)});
    EXPECT_EQ(w.game().options().photoDir, before);
    EXPECT_EQ(chooser.List()->model()->rowCount(), 5);

    // Cancelled: nothing changes.
    w.dialogs.directory.reset();
    QTest::mouseClick(chooser.FolderButton(), Qt::LeftButton);
    EXPECT_EQ(chooser.List()->model()->rowCount(), 5);

    w.dialogs.directory = QFile::encodeName(other.path()).toStdString();
    QTest::mouseClick(chooser.FolderButton(), Qt::LeftButton);
    EXPECT_EQ(w.game().options().photoDir, *w.dialogs.directory);
    EXPECT_EQ(w.session.library.Count(), 2);
    EXPECT_TRUE(w.form->windowTitle().contains("Found 2 files")) << w.form->windowTitle().toStdString();
    ASSERT_EQ(chooser.List()->model()->rowCount(), 2);
    EXPECT_EQ(chooser.List()->model()->index(1, 0).data().toString(), "b.JPG");
    EXPECT_TRUE(chooser.isVisible());
}

TEST(PhotoChooser, TwentyThousandPhotosOpenOnTheCurrentOneAndOnlyThoseInViewAreRead)
{
    Window w;
    w.Resize(1920, 1017);
    auto& lib = w.session.library;
    for (int i = 0; i < 20000; ++i)
        lib.PhotoList.push_back("/p/Album" + std::to_string(i / 500) + "/IMG_" + std::to_string(10000 + i) + ".jpg");
    w.game().SetPhotoDir("/p");
    lib.PixNum = 12345;
    w.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));

    w.form->LPixNumClick();
    PhotoChooser& chooser = *w.form->ChooserWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(chooser.SelectedIndex(), 12345);
    EXPECT_EQ(chooser.List()->model()->rowCount(), 20000);
    const QRect current = chooser.List()->visualRect(chooser.List()->currentIndex());
    EXPECT_TRUE(chooser.List()->viewport()->rect().contains(current)) << current.y();

    // The files are not there: every thumbnail in view comes back unreadable,
    // and no more than a page either side of the view was asked for.
    QSignalSpy inView(&chooser, &PhotoChooser::thumbnailsInView);
    ASSERT_TRUE(inView.wait(10000));
    QTest::qWait(200);
    const int asked = w.decoder.ReadsInBackground();
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 300);
    EXPECT_TRUE(w.decoder.ReadInBackground(lib.PhotoList[12345]));

    Choose(chooser, "img_29999");
    EXPECT_EQ(lib.PixNum, 19999);
}

namespace {

// Reads that wait until the test lets them go; none finds a photo.
class HeldDecoder : public PictureDecoder {
public:
    std::atomic<bool> go{false};
    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            std::lock_guard lock(mutex_);
            read_.push_back(path);
        }
        throw FileError::CannotRead(path, "No such file or directory");
    }
    std::vector<std::string> Read()
    {
        std::lock_guard lock(mutex_);
        return read_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> read_;
};

} // namespace

TEST(PhotoChooser, TheThumbnailsOfPhotosScrolledAwayAreNotRead)
{
    HeldDecoder decoder;
    PhotoChooser chooser(decoder, [](QPainter&, const QRect&) {});
    PhotoLibrary lib;
    for (int i = 0; i < 2000; ++i)
        lib.PhotoList.push_back("/p/IMG_" + std::to_string(10000 + i) + ".jpg");
    chooser.ShowPhotos(lib, "/p");
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // The top's thumbnails asked for, the first of them under way and held.
    QTest::qWait(50);
    chooser.List()->scrollToBottom();
    QSignalSpy inView(&chooser, &PhotoChooser::thumbnailsInView);
    QTest::qWait(50);
    decoder.go = true;
    ASSERT_TRUE(inView.wait(10000));

    // At most the one under way of the top; those at the bottom all.
    int top = 0, bottom = 0;
    for (const std::string& path : decoder.Read())
        (std::stoi(path.substr(7, 5)) < 10100 ? top : bottom) += 1;
    EXPECT_LE(top, 1);
    EXPECT_GT(bottom, 5);
    const QModelIndex last = chooser.List()->model()->index(1999, 0);
    EXPECT_EQ(last.data(PhotoChooser::ThumbnailRole).toInt(), int(PhotoChooser::Thumbnail::Unreadable));
}
