// SPDX-License-Identifier: GPL-3.0-or-later
#include "photos.h"

#include "without_root.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// A scratch directory tree, removed with everything in it at the end.
class TempTree {
public:
    TempTree()
    {
        std::string name = (fs::temp_directory_path() / "morvane-photos-XXXXXX").string();
        if (!mkdtemp(name.data()))
            throw std::runtime_error("cannot create a temporary directory");
        root_ = name;
    }
    ~TempTree()
    {
        // Locked directories have to be opened again before they can be emptied.
        for (const std::string& rel : locked_)
            chmod((root_ + "/" + rel).c_str(), 0700);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }

    void Dir(const std::string& rel) const { fs::create_directories(root_ + "/" + rel); }

    void File(const std::string& rel, const std::string& content = "") const
    {
        const fs::path path = root_ + "/" + rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    void Link(const std::string& rel, const std::string& target) const
    {
        fs::create_symlink(target, root_ + "/" + rel);
    }

    void Lock(const std::string& rel, mode_t mode)
    {
        locked_.push_back(rel);
        chmod((root_ + "/" + rel).c_str(), mode);
    }

    // The paths below the root; a path that does not start with the root and
    // one separator is kept whole behind a '!' so the mismatch shows.
    std::vector<std::string> Relative(const std::vector<std::string>& paths) const
    {
        const std::string prefix = root_ + "/";
        std::vector<std::string> rel;
        for (const std::string& p : paths)
            rel.push_back(p.starts_with(prefix) ? p.substr(prefix.size()) : "!" + p);
        return rel;
    }

private:
    std::string root_;
    std::vector<std::string> locked_;
};

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(Photos, DeepScanAddsSubDirectoriesFlatScanDoesNot)
{
    TempTree t;
    t.File("a.jpg");
    t.File("Sub/b.jpg");
    EXPECT_EQ(FindPhotos(t.Root(), true), (std::vector<std::string>{t.Root() + "/a.jpg", t.Root() + "/Sub/b.jpg"}));
    EXPECT_EQ(FindPhotos(t.Root(), false), (std::vector<std::string>{t.Root() + "/a.jpg"}));
}

TEST(Photos, MaskMatchesDotJpgInAnyLetterCase)
{
    struct Case {
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {"A.JPG", true},   {"a.JpG", true},       {"plain.jpg", true}, {".hidden.jpg", true},
        {".jpg", true}, // the "*" of the mask also matches nothing
        {"b.jpeg", false}, {"c.jpg.png", false},  {"d.jpgx", false},   {"ejpg", false},
        {"f.jp", false},   {"g.jpg ", false},     {"h.gpj", false},
    };
    TempTree t;
    std::vector<std::string> want;
    for (const Case& c : cases) {
        t.File(c.name);
        if (c.listed)
            want.push_back(c.name);
    }
    EXPECT_EQ(Sorted(t.Relative(FindPhotos(t.Root(), false))), Sorted(want));
}

TEST(Photos, OnlyRegularFilesAndLinksToThemAreListed)
{
    TempTree t;
    t.File("real.dat", "x");
    t.Link("good.jpg", "real.dat");
    t.Link("dangling.jpg", "missing.dat");
    t.File("dir.jpg/in.jpg");
    t.Link("dirlink.jpg", "dir.jpg");
    ASSERT_EQ(mkfifo((t.Root() + "/fifo.jpg").c_str(), 0600), 0);
    t.Link("fifolink.jpg", "fifo.jpg");
    EXPECT_EQ(t.Relative(FindPhotos(t.Root(), false)), (std::vector<std::string>{"good.jpg"}));
    // The directory's photo is there once, by whichever name came first.
    const std::vector<std::string> deep = Sorted(t.Relative(FindPhotos(t.Root(), true)));
    EXPECT_TRUE(deep == (std::vector<std::string>{"dir.jpg/in.jpg", "good.jpg"}) ||
                deep == (std::vector<std::string>{"dirlink.jpg/in.jpg", "good.jpg"}))
        << ::testing::PrintToString(deep);
}

TEST(Photos, PathHasExactlyOneSeparatorAfterDir)
{
    TempTree t;
    t.File("Trip/Beach.jpg");
    const std::string want = t.Root() + "/Trip/Beach.jpg";
    for (const std::string& dir : {t.Root(), t.Root() + "/", t.Root() + "//"})
        EXPECT_EQ(FindPhotos(dir, true), std::vector<std::string>{want}) << dir;
}

TEST(Photos, FilesOfADirectoryComeBeforeItsSubDirectoriesDepthFirst)
{
    TempTree t;
    for (const char* rel : {"r1.jpg", "r2.JPG", "notes.txt", "A/a1.jpg", "A/a2.jpg", "A/A1/a11.jpg", "A/A1/a12.jpg",
                            "A/A2/a21.jpg", "A/A2/x.png", "B/b1.jpg", "B/B1/b11.jpg", "B/B1/B11/b111.jpg",
                            "D/D1/d11.jpg"})
        t.File(rel);
    t.Dir("C");
    const std::vector<std::string> dirs = {"", "A/", "A/A1/", "A/A2/", "B/", "B/B1/", "B/B1/B11/", "C/", "D/", "D/D1/"};

    const std::vector<std::string> found = t.Relative(FindPhotos(t.Root(), true));
    // For every directory, the photos at or below it form one unbroken run
    // that starts with the photos directly in it.
    for (const std::string& dir : dirs) {
        std::vector<size_t> below;
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i].starts_with(dir))
                below.push_back(i);
        if (below.empty())
            continue;
        EXPECT_EQ(below.back() - below.front() + 1, below.size()) << "photos below '" << dir << "' are split";
        bool inSubDir = false;
        for (size_t i : below) {
            const bool direct = found[i].find('/', dir.size()) == std::string::npos;
            EXPECT_FALSE(direct && inSubDir) << found[i] << " comes after a photo of a sub-directory of '" << dir << "'";
            inSubDir = inSubDir || !direct;
        }
    }
    EXPECT_EQ(found, (std::vector<std::string>{"r1.jpg", "r2.JPG", "A/a1.jpg", "A/a2.jpg", "A/A1/a11.jpg",
                                               "A/A1/a12.jpg", "A/A2/a21.jpg", "B/b1.jpg", "B/B1/b11.jpg",
                                               "B/B1/B11/b111.jpg", "D/D1/d11.jpg"}));
    EXPECT_EQ(found.size(), 11u);
}

TEST(Photos, EachDirectoryIsListedInCaseBlindNameOrder)
{
    // The expected order; names are byte strings, some not UTF-8.
    const std::vector<std::string> want = {
        "A.JPG",
        "apple.jpg",                // '.' before 'P'
        "B.jpg",                    // equal to the next when upper-cased, so by bytes
        "b.jpg",
        "c.jpg",
        "eau.jpg",
        "Zebra.jpg",
        "zoo.jpg",
        "_draft.jpg",               // '_' (U+005F) after 'Z': upper-cased, not lower-cased
        "\xc3\xa9" "clair.jpg",     // "éclair": é upper-cases to É, U+00C9, after '_'
        "\xc3\x89" "cluse.jpg",     // "Écluse"
        "\xf0\x9f\x93\xb7.jpg",     // U+1F4F7, four bytes of UTF-8
        "\xc1\x81.jpg",             // an overlong 'A': two stray bytes, after every character
        "\xc9" "cluse.jpg",         // "Écluse" in Latin-1
        "\xed\xa0\x80.jpg",         // an encoded surrogate, not UTF-8
        "Alpha/X.jpg",                      // then the sub-directories, each in the same order
        "Alpha/y.jpg",
        "Alpha/deep/n.jpg",                 // 'D' before 'I', though the bytes say 'I' before 'd'
        "Alpha/Inner/m.jpg",
        "beta/b.jpg",
        "Zulu/z.jpg",
        "\xc3\xa9t\xc3\xa9/e.jpg",  // "été"
    };
    // Created neither in that order nor in its reverse (every other name,
    // then the rest), as some file systems list names as they were created.
    TempTree t;
    for (const size_t first : {1u, 0u})
        for (size_t i = first; i < want.size(); i += 2)
            t.File(want[i]);
    EXPECT_EQ(t.Relative(FindPhotos(t.Root(), true)), want);
}

TEST(Photos, LinksToDirectoriesAreFollowedAndEachDirectorySearchedOnce)
{
    TempTree outside;
    outside.File("c.jpg");
    TempTree t;
    t.File("a.jpg");
    t.File("Sub/b.jpg");
    t.Link("Sub/loop", "..");
    t.Link("Alias", "Sub");
    t.Link("Self", ".");
    t.Link("Knot", "Knot");
    t.Link("Ext", outside.Root());
    outside.Link("Back", t.Root());

    const std::vector<std::string> found = t.Relative(FindPhotos(t.Root(), true));
    ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0], "a.jpg");
    EXPECT_EQ(std::count(found.begin(), found.end(), "Ext/c.jpg"), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), "Sub/b.jpg") + std::count(found.begin(), found.end(), "Alias/b.jpg"), 1);
}

namespace {

struct LockedScan {
    std::vector<std::string> deep; // relative to the root
    size_t inLockedDir = 0;
};

LockedScan ScanTreeWithLockedDirectories()
{
    TempTree t;
    t.File("a.jpg");
    t.File("Locked/x.jpg");
    t.File("Open/b.jpg");
    t.File("Open/NoList/y.jpg");
    t.Lock("Locked", 0);
    t.Lock("Open/NoList", 0311); // can be passed through but not listed
    LockedScan scan;
    scan.deep = t.Relative(FindPhotos(t.Root(), true));
    scan.inLockedDir = FindPhotos(t.Root() + "/Locked", true).size();
    return scan;
}

} // namespace

TEST(Photos, UnreadableDirectoriesAreSkipped)
{
    // Root reads every directory: the scan runs as nobody, who needs a
    // temporary directory of its own to build the tree in.
    const test::WithoutRoot user;
    if (!user.Failure().empty())
        MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("cannot give up root: " << user.Failure());
    if (access(fs::temp_directory_path().c_str(), W_OK | X_OK) != 0)
        MORVANE_SKIP_OR_FAIL_WITHOUT_ROOT("no temporary directory to write in as nobody: " << std::strerror(errno));
    const LockedScan scan = ScanTreeWithLockedDirectories();
    EXPECT_EQ(scan.deep, (std::vector<std::string>{"a.jpg", "Open/b.jpg"}));
    EXPECT_EQ(scan.inLockedDir, 0u);
}

TEST(Photos, NamesThatAreNotUtf8AreKeptByteForByte)
{
    TempTree t;
    t.File("caf\xe9.jpg", "top");
    t.File("d\xff/\xc3\x28.jpg", "sub");
    const std::vector<std::string> found = FindPhotos(t.Root(), true);
    ASSERT_EQ(found, (std::vector<std::string>{t.Root() + "/caf\xe9.jpg", t.Root() + "/d\xff/\xc3\x28.jpg"}));
    for (const auto& [path, content] : {std::pair{found[0], "top"}, std::pair{found[1], "sub"}}) {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    }
}

TEST(Photos, EmptyOrMissingDirectoryGivesNoPhotos)
{
    TempTree t;
    t.Dir("Empty");
    t.File("file.jpg");
    for (const std::string& dir : {t.Root() + "/Empty", t.Root() + "/Missing", t.Root() + "/file.jpg", std::string()})
        for (bool deep : {false, true})
            EXPECT_TRUE(FindPhotos(dir, deep).empty()) << "'" << dir << "' deep " << deep;
}

TEST(Photos, TreeDeeperThanPathMaxIsSearched)
{
    // Long names put the deepest photo beyond PATH_MAX in a few hundred levels.
    constexpr int kLevels = 600;
    constexpr const char* kName = "directory";
    TempTree t;
    t.File("top.jpg");
    const int rootFd = open(t.Root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(rootFd, 0);
    int fd = dup(rootFd);
    for (int i = 0; i < kLevels && fd >= 0; ++i) {
        mkdirat(fd, kName, 0700);
        const int next = openat(fd, kName, O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    ASSERT_GE(fd, 0);
    const int photo = openat(fd, "deep.jpg", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(photo, 0);
    close(photo);
    close(fd);

    std::string deepPath = t.Root();
    for (int i = 0; i < kLevels; ++i)
        deepPath += std::string("/") + kName;
    deepPath += "/deep.jpg";
    ASSERT_GT(deepPath.size(), static_cast<size_t>(PATH_MAX));
    const std::vector<std::string> found = FindPhotos(t.Root(), true);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(found.size() == 2 && found[0] == t.Root() + "/top.jpg" && found[1] == deepPath);

    // Paths this long defeat the usual removal, so the chain is pulled up
    // one level at a time.
    for (int d; (d = openat(rootFd, kName, O_RDONLY | O_DIRECTORY)) >= 0;) {
        unlinkat(d, "deep.jpg", 0);
        const bool more = renameat(d, kName, rootFd, "next") == 0;
        close(d);
        if (unlinkat(rootFd, kName, AT_REMOVEDIR) != 0 || !more)
            break;
        renameat(rootFd, "next", rootFd, kName);
    }
    close(rootFd);
}
