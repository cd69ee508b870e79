// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input from outside met by the whole window on real files: odd photos and
// photo names, a saved picture or settings file of the wrong kind, and a data
// directory the game may not write. Each case is a row of docs/robustness.md.

#include "bytes_read.h"
#include "bmp_io.h"
#include "jpeg_loader.h"
#include "widgets.h"
#include "fakes.h"
#include "bmp_bytes.h"
#include "without_root.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// The JPEG with the size its frame header declares changed.
Bytes WithDeclaredSize(Bytes jpeg, int width, int height)
{
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

Bytes Bmp(const QImage& image)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/p.bmp";
    SaveBmp(image, path);
    return ReadAll(path);
}



IniRec SettingsBlock(const std::string& photoDir)
{
    IniRec r = IniRec::NewBlock(photoDir);
    r.SetDeepOn(false);
    r.Seal();
    return r;
}


IniRec FreshBlock()
{
    IniRec r = IniRec::NewBlock("/opt/morvane/");
    r.Seal();
    return r;
}

const std::string IniErrorStart = "Could not create Intialization File";

std::string IniError(const std::string& path, const std::string& reason)
{
    return IniErrorStart + "\r\n\r\n(" + path + " )\r\n\r\nMorvane.ini could not be saved: " + reason;
}

std::string NewIniMessage(const std::string& path)
{
    return "New Initialization File Created\r\n\r\n(" + path + " )";
}

// The real decoder, telling which photos the background has begun to read.
class WatchedDecoder : public PictureDecoder {
public:
    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        if (std::this_thread::get_id() != game_) {
            std::lock_guard lock(mutex_);
            background_.push_back(path);
        }
        return real_.Read(path);
    }
    bool ReadInBackground(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return std::find(background_.begin(), background_.end(), path) != background_.end();
    }

private:
    JpegDecoder real_;
    std::mutex mutex_;
    std::vector<std::string> background_;
    const std::thread::id game_ = std::this_thread::get_id();
};

} // namespace

TEST(Robustness, EveryPhotoOfAFolderOfOddFilesLoadsOrIsReported)
{
    ScratchDir photos;
    const std::string& dir = photos.Path();
    const QImage picture = CoordinateImage(300, 200);
    const Bytes good = Jpeg(picture);
    Bytes cut = good;
    cut.resize(good.size() / 2);

    // A message names a file the game refuses; none means it loads.
    const struct {
        const char* name;
        Bytes content;
        const char* report;
    } files[] = {
        {"Beach Day 1.jpg", good, nullptr},
        {"caf\xe9 \xff.jpg", good, nullptr},
        {"<b>Bold<br>&amp;.jpg", good, nullptr},
        {"truncated.jpg", cut, "truncated.jpg cannot be read: Premature end of JPEG file"},
        {"empty.jpg", {}, "empty.jpg cannot be read: Empty input file"},
        {"bitmap.jpg", Bmp(picture), "bitmap.jpg cannot be read: Not a JPEG file: starts with 0x42 0x4d"},
        {"huge.jpg", WithDeclaredSize(good, 65000, 65000),
         "huge.jpg cannot be read: The picture is too large: 65000 x 65000 pixels (at most 268435456 pixels)"},
    };
    for (const auto& f : files)
        WriteAll(dir + "/" + f.name, f.content);
    // Not photos, whatever their names say.
    ASSERT_EQ(::mkdir((dir + "/folder.jpg").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir + "/fifo.jpg").c_str(), 0644), 0);
    WriteAll(dir + "/notes.txt", good);

    DataDir data;
    data.Store(SettingsBlock(dir));
    RealWindow w(data.dir());
    w.form->FormCreate();
    ASSERT_TRUE(w.dialogs.errors.empty());
    PhotoLibrary& library = w.session.library;
    ASSERT_EQ(library.Count(), static_cast<int>(std::size(files)));
    w.form->Stage().SetMode(true);

    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = dir + "/" + f.name;
        const auto it = std::find(library.PhotoList.begin(), library.PhotoList.end(), path);
        ASSERT_NE(it, library.PhotoList.end());
        library.PixNum = static_cast<int32_t>(it - library.PhotoList.begin());
        // A known picture first, so that a refused one shows it is kept.
        w.session.picture.Pix = CoordinateImage(120, 100);
        const QString caption = w.form->Panel().LPixNum->text();
        w.dialogs.reports.clear();
        w.outlet.Guarded([&] { w.form->Stage().ShowPix(); });
        if (f.report) {
            EXPECT_EQ(w.dialogs.reports, std::vector<std::string>{f.report});
            EXPECT_EQ(w.session.picture.Pix.size(), QSize(120, 100));
            EXPECT_EQ(w.form->Panel().LPixNum->text(), caption);
        } else {
            EXPECT_TRUE(w.dialogs.reports.empty()) << w.dialogs.reports.front();
            EXPECT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
            // The name as it is, also where it looks like markup or is not UTF-8.
            std::string title = f.name;
            title.resize(title.size() - 4);
            EXPECT_TRUE(w.form->Panel().LPixNum->text().endsWith("\n" + FromNative(title)))
                << w.form->Panel().LPixNum->text().toStdString();
        }
        EXPECT_TRUE(w.dialogs.errors.empty());
        EXPECT_TRUE(w.session.game.SetupMode());
    }
}

// A photo shown from a reduced decode is saved whole, byte for byte as the
// game saves the photo decoded whole, from the bytes read when it was
// shown: a file changed on disk since changes nothing.
TEST(Robustness, AnUnfinishedPuzzleOfAReducedPhotoSavesTheWholePhotoAsRead)
{
    ScratchDir photos;
    const std::string path = photos.Path() + "/Harbour.jpg";
    WriteAll(path, Jpeg(CoordinateImage(2400, 1800)));
    QTemporaryDir scratch;
    const std::string expected = scratch.path().toStdString() + "/whole.bmp";
    SaveBmp(DecodeJpeg(ReadJpegFile(path)), expected);

    DataDir data;
    data.Store(SettingsBlock(photos.Path()));
    RealWindow w(data.dir());
    // The largest 4:3 puzzle at 800 x 600 is 684 x 513: 3/8 of the photo covers it.
    w.form->resize(800, 600);
    w.form->FormResize();
    w.form->FormCreate();
    ASSERT_TRUE(w.dialogs.errors.empty());
    w.form->Stage().SetMode(true);
    w.form->Stage().ShowPix();
    ASSERT_EQ(w.session.picture.Pix.size(), QSize(900, 675)) << "the photo was not decoded reduced";
    ASSERT_EQ(w.session.picture.PixArea, 2400 * 1800);

    w.form->BSelectClick();
    Game& game = w.session.game;
    std::vector<int16_t> order(game.board().Order().begin(), game.board().Order().begin() + game.PieceCount());
    std::swap(order[0], order[1]);
    game.ContinuePuzzle(game.board().Cols(), game.board().Rows(), order);
    WriteAll(path, Jpeg(CoordinateImage(2400, 1800).mirrored(true, false)));
    w.form->FormClose();

    const IniRec onDisk = data.OnDisk();
    ASSERT_TRUE(onDisk.HaveSaved());
    EXPECT_EQ(onDisk.SavedPixW(), 2400);
    EXPECT_EQ(onDisk.SavedPixH(), 1800);
    EXPECT_TRUE(ReadAll(data.bmp()) == ReadAll(expected));
}

TEST(Robustness, APhotoReplacedAfterTheScanIsReportedWithoutWaiting)
{
    ScratchDir photos;
    const std::string& dir = photos.Path();
    // What a listed photo became before it was shown.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string report; // through the general error report
        bool fileError;     // the error box "File Error with ... Is a directory"
    } cases[] = {
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, "", true},
        // Opening a pipe for reading waits for a writer that never comes.
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
         "photo.jpg cannot be read: Not a regular file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/photo.jpg";
        std::filesystem::remove_all(path);
        c.make(path);
        RealWindow real("/nonexistent/Morvane/");
        real.session.library.PhotoList = {path};
        real.session.library.PixNum = 0;
        real.session.picture.Pix = CoordinateImage(120, 100);
        real.form->Stage().SetMode(true);
        real.outlet.Guarded([&] { real.form->Stage().ShowPix(); });
        if (c.fileError)
            EXPECT_EQ(real.dialogs.errors,
                      std::vector<std::string>{"File Error with " + path + "\r\n\r\nIs a directory"});
        else
            EXPECT_EQ(real.dialogs.reports, std::vector<std::string>{c.report});
        EXPECT_EQ(real.session.picture.Pix.size(), QSize(120, 100));
    }
}

// A file far larger than any photo (a video or a disk image named .jpg; here
// a photo that a hole of 4 GiB follows) is never read: not by the
// background as the neighbour of the photo on show, not by the step to it,
// which refuses it at once saying why, and not when it is opened from
// outside.
TEST(Robustness, AFileLargerThanAnyPhotoIsRefusedWithoutBeingRead)
{
    ScratchDir photos;
    const std::string& dir = photos.Path();
    // In the folder's order: shown, its next neighbour, its previous one.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteAll(dir + "/" + name, Jpeg(CoordinateImage(300, 200)));
    const std::string huge = dir + "/b.jpg";
    std::filesystem::resize_file(huge, uint64_t(4) << 30);
    const std::string why = "The file holds 4096 MB, more than the 256 MB of the largest photo the game reads.";

    DataDir data;
    data.Store(SettingsBlock(dir));
    RealWindowWith<WatchedDecoder> w(data.dir());
    w.form->FormCreate();
    ASSERT_EQ(w.session.library.PhotoList, (std::vector<std::string>{dir + "/a.jpg", huge, dir + "/c.jpg"}));
    w.form->Stage().SetMode(true);
    const uint64_t readBefore = BytesRead();
    w.form->Stage().ShowPix();
    ASSERT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
    // The background takes the neighbours in turn: the huge one is behind it
    // once the other is begun.
    for (int i = 0; i < 20000 && !w.decoder.ReadInBackground(dir + "/c.jpg"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(w.decoder.ReadInBackground(dir + "/c.jpg"));
    EXPECT_FALSE(w.decoder.ReadInBackground(huge));

    const QString caption = w.form->Panel().LPixNum->text();
    w.form->Stage().StepPix(true);
    EXPECT_EQ(w.dialogs.errors, std::vector<std::string>{"File Error with " + huge + "\r\n\r\n" + why});
    EXPECT_TRUE(w.dialogs.reports.empty());
    EXPECT_EQ(w.session.picture.Pix.size(), QSize(300, 200));
    EXPECT_EQ(w.form->Panel().LPixNum->text(), caption);
    // What the three small photos and the rest of the window read, far
    // from the 4 GiB of the one refused.
    EXPECT_LT(BytesRead() - readBefore, uint64_t(64) << 20);

    DataDir otherData;
    otherData.Store(SettingsBlock(dir));
    RealWindow outside(otherData.dir());
    outside.form->Outside().SetOutsidePath(huge);
    outside.form->FormCreate();
    EXPECT_EQ(outside.dialogs.errors, std::vector<std::string>{"Cannot open " + huge + "\r\n\r\n" + why});
}

TEST(Robustness, ASavedPictureThatCannotBeReadIsReportedAndTheGameStartsInSetup)
{
    const QImage picture = CoordinateImage(300, 200);
    const Bytes good = Bmp(picture);
    Bytes huge = good;
    Put32(huge, 18, 100000);
    Put32(huge, 22, 100000);
    Bytes cut = good;
    cut.resize(good.size() / 2);
    const std::string text = "Last saved on Monday\n";

    // How the restore ends: the general error report with the reader's
    // message, the error box "Old file not loaded", or no restore tried at all.
    enum class Outcome { Report, NotLoaded, NotOffered };
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        Outcome outcome;
        std::string report;
    } cases[] = {
        {"empty", [](const std::string& p) { WriteAll(p, {}); }, Outcome::Report, "Last.Bmp is empty"},
        {"truncated", [&](const std::string& p) { WriteAll(p, cut); }, Outcome::Report,
         "Last.Bmp is damaged: the file ends before its pixels do"},
        {"huge dimensions", [&](const std::string& p) { WriteAll(p, huge); }, Outcome::Report,
         "Last.Bmp is too large: 100000 x 100000 pixels, more than the 268435456 pixels the game reads"},
        {"a JPEG", [&](const std::string& p) { WriteAll(p, Jpeg(picture)); }, Outcome::Report,
         "Last.Bmp is not a BMP picture"},
        {"text", [&](const std::string& p) { WriteAll(p, Bytes(text.begin(), text.end())); }, Outcome::Report,
         "Last.Bmp is not a BMP picture"},
        // Opening a pipe for reading waits for a writer that never comes.
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, Outcome::Report,
         "Last.Bmp is not a file"},
        {"under 100 pixels", [](const std::string& p) { SaveBmp(CoordinateImage(10, 10), p); }, Outcome::NotLoaded,
         ""},
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, Outcome::NotOffered, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Store(SavedPuzzleBlock());
        c.make(d.bmp());
        Window w(d.dir());
        w.form->FormCreate();
        EXPECT_EQ(w.form->Start().RestoreOld(), c.outcome != Outcome::NotOffered);
        w.Resize(1920, 1017);
        w.dialogs.errors.clear();
        w.outlet.Guarded([&] { w.form->FormActivate(); });
        switch (c.outcome) {
        case Outcome::Report:
            EXPECT_EQ(w.dialogs.reports, std::vector<std::string>{c.report});
            break;
        case Outcome::NotLoaded:
            // The start goes on from photo 0, which the empty list lacks.
            EXPECT_EQ(w.dialogs.errors, (std::vector<std::string>{"Old file not loaded", "Picture Number wrong.  =0"}));
            EXPECT_TRUE(w.dialogs.reports.empty());
            break;
        case Outcome::NotOffered:
            // A start without a saved puzzle: the (empty) photo list is reported.
            EXPECT_EQ(w.dialogs.errors, std::vector<std::string>{"Picture Number wrong.  =0"});
            EXPECT_TRUE(w.dialogs.reports.empty());
            break;
        }
        EXPECT_TRUE(w.game().SetupMode());
        EXPECT_FALSE(w.form->Panel().IPuzzle->isVisibleTo(w.form.get()));
    }
}

TEST(Robustness, ASettingsFileOfTheWrongKindIsReplacedByANewBlock)
{
    const std::string text = "[Settings]\nSound=1\nPieces=120\n";
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        bool writable; // the new block takes the file's place
    } cases[] = {
        {"empty", [](const std::string& p) { WriteAll(p, {}); }, true},
        {"text", [&](const std::string& p) { WriteAll(p, Bytes(text.begin(), text.end())); }, true},
        {"4096 zero bytes", [](const std::string& p) { WriteAll(p, Bytes(4096, 0)); }, true},
        {"a megabyte", [](const std::string& p) { WriteAll(p, Bytes(1 << 20, 0x26)); }, true},
        {"a named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, true},
        {"a directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir d;
        d.Prepare();
        c.make(d.ini());
        Window w(d.dir());
        w.form->FormCreate();
        ASSERT_EQ(w.dialogs.messages.size(), 1u);
        EXPECT_EQ(w.dialogs.messages[0].first, NewIniMessage(d.ini()));
        EXPECT_EQ(InMemory(w.saved()), FreshBlock());
        EXPECT_FALSE(w.form->Start().RestoreOld());
        if (c.writable) {
            EXPECT_TRUE(ReadAll(d.ini()) == BytesOf(FreshBlock()));
            EXPECT_EQ(std::count_if(w.dialogs.errors.begin(), w.dialogs.errors.end(),
                                    [](const std::string& e) { return e.starts_with(IniErrorStart); }),
                      0);
        } else {
            EXPECT_EQ(w.dialogs.errors.front(), IniError(d.ini(), "Filename refers to a directory"));
        }
        EXPECT_EQ(Names(d.dir()), std::vector<std::string>{"Morvane.ini"});
    }
}

TEST(Robustness, AReadOnlyDataDirectoryKeepsItsFilesAndTheGameGoesOn)
{
    const Bytes oldPicture = Bmp(CoordinateImage(300, 200));
    for (const bool withFiles : {true, false}) {
        SCOPED_TRACE(withFiles ? "with a saved puzzle" : "empty");
        DataDir d;
        d.Prepare();
        if (withFiles) {
            d.Store(SavedPuzzleBlock());
            WriteAll(d.bmp(), oldPicture);
        }
        // Everyone may pass through the temporary directory and read its
        // files; the files are the player's own, so only the directory
        // refuses the save.
        ::chmod(d.tmp.path().toStdString().c_str(), 0755);
        for (const std::string& f : {d.ini(), d.bmp()}) {
            ::chmod(f.c_str(), 0644);
            if (::geteuid() == 0 && std::filesystem::exists(f)) {
                ASSERT_EQ(::chown(f.c_str(), NobodyUid, NobodyGid), 0) << f;
            }
        }
        ASSERT_EQ(::chmod(d.dir().c_str(), 0555), 0);

        std::vector<std::string> errors;
        IniRec inMemory;
        {
            const WithoutRoot user;
            if (!user.Failure().empty()) {
                ::chmod(d.dir().c_str(), 0755);
                MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("cannot give up root: " << user.Failure());
            }
            Window w(d.dir());
            w.form->FormCreate();
            EXPECT_EQ(w.dialogs.messages.size(), withFiles ? 0u : 1u);
            // An unfinished puzzle, to be saved at the close.
            w.PlayBoard(300, 200, 4, 4);
            w.Swap(0, 1);
            w.form->FormClose();
            errors = w.dialogs.errors;
            inMemory = InMemory(w.saved());
        }
        ::chmod(d.dir().c_str(), 0755);

        // The picture could not be saved, so the settings promise no puzzle;
        // they could not be written either, and both boxes say so.
        ASSERT_GE(errors.size(), 2u);
        EXPECT_EQ(errors[errors.size() - 2],
                  "Could not save the unfinished puzzle\r\n\r\n(" + d.bmp() +
                      " )\r\n\r\nLast.Bmp could not be saved: Permission denied");
        EXPECT_EQ(errors.back(), IniError(d.ini(), "Permission denied"));
        EXPECT_FALSE(inMemory.HaveSaved());
        // The files of the last saved puzzle stay as they were, and nothing is left beside them.
        if (withFiles) {
            EXPECT_TRUE(ReadAll(d.ini()) == BytesOf(SavedPuzzleBlock()));
            EXPECT_EQ(ReadAll(d.bmp()), oldPicture);
            EXPECT_EQ(Names(d.dir()), (std::vector<std::string>{"Last.Bmp", "Morvane.ini"}));
        } else {
            EXPECT_TRUE(Names(d.dir()).empty());
        }
    }
}
