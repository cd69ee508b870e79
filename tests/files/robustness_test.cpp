// Faults that bad input found in the files' code, each kept fixed here, and
// the temporary files a killed save leaves beside Morvane.ini and Last.Bmp,
// cleared at the next start.

#include "app/common/imageerror.h"
#include "app/files/atomic_file.h"
#include "app/files/bmp_io.h"

#include "tests/files/scratch_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morvane;
using namespace morvane::testing;

namespace {

using Bytes = std::vector<uint8_t>;

void Append16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Append32(Bytes& b, uint32_t v)
{
    Append16(b, v & 0xFFFF);
    Append16(b, v >> 16);
}

// A BMP with a 40-byte info header, the given palette or colour masks, and
// the pixel bytes exactly as given.
Bytes Bmp(int width, int height, int bits, uint32_t compression, const std::vector<uint32_t>& table,
          const Bytes& pixels)
{
    const auto offset = static_cast<uint32_t>(54 + 4 * table.size());
    Bytes b{'B', 'M'};
    Append32(b, offset + static_cast<uint32_t>(pixels.size()));
    Append32(b, 0);
    Append32(b, offset);
    Append32(b, 40);
    Append32(b, static_cast<uint32_t>(width));
    Append32(b, static_cast<uint32_t>(height));
    Append16(b, 1);
    Append16(b, static_cast<uint32_t>(bits));
    Append32(b, compression);
    Append32(b, static_cast<uint32_t>(pixels.size()));
    Append32(b, 2835);
    Append32(b, 2835);
    Append32(b, compression == 3 ? 0 : static_cast<uint32_t>(table.size()));
    Append32(b, 0);
    for (const uint32_t entry : table)
        Append32(b, entry);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

std::string LoadError(const std::string& path)
{
    try {
        LoadBmp(path);
    } catch (const ImageError& e) {
        return e.what();
    }
    return "";
}

// Leaves freed memory of about this size full of a pattern, so that a
// picture whose pixels are not all written shows it.
void DirtyFreedMemory(std::size_t size)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i) {
        void* p = std::malloc(size);
        std::memset(p, 0xAB, size);
        blocks.push_back(p);
    }
    for (void* p : blocks)
        std::free(p);
}

} // namespace

// Found by fuzz_bmp: Qt's reader reads whole padded rows, and left a last row
// whose padding was missing as the memory happened to be.
TEST(Bmp, AKindQtReadsMustHoldItsLastRowWhole)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    const std::vector<uint32_t> masks{0x0000FF00u, 0x00FF0000u, 0xFF000000u};
    const struct {
        const char* what;
        int width, height, bits;
        uint32_t compression;
        std::vector<uint32_t> table;
        std::size_t rowBytes, stride;
        bool qtReads;
    } cases[] = {
        {"16-bit, top-down", 1, -3, 16, 0, {}, 2, 4, true},
        {"8-bit palette", 3, 2, 8, 0, {0x112233, 0x445566, 0x778899}, 3, 4, true},
        {"32-bit, unusual masks", 3, 2, 32, 3, masks, 12, 12, true},
        {"24-bit, read by the game", 3, 2, 24, 0, {}, 9, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t rows = static_cast<std::size_t>(std::abs(c.height));
        Bytes pixels(rows * c.stride, 0);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i % 3);
        WriteAll(path, Bmp(c.width, c.height, c.bits, c.compression, c.table, pixels));
        EXPECT_EQ(LoadError(path), "");
        if (c.stride == c.rowBytes)
            continue;
        // Without the last row's padding: only the game's own reader does without it.
        pixels.resize(pixels.size() - (c.stride - c.rowBytes));
        WriteAll(path, Bmp(c.width, c.height, c.bits, c.compression, c.table, pixels));
        EXPECT_EQ(LoadError(path), c.qtReads ? "Last.Bmp is damaged: the file ends before its pixels do" : "");
    }
}

// Qt leaves the pixels that run-length data skips as the memory happened to
// be; they take the palette's first colour.
TEST(Bmp, PixelsThatRunLengthDataSkipsTakeThePalettesFirstColour)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    constexpr int Size = 64;
    std::vector<uint32_t> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0x010203u * static_cast<uint32_t>(i) + 0x102030u;
    const QRgb first = 0xFF000000u | palette[0];
    const QRgb second = 0xFF000000u | palette[7];
    const struct {
        const char* what;
        int bits;
        uint32_t compression;
        Bytes data;
        int written; // pixels of the bottom row that hold colour 7
    } cases[] = {
        {"RLE8 that ends at once", 8, 1, {0, 1}, 0},
        {"RLE8 that jumps over rows", 8, 1, {4, 7, 0, 2, 10, 40, 0, 1}, 4},
        {"RLE8 cut short", 8, 1, {4, 7}, 4},
        {"RLE4 that ends a row early", 4, 2, {4, 0x77, 0, 0, 0, 1}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(path, Bmp(Size, Size, c.bits, c.compression,
                           std::vector<uint32_t>(palette.begin(), palette.begin() + (1 << c.bits)), c.data));
        DirtyFreedMemory(Size * Size);
        const QImage loaded = LoadBmp(path);
        ASSERT_EQ(loaded.size(), QSize(Size, Size));
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const QRgb want = y == Size - 1 && x < c.written ? second : first;
                ASSERT_EQ(loaded.pixel(x, y), want) << x << ", " << y;
            }
        }
    }
}

TEST(StaleTemporaries, ASaveKilledBeforeItsCommitLeavesAFileTheNextStartRemoves)
{
    ScratchDir dir;
    const std::string path = dir.Path("Last.Bmp");
    WriteAll(path, Pattern(300, 1));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Ends like a killed program: no destructor runs, nothing is cleaned up.
        AtomicFile file(path);
        const bool written = file.Open().empty() && file.Write(Pattern(500, 2)).empty();
        const std::string& temp = file.TempPath();
        const bool sent = ::write(pipeFds[1], temp.data(), temp.size()) == static_cast<ssize_t>(temp.size());
        ::_exit(written && sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string temp;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        temp.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(Names(dir.Path()).size(), 2u) << "the killed save left no temporary file";
    ASSERT_EQ(ReadAll(temp), Pattern(500, 2));

    RemoveStaleTemporaries(path);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Last.Bmp"});
    EXPECT_EQ(ReadAll(path), Pattern(300, 1));
}

TEST(StaleTemporaries, OnlyTheWritersOwnTemporariesOfThatFileAreRemoved)
{
    ScratchDir dir;
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {".Morvane.ini.tmp-1a2b3c4d5e6f7a8b", true},
        {".Morvane.ini.tmp-0", true},
        {"Morvane.ini", false},
        {".Morvane.ini.tmp-", false},                  // no tag
        {".Morvane.ini.tmp-12345678901234567", false}, // longer than any tag
        {".Morvane.ini.tmp-ABC", false},               // tags are lower case
        {".Morvane.ini.tmp-abc.jpg", false},
        {"Morvane.ini.tmp-abc", false}, // not hidden
        {".Last.Bmp.tmp-abc", false},   // another file's
        {".Morvane.ini.tmp-abc~", false},
    };
    for (const auto& f : files)
        WriteAll(dir.Path(f.name), Pattern(10, 3));
    // A directory or a link with a temporary's name is not the writer's.
    ASSERT_EQ(::mkdir(dir.Path(".Morvane.ini.tmp-d1").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("Morvane.ini", dir.Path(".Morvane.ini.tmp-e2").c_str()), 0);

    RemoveStaleTemporaries(dir.Path("Morvane.ini"));
    std::vector<std::string> kept{".Morvane.ini.tmp-d1", ".Morvane.ini.tmp-e2"};
    for (const auto& f : files)
        if (!f.removed)
            kept.emplace_back(f.name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir.Path()), kept);
    EXPECT_EQ(ReadAll(dir.Path("Morvane.ini")), Pattern(10, 3));
}

TEST(StaleTemporaries, NamesThatAreNotUtf8AndMissingDirectoriesAreHandled)
{
    ScratchDir dir;
    WriteAll(dir.Path(".caf\xe9.ini.tmp-9f"), Pattern(10, 4));
    RemoveStaleTemporaries(dir.Path("caf\xe9.ini"));
    EXPECT_TRUE(Names(dir.Path()).empty());
    // Nothing to clear and nothing to report.
    RemoveStaleTemporaries(dir.Path("gone/Morvane.ini"));
    RemoveStaleTemporaries("");
    EXPECT_TRUE(Names(dir.Path()).empty());
}
