// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the disk met by the whole window on real files: a disk that
// fills up before a save, a data directory that turns read-only while the
// game runs, a photo folder removed under it. Each test mounts a small tmpfs
// of its own (root only; without root they skip, or fail when the run
// expects root), and checks what the player is told, that the files
// of the last save are byte for byte as they were, and that the game goes on.

#include "bmp_io.h"
#include "widgets.h"
#include "fakes.h"
#include "without_root.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

std::string IniError(const std::string& path, int error)
{
    return "Could not create Intialization File\r\n\r\n(" + path + " )\r\n\r\nMorvane.ini could not be saved: " +
           std::strerror(error);
}

std::string BmpError(const std::string& path, int error)
{
    return "Could not save the unfinished puzzle\r\n\r\n(" + path + " )\r\n\r\nLast.Bmp could not be saved: " +
           std::strerror(error);
}

// The main window on the real JPEG decoder and file layer, started as the
// program starts it.
struct DiskWindow : RealWindow {
    explicit DiskWindow(const std::string& dataDir) : RealWindow(dataDir)
    {
        form->FormCreate();
        form->FormActivate();
    }
    // Two clicks: the piece of cell a changes places with that of cell b.
    void Move(int a, int b)
    {
        for (const int cell : {a, b}) {
            const CellPos p = game().board().CellToXY(cell);
            const Geometry& g = game().geometry();
            form->IPuzzleMouseDown(Qt::LeftButton, p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
        }
    }
};

// A tmpfs of 1 MiB of its own, holding a photo folder of three photos and a
// data directory with the files of a last save: Morvane.ini, with or
// without the promise of a saved puzzle, and Last.Bmp.
class DiskFault : public ::testing::Test {
public:
    // Fills the disk with a file until the system refuses, then gives back
    // `spare` bytes of it.
    void Fill(off_t spare = 0)
    {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::vector<char> chunk(64 << 10, 'f');
        int error = 0;
        while (error == 0)
            if (::write(fd, chunk.data(), chunk.size()) < 0)
                error = errno;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const int truncated = ::ftruncate(fd, size - spare);
        ::close(fd);
        ASSERT_EQ(error, ENOSPC) << std::strerror(error);
        ASSERT_EQ(truncated, 0);
        struct statvfs fs {};
        ASSERT_EQ(::statvfs(root_.c_str(), &fs), 0);
        ASSERT_EQ(static_cast<off_t>(fs.f_bavail * fs.f_frsize), spare);
    }
    void Unfill() { ASSERT_EQ(::unlink(filler().c_str()), 0) << std::strerror(errno); }
    // Root writes whatever the permission bits say: only the mount refuses it.
    void Remount(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        const int result = ::mount(nullptr, root_.c_str(), nullptr, flags, nullptr);
        const int error = errno;
        ASSERT_EQ(result, 0) << std::strerror(error);
    }

protected:
    void SetUp() override
    {
        if (::mount("morvane-test", root_.c_str(), "tmpfs", 0, "size=1m") != 0) {
            const int error = errno;
            MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("needs root to mount a tmpfs: " << std::strerror(error));
        }
        mounted_ = true;
        ASSERT_TRUE(std::filesystem::create_directory(photos_));
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            WriteAll(photos_ + "/" + name, Jpeg(CoordinateImage(320, 240)));
        ASSERT_TRUE(std::filesystem::create_directory(data_));
    }
    void TearDown() override
    {
        window_.reset();
        if (mounted_)
            ::umount2(root_.c_str(), MNT_DETACH);
    }

    // The last save's files, then the game started on them: a saved puzzle
    // is continued (6 x 5, every piece in its mirror's cell), else photo 0
    // is shown in setup.
    DiskWindow& Start(bool savedPuzzle)
    {
        IniRec ini = SavedPuzzleBlock(photos_);
        ini.SetHaveSaved(savedPuzzle);
        ini.Seal();
        WriteAll(iniPath(), BytesOf(ini));
        SaveBmp(CoordinateImage(300, 200), bmpPath());
        oldIni_ = ReadAll(iniPath());
        oldBmp_ = ReadAll(bmpPath());
        window_.emplace(data_);
        EXPECT_TRUE(window_->dialogs.errors.empty());
        EXPECT_TRUE(window_->dialogs.reports.empty());
        EXPECT_EQ(window_->game().SetupMode(), !savedPuzzle);
        return *window_;
    }

    // The files of the last save, byte for byte, and nothing beside them.
    void ExpectTheLastSave(bool ini = true)
    {
        if (ini) {
            EXPECT_TRUE(ReadAll(iniPath()) == oldIni_);
        }
        EXPECT_TRUE(ReadAll(bmpPath()) == oldBmp_);
        EXPECT_EQ(Names(data_), (std::vector<std::string>{"Last.Bmp", "Morvane.ini"}));
    }

    std::string iniPath() const { return data_ + "Morvane.ini"; }
    std::string bmpPath() const { return data_ + "Last.Bmp"; }
    const std::string& photos() const { return photos_; }
    const Bytes& oldIni() const { return oldIni_; }

private:
    std::string filler() const { return root_ + "/filler"; }

    QTemporaryDir mountPoint_;
    std::string root_ = QFile::encodeName(mountPoint_.path()).toStdString();
    std::string photos_ = root_ + "/Photos";
    std::string data_ = root_ + "/Morvane/";
    bool mounted_ = false;
    Bytes oldIni_;
    Bytes oldBmp_;
    std::optional<DiskWindow> window_;
};

} // namespace

// The settings are written when a photo or folder is opened (here a photo
// dropped on the window) and at the close.
TEST_F(DiskFault, AFullDiskKeepsTheSettingsFileAndTheGameGoesOn)
{
    DiskWindow& w = Start(false);
    w.form->SBSoundClick(); // a setting the next save is to keep
    Fill();

    EXPECT_FALSE(w.form->Outside().OpenFromOutside(photos() + "/c.jpg"));
    EXPECT_EQ(w.dialogs.errors, std::vector<std::string>{IniError(iniPath(), ENOSPC)});
    // The photo is shown all the same.
    EXPECT_EQ(w.session.picture.Name, "c.jpg");
    ExpectTheLastSave();

    w.form->FormClose();
    EXPECT_EQ(w.dialogs.errors, std::vector<std::string>(2, IniError(iniPath(), ENOSPC)));
    ExpectTheLastSave();

    // Play goes on; with room again, the next save keeps what the full disk refused.
    w.form->Stage().StepPix(true);
    EXPECT_NE(w.session.picture.Name, "c.jpg");
    Unfill();
    w.form->FormClose();
    EXPECT_EQ(w.dialogs.errors.size(), 2u);
    EXPECT_TRUE(ReadAll(iniPath()) == w.saved().SettingsFile());
    EXPECT_FALSE(w.game().options().soundOn);
    EXPECT_TRUE(w.dialogs.reports.empty());
}

namespace {

// A fault of the data directory before an unfinished puzzle is closed.
struct CloseFault {
    const char* name;
    std::function<void(DiskFault&)> make;
    std::function<void(DiskFault&)> clear;
    int error;       // the system's reason
    bool iniWritten; // the settings fit where the picture does not
};

void PrintTo(const CloseFault& c, std::ostream* os)
{
    *os << c.name;
}

class DiskFaultAtClose : public DiskFault, public ::testing::WithParamInterface<CloseFault> {};

} // namespace

TEST_P(DiskFaultAtClose, AnUnfinishedPuzzleThatCannotBeSavedLeavesTheLastSaveAndTheGameGoesOn)
{
    const CloseFault& c = GetParam();
    DiskWindow& w = Start(true);
    c.make(*this);
    w.Move(0, 29);
    ASSERT_EQ(w.game().board().Order()[0], 0);
    w.form->FormClose();

    std::vector<std::string> expected{BmpError(bmpPath(), c.error)};
    if (!c.iniWritten)
        expected.push_back(IniError(iniPath(), c.error));
    EXPECT_EQ(w.dialogs.errors, expected);
    ExpectTheLastSave(!c.iniWritten);
    if (c.iniWritten) {
        // It promises no saved puzzle, and keeps the last one's fields.
        EXPECT_TRUE(ReadAll(iniPath()) == w.saved().SettingsFile());
        IniRec before;
        ASSERT_TRUE(before.Assign(oldIni()));
        EXPECT_FALSE(InMemory(w.saved()).HaveSaved());
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(InMemory(w.saved()).SavedOrder(i), before.SavedOrder(i)) << i;
    }

    // Play goes on, and once the fault is gone the close saves the puzzle.
    w.Move(1, 28);
    EXPECT_EQ(w.game().board().Order()[1], 1);
    c.clear(*this);
    w.form->FormClose();
    EXPECT_EQ(w.dialogs.errors, expected);
    const IniRec onDisk = OnDisk(iniPath());
    EXPECT_TRUE(onDisk.HaveSaved());
    EXPECT_EQ(onDisk.SavedOrder(1), 1);
    EXPECT_EQ(LoadBmp(bmpPath()), CoordinateImage(300, 200));
    EXPECT_TRUE(w.dialogs.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DiskFaultAtClose,
    ::testing::Values(
        // Two pages free: the settings fit, the picture does not.
        CloseFault{"NearlyFull", [](DiskFault& f) { f.Fill(2 * ::sysconf(_SC_PAGESIZE)); },
                   [](DiskFault& f) { f.Unfill(); }, ENOSPC, true},
        CloseFault{"Full", [](DiskFault& f) { f.Fill(); },
                   [](DiskFault& f) { f.Unfill(); }, ENOSPC, false},
        CloseFault{"ReadOnly", [](DiskFault& f) { f.Remount(true); },
                   [](DiskFault& f) { f.Remount(false); }, EROFS, false}),
    [](const ::testing::TestParamInfo<CloseFault>& row) { return std::string(row.param.name); });

// The picture of the unfinished puzzle written ahead, then the disk full:
// the settings that would promise it find no room, so Last.Bmp is not
// replaced, and the settings written once its room is given back promise
// no saved puzzle.
TEST_F(DiskFault, ADiskThatFillsUpAfterThePictureIsWrittenAheadKeepsTheLastSavedPicture)
{
    DiskWindow& w = Start(true);
    const auto freeBytes = [&] {
        struct statvfs fs {};
        EXPECT_EQ(::statvfs(iniPath().c_str(), &fs), 0);
        return uint64_t(fs.f_bavail) * fs.f_frsize;
    };
    const uint64_t before = freeBytes();
    w.Move(0, 29);
    // Every byte of the picture is on the disk: the write ahead is done.
    while (before - freeBytes() < ReadAll(bmpPath()).size())
        std::this_thread::yield();
    Fill();
    w.form->FormClose();

    EXPECT_EQ(w.dialogs.errors, std::vector<std::string>{"Could not save the unfinished puzzle\r\n\r\n(" + bmpPath() +
                                                         " )\r\n\r\nMorvane.ini could not be saved: " +
                                                         std::strerror(ENOSPC)});
    ExpectTheLastSave(false);
    EXPECT_TRUE(ReadAll(iniPath()) == w.saved().SettingsFile());
    EXPECT_FALSE(OnDisk(iniPath()).HaveSaved());

    // Play goes on, and with room again the close saves the puzzle.
    Unfill();
    w.Move(1, 28);
    w.form->FormClose();
    EXPECT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_TRUE(OnDisk(iniPath()).HaveSaved());
    EXPECT_EQ(LoadBmp(bmpPath()), CoordinateImage(300, 200));
    EXPECT_TRUE(w.dialogs.reports.empty());
}

TEST_F(DiskFault, APhotoFolderRemovedWhileTheGameRunsIsReportedAtEachStep)
{
    DiskWindow& w = Start(false);
    const std::vector<std::string> listed = w.session.library.PhotoList;
    ASSERT_EQ(listed.size(), 3u);
    const QString caption = w.form->Panel().LPixNum->text();
    const QImage preview = w.form->Board().PreviewBitmap();
    std::filesystem::remove_all(photos());

    w.form->Stage().StepPix(true);
    w.form->Stage().StepPix(false);
    const auto missing = [](const std::string& path) {
        return "File Error with " + path + "\r\n\r\n" + std::strerror(ENOENT);
    };
    EXPECT_EQ(w.dialogs.errors, (std::vector<std::string>{missing(listed[1]), missing(listed[0])}));
    // The photo on show stays, and nothing was written.
    EXPECT_EQ(w.form->Panel().LPixNum->text(), caption);
    EXPECT_EQ(w.form->Board().PreviewBitmap(), preview);
    ExpectTheLastSave();

    // It can still be played, and its puzzle saved from the bytes read.
    w.form->BSelectClick();
    ASSERT_FALSE(w.game().SetupMode());
    w.form->FormClose();
    EXPECT_EQ(w.dialogs.errors.size(), 2u);
    const IniRec onDisk = OnDisk(iniPath());
    EXPECT_TRUE(onDisk.HaveSaved());
    EXPECT_EQ(onDisk.SavedPixName(), FileNamePart(listed[0]));
    EXPECT_EQ(LoadBmp(bmpPath()).size(), QSize(320, 240));
    EXPECT_TRUE(w.dialogs.reports.empty());
}
