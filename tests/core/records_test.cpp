// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace morvane;

namespace {

// 5 columns by 4 rows make 20 cells, inside the 16 to 400 cells a record may have, so solves under
// this key are accepted.
const RecordKey Beach{"beach.jpg 183402", 5, 4};

// The arguments of one Update call. A time is given even when timeKnown is false, so a row can
// show that such a time is ignored.
struct Solve {
    int32_t moves;
    int64_t ms;
    bool timeKnown;
};

// Ends each line with a line break, the last one too, because Parse refuses a file whose last line
// is cut short. Cases that need a missing break append the raw text after the call instead.
std::string Text(std::vector<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

// The rows run in order on one Records, so each expectation builds on the rows above it. Moving or
// removing a row changes what the later ones must expect.
TEST(Records, EachBestIsKeptOnItsOwnAndOnlyBeatenByABetterSolve)
{
    struct Step {
        const char* what;
        Solve solve;
        // Holds the bests as they stood before this solve and whether the solve beat one of them.
        // A first solve finds nothing to beat, so it reports no new best.
        UpdateResult result;
        // Moves and time are two separate bests and may come from different solves: after 25 moves
        // in 120000 ms the entry reads 25 and 90000, the time still being that of the first solve.
        Best after;
    };
    const std::vector<Step> steps{
        {"the first solve beats nothing", {30, 90000, true}, {{}, {}, false}, {30, 90000}},
        {"worse in both", {31, 95000, true}, {30, 90000, false}, {30, 90000}},
        {"equal in both", {30, 90000, true}, {30, 90000, false}, {30, 90000}},
        {"fewer moves, slower", {25, 120000, true}, {30, 90000, true}, {25, 90000}},
        {"faster, more moves", {40, 60000, true}, {25, 90000, true}, {25, 60000}},
        {"fewer moves, time unknown", {20, 1000, false}, {25, 60000, true}, {20, 60000}},
        {"a short time unknown beats nothing", {20, 1, false}, {20, 60000, false}, {20, 60000}},
    };
    Records records;
    for (const Step& s : steps) {
        // Update must run before Find, since its result tells of the old state and Find of the new
        // one. In the fourth row Update returns 30 moves while Find already gives 25.
        EXPECT_EQ(records.Update(Beach, s.solve.moves, s.solve.ms, s.solve.timeKnown), s.result) << s.what;
        EXPECT_EQ(records.Find(Beach), s.after) << s.what;
    }
    // Seven solves under one key share a single entry.
    EXPECT_EQ(records.Size(), 1u);
}

TEST(Records, KeysDifferByPhotoAndByGridAndATimeComesWithTheFirstTimedSolve)
{
    Records records;
    // The time is marked unknown, so it is stored as no time. Kept as a 0 it would be a best that
    // no later solve could beat.
    records.Update(Beach, 30, 0, false);
    EXPECT_EQ(records.Find(Beach), (Best{30, std::nullopt}));
    // The first known time is kept, but breaks no record.
    EXPECT_EQ(records.Update(Beach, 31, 70000, true), (UpdateResult{30, std::nullopt, false}));
    // 31 moves do not replace 30, yet the 70000 ms fill the empty time, so the two values come
    // from different solves.
    EXPECT_EQ(records.Find(Beach), (Best{30, 70000}));

    // The same photo with its sides swapped. Both grids have 20 cells, so this fails if keys are
    // compared by cell count instead of by columns and rows.
    const RecordKey turned{Beach.photo, 4, 5};
    const RecordKey other{"beach.jpg 183403", 5, 4};
    // An empty result means that the key had no entry before, which shows that Beach's bests did
    // not leak into the turned grid.
    EXPECT_EQ(records.Update(turned, 50, 1000, true), UpdateResult{});
    EXPECT_EQ(records.Update(other, 60, 2000, true), UpdateResult{});
    EXPECT_EQ(records.Size(), 3u);
    EXPECT_EQ(records.Find(Beach), (Best{30, 70000}));
    // A key never solved gives an empty optional, not a Best with zeros.
    EXPECT_FALSE(records.Find({"clipboard", 5, 4}));
}

TEST(Records, SolvesTheFileCannotHoldChangeNothing)
{
    Records records;
    records.Update(Beach, 30, 90000, true);
    // The whole text is compared rather than one entry, so an entry added under one of the refused
    // keys shows up as well as a change to Beach.
    const std::string before = records.Serialize();
    struct Case { const char* what; RecordKey key; int32_t moves; };
    // The largest move count is 32767; one more is refused, and so is -32768, which 32768 turns
    // into when held in 16 bits. The grids give 3 x 5 = 15, 21 x 20 = 420 and 0 x 20 = 0 cells,
    // all outside 16 to 400.
    for (const Case& c : {Case{"a move count past the counter", Beach, 32768},
                          {"a move count wrapped negative", Beach, -32768},
                          {"fewer than 16 cells", {"a.jpg 1", 3, 5}, 1},
                          {"more than 400 cells", {"a.jpg 1", 21, 20}, 1},
                          {"no columns", {"a.jpg 1", 0, 20}, 1}}) {
        // A time of 1 ms would beat Beach's 90000, so a solve refused for its moves must not leave
        // its time behind either.
        const auto result = records.Update(c.key, c.moves, 1, true);
        EXPECT_FALSE(result.newBest) << c.what;
        EXPECT_EQ(records.Serialize(), before) << c.what;
    }
    // A negative time is taken as unknown.
    records.Update(Beach, 29, -5, true);
    // The solve itself still counts: 29 moves replace 30, and just the time is passed over.
    EXPECT_EQ(records.Find(Beach), (Best{29, 90000}));
}

TEST(Records, TheFileIsAHeaderAndOneLinePerKeyInKeyOrderThenTheSavedPuzzlesCount)
{
    // A line of the first version becomes an old entry, which the current format writes with "-"
    // in the key column.
    Records records = *Records::Parse(Text({"Morvane records 1", "4x4\t30\t-\told.jpg 640x480"}));
    records.Update({"z10", 4, 4}, 12, 61000, true, "z.jpg");
    records.Update({"a99", 20, 20}, 700, 0, false, "a.jpg");
    records.Update({"a99", 5, 4}, 21, 3723000, true, "a.jpg");
    // 22 moves do not beat 21, so par 17 is not taken and the par column below stays "-". The path
    // is taken all the same, since it follows the latest solve and not the best one.
    records.Update({"a99", 5, 4}, 22, 3800000, true, "a.jpg", std::nullopt, 17, "/photos/a.jpg");
    records.SetSaved(SavedProgress{"0123abcd", 9, 5000, 14, "a99", "a.jpg"});
    // The columns are grid, moves, time, par, key, name and path. Grids of one photo sort by
    // number, 5x4 before 20x20, where sorting as text would turn them round. The old entry follows
    // the others although "old.jpg" sorts before "z10". An empty path still leaves its tab, so the
    // number of columns stays the same.
    EXPECT_EQ(records.Serialize(),
              Text({"Morvane records 3", "5x4\t21\t3723000\t-\ta99\ta.jpg\t/photos/a.jpg",
                    "20x20\t700\t-\t-\ta99\ta.jpg\t", "4x4\t12\t61000\t-\tz10\tz.jpg\t",
                    "4x4\t30\t-\t-\t-\told.jpg 640x480\t", "saved\t0123abcd\t9\t5000\t14\ta99\ta.jpg"}));
    EXPECT_EQ(Records::Parse(records.Serialize()), records);
    // SetSaved replaces the progress held before. An unknown time and a par of -1 are both written
    // as "-".
    records.SetSaved(SavedProgress{"ff", 3, std::nullopt, -1, "k", "n"});
    EXPECT_NE(records.Serialize().find("saved\tff\t3\t-\t-\tk\tn\n"), std::string::npos);
    EXPECT_EQ(Records::Parse(records.Serialize()), records);
}

// Par depends on the deal, so it belongs to the solve that set the best moves, while the path
// should lead to where the photo was last seen.
TEST(Records, TheParGoesWithTheBestMovesAndTheLastPathGivenIsKept)
{
    struct Step {
        const char* what;
        int32_t moves;
        int32_t par;
        std::string path;
        int32_t parAfter;
        std::string pathAfter;
    };
    // Par stays 18 when 31 moves fail to beat 30, becomes 12 with the 25 moves, and falls back to
    // -1 with the 24, since keeping 12 would pair the new best with another deal's par. An empty
    // path leaves the stored one alone.
    const std::vector<Step> steps{
        {"the first solve", 30, 18, "/a/beach.jpg", 18, "/a/beach.jpg"},
        {"more moves on an easier deal", 31, 10, "/b/beach.jpg", 18, "/b/beach.jpg"},
        {"fewer moves, from the clipboard's no path", 25, 12, "", 12, "/b/beach.jpg"},
        {"a par not known", 24, -1, "/c/beach.jpg", -1, "/c/beach.jpg"},
    };
    Records records;
    for (const Step& s : steps) {
        records.Update(Beach, s.moves, 1000, true, "beach.jpg", std::nullopt, s.par, s.path);
        // Stops the test here on a missing entry, because the lines below dereference the
        // optional.
        ASSERT_TRUE(records.Find(Beach)) << s.what;
        EXPECT_EQ(records.Find(Beach)->par, s.parAfter) << s.what;
        EXPECT_EQ(records.Find(Beach)->path, s.pathAfter) << s.what;
        EXPECT_EQ(Records::Parse(records.Serialize()), records) << s.what;
    }
    // The old entry taken over gets the path of the solve that took it.
    Records old = *Records::Parse(Text({"Morvane records 1", "5x4\t21\t90000\tBeach.jpg 640x480"}));
    // The old 21 moves beat the new 25, so par 9 is not taken and stays -1, while 80000 ms replace
    // 90000. Each value is merged on its own.
    old.Update({"sha", 5, 4}, 25, 80000, true, "Beach.jpg", "Beach.jpg 640x480", 9, "/p/Beach.jpg");
    EXPECT_EQ(old.Find({"sha", 5, 4}), (Best{21, 80000, "Beach.jpg", -1, "/p/Beach.jpg"}));
}

TEST(Records, FilesOfEveryVersionReadAsBeforeAndKeepEveryEntryWrittenAgain)
{
    struct Case {
        const char* what;
        std::string text;
        // The flag at the end of an entry is true for an old one, whose key is made of the photo's
        // name instead of its content.
        std::vector<Records::Entry> entries;
    };
    // Each line of the first version is an old entry, its text serving as both key and name. From
    // the second version on, "-" in the key column marks one. The third adds par before the key
    // and the path at the end. The path's "\\t" is a backslash and a t in the file, and reads as
    // one tab.
    const std::vector<Case> cases{
        {"first version", Text({"Morvane records 1", "5x4\t21\t90000\tBeach.jpg 640x480", "4x4\t9\t-\tclipboard"}),
         {{{"Beach.jpg 640x480", 5, 4}, {21, 90000, "Beach.jpg 640x480"}, true},
          {{"clipboard", 4, 4}, {9, std::nullopt, "clipboard"}, true}}},
        {"second version",
         Text({"Morvane records 2", "5x4\t21\t3723000\ta99\ta.jpg", "4x4\t30\t-\t-\told.jpg 640x480",
               "saved\tab\t3\t-\t-\tk\tn"}),
         {{{"a99", 5, 4}, {21, 3723000, "a.jpg"}, false}, {{"old.jpg 640x480", 4, 4}, {30, std::nullopt, "old.jpg 640x480"}, true}}},
        {"third version",
         Text({"Morvane records 3", "5x4\t21\t3723000\t17\ta99\ta.jpg\t/p/a\\tb.jpg", "4x4\t30\t-\t-\t-\told 1x1\t"}),
         {{{"a99", 5, 4}, {21, 3723000, "a.jpg", 17, "/p/a\tb.jpg"}, false},
          {{"old 1x1", 4, 4}, {30, std::nullopt, "old 1x1"}, true}}},
    };
    for (const Case& c : cases) {
        const auto read = Records::Parse(c.text);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->Entries(), c.entries) << c.what;
        // Serialize writes the current format whatever version was read, so this second read
        // checks that the conversion loses no entry and no old flag.
        const auto again = Records::Parse(read->Serialize());
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(*again, *read) << c.what;
        EXPECT_EQ(again->Entries(), c.entries) << c.what;
    }
}

// Old entries live beside the new ones until a solve names their old key. Find and FindLegacy each
// see just their own kind.
TEST(Records, AnOldEntryIsShownByNameUntilItsPhotoIsSolvedAgain)
{
    const auto old = Records::Parse(Text({"Morvane records 1", "5x4\t21\t90000\tBeach.jpg 640x480",
                                          "5x4\t40\t-\tclipboard"}));
    ASSERT_TRUE(old);
    const RecordKey oldKey{"Beach.jpg 640x480", 5, 4};
    EXPECT_EQ(old->FindLegacy(oldKey), (Best{21, 90000, "Beach.jpg 640x480"}));
    EXPECT_FALSE(old->Find(oldKey)) << "an old entry is found only by its old key";
    // Size counts old entries as well.
    EXPECT_EQ(old->Size(), 2u);

    // Another photo of the same name and size takes nothing over without
    // the old key, and the old entry stays.
    Records records = *old;
    records.Update({"sha-other", 5, 4}, 50, 1000, true, "Beach.jpg");
    EXPECT_TRUE(records.FindLegacy(oldKey));

    // Solved again under its old key: its best moves to the content key.
    const UpdateResult r = records.Update({"sha-beach", 5, 4}, 25, 80000, true, "Beach.jpg", "Beach.jpg 640x480");
    // The bests reported as standing before this solve are the old entry's, though the content key
    // itself had none. It is a new best by its time, 80000 against 90000, not by its 25 moves.
    EXPECT_EQ(r, (UpdateResult{21, 90000, true}));
    EXPECT_EQ(records.Find({"sha-beach", 5, 4}), (Best{21, 80000, "Beach.jpg"}));
    // The entry made from an old one is an ordinary entry, no longer seen by FindLegacy.
    EXPECT_FALSE(records.FindLegacy({"sha-beach", 5, 4}));
    // The old entry is moved and not copied, so a second photo cannot claim the same bests later.
    EXPECT_FALSE(records.FindLegacy(oldKey));
    // This must match the text in the old files character for character, or their entries would
    // never be found.
    EXPECT_EQ(LegacyKey("Beach.jpg", 640, 480), "Beach.jpg 640x480");
    // The clipboard's old entry belonged to every clipboard picture: no
    // picture takes it over, and it stays.
    EXPECT_TRUE(records.FindLegacy({"clipboard", 5, 4}));
    EXPECT_EQ(Records::Parse(records.Serialize()), records);
}

TEST(Records, AnyPhotoNameSurvivesTheFile)
{
    // Tabs and line breaks separate fields and records in the file, and a backslash starts an
    // escape, so these must come back from their escaped form. One name looks like the fields of a
    // record line. The last one is built with its length, 10, because a plain literal would end at
    // the zero byte.
    const std::vector<std::string> names{
        "",
        "clipboard",
        "IMG 0001.JPG 2048",
        "tab\there 5",
        "line\nbreak 6",
        "carriage\rreturn",
        "back\\slash\\",
        "\\t is not a tab",
        "\t\n\\\r",
        "Sn\xC3\xB8hvit \xE6\x97\xA5\xE6\x9C\xAC.jpg 12",
        "4x4\t12\t61000\tz.jpg 10",
        std::string("nul\0inside", 10),
    };
    Records records;
    // Each name gets its own move count, from 17 up, so entries swapped or mixed up on the way
    // back would not compare equal.
    int32_t moves = 16;
    for (const std::string& name : names) {
        ++moves;
        records.Update({name, 4, 4}, moves, moves * 1000, true);
    }
    const std::string text = records.Serialize();
    const auto back = Records::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, records);
    // Fewer entries would mean that two names had become the same key.
    EXPECT_EQ(back->Size(), names.size());
    // One line break for the header and one for each of the 12 entries makes 13. A break left
    // unescaped inside a name would raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<std::ptrdiff_t>(names.size() + 1));
    EXPECT_EQ(back->Serialize(), text);
}

TEST(Records, NoFileYetAndAnEmptyFileReadAsNoRecords)
{
    // An empty text counts as a valid file without records, which is not the same as the empty
    // optional that damage gives.
    for (const std::string& text : {std::string(), Text({"Morvane records 1"})}) {
        const auto records = Records::Parse(text);
        ASSERT_TRUE(records) << text;
        EXPECT_EQ(records->Size(), 0u);
    }
    // 16 x 25 is exactly 400 cells, the largest grid allowed, and 0 moves is a valid count.
    const auto one = Records::Parse(Text({"Morvane records 1", "16x25\t0\t-\tx"}));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->FindLegacy({"x", 16, 25}), (Best{0, std::nullopt, "x"}));
}

// One bad line makes Parse refuse the whole file; no line is skipped to save the rest.
TEST(Records, EveryKindOfDamageGivesNoRecords)
{
    const std::string head = "Morvane records 1";
    const std::string good = "5x4\t21\t3723000\ta.jpg 99";
    // The undamaged line has to parse by itself, or the cases built from it could be refused for a
    // reason other than the one they name.
    ASSERT_TRUE(Records::Parse(Text({head, good})));
    struct Case { const char* what; std::string text; };
    // Numbers are tried just past their limits: par 401 against 400 cells, 32768 moves, and a time
    // of 9223372036854775808, one more than a signed 64-bit value holds. A number has a single
    // spelling, so signs, spaces and leading zeros are refused. An unknown par is "-" and never
    // "-1".
    const std::vector<Case> cases{
        {"another version", Text({"Morvane records 4", good})},
        {"a second-version line in a third-version file", Text({"Morvane records 3", good + "\ta.jpg"})},
        {"a third-version line without its path", Text({"Morvane records 3", "5x4\t21\t-\t3\tk\tn"})},
        {"a third-version par past the board", Text({"Morvane records 3", "5x4\t21\t-\t401\tk\tn\t"})},
        {"a third-version par not a number", Text({"Morvane records 3", "5x4\t21\t-\t-1\tk\tn\t"})},
        {"a raw tab in a path", Text({"Morvane records 3", "5x4\t21\t-\t3\tk\tn\t/a\tb"})},
        {"a second-version line in a first-version file", Text({head, good + "\ta.jpg"})},
        {"a first-version line in a second-version file", Text({"Morvane records 2", good})},
        {"a saved line in a first-version file", Text({head, "saved\tab\t3\t-\t-\tk\tn"})},
        {"a saved line before a record", Text({"Morvane records 2", "saved\tab\t3\t-\t-\tk\tn", good + "\tn"})},
        {"two saved lines", Text({"Morvane records 2", "saved\tab\t3\t-\t-\tk\tn", "saved\tab\t3\t-\t-\tk\tn"})},
        {"a saved line without its photo", Text({"Morvane records 2", "saved\tab\t3\t-\t-\t\tn"})},
        {"a saved line with a field missing", Text({"Morvane records 2", "saved\tab\t3\t-\tk\tn"})},
        {"a saved line with a par past the board", Text({"Morvane records 2", "saved\tab\t3\t-\t401\tk\tn"})},
        {"another header", Text({"Morvane records", good})},
        {"no header", Text({good})},
        {"a header with a carriage return", "Morvane records 1\r\n" + good + "\n"},
        {"a blank line", Text({head, good, ""})},
        {"the last line cut short", Text({head}) + good},
        {"the header cut short", "Morvane rec"},
        {"a lone line break", "\n"},
        {"a field missing", Text({head, "5x4\t21\ta.jpg 99"})},
        {"a raw tab in the name", Text({head, good + "\tmore"})},
        {"a raw carriage return in the name", Text({head, good + "\r"})},
        {"an unknown escape", Text({head, "5x4\t21\t-\ta\\x.jpg"})},
        {"an escape cut short", Text({head, "5x4\t21\t-\ta.jpg\\"})},
        {"no x in the grid", Text({head, "5*4\t21\t-\ta.jpg"})},
        {"a grid of one number", Text({head, "20\t21\t-\ta.jpg"})},
        {"fewer than 16 cells", Text({head, "3x5\t21\t-\ta.jpg"})},
        {"more than 400 cells", Text({head, "21x20\t21\t-\ta.jpg"})},
        {"no rows", Text({head, "20x0\t21\t-\ta.jpg"})},
        {"a huge column count", Text({head, "99999999999999999999x4\t21\t-\ta.jpg"})},
        {"too many moves", Text({head, "5x4\t32768\t-\ta.jpg"})},
        {"negative moves", Text({head, "5x4\t-3\t-\ta.jpg"})},
        {"moves with a sign", Text({head, "5x4\t+3\t-\ta.jpg"})},
        {"moves with a space", Text({head, "5x4\t 3\t-\ta.jpg"})},
        {"moves with a leading zero", Text({head, "5x4\t03\t-\ta.jpg"})},
        {"no moves", Text({head, "5x4\t\t-\ta.jpg"})},
        {"moves not a number", Text({head, "5x4\tlots\t-\ta.jpg"})},
        {"a time past 64 bits", Text({head, "5x4\t3\t9223372036854775808\ta.jpg"})},
        {"a negative time", Text({head, "5x4\t3\t-5\ta.jpg"})},
        {"an empty time", Text({head, "5x4\t3\t\ta.jpg"})},
        {"a time in seconds", Text({head, "5x4\t3\t1.5\ta.jpg"})},
        {"a key twice", Text({head, good, "5x4\t30\t-\ta.jpg 99"})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Records::Parse(c.text)) << c.what;
}

TEST(Records, PlayTimesReadLikeAStopwatch)
{
    struct Case { int64_t ms; const char* text; };
    // Parts of a second are cut off, not rounded, so 59999 ms stays 0:59. Minutes get two digits
    // once there are hours: 3723000 ms is 1 h, 2 min and 3 s, or 1:02:03. Hours run on past a day,
    // up to 100 here, and a negative time reads as zero.
    for (const Case c : {Case{0, "0:00"}, {999, "0:00"}, {1000, "0:01"}, {59999, "0:59"}, {60000, "1:00"},
                         {102000, "1:42"}, {3599999, "59:59"}, {3600000, "1:00:00"}, {3723000, "1:02:03"},
                         {36000000 * 10LL, "100:00:00"}, {-5, "0:00"}})
        EXPECT_EQ(PlayTimeText(c.ms), c.text) << c.ms;
}

TEST(Records, TheSummaryLeavesOutWhatIsNotKnown)
{
    struct Case {
        SolveReport report;
        UpdateResult update;
        const char* text;
    };
    // A par of -1 is left out but a par of 0 is shown; likewise a known time of 0 appears as 0:00,
    // while 999999 ms marked unknown does not. The best is the one before this solve, so 19 moves
    // still read "best 21" beside "new best!".
    const std::vector<Case> cases{
        {{23, 102000, true, 18, 5, 4}, {21, 90000, false}, "23 moves \xC2\xB7 1:42 \xC2\xB7 par 18 \xC2\xB7 best 21"},
        {{19, 102000, true, 18, 5, 4}, {21, 90000, true},
         "19 moves \xC2\xB7 1:42 \xC2\xB7 par 18 \xC2\xB7 best 21 \xC2\xB7 new best!"},
        {{1, 4000, true, 1, 4, 4}, {}, "1 move \xC2\xB7 0:04 \xC2\xB7 par 1"},
        {{0, 0, true, 0, 4, 4}, {}, "0 moves \xC2\xB7 0:00 \xC2\xB7 par 0"},
        {{40, 999999, false, 30, 4, 4}, {38, std::nullopt, false}, "40 moves \xC2\xB7 par 30 \xC2\xB7 best 38"},
        {{40, 3723000, true, -1, 4, 4}, {}, "40 moves \xC2\xB7 1:02:03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SolveSummary(c.report, c.update), c.text) << c.text;
}
