// SPDX-License-Identifier: GPL-3.0-or-later
// Last.Bmp written a part of the picture at a time (BmpSaver), and written
// ahead on a thread of its own (BmpSaveAhead).

#include "bmp_io.h"
#include "bmp_save_ahead.h"
#include "file_error.h"
#include "file_io.h"
#include "gate.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

using Bytes = std::vector<uint8_t>;

// Every pixel different, and dots per metre of its own, which the header keeps.
QImage TestPicture(int width, int height, uint32_t seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const auto pattern = Pattern(std::size_t(width) * height * 4, seed);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), pattern.data() + std::size_t(y) * width * 4, std::size_t(width) * 4);
    picture.setDotsPerMeterX(2835 + int(seed));
    picture.setDotsPerMeterY(3937);
    return picture;
}

// The bytes SaveBmp writes for the picture.
Bytes SavedBytes(const QImage& picture, const ScratchDir& dir)
{
    const std::string path = dir.Path("whole.bmp");
    SaveBmp(picture, path);
    Bytes bytes = ReadAll(path);
    std::filesystem::remove(path);
    return bytes;
}

// Rectangles that cover a picture of this size, each `step` rows or
// columns deep.
std::vector<QRect> Bands(QSize size, int step, bool columns)
{
    std::vector<QRect> bands;
    const int length = columns ? size.width() : size.height();
    for (int at = 0; at < length; at += step) {
        const int deep = std::min(step, length - at);
        bands.push_back(columns ? QRect(at, 0, deep, size.height()) : QRect(0, at, size.width(), deep));
    }
    return bands;
}

std::vector<QRect> Tiles(QSize size, int width, int height)
{
    std::vector<QRect> tiles;
    for (const QRect& band : Bands(size, height, false))
        for (const QRect& column : Bands(size, width, true))
            tiles.push_back(band & column);
    return tiles;
}

// The picture in bands of 16 rows from the top, as a decode hands it over.
// With a gate, the worker arrives there before band `pause` and waits for
// it to open; a pause past the last band only arrives, once every band is
// put. `put` counts the bands put.
BmpSaveAhead::Parts InBands(const QImage& picture, Gate* gate = nullptr, int pause = 0,
                            std::atomic<int>* put = nullptr)
{
    return [=](const PutPart& putPart, const std::atomic<bool>&) {
        const std::vector<QRect> bands = Bands(picture.size(), 16, false);
        for (int i = 0; i < int(bands.size()); ++i) {
            if (gate && i == pause) {
                gate->Arrive();
                gate->WaitOpen();
            }
            putPart(picture.copy(bands[std::size_t(i)]), bands[std::size_t(i)].topLeft());
            if (put)
                ++*put;
        }
        if (gate && pause >= int(bands.size()))
            gate->Arrive();
    };
}

} // namespace

// However the picture is cut and in whatever order its parts come, the file
// is the one SaveBmp writes for the whole picture.
TEST(BmpSaver, PartsPutInAnyOrderWriteTheBytesSaveBmpWrites)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    struct Layout {
        const char* name;
        std::function<std::vector<QRect>(QSize)> cut;
        QImage::Format format = QImage::Format_RGB32;
    };
    const Layout layouts[] = {
        {"whole", [](QSize s) { return std::vector<QRect>{QRect(QPoint(0, 0), s)}; }},
        {"rows from the top", [](QSize s) { return Bands(s, 7, false); }},
        {"rows from the bottom",
         [](QSize s) {
             auto bands = Bands(s, 4, false);
             std::reverse(bands.begin(), bands.end());
             return bands;
         }},
        {"columns from the right",
         [](QSize s) {
             auto bands = Bands(s, 3, true);
             std::reverse(bands.begin(), bands.end());
             return bands;
         }},
        {"tiles in a scrambled order, in another format",
         [](QSize s) {
             auto tiles = Tiles(s, 5, 3);
             for (std::size_t i = 0; i + 2 < tiles.size(); i += 3)
                 std::swap(tiles[i], tiles[tiles.size() - 1 - i]);
             return tiles;
         },
         QImage::Format_RGB888},
    };
    // Rows of 3, 2, 1 and no bytes of padding; the largest goes out in
    // several bands of a megabyte.
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 7), QSize(4, 9), QSize(1103, 401)}) {
        const QImage picture = TestPicture(size.width(), size.height(), uint32_t(size.width()));
        const Bytes expected = SavedBytes(picture, dir);
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", " + layout.name);
            BmpSaver saver(path, size);
            for (const QRect& part : layout.cut(size))
                saver.Put(picture.copy(part).convertToFormat(layout.format), part.topLeft());
            saver.Finish();
            saver.Commit();
            EXPECT_TRUE(ReadAll(path) == expected);
        }
    }
}

TEST(BmpSaver, APictureNotPutWholeIsNeitherFinishedNorSaved)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const Bytes old = Pattern(300, 1);
    WriteAll(path, old);
    const QImage picture = TestPicture(10, 10, 2);
    {
        BmpSaver saver(path, picture.size());
        saver.Put(picture.copy(0, 0, 10, 9), QPoint(0, 0));
        try {
            saver.Put(picture.copy(0, 0, 10, 2), QPoint(0, 9));
            ADD_FAILURE() << "a part beyond the picture was taken";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), "Last.Bmp could not be saved: a part lies outside the picture");
        }
        try {
            saver.Finish();
            ADD_FAILURE() << "a picture with a row missing was finished";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), "Last.Bmp could not be saved: the picture was not written whole");
        }
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}

// The file at the path stays as it was while the write goes on; the commit
// waits for what is left of it, and then the file is the picture whole.
TEST(BmpSaveAhead, TheFileChangesOnlyAtTheCommitWhichWaitsForTheRest)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const QImage picture = TestPicture(333, 250, 3);
    const Bytes expected = SavedBytes(picture, dir);
    for (const bool underWay : {true, false}) {
        SCOPED_TRACE(underWay ? "committed while the write is under way" : "committed once every part is written");
        const Bytes old = Pattern(500, underWay ? 4 : 5);
        WriteAll(path, old);
        BmpSaveAhead ahead;
        Gate gate;
        ahead.Start(path, picture.size(), InBands(picture, &gate, underWay ? 8 : 1000));
        gate.WaitArrived();
        EXPECT_TRUE(ReadAll(path) == old);
        EXPECT_TRUE(ahead.Holds());
        std::thread opener([&] { gate.Open(); });
        EXPECT_TRUE(ahead.Commit());
        opener.join();
        EXPECT_TRUE(ReadAll(path) == expected);
        EXPECT_FALSE(ahead.Holds());
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
    }
}

// A write dropped, or replaced by another picture's, stops at its next part
// and leaves nothing behind.
TEST(BmpSaveAhead, ADroppedWriteStopsAndLeavesNothing)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const QImage first = TestPicture(200, 160, 6);
    const QImage second = TestPicture(120, 90, 7);
    const Bytes old = Pattern(700, 8);
    EXPECT_FALSE(BmpSaveAhead().Commit()) << "nothing was started";
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another picture started" : "dropped");
        WriteAll(path, old);
        std::atomic<int> put{0};
        Gate gate;
        {
            BmpSaveAhead ahead;
            ahead.Start(path, first.size(), InBands(first, &gate, 3, &put));
            gate.WaitArrived();
            if (another)
                ahead.Start(path, second.size(), InBands(second));
            else
                ahead.Drop();
            EXPECT_EQ(ahead.Holds(), another);
            gate.Open();
            // A dropped write leaves nothing to wait for or to put in place.
            EXPECT_EQ(ahead.Commit(), another);
            EXPECT_FALSE(ahead.Wait());
        }
        EXPECT_EQ(put.load(), 3);
        EXPECT_TRUE(ReadAll(path) == (another ? SavedBytes(second, dir) : old));
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
    }
}

// While the player plays, a write waits between its parts; the close's wait
// for it, a drop or the end of the writer end the pause at once, however
// long it was to last.
TEST(BmpSaveAhead, AHeldWriteWaitsForThePlayerUntilSomebodyWaitsForIt)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const QImage picture = TestPicture(160, 100, 9);
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        std::atomic<int> put{0};
        {
            BmpSaveAhead ahead;
            ahead.Hold(std::chrono::hours(1));
            ahead.Start(path, picture.size(), InBands(picture, nullptr, 0, &put));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(put.load(), 0) << "the write went on while the player played";
            if (commit) {
                EXPECT_TRUE(ahead.Commit());
                EXPECT_EQ(put.load(), int(Bands(picture.size(), 16, false).size()));
                EXPECT_TRUE(ReadAll(path) == SavedBytes(picture, dir));
            } else {
                ahead.Drop();
            }
        }
        // The committed write's file; no temporary file of the dropped one.
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
    }
}

// The waiter gets the FileError the write met as it is, the photo's own
// included; anything else the parts throw comes as the save's.
TEST(BmpSaveAhead, AWriteThatFailsThrowsItsFileErrorAndLeavesTheFileAsItWas)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const std::string photo = dir.Path("photo.jpg");
    const QImage picture = TestPicture(64, 64, 9);
    const Bytes old = Pattern(900, 10);
    struct Case {
        const char* name;
        std::string path;
        BmpSaveAhead::Parts parts;
        std::string failed; // the file the error names
        std::string message;
    };
    const Case cases[] = {
        {"the picture cannot be decoded", path,
         [&](const PutPart& put, const std::atomic<bool>&) {
             put(picture.copy(0, 0, 64, 16), QPoint(0, 0));
             throw FileError::CannotRead(photo, "Premature end of JPEG file");
         },
         photo, "photo.jpg cannot be read: Premature end of JPEG file"},
        {"no memory for a part", path,
         [&](const PutPart& put, const std::atomic<bool>&) {
             put(picture.copy(0, 0, 64, 16), QPoint(0, 0));
             throw std::bad_alloc();
         },
         path, "Last.Bmp could not be saved: std::bad_alloc"},
        {"something that is no exception", path, [](const PutPart&, const std::atomic<bool>&) { throw 1; }, path,
         "Last.Bmp could not be saved: the picture could not be written"},
        {"a part beyond the picture", path,
         [&](const PutPart& put, const std::atomic<bool>&) { put(picture, QPoint(1, 0)); }, path,
         "Last.Bmp could not be saved: a part lies outside the picture"},
        {"parts that end early", path,
         [&](const PutPart& put, const std::atomic<bool>&) { put(picture.copy(0, 0, 64, 63), QPoint(0, 0)); }, path,
         "Last.Bmp could not be saved: the picture was not written whole"},
        {"no directory to write in", dir.Path("gone/Last.Bmp"), InBands(picture), dir.Path("gone/Last.Bmp"),
         "Last.Bmp could not be saved: No such file or directory"},
    };
    for (const Case& c : cases) {
        for (const bool commit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (commit ? ", committed" : ", waited for"));
            WriteAll(path, old);
            BmpSaveAhead ahead;
            ahead.Start(c.path, picture.size(), c.parts);
            try {
                if (commit)
                    ahead.Commit();
                else
                    ahead.Wait();
                ADD_FAILURE() << "the write was taken";
            } catch (const FileError& e) {
                EXPECT_EQ(e.what(), c.message);
                EXPECT_EQ(e.Path(), c.failed);
            }
            EXPECT_FALSE(ahead.Holds());
            EXPECT_TRUE(ReadAll(path) == old);
            EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
        }
    }
}

// A kill at any moment of a write ahead leaves the old file, and at most a
// temporary file that the clean-up of the next start takes.
TEST(BmpSaveAhead, KilledWhileWritingAheadLeavesTheOldFile)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const Bytes old = Pattern(1000, 11);
    WriteAll(path, old);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const QImage picture = TestPicture(400, 300, 12);
        BmpSaveAhead ahead;
        Gate gate;
        ahead.Start(path, picture.size(), InBands(picture, &gate, 10));
        gate.WaitArrived();
        // Half written: tell the parent, and wait for its SIGKILL.
        const char c = 1;
        if (::write(ready[1], &c, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    const ssize_t got = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(got, 1) << "the writer failed before it was half done";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadAll(path), old);
    RemoveSaveLeftovers(path);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}
