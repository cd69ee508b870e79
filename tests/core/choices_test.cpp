// SPDX-License-Identifier: GPL-3.0-or-later
// The photo chooser's list: the scan's name order whatever the library's
// order, the folder each photo lies in, the search, and the way back from a
// chosen photo to its index in the library.

#include "choices.h"
#include "game_doubles.h"
#include "library.h"
#include "photos.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace morvane;
using namespace morvane::test;

namespace {

// A photo folder whose names a plain byte order would put otherwise: letter
// case, a name that begins another, accents, folders beside files, deep folders.
struct Folder {
    ScratchDir dir;
    Folder()
    {
        for (const char* rel : {"b.jpg", "A.JPG", "beach2.jpg", "Beach.jpg", "\xc3\x89t\xc3\xa9.jpg", "Zoo.jpg",
                                "Trip/Day1/sunset.jpg", "Trip/Day1/Beach.jpg", "Trip/map.jpg", "trip2/Z.jpg",
                                "Trip/Day10/x.jpg", "album/\xc3\xa9t\xc3\xa9 2.jpg"}) {
            const std::filesystem::path path = dir.Path(rel);
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
    }
    std::string Root() const { return dir.Path() + "/"; }
};

std::vector<std::string> Shown(const PhotoChoices& choices, const std::vector<int32_t>& positions)
{
    std::vector<std::string> shown;
    for (const int32_t p : positions) {
        const auto& c = choices.All()[static_cast<std::size_t>(p)];
        shown.push_back(c.folder.empty() ? c.name : c.folder + "/" + c.name);
    }
    return shown;
}

} // namespace

TEST(PhotoChoices, ListThePhotosInTheScansNameOrderWhateverTheLibrarysOrder)
{
    Folder folder;
    PhotoLibrary lib;
    ScriptedRandom unused;
    FixedClock clock;
    ASSERT_FALSE(lib.ScanPhotos(folder.Root(), folder.Root(), true, false, unused, clock));
    const std::vector<std::string> scanned = lib.PhotoList;

    // In name order the chooser's list is the library's.
    const PhotoChoices inOrder(lib.PhotoList, folder.Root());
    ASSERT_EQ(inOrder.Count(), lib.Count());
    for (int32_t p = 0; p < inOrder.Count(); ++p)
        EXPECT_EQ(inOrder.All()[static_cast<std::size_t>(p)].index, p) << scanned[static_cast<std::size_t>(p)];
    EXPECT_EQ(Shown(inOrder, inOrder.Filter("")),
              (std::vector<std::string>{"A.JPG", "b.jpg", "Beach.jpg", "beach2.jpg", "Zoo.jpg", "\xc3\x89t\xc3\xa9.jpg",
                                        "album/\xc3\xa9t\xc3\xa9 2.jpg", "Trip/map.jpg", "Trip/Day1/Beach.jpg",
                                        "Trip/Day1/sunset.jpg", "Trip/Day10/x.jpg", "trip2/Z.jpg"}));

    // Mixed, the chooser still lists them so, each leading to its own entry.
    for (const uint64_t seed : {1u, 2u, 3u}) {
        Xoshiro256 random(seed);
        clock.now = seed;
        lib.PhotoList = scanned;
        lib.MixPhotos(random, clock);
        ASSERT_NE(lib.PhotoList, scanned);
        const PhotoChoices mixed(lib.PhotoList, folder.Root());
        std::vector<std::string> paths;
        for (const PhotoChoices::Choice& c : mixed.All())
            paths.push_back(lib.PhotoList[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(paths, scanned) << "seed " << seed;
        for (int32_t i = 0; i < lib.Count(); ++i)
            EXPECT_EQ(mixed.All()[static_cast<std::size_t>(mixed.PositionOf(i))].index, i);
    }
}

TEST(PhotoChoices, TheSearchFindsAnyPartOfTheNameOrFolderInAnyLetterCase)
{
    Folder folder;
    PhotoLibrary lib;
    ScriptedRandom random;
    FixedClock clock;
    ASSERT_FALSE(lib.ScanPhotos(folder.Root(), folder.Root(), true, false, random, clock));
    const PhotoChoices choices(lib.PhotoList, folder.Root());
    const struct {
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {
        {"BEACH", {"Beach.jpg", "beach2.jpg", "Trip/Day1/Beach.jpg"}},
        {"each2", {"beach2.jpg"}},
        {"day1", {"Trip/Day1/Beach.jpg", "Trip/Day1/sunset.jpg", "Trip/Day10/x.jpg"}},
        {"trip/day10", {"Trip/Day10/x.jpg"}},
        // Letters beyond ASCII in any case; the name and the folder apart.
        {"\xc3\xa9T\xc3\x89", {"\xc3\x89t\xc3\xa9.jpg", "album/\xc3\xa9t\xc3\xa9 2.jpg"}},
        {"Trip/Beach", {}},
        {"jpeg", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(choices, choices.Filter(c.text)), c.shown) << c.text;
    EXPECT_EQ(choices.Filter("").size(), lib.PhotoList.size());
}

TEST(PhotoChoices, AChosenPhotoLeadsToItsIndexInTheLibraryInEitherOrder)
{
    Folder folder;
    for (const bool randomOn : {false, true}) {
        SCOPED_TRACE(randomOn ? "random order" : "name order");
        PhotoLibrary lib;
        Xoshiro256 random(7);
        FixedClock clock;
        ASSERT_FALSE(lib.ScanPhotos(folder.Root(), folder.Root(), true, randomOn, random, clock));
        const PhotoChoices choices(lib.PhotoList, folder.Root());
        // The second photo the search shows, as the player would choose it.
        const std::vector<int32_t> found = choices.Filter("day1");
        ASSERT_EQ(found.size(), 3u);
        const int32_t index = choices.All()[static_cast<std::size_t>(found[1])].index;
        EXPECT_EQ(lib.PhotoList[static_cast<std::size_t>(index)], folder.Root() + "Trip/Day1/sunset.jpg");
        // And back: the current photo's place in the chooser.
        EXPECT_EQ(choices.PositionOf(index), found[1]);
        EXPECT_EQ(choices.PositionOf(lib.Count()), -1);
        EXPECT_EQ(choices.PositionOf(-1), -1);
    }
}
