// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog.

#include "tfsettings.h"
#include "fakes.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {
// Drives the settings form without a user and compares its controls with the game behind them. The
// stored options and the library's state are set first, FormActivate copies them into the
// controls, and a checkbox or BDirSelClick then sends a change the other way. The folder picker is
// a fake: its answer is set before the click, and its errors list collects the messages. Dialog
// only adds s() as a short way to the form's FSettings.
struct Dialog : Window {
    TFSettings& s() { return *form->FSettings; }
};
} // namespace

TEST(Settings, FirstShowingTicksTheStoredOptions)
{
    Dialog w;
    w.saved().UseSettings(NewSettings("/p/"));
    // Stored with CR LF line ends; the label is expected to show each pair as a single LF.
    w.session.library.FoundMsg = "/p\r\n\r\n   Found 3 files";
    w.s().FormActivate();
    EXPECT_TRUE(w.s().CBDeep->isChecked());
    EXPECT_TRUE(w.s().CBMovGrp->isChecked());
    EXPECT_TRUE(w.s().CBLock->isChecked());
    EXPECT_FALSE(w.s().CBRandom->isChecked());
    EXPECT_EQ(w.s().LFound->text(), "/p\n\n   Found 3 files");
    EXPECT_EQ(w.s().LFound->x(), 10);
    EXPECT_EQ(w.s().LFound->width(), w.s().width());
    EXPECT_EQ(w.s().CBDeep->text(), "Search subdirictories for Photos.");
}

TEST(Settings, StoredRandomOrderMixesTheListAtTheFirstShowingOnly)
{
    Dialog w;
    w.game().SetOption(Option::Random, true);
    // With fifty names a shuffle has one chance in 50! of giving the old order back, so the
    // inequality below does not fail by luck.
    for (int i = 0; i < 50; ++i)
        w.session.library.PhotoList.push_back("/p/" + std::to_string(i) + ".jpg");
    const auto before = w.session.library.PhotoList;
    w.session.library.PixNum = 4;
    w.s().FormActivate();
    const auto mixed = w.session.library.PhotoList;
    EXPECT_NE(mixed, before);
    EXPECT_EQ(w.session.library.PixNum, 4);
    // A second showing has to leave the mixed list as it is.
    w.s().FormActivate();
    EXPECT_EQ(w.session.library.PhotoList, mixed);
}

TEST(Settings, TheLockOptionRelocksAtOnceAndAsksForARedraw)
{
    Dialog w;
    w.PlayBoard(400, 300, 4, 4);
    // Puts the pieces of cells 0 and 1 in each other's place, so relocking leaves cell 0 open and
    // locks cell 2, which was not touched.
    w.Swap(0, 1);
    w.s().FormActivate(); // lock stored off by the test board
    w.s().NeedRedraw = false;
    const QImage before = w.form->Board().PuzzleBitmap().copy();
    // setChecked emits toggled only when the tick changes, so the box has to come up unticked for
    // this to reach the game.
    w.s().CBLock->setChecked(true);
    EXPECT_TRUE(w.game().options().lockOn);
    EXPECT_FALSE(w.game().board().Locked()[0]);
    EXPECT_TRUE(w.game().board().Locked()[2]);
    EXPECT_TRUE(w.s().NeedRedraw);
    EXPECT_EQ(w.form->Board().PuzzleBitmap(), before); // nothing drawn yet
    w.s().CBLock->setChecked(false);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(w.game().board().Locked()[static_cast<std::size_t>(i)]);
}

TEST(Settings, OtherOptionsChangeOnlyTheirField)
{
    Dialog w;
    w.session.library.FoundMsg = "None Found";
    w.s().FormActivate();
    w.s().CBDeep->setChecked(false);
    EXPECT_FALSE(w.game().options().deepOn);
    EXPECT_EQ(w.s().LFound->text(), "None Found");
    w.s().CBMovGrp->setChecked(false);
    EXPECT_FALSE(w.game().options().groupOn);
}

TEST(Settings, ChoosingADirectoryScansItAndCancellingChangesNothing)
{
    QTemporaryDir dir;
    // Two of the three count: the ending is matched whatever its case, and .jpeg is left out. The
    // files are empty, so the scan goes by name, not content.
    for (const char* name : {"a.jpg", "B.JPG", "c.jpeg"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Dialog w;
    w.game().SetPhotoDir("/p");
    w.session.library.FoundMsg = "old";
    w.s().FormActivate();
    // No answer from the fake picker stands for Cancel.
    w.dialogs.directory.reset();
    w.s().BDirSelClick();
    EXPECT_EQ(w.game().options().photoDir, "/p");
    EXPECT_EQ(w.s().LFound->text(), "old");

    const std::string chosen = QFile::encodeName(dir.path()).toStdString();
    w.dialogs.directory = chosen;
    w.s().BDirSelClick();
    EXPECT_EQ(w.game().options().photoDir, chosen);
    EXPECT_EQ(w.session.library.Count(), 2);
    EXPECT_EQ(w.s().LFound->text().toStdString(), chosen + "\n\n   Found 2 files");
    EXPECT_TRUE(w.dialogs.errors.empty());

    // A directory without photos reports it, and the dialog shows "None Found".
    QTemporaryDir empty;
    w.dialogs.directory = QFile::encodeName(empty.path()).toStdString();
    w.s().BDirSelClick();
    ASSERT_EQ(w.dialogs.errors.size(), 1u);
    EXPECT_EQ(w.s().LFound->text(), "None Found");
}

TEST(Settings, AFolderPathLongerThanTheSettingsKeepIsRefusedAndTheOldStays)
{
    // A folder whose path is 256 bytes long: cut to 255, it would name
    // another folder, and the scan would run there.
    QTemporaryDir base;
    std::string chosen = QFile::encodeName(base.path()).toStdString() + "/";
    // Fills up with one long name: a base of 25 bytes, slash included, takes 231 letters. The base
    // has to stay below 256 bytes, or the unsigned subtraction wraps.
    chosen += std::string(256 - chosen.size(), 'd');
    ASSERT_EQ(chosen.size(), 256u);
    // The folder has to exist, so that its length is the only ground for the refusal.
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(chosen))));
    Dialog w;
    w.game().SetPhotoDir("/p");
    w.session.library.PhotoList = {"/p/a.jpg"};
    w.session.library.FoundMsg = "old";
    w.s().FormActivate();
    w.dialogs.directory = chosen;
    w.s().BDirSelClick();
    EXPECT_EQ(w.dialogs.errors, std::vector<std::string>{"Cannot open " + chosen +
                                                         "\r\n\r\nThe folder's path is longer than the 255 bytes "
                                                         "the settings can keep."});
    EXPECT_EQ(w.game().options().photoDir, "/p");
    EXPECT_EQ(w.session.library.PhotoList, std::vector<std::string>{"/p/a.jpg"});
    EXPECT_EQ(w.s().LFound->text(), "old");

    // One byte shorter is taken.
    chosen.pop_back();
    // The shorter name is another folder, so it is created too.
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(chosen))));
    w.dialogs.directory = chosen;
    w.s().BDirSelClick();
    EXPECT_EQ(w.game().options().photoDir, chosen);
}
