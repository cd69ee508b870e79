// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"
#include "file_error.h"

#include "bmp_bytes.h"
#include "scratch_dir.h"
#include "without_root.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::test;

namespace {

struct ChildResult {
    int status = 0;
    std::string message; // what the child sent back
};

// Runs body in a child process, so that it may be killed, limited or made
// less privileged without touching the test process. The text body returns
// comes back through a pipe.
ChildResult InChild(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {-1, "pipe failed"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string message = body();
        if (::write(pipeFds[1], message.data(), message.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    ::waitpid(pid, &result.status, 0);
    return result;
}

// The message of the FileError that saving these bytes throws; empty when the save succeeds.
std::string SaveError(const std::string& path, const std::vector<uint8_t>& bytes)
{
    try {
        SaveFile(path, bytes);
    } catch (const FileError& e) {
        return e.what();
    }
    return {};
}

// The size of the regular file in dir, other than the one called name, that
// process pid has open: the temporary file of a save under way.
std::optional<uint64_t> OpenTemporarySize(pid_t pid, const std::string& dir, const std::string& name)
{
    const std::string inDir = std::filesystem::canonical(dir).string() + "/";
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        struct stat st {};
        if (!error && target.rfind(inDir, 0) == 0 && target != inDir + name && ::stat(entry.path().c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            return static_cast<uint64_t>(st.st_size);
    }
    return std::nullopt;
}

} // namespace

// The message names the file by the last part of its path, and the reason
// stays at hand whole, colons and all, for a message of another form.
TEST(FileError, NamesTheFileAndKeepsThePathAndTheReasonApart)
{
    const std::string path = "/photos/caf\xe9: old/Beach: Day 1.jpg";
    const std::string reason = "Not a JPEG file: starts with 0x00 0x00";
    const struct {
        const char* what;
        FileError error;
        std::string message;
    } cases[] = {
        {"cannot be read", FileError::CannotRead(path, reason), "Beach: Day 1.jpg cannot be read: " + reason},
        {"cannot be opened", FileError::CannotOpen(path, reason), "Beach: Day 1.jpg cannot be opened: " + reason},
        {"not saved", FileError::NotSaved(path, reason), "Beach: Day 1.jpg could not be saved: " + reason},
        {"not set aside", FileError::NotSetAside(path, reason), "Beach: Day 1.jpg could not be set aside: " + reason},
        {"damaged", FileError::Damaged(path, reason), "Beach: Day 1.jpg is damaged: " + reason},
        {"anything else", FileError(path, "is too large", reason), "Beach: Day 1.jpg is too large: " + reason},
        {"refused for what it is", FileError::Refused(path, reason), "Beach: Day 1.jpg " + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, as a rethrown exception may be.
        const FileError copy = c.error;
        for (const FileError* error : {&c.error, &copy}) {
            EXPECT_EQ(error->what(), c.message);
            EXPECT_EQ(error->Path(), path);
            EXPECT_EQ(error->Reason(), reason);
        }
    }
    // A path that is a name alone names the file by it.
    EXPECT_STREQ(FileError::NotSaved("Last.Bmp", "the picture is empty").what(),
                 "Last.Bmp could not be saved: the picture is empty");
}

TEST(SaveFile, CreatesAndReplacesTheWholeContent)
{
    ScratchDir dir;
    const std::string path = dir.Path("Morvane.ini");
    // Longer, then shorter, then empty: nothing of an earlier content survives.
    for (const auto& content : {Pattern(10000, 1), Pattern(37, 2), std::vector<uint8_t>{}}) {
        SaveFile(path, content);
        EXPECT_EQ(ReadAll(path), content);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Morvane.ini"});
    }
}

TEST(SaveFile, ANewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    ScratchDir dir;
    const std::string path = dir.Path("Morvane.ini");
    const mode_t umask = ::umask(022);
    SaveFile(path, Pattern(10, 4));
    ::umask(umask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    SaveFile(path, Pattern(20, 5));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(path), Pattern(20, 5));
}

TEST(SaveFile, KilledWhileWritingLeavesTheOldFileAndNothingTheCleanUpMisses)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const std::vector<uint8_t> old = Pattern(3 << 20, 6);
    WriteAll(path, old);

    constexpr std::size_t Chunk = 1 << 20;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        try {
            FileSaver saver(path);
            const std::vector<uint8_t> chunk(Chunk, 0xAB);
            for (int i = 0; i < 32; ++i)
                saver.Write(chunk);
            // Half written: tell the parent, and wait for its SIGKILL.
            const char c = 1;
            if (::write(ready[1], &c, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        } catch (const FileError&) {
            ::_exit(1);
        }
    }
    ::close(ready[1]);
    char c = 0;
    const ssize_t got = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    // The kill lands in the middle of the save: its temporary file holds what was written so far.
    const std::optional<uint64_t> temporary = got == 1 ? OpenTemporarySize(pid, dir.Path(), "Last.Bmp") : std::nullopt;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(got, 1) << "the writer failed before it was half done";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(temporary, std::optional<uint64_t>(32 * Chunk));

    EXPECT_EQ(ReadAll(path), old);
    // QSaveFile's temporary file has no name where the file system allows;
    // where it has one, the clean-up at the next start takes it.
    RemoveSaveLeftovers(path);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}

// QSaveFile takes a short write for a whole one: a full disk or a size limit
// would leave a cut file in the old one's place if the rest were not offered
// again.
TEST(SaveFile, AWriteThatFailsHalfwayKeepsTheOldFileAndGivesTheSystemsReason)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const std::vector<uint8_t> old = Pattern(1000, 7);
    WriteAll(path, old);

    // A file size limit makes the system refuse the rest after 1 MiB.
    const ChildResult child = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return SaveError(path, Pattern(4 << 20, 8));
    });
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    EXPECT_EQ(child.message, std::string("Last.Bmp could not be saved: ") + std::strerror(EFBIG));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}

TEST(SaveFile, ASaverDroppedBeforeCommitChangesNothing)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    WriteAll(path, Pattern(100, 9));
    {
        FileSaver saver(path);
        saver.Write(Pattern(5000, 10));
    }
    EXPECT_EQ(ReadAll(path), Pattern(100, 9));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}

TEST(SaveFile, PathsThatCannotHoldTheFileGiveTheReasonAndCreateNothing)
{
    ScratchDir dir;
    WriteAll(dir.Path("file"), Pattern(10, 12));
    ASSERT_EQ(::mkdir(dir.Path("Last.Bmp").c_str(), 0755), 0);
    const struct {
        const char* what;
        std::string path;
        std::string message;
    } cases[] = {
        {"missing directory", dir.Path("gone/Morvane.ini"),
         "Morvane.ini could not be saved: No such file or directory"},
        {"through a plain file", dir.Path("file/Morvane.ini"), "Morvane.ini could not be saved: Not a directory"},
        {"a directory of that name", dir.Path("Last.Bmp"), "Last.Bmp could not be saved: Filename refers to a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SaveError(c.path, Pattern(10, 13)), c.message);
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"Last.Bmp", "file"}));
    }
    EXPECT_EQ(ReadAll(dir.Path("file")), Pattern(10, 12));
}

TEST(SaveFile, ReadOnlyPlacesGiveTheReasonAndTouchNothing)
{
    ScratchDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string readOnlyDir = dir.Path("data");
    const std::string writableDir = dir.Path("open");
    for (const std::string& d : {readOnlyDir, writableDir}) {
        ASSERT_EQ(::mkdir(d.c_str(), 0755), 0);
        WriteAll(d + "/Morvane.ini", Pattern(4096, 14));
        // The writer owns the file, so only what the case sets up refuses it.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown((d + "/Morvane.ini").c_str(), NobodyUid, NobodyGid), 0);
        }
    }
    ASSERT_EQ(::chmod(readOnlyDir.c_str(), 0555), 0);
    ASSERT_EQ(::chmod((writableDir + "/Morvane.ini").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(writableDir.c_str(), 0777), 0);

    const struct {
        const char* what;
        std::string path;
        std::string message;
    } cases[] = {
        {"a read-only directory", readOnlyDir + "/Morvane.ini", "Morvane.ini could not be saved: Permission denied"},
        // Unlike a plain rename, QSaveFile will not replace a file its owner made read-only.
        {"a read-only file", writableDir + "/Morvane.ini",
         "Morvane.ini could not be saved: Existing file " + writableDir + "/Morvane.ini is not writable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildResult child = InChild([&]() -> std::string {
            const WithoutRoot user;
            if (!user.Failure().empty())
                ::_exit(77);
            return SaveError(c.path, Pattern(4096, 15));
        });
        if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 77)
            MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("cannot give up root");
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
        EXPECT_EQ(child.message, c.message);
        EXPECT_EQ(ReadAll(c.path), Pattern(4096, 14));
        EXPECT_EQ(Names(std::filesystem::path(c.path).parent_path()), std::vector<std::string>{"Morvane.ini"});
    }
    ::chmod(readOnlyDir.c_str(), 0755);
}

// Qt names files by UTF-8 text and decodes other bytes to a replacement
// character, which would name another file: such a path is refused.
TEST(SaveFile, APathThatIsNotUtf8IsRefusedWithoutWritingAnywhere)
{
    ScratchDir dir;
    const std::string latin1 = dir.Path("caf\xe9");
    ASSERT_EQ(::mkdir(latin1.c_str(), 0755), 0);
    for (const std::string& path : {latin1 + "/Morvane.ini", dir.Path("Last\xff\xfe.Bmp")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SaveError(path, Pattern(10, 16)),
                  FileNameOf(path) + " could not be saved: its path is not UTF-8 text, which Qt cannot write to");
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"caf\xe9"});
        EXPECT_TRUE(Names(latin1).empty());
    }
}

TEST(ReadExactly, GivesTheBytesOfARegularFileOfThatSizeAndNothingOtherwise)
{
    ScratchDir dir;
    WriteAll(dir.Path("Morvane.ini"), Pattern(4096, 20));
    WriteAll(dir.Path("short.ini"), Pattern(4095, 21));
    WriteAll(dir.Path("long.ini"), Pattern(4097, 22));
    WriteAll(dir.Path("caf\xe9.ini"), Pattern(4096, 23));
    ASSERT_EQ(::symlink("Morvane.ini", dir.Path("link.ini").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.Path("dir.ini").c_str(), 0755), 0);
    // Opening a pipe for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(dir.Path("pipe.ini").c_str(), 0644), 0);
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes;
        bool regular;
    } cases[] = {
        {"Morvane.ini", Pattern(4096, 20), true},
        {"caf\xe9.ini", Pattern(4096, 23), true},
        {"link.ini", Pattern(4096, 20), true},
        {"short.ini", std::nullopt, true},
        {"long.ini", std::nullopt, true},
        {"gone.ini", std::nullopt, false},
        {"short.ini/Morvane.ini", std::nullopt, false},
        {"dir.ini", std::nullopt, false},
        {"pipe.ini", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadExactly(dir.Path(c.name), 4096), c.bytes);
        EXPECT_EQ(IsRegularFile(dir.Path(c.name)), c.regular);
    }
}

TEST(ReadExactly, AFileThatIsThereButCannotBeReadGivesTheReason)
{
    ScratchDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string path = dir.Path("Morvane.ini");
    WriteAll(path, Pattern(4096, 24));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const ChildResult child = InChild([&]() -> std::string {
        const WithoutRoot user;
        if (!user.Failure().empty())
            ::_exit(77);
        try {
            ReadExactly(path, 4096);
        } catch (const FileError& e) {
            return e.what();
        }
        return "read";
    });
    if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 77)
        MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("cannot give up root");
    EXPECT_EQ(child.message, "Morvane.ini cannot be read: Permission denied");
}

// What is at a path but is no file to read is refused with the reason the
// error box gives for a photo gone since the scan; nothing at all is no
// error.
TEST(ReadAtMost, WhatIsNoFileIsRefusedWithTheReason)
{
    ScratchDir dir;
    WriteAll(dir.Path("records.txt"), Pattern(10, 26));
    ASSERT_EQ(::mkdir(dir.Path("dir.txt").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(dir.Path("pipe.txt").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("gone.txt", dir.Path("dangling.txt").c_str()), 0);
    const struct {
        const char* name;
        std::string reason; // why it is no file, where it is not
        std::string refusal; // what ReadAtMost throws; empty when it reads or finds nothing
    } cases[] = {
        {"gone.txt", "No such file or directory", ""},
        {"records.txt/x.txt", "Not a directory", ""},
        {"dir.txt", "Is a directory", "dir.txt cannot be read: Is a directory"},
        {"pipe.txt", "Not a regular file", "pipe.txt cannot be read: Not a regular file"},
        {"dangling.txt", "No such file or directory", "dangling.txt cannot be read: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path(c.name);
        EXPECT_EQ(NoFileReason(path), c.reason);
        std::string refusal;
        try {
            EXPECT_EQ(ReadAtMost(path, 100), std::nullopt);
        } catch (const FileError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, c.refusal);
    }
    EXPECT_EQ(ReadAtMost(dir.Path("records.txt"), 100), Pattern(10, 26));
}

TEST(RemoveSaveLeftovers, RemovesOnlyQSaveFilesTemporariesOfThatFile)
{
    ScratchDir dir;
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"Morvane.ini.qWeRtY", true},
        {"Morvane.ini.Abcdef", true},
        {"Morvane.ini", false},
        {"Morvane.ini.backup", false}, // one case only: someone's own copy
        {"Morvane.ini.BACKUP", false},
        {"Morvane.ini.qWeRt", false},
        {"Morvane.ini.qWeRtYu", false},
        {"Morvane.ini.qW3RtY", false},
        {"Morvane.iniXqWeRtY", false},
        {"Last.Bmp.qWeRtY", false}, // another file's
    };
    for (const auto& f : files)
        WriteAll(dir.Path(f.name), Pattern(10, 25));
    // A directory or a link with a temporary's name is not QSaveFile's.
    ASSERT_EQ(::mkdir(dir.Path("Morvane.ini.dIrDiR").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("Morvane.ini", dir.Path("Morvane.ini.LiNkEd").c_str()), 0);

    RemoveSaveLeftovers(dir.Path("Morvane.ini"));
    std::vector<std::string> kept{"Morvane.ini.LiNkEd", "Morvane.ini.dIrDiR"};
    for (const auto& f : files)
        if (!f.removed)
            kept.emplace_back(f.name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir.Path()), kept);
    EXPECT_EQ(ReadAll(dir.Path("Morvane.ini")), Pattern(10, 25));
}

TEST(RemoveSaveLeftovers, TheNamesAreTheOnesQtGivesItsTemporaryFiles)
{
    ScratchDir dir;
    // QSaveFile names its temporary file as QTemporaryFile names one made
    // from the target's name: "<name>." and six random letters.
    QTemporaryFile file(QFile::decodeName(dir.Path("Last.Bmp").c_str()));
    file.setAutoRemove(false);
    ASSERT_TRUE(file.open());
    const std::string name = std::filesystem::path(QFile::encodeName(file.fileName()).toStdString()).filename().string();
    ASSERT_EQ(name.size(), 15u) << name;
    EXPECT_EQ(name.substr(0, 9), "Last.Bmp.");
    EXPECT_TRUE(std::all_of(name.begin() + 9, name.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
        << name;
}

TEST(RemoveSaveLeftovers, NamesThatAreNotUtf8AndMissingDirectoriesAreHandled)
{
    ScratchDir dir;
    WriteAll(dir.Path("caf\xe9.ini.xYzAbC"), Pattern(10, 26));
    RemoveSaveLeftovers(dir.Path("caf\xe9.ini"));
    EXPECT_TRUE(Names(dir.Path()).empty());
    // Nothing to clear and nothing to report.
    RemoveSaveLeftovers(dir.Path("gone/Morvane.ini"));
    RemoveSaveLeftovers("");
    EXPECT_TRUE(Names(dir.Path()).empty());
}
