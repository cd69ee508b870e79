// SPDX-License-Identifier: GPL-3.0-or-later
// The rules' texts reach the player through the window's translator: each
// is asked for whole, with its count, and the numbers and names are put into
// what the translator gives back.
#include "text.h"

#include "board_state.h"
#include "fit.h"
#include "game_doubles.h"
#include "library.h"
#include "messages.h"
#include "progress.h"
#include "records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace morvane;

namespace {

// A translator that marks every text it gives, and reads %n as Qt does.
std::string Marked(const char* context, const char* source, const char*, int n)
{
    std::string text = std::string("<") + context + ":" + source + ">";
    if (n >= 0)
        for (std::size_t at = text.find("%n"); at != std::string::npos; at = text.find("%n", at))
            text.replace(at, 2, std::to_string(n));
    return text;
}

// The scan's outcome as the settings dialog shows it.
std::string Scanned(std::vector<std::string> photos)
{
    PhotoLibrary library;
    test::ScriptedRandom random;
    test::FixedClock clock;
    (void)library.TakeScan(std::move(photos), "/p", false, random, clock);
    return library.FoundMsg;
}

class Translated : public ::testing::Test {
protected:
    void SetUp() override { text::SetTranslator(&Marked); }
    void TearDown() override { text::SetTranslator(nullptr); }
};

} // namespace

TEST(Text, ArgFillsEveryPlaceInOnePass)
{
    struct Case {
        std::string pattern;
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {"%1 X %2", {"4", "5"}, "4 X 5"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // A path that holds a place of its own stays as it is.
        {"Cannot open %1: %2.", {"/p/%2 100%", "gone"}, "Cannot open /p/%2 100%: gone."},
        {"%1 %  %2", {"9", "13"}, "9 %  13"},
        {"%3 has no argument", {"a"}, "%3 has no argument"},
        {"ends in %", {}, "ends in %"},
        {"%%1", {"x"}, "%x"},
    };
    for (const Case& c : cases) {
        std::string got;
        switch (c.args.size()) {
        case 0: got = text::Arg(c.pattern, {}); break;
        case 1: got = text::Arg(c.pattern, {c.args[0]}); break;
        default: got = text::Arg(c.pattern, {c.args[0], c.args[1]}); break;
        }
        EXPECT_EQ(got, c.expected) << c.pattern;
    }
}

TEST(Text, WithoutATranslatorTheEnglishStandsWithItsCount)
{
    EXPECT_EQ(text::Translate("Progress", "Solved!"), "Solved!");
    EXPECT_EQ(text::Translate("Progress", "%n Left", nullptr, 12), "12 Left");
    EXPECT_EQ(text::Translate("Progress", "%n of %n", nullptr, 3), "3 of 3");
    // Without a count a %n is no place.
    EXPECT_EQ(text::Translate("Progress", "%n Left"), "%n Left");
}

TEST_F(Translated, EveryTextOfTheRulesIsAskedForWholeWithItsCount)
{
    struct Case {
        const char* what;
        std::function<std::string()> text;
        std::string expected;
    };
    const Case cases[] = {
        {"score", [] { return ScoreText(3, 16); }, "<Progress:3 Moves\r\n9 %  13>"},
        {"pieces left", [] { return PiecesLeftLabel(7).caption; }, "<Progress:7 Left>"},
        {"solved", [] { return SolvedLabel().caption; }, "<Progress:Solved!>"},
        {"view", [] { return MixText(true); }, "<Board:Mixed>"},
        {"size", [] { return SizeText(48); }, "<Fit:48 pieces>"},
        {"size line", [] { return SizeText2({8, 6}, 1024, 768, 1.33f); }, "<Fit:8 X 6  0.750 MB R=  1.33>"},
        {"caption", [] { return PhotoCaption(4, 12, "/p/Beach.jpg", "/p"); }, "<Library:Picture 5/12>\r\n\r\n/p\r\n\r\nBeach"},
        {"clipboard", [] { return ClipboardCaption(); }, "<Library:Picture from\r\nClipboard>"},
        {"message", [] { return message::CannotOpen("/p/%1", "why"); }, "<Messages:Cannot open /p/%1>\r\n\r\nwhy"},
        {"one move", [] { return SolveSummary({1, 0, false, -1, 4, 4}, {}); }, "<Records:1 move>"},
        {"moves", [] { return SolveSummary({2, 0, false, 5, 4, 4}, {}); }, "<Records:2 moves> \xC2\xB7 <Records:par 5>"},
        {"found", [] { return Scanned({"/p/a.jpg", "/p/b.jpg"}); }, "/p\r\n\r\n   <Library:Found 2 files>"},
        {"none found", [] { return Scanned({}); }, "<Library:None Found>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(), c.expected) << c.what;
}
