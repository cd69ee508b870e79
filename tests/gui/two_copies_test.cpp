// SPDX-License-Identifier: GPL-3.0-or-later
// One game per data directory, as the window sees it: a path a later start
// hands over, and a game that must not write because another holds the
// directory.

#include "fakes.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace morvane;
using namespace morvane::test;

namespace {

// A started game in a folder of two photos, the first on show in setup.
struct Running : Window {
    QTemporaryDir photos;
    std::string Photo(const char* name) const { return QFile::encodeName(photos.path()).toStdString() + "/" + name; }

    explicit Running(const DataDir& d) : Window(d.dir())
    {
        for (const char* name : {"a.jpg", "b.jpg"}) {
            WriteAll(Photo(name), {0});
            decoder.pictures[Photo(name)] = CoordinateImage(name[0] == 'a' ? 400 : 500, 300);
        }
        IniRec r = IniRec::NewBlock("/opt/morvane/");
        r.SetPhotoDir(QFile::encodeName(photos.path()).toStdString());
        r.Seal();
        d.Store(r);
        form->FormCreate();
        Resize(1920, 1017);
        form->FormActivate();
    }
};

} // namespace

TEST(TwoCopies, APathHandedOverOpensInSetupAndLeavesAPuzzleInPlay)
{
    DataDir d;
    Running w(d);
    ASSERT_TRUE(w.game().SetupMode());
    ASSERT_EQ(w.session.library.Count(), 2);
    const std::string shown = w.session.library.PhotoList[0];
    const std::string other = w.session.library.PhotoList[1];
    ASSERT_EQ(w.session.picture.Pix, w.decoder.pictures[shown]);

    // In setup: opened as an argument is.
    w.form->Outside().HandedOver(other);
    EXPECT_TRUE(w.dialogs.errors.empty());
    EXPECT_EQ(w.session.picture.Pix, w.decoder.pictures[other]);
    EXPECT_TRUE(w.form->Panel().LPixNum->text().startsWith("Picture 2/2"));

    // In play: the puzzle stays, and the player is told why.
    w.form->BSelectClick();
    ASSERT_FALSE(w.game().SetupMode());
    const std::vector<int16_t> before(w.game().board().Order().begin(), w.game().board().Order().end());
    w.form->Outside().HandedOver(shown);
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_EQ(w.dialogs.errors[0], "Cannot open " + shown +
                                       "\r\n\r\nA puzzle is being played, and it stays. To open the photo, click "
                                       "New Puzzle and open it again.");
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_EQ(std::vector<int16_t>(w.game().board().Order().begin(), w.game().board().Order().end()), before);
    EXPECT_EQ(w.session.picture.Pix, w.decoder.pictures[other]);

    // Nothing handed over: only to the front.
    w.form->Outside().HandedOver("");
    EXPECT_EQ(w.dialogs.errors.size(), 1u);
}

TEST(TwoCopies, AGameWithoutTheDirectorysLockSaysSoAndWritesNothing)
{
    DataDir d;
    IniRec r = SavedPuzzleBlock();
    d.Store(r);
    const Bytes settings = ReadAll(d.ini());
    Window w(d.dir());
    w.form->Keeper().RefuseWrites("Another game holds the data directory.");
    w.form->FormCreate();
    ASSERT_FALSE(w.dialogs.errors.empty());
    EXPECT_EQ(w.dialogs.errors[0], "Another game holds the data directory.");

    // An unfinished puzzle, solved once and left unfinished at the close.
    w.PlayBoard(300, 200, 4, 4);
    w.Swap(0, 1);
    w.Click(0);
    w.Click(1);
    ASSERT_EQ(w.form->Panel().LCount->text(), "Solved!");
    w.Click(0);
    w.Click(1);
    w.form->FormClose();
    EXPECT_EQ(ReadAll(d.ini()), settings);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(d.dir()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Morvane.ini"});
}
