// SPDX-License-Identifier: GPL-3.0-or-later
// Photos and folders opened from outside: the path the program starts with,
// and drops on the window. On real files in temporary folders; the photos'
// pictures come from the fake decoder.

#include "bmp_io.h"
#include "widgets.h"
#include "fakes.h"
#include "without_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// The path in the bytes the file system uses. The game's photo directory and the fake decoder's
// keys are std::string, so the tests compare paths byte for byte in this form; Local goes the
// other way, from these bytes to a URL.
std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The complete text of the error box, with the blank line between path and reason made of two CR
// LF pairs. The tests compare it for equality, so a change to the wording or the line ends must be
// made here too.
std::string CannotOpen(const std::string& path, const std::string& why)
{
    return "Cannot open " + path + "\r\n\r\n" + why;
}


// A data directory, and a folder of photos: a.jpg (400 x 300), b.jpg
// (500 x 300) and the .jpeg the scan does not take, c.jpeg (600 x 300).
struct Outside {
    DataDir data;
    // The folder is removed with this object, so an Outside has to be declared before the Started
    // that works in it and outlive it.
    QTemporaryDir photos;
    std::string Folder() const { return Native(photos.path()); }
    std::string Photo(const char* name) const { return Folder() + "/" + name; }

    // One zero byte is enough for a photo here because the pictures come from the decoder. The
    // length matters: a file of two zero bytes, such as fake.jpg further down, is refused as not
    // being a JPEG.
    Outside()
    {
        data.Prepare();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpeg"})
            WriteAll(Photo(name), {0});
    }
    // Each photo has a width of its own (400, 500, 600), so a comparison of pictures also tells
    // which photo was loaded. The keys are full paths, so a photo that is renamed needs a new
    // entry.
    void Fill(FakeDecoder& decoder) const
    {
        decoder.pictures[Photo("a.jpg")] = CoordinateImage(400, 300);
        decoder.pictures[Photo("b.jpg")] = CoordinateImage(500, 300);
        decoder.pictures[Photo("c.jpeg")] = CoordinateImage(600, 300);
    }
    // Settings without a saved puzzle, for a start in this folder.
    void StoreSettings(const std::string& photoDir) const
    {
        IniRec r = IniRec::NewBlock("/opt/morvane/");
        r.SetPhotoDir(photoDir);
        r.Seal();
        data.Store(r);
    }
    // Settings whose photo directory is another folder, with a saved puzzle
    // and its picture waiting.
    void StoreSavedPuzzle() const
    {
        // "/elsewhere" serves as a marker: a test that still finds it as the photo directory knows
        // that the path from outside was not taken.
        data.Store(SavedPuzzleBlock("/elsewhere"));
        SaveBmp(CoordinateImage(300, 200), data.bmp());
    }
};

// A start of the game with the path as its argument.
struct Started : Window {
    // The first half of a start. The decoder is filled and the path handed over before FormCreate,
    // because FormCreate already takes the path and stores its folder. An empty argument stands
    // for a start without a path.
    explicit Started(const Outside& o, const std::string& argument) : Window(o.data.dir())
    {
        o.Fill(decoder);
        form->Outside().SetOutsidePath(argument);
        form->FormCreate();
    }
    // The second half of a start, kept apart so that a test can look at what FormCreate stored
    // before any picture is loaded. The window has its size before FormActivate, which loads the
    // photo and fits the board to the room there is.
    void Activate()
    {
        Resize(1920, 1017);
        outlet.Guarded([&] { form->FormActivate(); });
    }
    // Reads the settings back from the file, not from the running game. A block that is not valid
    // fails the test but is still returned, so the checks of the caller run as well.
    IniRec OnDisk() const
    {
        // The qualified name is needed: inside this struct a plain OnDisk would find the member
        // itself, which takes no path.
        const IniRec r = morvane::test::OnDisk(session.paths.IniPath);
        EXPECT_TRUE(r.IsValid());
        return r;
    }
};

// The saved-puzzle fields of two blocks are the same.
void ExpectSameSavedPuzzle(const IniRec& a, const IniRec& b)
{
    // The photo directory is left out on purpose, since a run with an argument changes it while
    // the saved puzzle stays.
    EXPECT_EQ(a.HaveSaved(), b.HaveSaved());
    EXPECT_EQ(a.SavedCols(), b.SavedCols());
    EXPECT_EQ(a.SavedRows(), b.SavedRows());
    EXPECT_EQ(a.SavedPixW(), b.SavedPixW());
    EXPECT_EQ(a.SavedPixH(), b.SavedPixH());
    EXPECT_EQ(a.SavedPixName(), b.SavedPixName());
    // Compares the whole stored array, including the places past the last cell of the saved board.
    // ASSERT stops at the first difference, which keeps one wrong order from filling the log, and
    // leaves only this function.
    for (int i = 0; i < IniRec::SavedOrderCount; ++i)
        ASSERT_EQ(a.SavedOrder(i), b.SavedOrder(i)) << i;
}

} // namespace

TEST(Outside, AFolderOrAPhotoArgumentIsTakenAsTheChosenFolderAndShown)
{
    struct Case {
        const char* what;
        std::function<std::string(const Outside&)> argument;
        const char* shown; // the photo on show; nullptr for photo 0
    };
    const std::vector<Case> cases = {
        {"a folder", [](const Outside& o) { return o.Folder(); }, nullptr},
        {"a folder with a separator and dots", [](const Outside& o) { return o.Folder() + "/./"; }, nullptr},
        {"a photo", [](const Outside& o) { return o.Photo("b.jpg"); }, "b.jpg"},
        {"a photo named from the working directory",
         [](const Outside& o) {
             // Runs while the constructor's argument is being worked out, so the bare name is
             // resolved against the photos' folder during FormCreate.
             QDir::setCurrent(o.photos.path());
             return std::string("b.jpg");
         },
         "b.jpg"},
        {"a .jpeg photo, which the scan leaves out", [](const Outside& o) { return o.Photo("c.jpeg"); }, "c.jpeg"},
    };
    const QString cwd = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outside o;
        o.StoreSavedPuzzle();
        Started w(o, c.argument(o));
        // Back before Activate and before the temporary folder is removed. The game must have made
        // the path absolute by now: from here on "b.jpg" alone would lead nowhere.
        QDir::setCurrent(cwd);
        // Stored at once, before the scan of the start.
        EXPECT_EQ(w.game().options().photoDir, o.Folder());
        EXPECT_EQ(w.OnDisk().PhotoDir(), o.Folder());
        // Two files for every case: a.jpg and b.jpg. The title gives what the scan found, so it
        // stays at 2 even when c.jpeg is the photo asked for.
        EXPECT_EQ(w.form->windowTitle().toStdString(), o.Folder() + "     Found 2 files");
        w.Activate();
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(w.dialogs.errors.empty()) << w.dialogs.errors.front();
        EXPECT_TRUE(w.dialogs.reports.empty());
        // Setup mode, with the photo asked for, not the saved puzzle.
        EXPECT_TRUE(w.game().SetupMode());
        EXPECT_FALSE(w.form->Start().RestoreOld());
        const PhotoLibrary& lib = w.session.library;
        // For a folder the list itself is asked for its first photo, so the test does not depend
        // on the order of the scan.
        const std::string shown = c.shown ? o.Photo(c.shown) : lib.PhotoList.at(0);
        ASSERT_TRUE(lib.HasPhoto(lib.PixNum));
        // For c.jpeg this also shows that the photo was put into the list, although the scan
        // leaves it out: PixNum can only point at photos in the list.
        EXPECT_EQ(lib.PhotoList[static_cast<std::size_t>(lib.PixNum)], shown);
        EXPECT_EQ(w.session.picture.Pix, w.decoder.pictures[shown]);
        EXPECT_EQ(w.session.picture.Name, FileNamePart(shown));
        // PixNum counts from 0 and the caption from 1: PixNum 1 in a list of 2 reads "Picture
        // 2/2". Only the start is compared, because the folder and the name follow.
        EXPECT_TRUE(w.form->Panel().LPixNum->text().startsWith(
            QStringLiteral("Picture %1/%2\n").arg(lib.PixNum + 1).arg(lib.Count())))
            << w.form->Panel().LPixNum->text().toStdString();
        EXPECT_GT(w.game().geometry().PuzW, 0);
    }
}

TEST(Outside, APathThatCannotBeOpenedIsReportedAndTheStartGoesOnAsUsual)
{
    struct Case {
        const char* what;
        // Makes the path in the folder of the photos; returns it and the reason.
        std::function<std::pair<std::string, std::string>(const Outside&)> make;
    };
    const std::vector<Case> cases = {
        {"missing", [](const Outside& o) { return std::pair{o.Photo("gone.jpg"), std::string("There is no such file or folder.")}; }},
        {"not a photo's name",
         [](const Outside& o) {
             // The file exists and can be read, so its name is the only reason left to refuse it.
             WriteAll(o.Photo("notes.txt"), {'h', 'i'});
             return std::pair{o.Photo("notes.txt"), std::string("Only a JPEG photo (.jpg or .jpeg) or a folder can be opened.")};
         }},
        {"a pipe named as a photo",
         [](const Outside& o) {
             // The name is right and only the kind of file is wrong. Opening a pipe for reading
             // waits for a writer, and there is none here, so the game has to check the kind
             // before it opens the file or this test would hang.
             EXPECT_EQ(::mkfifo(o.Photo("pipe.jpg").c_str(), 0644), 0);
             return std::pair{o.Photo("pipe.jpg"), std::string("Only a JPEG photo (.jpg or .jpeg) or a folder can be opened.")};
         }},
        {"named as a photo but not a JPEG",
         [](const Outside& o) {
             WriteAll(o.Photo("fake.jpg"), {0, 0});
             return std::pair{o.Photo("fake.jpg"), std::string("Not a JPEG file: starts with 0x00 0x00")};
         }},
        {"a folder that cannot be read",
         [](const Outside& o) {
             const std::string dir = o.Folder() + "/locked";
             QDir().mkpath(QString::fromStdString(dir));
             ::chmod(dir.c_str(), 0);
             return std::pair{dir, std::string("The folder cannot be read.")};
         }},
        {"a folder too long for the settings",
         [](const Outside& o) {
             // The two names and their separators add 1 + 200 + 1 + 60 = 262 bytes to the folder's
             // path, which is over 255 wherever the temporary folder lies. Split in two, each name
             // stays within the 255 bytes that common file systems allow for one.
             const std::string dir = o.Folder() + "/" + std::string(200, 'x') + "/" + std::string(60, 'y');
             QDir().mkpath(QString::fromStdString(dir));
             return std::pair{dir, std::string("The folder's path is longer than the 255 bytes the settings can keep.")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outside o;
        o.StoreSavedPuzzle();
        // The path is made before the permissions below are set. The locked folder is not among
        // those opened up, so it keeps its mode 0 for the start.
        const auto [path, why] = c.make(o);
        // Everyone may pass through the folders and read the files, so the
        // start can run as another user than root.
        for (const QString& dir : {o.data.tmp.path(), QString::fromStdString(o.data.dir()), o.photos.path()})
            ::chmod(QFile::encodeName(dir).constData(), 0755);
        for (const std::string& f : {o.data.ini(), o.data.bmp()})
            ::chmod(f.c_str(), 0644);
        // A pointer, so that the window can be made inside the block without root and still be
        // used after it.
        std::unique_ptr<Started> w;
        {
            // Mode 0 does not stop root from reading a folder, so the start has to run as another
            // user for the locked folder to be refused. The block covers just the constructor,
            // where the path is opened; closing writes the settings into a folder that only its
            // owner may write to.
            const WithoutRoot user;
            if (!user.Failure().empty())
                MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("cannot give up root: " << user.Failure());
            w = std::make_unique<Started>(o, path);
        }
        ::chmod((o.Folder() + "/locked").c_str(), 0755);
        // ASSERT rather than EXPECT, because front() on an empty list is undefined.
        ASSERT_FALSE(w->dialogs.errors.empty());
        EXPECT_EQ(w->dialogs.errors.front(), CannotOpen(path, why));
        EXPECT_EQ(w->game().options().photoDir, "/elsewhere");
        // The saved puzzle is continued, as at any start.
        w->Activate();
        EXPECT_FALSE(w->game().SetupMode());
        EXPECT_EQ(w->form->Panel().LPixNum->text(), "Restored Picture= Beach.jpg");
        // Closing writes the settings, so the check after it shows that the refused path does not
        // reach the file by that way either.
        w->form->FormClose();
        EXPECT_EQ(w->OnDisk().PhotoDir(), "/elsewhere");
    }
}

TEST(Outside, ASavedPuzzleWaitsUntouchedWhileTheRunWithAnArgumentLeavesNoNewOne)
{
    struct Case {
        const char* what;
        std::function<void(Started&)> play;
    };
    const std::vector<Case> cases = {
        {"closed in setup", [](Started&) {}},
        {"played and left in setup",
         [](Started& w) {
             // The first click goes from setup into play, the second back to setup, so the game is
             // closed with no puzzle under way.
             w.form->BSelectClick();
             w.form->BSelectClick();
         }},
        {"played to the end",
         [](Started& w) {
             // Into play, then every piece at home on a board of the size just dealt. A solved
             // board is nothing to continue, so closing must not save it over the waiting puzzle.
             w.form->BSelectClick();
             w.HomeBoard(w.game().board().Cols(), w.game().board().Rows());
         }},
        {"a photo dropped in setup",
         [](Started& w) { w.outlet.Show(w.form->Outside().OpenFromOutside(w.session.library.PhotoList.at(1))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outside o;
        o.StoreSavedPuzzle();
        // Both the block and the picture are read before the run: a waiting puzzle is only of use
        // if the two still belong together afterwards.
        const IniRec before = o.data.OnDisk();
        const std::vector<uint8_t> picture = ReadAll(o.data.bmp());
        {
            // This window is gone before the next one starts, so the next start can know the
            // puzzle only from the files.
            Started w(o, o.Folder());
            w.Activate();
            c.play(w);
            w.form->FormClose();
            const IniRec after = w.OnDisk();
            ExpectSameSavedPuzzle(after, before);
            EXPECT_EQ(after.PhotoDir(), o.Folder());
            EXPECT_EQ(ReadAll(o.data.bmp()), picture);
        }
        // The next start without an argument continues it.
        Started next(o, "");
        next.Activate();
        EXPECT_FALSE(next.game().SetupMode());
        EXPECT_EQ(next.form->Panel().LPixNum->text(), "Restored Picture= Beach.jpg");
        // The first cell of the saved deal: the old order came back, and not just the old picture
        // with a new deal.
        EXPECT_EQ(next.game().board().Order()[0], 29);
    }
}

TEST(Outside, ANewUnfinishedPuzzleReplacesTheWaitingOne)
{
    Outside o;
    o.StoreSavedPuzzle();
    Started w(o, o.Photo("b.jpg"));
    w.Activate();
    w.form->BSelectClick();
    // The fit chooses the size of the board, so it is read here and not written into the test.
    const int cols = w.game().board().Cols();
    const int rows = w.game().board().Rows();
    // A known unfinished board: with the pieces at home, cell i holds piece i, and the swap leaves
    // only cells 0 and 1 wrong. That is why SavedOrder(0) must be 1 below. Without the swap the
    // board would be solved and the waiting puzzle would stay.
    w.HomeBoard(cols, rows);
    w.Swap(0, 1);
    w.form->FormClose();
    const IniRec after = w.OnDisk();
    EXPECT_TRUE(after.HaveSaved());
    EXPECT_EQ(after.SavedCols(), cols);
    EXPECT_EQ(after.SavedRows(), rows);
    EXPECT_EQ(after.SavedOrder(0), 1);
    EXPECT_EQ(after.SavedPixName(), "b.jpg");
    // 500 x 300 is b.jpg; the waiting puzzle's picture was 300 x 200, so the picture was replaced
    // together with the block.
    EXPECT_EQ(LoadBmp(o.data.bmp()), CoordinateImage(500, 300));
    // Once replaced, the run records as usual: back in setup, nothing is saved.
    w.form->BSelectClick();
    w.form->FormClose();
    // The opposite of a run that leaves setup unplayed or solved: there the waiting puzzle is
    // kept, here it is already gone and the entry is cleared.
    EXPECT_FALSE(w.OnDisk().HaveSaved());
}

namespace {

// Sends a drag over the window and its drop; whether each was accepted.
struct DropResult {
    bool enter, move, drop;
};
// The events go straight to the target, so no child under the point takes them first. All three
// are sent even if the first is refused, which a real drag would not do; this way each handler has
// to refuse on its own.
DropResult DragAndDrop(QWidget& target, QMimeData& data)
{
    const QPointF at(target.width() * 0.6, target.height() * 0.5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return {enter.isAccepted(), move.isAccepted(), drop.isAccepted()};
}

// The drag events hold a bare pointer to the data, so the caller has to keep the result until the
// last event is sent.
std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

QUrl Local(const std::string& path)
{
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
}

// Settings whose photo directory is another folder, holding one photo,
// before the game starts on it.
struct Elsewhere {
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::string photo = Native(dir.path()) + "/x.jpg";

    explicit Elsewhere(const Outside& o)
    {
        WriteAll(photo, {0});
        o.StoreSettings(Native(dir.path()));
    }
    // The game's decoder knows its photo.
    void Know(Started& w) const { w.decoder.pictures[photo] = CoordinateImage(300, 300); }
};

} // namespace

TEST(Outside, AFolderOrAPhotoDroppedInSetupIsOpened)
{
    // The null pointer stands for the folder itself. The cast gives the list a single element
    // type; a bare nullptr next to string literals would not compile.
    for (const char* photo : {static_cast<const char*>(nullptr), "b.jpg", "C.JPEG"}) {
        SCOPED_TRACE(photo ? photo : "the folder");
        Outside o;
        // The game starts in another folder, on its one photo.
        const Elsewhere other(o);
        Started w(o, "");
        other.Know(w);
        // The ending in capitals must count as a photo too. The file is renamed before the drop,
        // and the decoder gets an entry under the new path because it looks pictures up by path.
        if (photo && std::string(photo) == "C.JPEG") {
            QFile::rename(QString::fromStdString(o.Photo("c.jpeg")), QString::fromStdString(o.Photo("C.JPEG")));
            w.decoder.pictures[o.Photo("C.JPEG")] = CoordinateImage(600, 300);
        }
        w.Activate();
        // Checked separately because sendEvent reaches the window whatever this flag says, while
        // Qt offers real drags only to widgets that accept drops.
        EXPECT_TRUE(w.form->acceptDrops());
        const std::string path = photo ? o.Photo(photo) : o.Folder();
        const auto data = Urls({Local(path)});
        const DropResult r = DragAndDrop(*w.form, *data);
        EXPECT_TRUE(r.enter);
        EXPECT_TRUE(r.move);
        EXPECT_TRUE(r.drop);
        EXPECT_EQ(w.game().options().photoDir, o.Folder());
        EXPECT_EQ(w.OnDisk().PhotoDir(), o.Folder());
        EXPECT_EQ(w.form->windowTitle().toStdString(), o.Folder() + "     Found 2 files");
        const PhotoLibrary& lib = w.session.library;
        ASSERT_TRUE(lib.HasPhoto(lib.PixNum));
        const std::string shown = photo ? path : lib.PhotoList[0];
        EXPECT_EQ(lib.PhotoList[static_cast<std::size_t>(lib.PixNum)], shown);
        EXPECT_EQ(w.session.picture.Pix, w.decoder.pictures[shown]);
        EXPECT_TRUE(w.game().SetupMode());
        EXPECT_TRUE(w.form->Panel().LPixNum->text().startsWith(QStringLiteral("Picture %1/").arg(lib.PixNum + 1)));
        EXPECT_TRUE(w.dialogs.errors.empty()) << w.dialogs.errors.front();
    }
}

// Some programs offer their files while the drag moves but hand over
// nothing at the drop itself: the folder offered is opened all the same.
TEST(Outside, ADropThatComesBackEmptyOpensWhatTheDragOffered)
{
    Outside o;
    const Elsewhere other(o);
    Started w(o, "");
    other.Know(w);
    w.Activate();
    const auto offered = Urls({Local(o.Folder())});
    QMimeData empty;
    // The format is there but holds no bytes, so the data looks like a list of URLs and yields
    // none.
    empty.setData("text/uri-list", QByteArray());
    const QPointF at(w.form->width() * 0.6, w.form->height() * 0.5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, offered.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.form.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.form.get(), &drop);
    // No move was sent, so the window must have kept the offer from the enter event alone.
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(w.game().options().photoDir, o.Folder());

    // A drag that left the window offers nothing to a later drop.
    o.StoreSettings(Native(other.dir.path()));
    // The first drop stored the photos' folder, so the settings were put back for this start.
    // Otherwise the game would already be in that folder and a wrongly opened offer would not
    // show.
    Started again(o, "");
    other.Know(again);
    again.Activate();
    QDragEnterEvent enterAgain(at.toPoint(), Qt::CopyAction, offered.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(again.form.get(), &enterAgain);
    QDragLeaveEvent leave;
    // The leave event has to make the window forget the offer; the empty drop after it then has
    // nothing to fall back on.
    QCoreApplication::sendEvent(again.form.get(), &leave);
    QDropEvent late(at, Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(again.form.get(), &late);
    EXPECT_FALSE(late.isAccepted());
    EXPECT_EQ(again.game().options().photoDir, Native(other.dir.path()));
}

TEST(Outside, OtherDropsAndAnyDropInPlayAreRefused)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QMimeData>(const Outside&)> data;
        bool inPlay = false;
    };
    const std::vector<Case> cases = {
        {"a folder in play", [](const Outside& o) { return Urls({Local(o.Folder())}); }, true},
        {"a photo in play", [](const Outside& o) { return Urls({Local(o.Photo("a.jpg"))}); }, true},
        {"text",
         [](const Outside& o) {
             // The path is that of a folder that would open as a URL, so the refusal is due to its
             // coming as plain text.
             auto d = std::make_unique<QMimeData>();
             d->setText(QString::fromStdString(o.Folder()));
             return d;
         }},
        {"two photos", [](const Outside& o) { return Urls({Local(o.Photo("a.jpg")), Local(o.Photo("b.jpg"))}); }},
        {"another kind of file",
         [](const Outside& o) {
             WriteAll(o.Photo("picture.png"), {0});
             return Urls({Local(o.Photo("picture.png"))});
         }},
        {"a photo that is gone", [](const Outside& o) { return Urls({Local(o.Photo("gone.jpg"))}); }},
        {"a pipe named as a photo",
         [](const Outside& o) {
             EXPECT_EQ(::mkfifo(o.Photo("pipe.jpg").c_str(), 0644), 0);
             return Urls({Local(o.Photo("pipe.jpg"))});
         }},
        {"a photo on the web", [](const Outside&) { return Urls({QUrl("https://example.org/a.jpg")}); }},
        {"no URL at all", [](const Outside&) { return std::make_unique<QMimeData>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outside o;
        // The game starts in the photos' own folder, so a photo is on show whose replacement would
        // be noticed.
        o.StoreSettings(o.Folder());
        Started w(o, "");
        w.Activate();
        if (c.inPlay)
            w.form->BSelectClick();
        const std::string dirBefore = w.game().options().photoDir;
        const auto listBefore = w.session.library.PhotoList;
        const QImage shownBefore = w.session.picture.Pix;
        // Made only after the start, so the files that some cases add, such as pipe.jpg, are not
        // there when the folder is scanned.
        const auto data = c.data(o);
        const DropResult r = DragAndDrop(*w.form, *data);
        EXPECT_FALSE(r.enter);
        EXPECT_FALSE(r.move);
        EXPECT_FALSE(r.drop);
        EXPECT_EQ(w.game().options().photoDir, dirBefore);
        EXPECT_EQ(w.session.library.PhotoList, listBefore);
        EXPECT_EQ(w.session.picture.Pix, shownBefore);
        EXPECT_EQ(w.game().SetupMode(), !c.inPlay);
        // A refused drop stays silent, unlike a bad path at the start, which is reported in an
        // error box.
        EXPECT_TRUE(w.dialogs.errors.empty());
    }
}
