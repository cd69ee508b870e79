// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_paths.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

using namespace morvane;

// Checks where the game looks for its files. DataDirFor picks the data directory from the
// candidates it is given, MakePaths joins it with the program's own directory, and HelpPath
// chooses a help page by language. The language test alone works on real files, in a scratch
// directory; the others compare strings, so their paths need not exist.
TEST(Paths, BuiltFromTheProgramAndTheDataDirectory)
{
    const Paths p = MakePaths("/games/tiles/morvane", DataDirFor(std::string("/home/a/AppData"), std::nullopt, "/home/a"));
    EXPECT_EQ(p.ExeDir, "/games/tiles/");
    // ExeDir ends in a slash and the page is joined with another; POSIX systems read the two as
    // one.
    EXPECT_EQ(p.HelpPath(), "/games/tiles//Help.htm");
    EXPECT_EQ(p.DataDir, "/home/a/AppData/Morvane/");
    EXPECT_EQ(p.IniPath, "/home/a/AppData/Morvane/Morvane.ini");
    EXPECT_EQ(p.LastBmpPath, "/home/a/AppData/Morvane/Last.Bmp");
}

TEST(Paths, WithoutAppDataTheUsersDataLocationIsUsed)
{
    // The first argument wins, then the second, then .local/share under the home directory. An
    // empty value counts as not given, and so does a relative second one.
    EXPECT_EQ(DataDirFor(std::nullopt, std::nullopt, "/home/a"), "/home/a/.local/share/Morvane/");
    EXPECT_EQ(DataDirFor(std::nullopt, std::string("/data/xdg"), "/home/a"), "/data/xdg/Morvane/");
    EXPECT_EQ(DataDirFor(std::nullopt, std::string("relative"), "/home/a"), "/home/a/.local/share/Morvane/");
    EXPECT_EQ(DataDirFor(std::nullopt, std::string(""), "/home/a"), "/home/a/.local/share/Morvane/");
    EXPECT_EQ(DataDirFor(std::string(""), std::string("/data/xdg"), "/home/a"), "/data/xdg/Morvane/");
}

TEST(Paths, NameParts)
{
    EXPECT_EQ(DirectoryPart("/p/Trip/Beach.jpg"), "/p/Trip/");
    EXPECT_EQ(FileNamePart("/p/Trip/Beach.jpg"), "Beach.jpg");
    EXPECT_EQ(DirectoryPart("Beach.jpg"), "");
    EXPECT_EQ(FileNamePart("Beach.jpg"), "Beach.jpg");
}

TEST(Paths, TheHelpPageInThePlayersFirstLanguageItIsWrittenIn)
{
    test::ScratchDir dir;
    for (const char* page : {"Help.htm", "Help.de.htm", "Help.pt-BR.htm"})
        test::WriteAll(dir.Path(page), {'<'});
    // A directory named like a page, so that a mere check that the name exists would wrongly
    // choose it for "fr".
    std::filesystem::create_directory(dir.Path("Help.fr.htm"));
    struct Case {
        std::vector<std::string> languages;
        std::string page;
    };
    const Case cases[] = {
        {{}, "Help.htm"},
        {{"de-AT", "de"}, "Help.de.htm"},
        {{"es", "de"}, "Help.de.htm"},
        {{"pt-BR", "pt"}, "Help.pt-BR.htm"},
        {{"es"}, "Help.htm"},
        // A folder of the name is no page, and a tag is no path.
        {{"fr"}, "Help.htm"},
        {{"../Help.de"}, "Help.htm"},
    };
    for (const Case& c : cases) {
        // Only the directory part of this path matters, so no program file is needed. The player's
        // languages are set afterwards, and HelpPath tries them in order: "es" has no page here,
        // so "de" is taken.
        Paths p = MakePaths(dir.Path("morvane"), "/data/");
        p.Languages = c.languages;
        EXPECT_EQ(p.HelpPath(), dir.Path() + "//" + c.page) << c.page;
    }
}
