#include "app/files/atomic_file.h"

#include "tests/files/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::testing;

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

std::string SystemMessage(int error)
{
    return std::strerror(error);
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST(AtomicFile, CreatesAndReplacesTheWholeContent)
{
    ScratchDir dir;
    const std::string path = dir.Path("Morvane.ini");
    // Longer, then shorter, then empty: nothing of an earlier content survives.
    for (const auto& content : {Pattern(10000, 1), Pattern(37, 2), std::vector<uint8_t>{}}) {
        ASSERT_EQ(WriteFileAtomically(path, content), "");
        EXPECT_EQ(ReadAll(path), content);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Morvane.ini"});
    }
}

TEST(AtomicFile, AcceptsNamesThatAreNotUtf8)
{
    ScratchDir dir;
    const std::string name = "Last\xff\xfe.Bmp";
    ASSERT_EQ(WriteFileAtomically(dir.Path(name), Pattern(100, 3)), "");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{name});
    EXPECT_EQ(ReadAll(dir.Path(name)), Pattern(100, 3));
}

TEST(AtomicFile, KeepsThePermissionsOfTheReplacedFile)
{
    ScratchDir dir;
    const std::string path = dir.Path("Morvane.ini");
    WriteAll(path, Pattern(10, 4));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(WriteFileAtomically(path, Pattern(20, 5)), "");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, KilledWhileWritingLeavesTheOldFileIntact)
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
        AtomicFile file(path);
        if (!file.Open().empty())
            ::_exit(1);
        const std::vector<uint8_t> chunk(Chunk, 0xAB);
        for (int i = 0; i < 64; ++i) {
            if (!file.Write(chunk).empty())
                ::_exit(1);
            if (i == 31) {
                // Half written: tell the parent, and wait for its SIGKILL.
                const char c = 1;
                if (::write(ready[1], &c, 1) != 1)
                    ::_exit(1);
                for (;;)
                    ::pause();
            }
        }
        ::_exit(file.Commit().empty() ? 0 : 1);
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
    // The writer's temporary file is what the kill left behind, half full:
    // the kill did land in the middle of the write.
    const auto names = Names(dir.Path());
    ASSERT_EQ(names.size(), 2u);
    ASSERT_TRUE(StartsWith(names[0], ".Last.Bmp.tmp-")) << names[0];
    EXPECT_EQ(std::filesystem::file_size(dir.Path(names[0])), 32 * Chunk);
}

TEST(AtomicFile, AWriteThatFailsHalfwayRemovesItsTemporaryFile)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const std::vector<uint8_t> old = Pattern(1000, 7);
    WriteAll(path, old);

    // A file size limit makes the disk refuse the rest after 1 MiB.
    const ChildResult child = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return WriteFileAtomically(path, Pattern(4 << 20, 8));
    });
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    EXPECT_EQ(child.message, SystemMessage(EFBIG));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}

TEST(AtomicFile, AFileDroppedBeforeCommitChangesNothing)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    WriteAll(path, Pattern(100, 9));
    {
        AtomicFile file(path);
        ASSERT_EQ(file.Open(), "");
        ASSERT_EQ(file.Write(Pattern(5000, 10)), "");
        EXPECT_EQ(Names(dir.Path()).size(), 2u);
    }
    EXPECT_EQ(ReadAll(path), Pattern(100, 9));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
}

TEST(AtomicFile, MissingDirectoryGivesTheSystemsMessageAndCreatesNothing)
{
    ScratchDir dir;
    EXPECT_EQ(WriteFileAtomically(dir.Path("gone/Morvane.ini"), Pattern(10, 11)), SystemMessage(ENOENT));
    EXPECT_TRUE(Names(dir.Path()).empty());

    // A path through a plain file fails the same way, with its own message.
    WriteAll(dir.Path("file"), Pattern(10, 12));
    EXPECT_EQ(WriteFileAtomically(dir.Path("file/Morvane.ini"), Pattern(10, 13)), SystemMessage(ENOTDIR));
    EXPECT_EQ(ReadAll(dir.Path("file")), Pattern(10, 12));
}

TEST(AtomicFile, ReadOnlyDirectoryGivesTheSystemsMessageAndTouchesNothing)
{
    ScratchDir dir;
    const std::string readOnly = dir.Path("data");
    const std::string path = readOnly + "/Morvane.ini";
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0755), 0);
    WriteAll(path, Pattern(4096, 14));
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);

    // Permissions do not bind the superuser, so a root test writes as nobody.
    const ChildResult child = InChild([&]() -> std::string {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        return WriteFileAtomically(path, Pattern(4096, 15));
    });
    ::chmod(readOnly.c_str(), 0755);
    if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 77)
        GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    EXPECT_EQ(child.message, SystemMessage(EACCES));
    EXPECT_EQ(ReadAll(path), Pattern(4096, 14));
    EXPECT_EQ(Names(readOnly), std::vector<std::string>{"Morvane.ini"});
}
