// SPDX-License-Identifier: GPL-3.0-or-later
#include "library.h"
#include "game_doubles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace morvane;
using namespace morvane::test;

TEST(Library, CaptionNamesThePhotoOnFiveLines)
{
    // The index counts from 0 and the caption from 1, so index 4 reads as 5.
    EXPECT_EQ(PhotoCaption(4, 12, "/data/Photos/Trip/Beach.jpg", "/data/Photos"),
              "Picture 5/12\r\n\r\n/data/Photos\r\nTrip/\r\nBeach");
    // Directly in the photo directory the folder line is empty.
    EXPECT_EQ(PhotoCaption(0, 3, "/data/Photos/Beach.jpg", "/data/Photos"),
              "Picture 1/3\r\n\r\n/data/Photos\r\n\r\nBeach");
    // A directory stored with its trailing separator (as the program's own is) names the same folder.
    EXPECT_EQ(PhotoTitle("/data/Photos/Trip/Beach", "/data/Photos/"), "/data/Photos/\r\nTrip/\r\nBeach");
    EXPECT_EQ(PhotoTitle("/data/Photos/Beach", "/data/Photos/"), "/data/Photos/\r\n\r\nBeach");
}

TEST(Library, OnlyTheLastDotOfTheFileNameStartsTheExtension)
{
    EXPECT_EQ(WithoutExtension("/p/Beach.2020.jpg"), "/p/Beach.2020");
    // A dot in a directory name must not count, or the path would be cut in the middle.
    EXPECT_EQ(WithoutExtension("/p.d/Beach"), "/p.d/Beach");
    // A name that is nothing but an extension leaves just the directory.
    EXPECT_EQ(WithoutExtension("/p/.jpg"), "/p/");
    EXPECT_EQ(PhotoCaption(0, 1, "/p/Beach.2020.jpg", "/p"), "Picture 1/1\r\n\r\n/p\r\n\r\nBeach.2020");
}

TEST(Library, AnEmptyScanReportsAndKeepsTheIndex)
{
    PhotoLibrary lib;
    ScriptedRandom random;
    FixedClock clock;
    // An index other than 0 shows that a failed scan leaves it alone, where a successful one would
    // set it again.
    lib.PixNum = 3;
    const auto err = lib.TakeScan({}, "/empty", false, random, clock);
    ASSERT_TRUE(err);
    EXPECT_EQ(*err, "No JPEG Files in /empty\r\nSelect a directory with JPEG image files.\r\nD= 4096");
    EXPECT_EQ(lib.FoundMsg, "None Found");
    EXPECT_EQ(lib.PixNum, 3);
}

TEST(Library, AScanReportsItsCountAndStartsAtTheFirstOrARandomPhoto)
{
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("/p/" + std::to_string(i) + ".jpg");
    PhotoLibrary lib;
    ScriptedRandom random;
    FixedClock clock;
    lib.PixNum = 7;
    // TakeScan returns a text only when it fails, so false here means that the scan was taken.
    EXPECT_FALSE(lib.TakeScan(twelve, "/p", false, random, clock));
    EXPECT_EQ(lib.FoundMsg, "/p\r\n\r\n   Found 12 files");
    EXPECT_EQ(lib.PixNum, 0);

    // With a real generator the order and the start are unknown, so the test checks only that the
    // index is valid and that no photo was lost or doubled.
    Xoshiro256 real;
    EXPECT_FALSE(lib.TakeScan(twelve, "/p", true, real, clock));
    EXPECT_TRUE(lib.HasPhoto(lib.PixNum));
    auto sorted = lib.PhotoList;
    std::sort(sorted.begin(), sorted.end());
    auto want = twelve;
    // The wanted list needs sorting too, because as text "/p/10.jpg" comes before "/p/2.jpg".
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);
}

TEST(Library, MixExchangesEachEntryWithARandomOneAndSeedsFromTheClock)
{
    PhotoLibrary lib;
    lib.PhotoList = {"a", "b", "c"};
    ScriptedRandom random;
    // The first three answers are the partners for the exchanges and the fourth is the index that
    // MixPhotos returns.
    random.answers = {2, 2, 0, 1};
    FixedClock clock;
    clock.now = 42;
    EXPECT_EQ(lib.MixPhotos(random, clock), 1);
    // i=0 with 2: c b a; i=1 with 2: c a b; i=2 with 0: b a c.
    EXPECT_EQ(lib.PhotoList, (std::vector<std::string>{"b", "a", "c"}));
    // Every draw covers the whole list, so an entry can be exchanged with one already passed or
    // with itself.
    EXPECT_EQ(random.bounds, (std::vector<int32_t>{3, 3, 3, 3}));
    EXPECT_EQ(random.seeds, std::vector<uint64_t>{42});

    PhotoLibrary empty;
    // An empty list gives 0, although there is no photo at that index.
    EXPECT_EQ(empty.MixPhotos(random, clock), 0);
}

TEST(Library, SteppingWrapsAtBothEnds)
{
    PhotoLibrary lib;
    lib.PhotoList = {"a", "b", "c"};
    lib.PixNum = 2;
    lib.Step(true);
    EXPECT_EQ(lib.PixNum, 0);
    lib.Step(false);
    EXPECT_EQ(lib.PixNum, 2);

    PhotoLibrary empty;
    empty.Step(false);
    // Going back wraps to size - 1, which is -1 without photos, and going forward wraps to 0.
    // Neither names an entry, so the index has to be checked before the list is read.
    EXPECT_EQ(empty.PixNum, -1);
    empty.PixNum = 0;
    empty.Step(true);
    EXPECT_EQ(empty.PixNum, 0);
}
