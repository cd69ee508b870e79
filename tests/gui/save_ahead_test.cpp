// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of an unfinished puzzle written ahead while the player plays:
// what the close saves, whenever it comes, and what a solve, another
// picture, a new deal, a crash and a game without the lock leave on disk.

#include "bmp_io.h"
#include "fakes.h"
#include "gate.h"
#include "widgets.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// Photos held whole and shown at the size the screen asks for, so that the
// save decodes them again: in bands of 16 rows, counted. The first of those
// decodes arrives at the gate before band `pause` and waits for it to open;
// a pause past the last band arrives once every band is handed over.
class BandedDecoder : public PictureDecoder {
public:
    std::map<std::string, QImage> pictures;
    Gate gate;
    std::atomic<int> pause{-1};
    std::atomic<int> wholeDecodes{0};
    std::atomic<int> bandsPut{0};

    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        const auto it = pictures.find(path);
        if (it == pictures.end())
            throw FileError::CannotRead(path, "Not a JPEG file: starts with 0x00 0x00");
        return std::make_shared<BandedPhoto>(it->second, *this);
    }

private:
    class BandedPhoto : public Photo {
    public:
        BandedPhoto(QImage picture, BandedDecoder& decoder) : picture_(std::move(picture)), decoder_(decoder) {}
        QSize FullSize() const override { return picture_.size(); }
        QImage Decode(QSize atLeast, const std::atomic<bool>*) const override
        {
            if (atLeast.isEmpty() || atLeast.width() >= picture_.width() || atLeast.height() >= picture_.height())
                return picture_;
            return picture_.scaled(atLeast);
        }
        void DecodeInParts(const std::function<void(const QImage&, QPoint)>& put,
                           const std::atomic<bool>*) const override
        {
            const int pause = decoder_.wholeDecodes++ == 0 ? decoder_.pause.load() : -1;
            int band = 0;
            for (int y = 0; y < picture_.height(); y += 16, ++band) {
                if (band == pause) {
                    decoder_.gate.Arrive();
                    decoder_.gate.WaitOpen();
                }
                put(picture_.copy(0, y, picture_.width(), std::min(16, picture_.height() - y)), QPoint(0, y));
                ++decoder_.bandsPut;
            }
            if (pause >= band)
                decoder_.gate.Arrive();
        }
        std::string ContentKey() const override { return ContentKeyOf(picture_); }

    private:
        QImage picture_;
        BandedDecoder& decoder_;
    };
};

// Two photos larger than an 800 x 600 window shows them, in a folder.
struct Photos {
    QTemporaryDir dir;
    std::string lake = QFile::encodeName(dir.path()).toStdString() + "/Lake.jpg";
    std::string field = QFile::encodeName(dir.path()).toStdString() + "/Field.jpg";
    QImage lakePicture = CoordinateImage(1000, 750);
    QImage fieldPicture = CoordinateImage(1200, 900).mirrored(true, false);
    Photos()
    {
        WriteAll(lake, {0});
        WriteAll(field, {0});
    }
};

// The main window on those photos, the first of them shown in setup, with
// the data directory of a last save: a 6 x 5 puzzle of a 300 x 200 picture.
struct PlayWindow {
    Session session;
    BandedDecoder decoder;
    FakeSound sound;
    FakeClipboard clipboard;
    FakeOpener opener;
    FakeDialogs dialogs;
    Outlet outlet{dialogs};
    std::unique_ptr<TForm1> form;

    PlayWindow(const DataDir& data, const Photos& photos)
    {
        decoder.pictures = {{photos.lake, photos.lakePicture}, {photos.field, photos.fieldPicture}};
        session.paths = MakePaths("/opt/morvane/morvane", data.dir());
        form = std::make_unique<TForm1>(session, Services{decoder, sound, clipboard, opener, dialogs, outlet});
        form->resize(800, 600);
        form->FormResize();
        form->FormCreate();
        dialogs.errors.clear(); // the scan of the settings' folder, which holds no photos
        session.library.PhotoList = {photos.lake, photos.field};
        session.library.PixNum = 0;
        form->Stage().ShowPix();
        EXPECT_NE(session.picture.Pix.size(), session.picture.Full()) << "the photo is shown whole";
    }
    Game& game() { return session.game; }
    // Play on the picture shown, dealt with two pairs of pieces out of
    // place: moving 0 and 1 leaves the puzzle unfinished, 2 and 3 solve it.
    void Play()
    {
        form->BSelectClick();
        game().SetOption(Option::Lock, false);
        game().SetOption(Option::Group, false);
        std::vector<int16_t> order(static_cast<std::size_t>(game().PieceCount()));
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int16_t>(i);
        std::swap(order[0], order[1]);
        std::swap(order[2], order[3]);
        GameSeam::DealArranged(game(), game().board().Cols(), game().board().Rows(), order);
    }
    void Move(int a, int b)
    {
        for (const int cell : {a, b}) {
            const Geometry& g = game().geometry();
            const CellPos p = g.CellXY[static_cast<std::size_t>(cell)];
            form->IPuzzleMouseDown(Qt::LeftButton, p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
        }
    }
};

// The last save's files.
struct LastSave {
    Bytes ini, bmp;
    explicit LastSave(const DataDir& data)
    {
        data.Store(SavedPuzzleBlock());
        SaveBmp(CoordinateImage(300, 200), data.bmp());
        ini = ReadAll(data.ini());
        bmp = ReadAll(data.bmp());
    }
};

// The bytes SaveBmp writes for the picture.
Bytes SavedBytes(const QImage& picture)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/whole.bmp";
    SaveBmp(picture, path);
    return ReadAll(path);
}

} // namespace

// Closed while the picture is still being written ahead, or after: Last.Bmp
// is the whole picture, byte for byte as SaveBmp writes it, from that one
// write; until the close it is the last save's.
TEST(SaveAhead, TheCloseSavesThePictureWrittenAheadWhateverItsMoment)
{
    const Photos photos;
    const Bytes expected = SavedBytes(photos.lakePicture);
    for (const bool underWay : {true, false}) {
        SCOPED_TRACE(underWay ? "closed while the write is under way" : "closed once the picture is written");
        DataDir data;
        const LastSave last(data);
        PlayWindow w(data, photos);
        w.decoder.pause = underWay ? 10 : 1000;
        w.Play();
        w.Move(0, 1);
        w.decoder.gate.WaitArrived();
        EXPECT_TRUE(ReadAll(data.bmp()) == last.bmp);
        EXPECT_TRUE(ReadAll(data.ini()) == last.ini);

        std::thread opener([&] { w.decoder.gate.Open(); });
        w.form->FormClose();
        opener.join();
        EXPECT_TRUE(ReadAll(data.bmp()) == expected);
        const IniRec onDisk = data.OnDisk();
        EXPECT_TRUE(onDisk.HaveSaved());
        EXPECT_EQ(onDisk.SavedPixW(), 1000);
        EXPECT_EQ(onDisk.SavedPixH(), 750);
        EXPECT_EQ(onDisk.SavedPixName(), "Lake.jpg");
        EXPECT_EQ(w.decoder.wholeDecodes.load(), 1);
        EXPECT_TRUE(w.dialogs.errors.empty()) << w.dialogs.errors.front();
        EXPECT_EQ(Names(data.dir()), (std::vector<std::string>{"Last.Bmp", "Morvane.ini", "Records.txt"}));
    }
}

// A solve leaves nothing to save: the write under way stops, its temporary
// file goes, and the close writes no picture.
TEST(SaveAhead, ASolvedPuzzleDropsItsWrite)
{
    const Photos photos;
    DataDir data;
    const LastSave last(data);
    PlayWindow w(data, photos);
    w.decoder.pause = 10;
    w.Play();
    w.Move(0, 1);
    w.decoder.gate.WaitArrived();
    w.Move(2, 3);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");
    w.decoder.gate.Open();
    w.form->FormClose();
    EXPECT_TRUE(ReadAll(data.bmp()) == last.bmp);
    EXPECT_FALSE(data.OnDisk().HaveSaved());
    EXPECT_EQ(Names(data.dir()), (std::vector<std::string>{"Last.Bmp", "Morvane.ini", "Records.txt"}));
    w.form.reset(); // the worker has stopped
    EXPECT_EQ(w.decoder.wholeDecodes.load(), 1);
    EXPECT_EQ(w.decoder.bandsPut.load(), 10) << "the write went on after the solve";
}

// The bytes are the picture's, whatever the deal: another picture drops the
// write, a new deal on the same picture keeps it for its own close.
TEST(SaveAhead, AnotherPictureDropsTheWriteAndANewDealOnTheSameKeepsIt)
{
    const Photos photos;
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another picture" : "a new deal on the same picture");
        DataDir data;
        const LastSave last(data);
        PlayWindow w(data, photos);
        w.decoder.pause = another ? 10 : 1000;
        w.Play();
        w.Move(0, 1);
        w.decoder.gate.WaitArrived();
        w.form->BSelectClick();
        if (another)
            w.form->Stage().StepPix(true);
        else
            w.form->SDownSMouseDown(w.form->Panel().SUpS);
        w.decoder.gate.Open();
        w.Play();
        w.Move(0, 1);
        w.form->FormClose();
        EXPECT_TRUE(ReadAll(data.bmp()) == SavedBytes(another ? photos.fieldPicture : photos.lakePicture));
        EXPECT_EQ(data.OnDisk().SavedPixName(), another ? "Field.jpg" : "Lake.jpg");
        EXPECT_EQ(w.decoder.wholeDecodes.load(), another ? 2 : 1);
        EXPECT_TRUE(w.dialogs.errors.empty()) << w.dialogs.errors.front();
    }
}

// What the disk holds while a picture is written ahead is what a crash at
// that moment leaves: the next start cleans up and continues the last save.
TEST(SaveAhead, ACrashWhileThePictureIsWrittenAheadLeavesTheLastSave)
{
    const Photos photos;
    DataDir data;
    const LastSave last(data);
    PlayWindow crashing(data, photos);
    crashing.decoder.pause = 10;
    crashing.Play();
    crashing.Move(0, 1);
    crashing.decoder.gate.WaitArrived();
    // Where the file system has no unnamed temporary files, QSaveFile's
    // named one is left too.
    const std::string leftover = data.dir() + "Last.Bmp.kPzWqa";
    SaveBmp(photos.lakePicture, leftover);

    Window next(data.dir());
    next.form->FormCreate();
    next.Resize(1920, 1017);
    next.dialogs.errors.clear(); // the scan of the settings' folder, which holds no photos
    next.form->FormActivate();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(leftover)));
    EXPECT_FALSE(next.game().SetupMode());
    EXPECT_EQ(next.session.picture.Pix, CoordinateImage(300, 200));
    EXPECT_EQ(next.game().board().Cols(), 6);
    EXPECT_EQ(next.game().board().Order()[0], 29);
    EXPECT_TRUE(next.dialogs.errors.empty()) << next.dialogs.errors.front();
    EXPECT_TRUE(ReadAll(data.bmp()) == last.bmp);
    EXPECT_TRUE(ReadAll(data.ini()) == last.ini);
    crashing.decoder.gate.Open();
}

// A continued puzzle's picture is Last.Bmp already: its start writes nothing
// ahead, however many moves its deal had counted; the first click of the
// run does.
TEST(SaveAhead, AContinuedPuzzleIsWrittenAheadFromTheFirstClickOfTheRun)
{
    const Photos photos;
    DataDir data;
    {
        PlayWindow first(data, photos);
        first.Play();
        first.Move(0, 1);
        first.form->FormClose();
    }
    Window next(data.dir());
    next.form->FormCreate();
    next.Resize(1920, 1017);
    next.form->FormActivate();
    ASSERT_FALSE(next.game().SetupMode());
    ASSERT_EQ(next.game().MovesMade(), 1) << "the deal's count was kept";
    // A write ahead holds on to the picture it writes.
    EXPECT_TRUE(next.session.picture.Pix.isDetached());
    next.Click(0);
    EXPECT_FALSE(next.session.picture.Pix.isDetached());
}

// A game without the directory's lock writes nothing, not even ahead.
TEST(SaveAhead, AGameWithoutTheLockWritesNothingAhead)
{
    const Photos photos;
    DataDir data;
    const LastSave last(data);
    PlayWindow w(data, photos);
    w.form->Keeper().RefuseWrites("Another game holds the data directory.");
    w.Play();
    w.Move(0, 1);
    ASSERT_TRUE(w.game().Unfinished());
    // A write ahead would hold on to the photo it decodes.
    EXPECT_EQ(w.session.picture.Source.use_count(), 1);
    w.form->FormClose();
    EXPECT_TRUE(ReadAll(data.bmp()) == last.bmp);
    EXPECT_TRUE(ReadAll(data.ini()) == last.ini);
    EXPECT_EQ(Names(data.dir()), (std::vector<std::string>{"Last.Bmp", "Morvane.ini"}));
}
